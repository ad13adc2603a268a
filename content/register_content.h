#pragma once
// Registers every scene builder and prefab of the game with the engine.
#include <optional>

#include "game/garage/garage_style.h"

namespace td::content {

// What a run may choose instead of the shipped data.
struct ContentChoices {
    std::optional<GarageStyle> garageStyle = {};  // the level's garage (default: the tuning data's)
    std::optional<int> level = {};  // the level id every play shows (default: the player's next)
};

void RegisterContent(const ContentChoices& choices = {});

}  // namespace td::content
