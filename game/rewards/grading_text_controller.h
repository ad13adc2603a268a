#pragma once
// Spawns one styled, animated grading text: copies the text template, applies a font, a colour
// gradient preset and an animation trigger picked from three enumerations, and lets the end of
// the animation remove the copy (TextAnimationEvents::Destroy).
//
// Scene contract: `_textTemplate` is a rich text element placed where texts appear, with an
// Animator (the five triggers below) and a TextAnimationEvents component whose Destroy() every
// grading animation calls at its end. The fonts and presets are assets set in the scene; one
// left empty leaves the copy's template value as it is.
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/ui_text.h"

namespace td {

class GradingTextController : public Behaviour {
public:
    enum class GradingTextFont : int32_t { Default = 0, Outlined = 1 };
    enum class GradingTextColor : int32_t {
        Vertical_Golden = 0,
        Vertical_Red = 1,
        White = 2,
        Red = 3,
        Vertical_Golden_Dark = 4,
    };
    enum class GradingTextAnimation : int32_t {
        BouncyPopUp_Up = 0,
        PopUp_Center = 1,
        PopUp_Center_Fast = 2,
        PopUp_Top_Fast_Big = 3,
        SlideUp_Fast = 4,
    };

    struct GradingTextInfo {
        std::string Text;
        GradingTextColor Color = GradingTextColor::Vertical_Golden;
        GradingTextAnimation Animation = GradingTextAnimation::BouncyPopUp_Up;
        GradingTextFont Font = GradingTextFont::Default;
    };

    Ref<td::Text> _textTemplate;

    TextGradientPresetHandle _verticalGolden;
    TextGradientPresetHandle _verticalRed;
    TextGradientPresetHandle _singleWhite;
    TextGradientPresetHandle _singleRed;
    TextGradientPresetHandle _verticalGoldenDark;
    FontHandle _fontDefault;
    FontHandle _fontOutlined;

    Ref<GameObject> _textObj;  // the most recent copy
    Ref<td::Text> _text;       // its text element

    // Shows one text (a running chain count "+n" is replaced, anything else finishes by itself).
    void DisplayText(GradingTextInfo pTextInfo);

    // The table lookups; null / nullptr for values outside the enumerations.
    FontHandle FontOf(GradingTextFont font) const;
    TextGradientPresetHandle PresetOf(GradingTextColor color) const;
    static const char* TriggerOf(GradingTextAnimation animation);
};

}  // namespace td
