// The grading texts over the game: the template each praise or chain count is copied from, its
// five pop-up animations (each ending by removing the copy), the gradient presets and the fonts,
// and the line pools of the random success message.
#include <memory>

#include "content/ui/hub_screens.h"
#include "content/ui/ui_kit.h"
#include "game/rewards/grading_text.h"
#include "game/rewards/grading_text_controller.h"
#include "game/rewards/grading_text_events.h"
#include "game/rewards/text_animation_events.h"
#include "platform/animation.h"

namespace td::content::ui {

namespace {

using Animation = GradingTextController::GradingTextAnimation;

TextGradientPresetHandle Preset(const char* name, ColorGradient gradient) {
    auto preset = std::make_shared<TextGradientPreset>();
    preset->name = name;
    preset->gradient = gradient;
    return preset;
}

// A pop-up: the text scales in from `fromScale` and moves by `rise` over `length` seconds, then
// the clip's last event removes the copy.
ClipRef PopUp(const char* trigger, float length, float fromScale, float peakScale, Vector2 rise) {
    auto clip = AnimationClip::Create(trigger, length);
    AnimationTrack& scale = clip->AddTrack(AnimatedProperty::LocalScale);
    scale.keys = {{0.f, {fromScale, fromScale, 1, 0}, EaseType::OutBack},
                  {length * 0.3f, {peakScale, peakScale, 1, 0}, EaseType::OutQuad},
                  {length * 0.45f, {1, 1, 1, 0}, EaseType::Linear},
                  {length, {1, 1, 1, 0}, EaseType::Linear}};
    AnimationTrack& move = clip->AddTrack(AnimatedProperty::AnchoredPosition);
    move.keys = {{0.f, {0, 0, 0, 0}, EaseType::OutQuad}, {length, {rise.x, rise.y, 0, 0}, EaseType::Linear}};
    clip->AddEvent(length, "Destroy");
    return clip;
}

std::shared_ptr<AnimatorController> GradingAnimations() {
    auto controller = AnimatorController::Create("GradingText");
    controller->AddState("Idle", nullptr);
    const struct {
        Animation animation;
        float length, from, peak;
        Vector2 rise;
    } pops[] = {
        {Animation::BouncyPopUp_Up, 1.2f, 0.2f, 1.3f, {0, 220}},
        {Animation::PopUp_Center, 1.0f, 0.3f, 1.2f, {0, 0}},
        {Animation::PopUp_Center_Fast, 0.6f, 0.3f, 1.2f, {0, 0}},
        {Animation::PopUp_Top_Fast_Big, 0.8f, 0.5f, 1.6f, {0, 120}},
        {Animation::SlideUp_Fast, 0.5f, 0.9f, 1.1f, {0, 160}},
    };
    for (const auto& p : pops) {
        const char* trigger = GradingTextController::TriggerOf(p.animation);
        controller->AddState(trigger, PopUp(trigger, p.length, p.from, p.peak, p.rise));
        controller->AddAnyStateTransition(trigger, trigger);
    }
    return controller;
}

}  // namespace

void BuildGradingTexts(const HubScreenContext& hub) {
    // The area the texts pop up in, above the middle of the screen; the animations move each copy
    // from the area's centre.
    GameObject* holder = GameObject::CreateUI("GradingTexts", hub.canvas);
    Place(holder, {0, 380}, {1000, 180});
    Text* templateText = MakeLabel("GradingTextTemplate", holder->transform(), "", TypeSize::Title,
                                   Palette::White, {0, 0}, {1000, 180});
    templateText->enableVertexGradient = true;
    auto* remover = templateText->gameObject()->AddComponent<TextAnimationEvents>();
    auto* animator = templateText->gameObject()->AddComponent<Animator>();
    animator->controller = GradingAnimations();
    animator->events.Bind(remover, "Destroy", &TextAnimationEvents::Destroy);
    templateText->gameObject()->SetActive(false);

    auto* controller = holder->AddComponent<GradingTextController>();
    controller->_textTemplate = templateText;
    const Color gold = Palette::Gold, deepGold = Color::FromBytes(230, 120, 0);
    controller->_verticalGolden =
        Preset("Vertical_Golden", ColorGradient::Vertical(Color::FromBytes(255, 240, 120), gold));
    controller->_verticalRed =
        Preset("Vertical_Red", ColorGradient::Vertical(Color::FromBytes(255, 140, 140), Palette::Pink));
    controller->_singleWhite = Preset("White", ColorGradient::Single(Palette::White));
    controller->_singleRed = Preset("Red", ColorGradient::Single(Palette::Pink));
    controller->_verticalGoldenDark = Preset("Vertical_Golden_Dark", ColorGradient::Vertical(gold, deepGold));
    auto plain = std::make_shared<FontAsset>();
    plain->name = "Default";
    controller->_fontDefault = plain;
    controller->_fontOutlined = OutlinedFont();

    auto* text = holder->AddComponent<GradingText>();
    text->_gradingControl = controller;
    text->_textSuccess = {"AMAZING!", "PERFECT!", "UNSTOPPABLE!"};
    text->_textSuccess2 = {"GREAT!", "AWESOME!", "NICE DRIVING!"};
    text->_textSuccess3 = {"GOOD!", "MADE IT!", "PHEW!"};
    auto* events = holder->AddComponent<GradingTextEvents>();
    events->_gradingText = text;
}

}  // namespace td::content::ui
