#pragma once
// The vehicle shop's content: one shop car per player car of the level scene, from the car
// catalogue (how each is sold, its name) and the built car models (its colours, wheel sets and
// spoilers), then the shop itself.
#include "content/content_assets.h"

namespace td {
class GamePlay;
}

namespace td::content {

// Builds the vehicle shop over the level's player cars.
void AddVehicleShop(GamePlay& play, const ContentAssets& assets);

}  // namespace td::content
