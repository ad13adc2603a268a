/*
 * Defines the body-colour entry that the shared customisation code calls through function
 * pointers. The values are matched to CustomisationKind's fields by position, so their order must
 * follow that struct.
 */
#include "game/garage/color_selection.h"

#include "game/garage/car.h"
#include "game/liveops/s_ads.h"

namespace td {

const CustomisationKind ColorSelection::kKind{
    "ColorSelection",
    "colour",
    "UpdateColor_OnClick",
    RewardNames::color_newSelection_unlock,
    &Keys::ColorOwned,
    &Keys::ColorInUse,
    [](const Car& car) { return car.currentColor_InUse(); },
    [](const Car& car) -> const std::array<SpriteHandle, 5>& { return car.colorSprites; },
    [](const Car&) { return Car::kSlots; },
    [](Car& car, int index) { car.ApplyColor(index); },
    [](const CarRecord& record, int32_t id) {
        // Slots 0 to 4 have a price; id 5 gives -1, which makes the tile keep the price it has.
        return id >= 0 && id < static_cast<int32_t>(record.colorPrices.size())
                   ? record.colorPrices[static_cast<size_t>(id)]
                   : -1;
    },
};

}  // namespace td
