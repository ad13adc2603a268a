#pragma once
// The game's data read once at start-up and shared by the scene builders: the tuning asset, the
// car catalogue, the level order, the remote defaults, the game's settings, and the single-value
// assets through which the level's components exchange numbers (lives left, level progression).
#include <memory>

#include "content/config/game_settings_config.h"
#include "content/config/level_config.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "game/flow/so_var_float.h"
#include "game/flow/so_var_int.h"
#include "game/garage/car_catalogue.h"
#include "platform/json.h"

namespace td::content {

struct ContentAssets {
    std::shared_ptr<SOBrunexExtraSettings> tuning;
    // The car catalogue (prices, shop names, reward cars); empty when the file was refused.
    std::shared_ptr<const CarCatalogue> cars;
    LevelConfig levels;
    GameSettings settings;
    Json remoteDefaults;
    // Lives left in the level in play (written by the gameplay controller, read by the verdict).
    std::shared_ptr<SOVarInt> livesLeft;
    // The level progression 0..1 (written by the gameplay controller every frame).
    std::shared_ptr<SOVarFloat> levelProgression;
    // The cheapest car and steering wheel not owned yet (written by the shop nudge's scan).
    std::shared_ptr<SOVarInt> cheapestCar;
    std::shared_ptr<SOVarInt> cheapestSteer;
};

// Reads every configuration document (bad values are logged and replaced by safe defaults).
std::shared_ptr<ContentAssets> LoadContentAssets();

}  // namespace td::content
