#pragma once
// Runs a parsed automation script against the running game, headless. Commands run between
// frames; only waits and input commands advance the game.
#include "app/automation/script.h"

namespace td {
class World;
}

namespace td::automation {

// 0 when every command ran and every expectation held; 1 (after printing FILE:LINE: reason to
// stderr) at the first failure.
int RunScript(const Script& script, World& world);

}  // namespace td::automation
