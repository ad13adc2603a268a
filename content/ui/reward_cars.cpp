/*
 * Reads the two lists of reward car ids from the car table, giving an empty list when there is no
 * table, and builds the resource paths from which a car's pictures are loaded.
 */
#include "content/ui/reward_cars.h"

#include "platform/resources.h"

namespace td::content {

std::vector<int> FillRewardCars(const ContentAssets& assets) {
    if (!assets.cars) return {};
    const std::vector<int32_t> ids = assets.cars->FillRewardCars();
    return {ids.begin(), ids.end()};
}

std::vector<int> LevelUpRewardCars(const ContentAssets& assets) {
    if (!assets.cars) return {};
    const std::vector<int32_t> ids = assets.cars->LevelRewardCars();
    return {ids.begin(), ids.end()};
}

// Car 7 with kind "Full" gives RewardCars/Car7/Full; the names must match the rendered folders
// exactly.
std::string RewardCarPicturePath(int carId, const char* kind) {
    return "RewardCars/Car" + std::to_string(carId) + "/" + kind;
}

RewardCarPictures LoadRewardCarPictures(int carId) {
    RewardCarPictures pictures;
    pictures.full = Resources::Load<Sprite>(RewardCarPicturePath(carId, "Full"));
    pictures.classic = Resources::Load<Sprite>(RewardCarPicturePath(carId, "Classic"));
    pictures.locked = Resources::Load<Sprite>(RewardCarPicturePath(carId, "Locked"));
    return pictures;
}

}  // namespace td::content
