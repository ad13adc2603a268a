#pragma once
// The reward cars of the two reward progressions (the car fill reward and the level-up bar) and
// their pictures, rendered from the car models by the game's thumbnail command
// (tapdrive --render-thumbnails) into the resource folder:
//   RewardCars/Car<id>/Full     the car in full colour (the filling layer of the car fill reward,
//                               the level-up reveal)
//   RewardCars/Car<id>/Classic  the car on its own, for the classic layout of the fill reward
//   RewardCars/Car<id>/Locked   the car's dark silhouette, under the filling layer
#include <string>
#include <vector>

#include "content/content_assets.h"
#include "platform/sprite.h"

namespace td::content {

// The garage ids of the car fill reward's cars, in offer order.
std::vector<int> FillRewardCars(const ContentAssets& assets);
// The garage ids of the level-up bar's cars, by reward index.
std::vector<int> LevelUpRewardCars(const ContentAssets& assets);

struct RewardCarPictures {
    SpriteHandle full, classic, locked;
};

std::string RewardCarPicturePath(int carId, const char* kind);
// Loads the three pictures of a car (a missing one is null and logged by the resources).
RewardCarPictures LoadRewardCarPictures(int carId);

}  // namespace td::content
