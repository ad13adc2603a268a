#pragma once
// The garage's spoilers: `SpoilerSelection` with its `Spoiler` tiles, one customisation
// catalogue (customisation_catalogue.h) for the spoilers (applied by showing that spoiler only; slot 0 is
// none). Keys: car + "Spoiler" + slot (owned on that car), "currentSpoiler_InUse" + car (in use); reward name
// "spoiler_newSelection_unlock". Reach the panel through SpoilerSelection::ins; its tile list in slot
// order is `tiles` (allSpoilers).
#include "game/garage/customisation_catalogue.h"

namespace td {

class SpoilerSelection : public CustomisationCatalogue {
public:
    static inline Ref<SpoilerSelection> ins;
    static const CustomisationKind kKind;

    SpoilerSelection() : CustomisationCatalogue(kKind) {}

    void Awake() override {
        if (!ins) ins = this;
    }

    void UpdateSpoiler_OnClick(int index) { Select(index); }
    void OpenSpoilerSelection() { Open(); }
    void UnlockSpoiler() { Unlock(); }
    void UpdateSpoiler_OnClick_delay() { Select_delay(); }
};

class Spoiler : public CustomisationTile {
public:
    CustomisationCatalogue* Catalogue() const override { return SpoilerSelection::ins.get(); }
};

}  // namespace td
