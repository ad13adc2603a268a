/*
 * Fills in the table that makes the shared customisation catalogue work on wheel sets: its names,
 * its storage keys and the small functions that read a car's wheels, apply a set and look up a
 * price.
 */
#include "game/garage/wheel_selection_new.h"

#include "game/garage/car.h"
#include "game/liveops/s_ads.h"

namespace td {

const CustomisationKind WheelSelectionNew::kKind{
    "WheelSelectionNew",
    "wheel set",
    "UpdateWheel_OnClick",
    RewardNames::wheel_newSelection_unlock,
    &Keys::WheelOwned,
    &Keys::WheelInUse,
    [](const Car& car) { return car.currentWheel_InUse(); },
    [](const Car& car) -> const std::array<SpriteHandle, 5>& { return car.wheelSprites; },
    [](const Car& car) { return static_cast<int32_t>(car.wheels.size()); },
    [](Car& car, int index) { car.ApplyWheel(index); },
    [](const CarRecord& record, int32_t id) {
        // The range is tested before the cast, so a negative id gives -1 rather than a huge
        // position.
        return id >= 0 && id < static_cast<int32_t>(record.wheelPrices.size())
                   ? record.wheelPrices[static_cast<size_t>(id)]
                   : -1;
    },
};

}  // namespace td
