#pragma once
// A three-position selector (the driving gear): a scroll bar whose value picks one of three
// labels, drawn red while the others are white. Changing the value clicks, but only while a
// level is being driven with the garage closed.
//
// Scene contract: the component sits on the selector's Scrollbar (missing: every label stays
// white); `gearText` are the three labels from value 0 to value 1 (missing ones are skipped);
// the bar's value change is bound to ChangeColor and a click on the selector to OnScrollbarClick.
// `garageCanvas` is the garage hub's first canvas (empty: taken as disabled, no garage).
#include <array>

#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class FontColorSetting : public Behaviour {
public:
    static constexpr Color Picked = Color::red();
    static constexpr Color Other = Color::white();

    std::array<Ref<Text>, 3> gearText;
    Ref<Canvas> garageCanvas;

    // Recolours the labels from the bar's value, then the click sound (see above).
    void ChangeColor();
    // The bar's value toggles: 1 if it was 0 or less, else 0.
    void OnScrollbarClick();

    // The label picked by a value: 0 up to 0, 1 from 0.4 to 0.6, else 2.
    static int LabelFor(float value);
};

}  // namespace td
