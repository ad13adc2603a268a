#pragma once
// The garage's body colours: `ColorSelection` with its `Colors` tiles, one customisation
// catalogue (customisation_catalogue.h) for the body colours (applied by copying the colour's material into
// the body). Keys: car + "Color" + slot (owned on that car), "currentColor_InUse" + car (in use); reward name
// "color_newSelection_unlock". Reach the panel through ColorSelection::ins; its tile list in slot
// order is `tiles` (allColors).
#include "game/garage/customisation_catalogue.h"

namespace td {

class ColorSelection : public CustomisationCatalogue {
public:
    static inline Ref<ColorSelection> ins;
    static const CustomisationKind kKind;

    ColorSelection() : CustomisationCatalogue(kKind) {}

    void Awake() override {
        if (!ins) ins = this;
    }

    void UpdateColor_OnClick(int index) { Select(index); }
    void OpenColorSelection() { Open(); }
    void UnlockColor() { Unlock(); }
    void UpdateColor_OnClick_delay() { Select_delay(); }
};

class Colors : public CustomisationTile {
public:
    CustomisationCatalogue* Catalogue() const override { return ColorSelection::ins.get(); }
};

}  // namespace td
