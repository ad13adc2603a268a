/*
 * Puts one text on screen per request: it clears away a running chain count, copies the template,
 * styles the copy through three enumeration lookups, then activates it and sets its animation
 * trigger. `_textObj` and `_text` remember only the latest copy, so an earlier text that was not a
 * chain count can no longer be reached from here.
 */
#include "game/rewards/grading_text_controller.h"

#include "platform/animation.h"
#include "platform/log.h"

namespace td {

FontHandle GradingTextController::FontOf(GradingTextFont font) const {
    switch (font) {
        case GradingTextFont::Default:
            return _fontDefault;
        case GradingTextFont::Outlined:
            return _fontOutlined;
    }
    return nullptr;
}

// A preset left unset in the scene also comes back empty, so DisplayText treats it just like an
// unknown colour and keeps the template's gradient.
TextGradientPresetHandle GradingTextController::PresetOf(GradingTextColor color) const {
    switch (color) {
        case GradingTextColor::Vertical_Golden:
            return _verticalGolden;
        case GradingTextColor::Vertical_Red:
            return _verticalRed;
        case GradingTextColor::White:
            return _singleWhite;
        case GradingTextColor::Red:
            return _singleRed;
        case GradingTextColor::Vertical_Golden_Dark:
            return _verticalGoldenDark;
    }
    return nullptr;
}

// These strings have to match the trigger names in the template's Animator exactly; renaming one
// side alone stops that animation.
const char* GradingTextController::TriggerOf(GradingTextAnimation animation) {
    switch (animation) {
        case GradingTextAnimation::BouncyPopUp_Up:
            return "BouncyPopUp_Up";
        case GradingTextAnimation::PopUp_Center:
            return "PopUp_Center";
        case GradingTextAnimation::PopUp_Center_Fast:
            return "PopUp_Center_Fast";
        case GradingTextAnimation::PopUp_Top_Fast_Big:
            return "PopUp_Top_Fast_Big";
        case GradingTextAnimation::SlideUp_Fast:
            return "SlideUp_Fast";
    }
    return nullptr;
}

void GradingTextController::DisplayText(GradingTextInfo pTextInfo) {
    // A running chain count is replaced by the next text at once; anything else finishes its
    // own animation.
    if (_textObj && _text && _text->text.starts_with("+")) {
        // Removed at once rather than at the end of the frame, so that "+3" is gone before "+4" is
        // created in the same place. Clearing both references keeps them from naming the removed
        // text if the copy below fails.
        DestroyImmediate(_textObj.get());
        _textObj = nullptr;
        _text = nullptr;
    }

    const Text* templateText = _textTemplate.get();
    if (!templateText) {
        Log::Error("GradingTextController: no text template; \"", pTextInfo.Text, "\" not shown");
        return;
    }
    const Transform* place = templateText->transform();

    GameObject* copy = nullptr;
    {
        // The copy stays asleep and inactive while it is styled.
        BuildScope scope;
        // Position, rotation and parent come from the template, so moving the template in the
        // scene moves the texts created after that.
        copy = Instantiate(templateText->gameObject(), place->position(), place->rotation(), place->parent());
        if (copy) copy->SetActive(false);
    }
    if (!copy) {
        Log::Error("GradingTextController: the template could not be copied; \"", pTextInfo.Text,
                   "\" not shown");
        return;
    }
    Text* text = copy->GetComponent<Text>();
    _textObj = copy;
    _text = text;

    if (text) {
        if (FontHandle font = FontOf(pTextInfo.Font)) text->font = std::move(font);
        // Copied, not moved, because the error message at the end of this method still reads it.
        text->text = pTextInfo.Text;
        if (TextGradientPresetHandle preset = PresetOf(pTextInfo.Color))
            text->colorGradientPreset = std::move(preset);
    }

    // Styling is finished by now, so the copy never shows the template's own text, and the trigger
    // is set on an active object.
    copy->SetActive(true);
    const char* trigger = TriggerOf(pTextInfo.Animation);
    if (!trigger) return;  // an unknown animation leaves the copy as the template has it
    if (Animator* animator = copy->GetComponent<Animator>()) {
        animator->SetTrigger(trigger);
    } else {
        Log::Error("GradingTextController: the text template has no Animator; \"", pTextInfo.Text,
                   "\" shown without its animation");
    }
}

}  // namespace td
