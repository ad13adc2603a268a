#pragma once
// Runs a parsed automation script against the running game, headless. Commands run between
// frames; only waits and input commands advance the game.
#include <functional>
#include <string>

#include "app/automation/script.h"

namespace td {
class World;
}

namespace td::automation {

// 0 when every command ran and every expectation held; 1 (after printing FILE:LINE: reason to
// stderr) at the first failure.
// Writes the frame just drawn to a PNG file; false with `error` when it cannot.
using ScreenshotWriter = std::function<bool(const std::string& file, std::string& error)>;

// Quits the game and starts it again in this process on the same store and data folder; returns
// the new world (the old one is gone).
using GameRestarter = std::function<World&()>;

// `screenshot` serves the screenshot command (the windowed run gives one); without it the
// command fails, naming the reason. `restart` serves the restart command likewise.
int RunScript(const Script& script, World& world, const ScreenshotWriter& screenshot = {},
              const GameRestarter& restart = {});

}  // namespace td::automation
