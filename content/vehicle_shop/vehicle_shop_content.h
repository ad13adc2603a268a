#pragma once
// The vehicle shop's content: one shop car per player car of the level scene, from the car
// catalogue (how each is sold, its name) and the built car models (its colours, wheel sets and
// spoilers), then the shop itself.
#include <vector>

#include "content/content_assets.h"
#include "content/levels/car_models.h"

namespace td {
class GamePlay;
}

namespace td::content {

// Builds the vehicle shop over the level's player cars (`models[i]` is the built model of car i).
void AddVehicleShop(GamePlay& play, const ContentAssets& assets, const std::vector<CarModel>& models);

}  // namespace td::content
