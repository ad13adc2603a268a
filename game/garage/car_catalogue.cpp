/*
 * Looks up a car by its position and collects the reward cars' ids. Find points into `cars`
 * itself, so its result lasts only until that vector is resized, reassigned or destroyed.
 */
#include "game/garage/car_catalogue.h"

namespace td {

const CarRecord* CarCatalogue::Find(int32_t id) const {
    if (id < 0 || id >= size()) return nullptr;
    return &cars[static_cast<size_t>(id)];
}

std::vector<int32_t> CarCatalogue::FillRewardCars() const {
    std::vector<int32_t> ids;
    for (const CarRecord& car : cars)
        if (car.fillReward) ids.push_back(car.id);
    return ids;
}

std::vector<int32_t> CarCatalogue::LevelRewardCars() const {
    std::vector<int32_t> ids;
    for (const CarRecord& car : cars)
        if (car.levelReward) ids.push_back(car.id);
    return ids;
}

}  // namespace td
