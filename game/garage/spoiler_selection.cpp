/*
 * Fills in the table that makes the shared customisation catalogue work on spoilers: its names,
 * its storage keys and the small functions that read a car's spoilers, apply one and look up a
 * price.
 */
#include "game/garage/spoiler_selection.h"

#include "game/garage/car.h"
#include "game/liveops/s_ads.h"

namespace td {

const CustomisationKind SpoilerSelection::kKind{
    "SpoilerSelection",
    "spoiler",
    "UpdateSpoiler_OnClick",
    RewardNames::spoiler_newSelection_unlock,
    &Keys::SpoilerOwned,
    &Keys::SpoilerInUse,
    [](const Car& car) { return car.currentSpoiler_InUse(); },
    [](const Car& car) -> const std::array<SpriteHandle, 5>& { return car.spoilerSprites; },
    [](const Car& car) { return static_cast<int32_t>(car.spoilers.size()); },
    [](Car& car, int index) { car.ApplySpoiler(index); },
    [](const CarRecord& record, int32_t id) {
        // An id outside the record's price list gives -1 instead of reading past its end.
        return id >= 0 && id < static_cast<int32_t>(record.spoilerPrices.size())
                   ? record.spoilerPrices[static_cast<size_t>(id)]
                   : -1;
    },
};

}  // namespace td
