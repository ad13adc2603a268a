#pragma once
// The garage's wheel sets: `WheelSelectionNew` with its `Wheel` tiles, one customisation
// catalogue (customisation_catalogue.h) for the wheel sets (applied by showing that set's wheel models only).
// Keys: car + "Wheel" + slot (owned on that car), "currentWheel_InUse" + car (in use); reward name
// "wheel_newSelection_unlock". Reach the panel through WheelSelectionNew::ins; its tile list in slot
// order is `tiles` (allWheelss).
#include "game/garage/customisation_catalogue.h"

namespace td {

class WheelSelectionNew : public CustomisationCatalogue {
public:
    static inline Ref<WheelSelectionNew> ins;
    static const CustomisationKind kKind;

    WheelSelectionNew() : CustomisationCatalogue(kKind) {}

    void Awake() override {
        if (!ins) ins = this;
    }

    void UpdateWheel_OnClick(int index) { Select(index); }
    void OpenWheelSelection() { Open(); }
    void UnlockWheel() { Unlock(); }
    void UpdateWheel_OnClick_delay() { Select_delay(); }
};

class Wheel : public CustomisationTile {
public:
    CustomisationCatalogue* Catalogue() const override { return WheelSelectionNew::ins.get(); }
};

}  // namespace td
