/*
 * Assembles the level's turbo: a button with a caption and a free or price label, and a separate
 * object with the sound and flame effects. BuildLevelTurbo is the entry point. It wires the button
 * to UITurboBooster and fills LevelTurboEffects, which hold the behaviour; here only objects and
 * settings are made. The two halves are independent, so the effects are built even without the
 * widget.
 */
#include "content/levels/turbo_hud.h"

#include "content/ui/ui_kit.h"
#include "game/driving/level_turbo_effects.h"
#include "game/driving/ui_turbo_booster.h"
#include "game/flow/game_play.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace td::content {

namespace {

using namespace ui;

// Bottom left, beside the steering pad (whose left edge is 280 in from the side) at the gear's
// height on the other side: a slot no other widget of the level uses.
constexpr Vector2 kTurboSize{210, 210};

void BuildTurboWidget(const ContentAssets& assets, Transform* canvas) {
    GameObject* widget = GameObject::CreateUI("TurboBooster", canvas);
    Place(widget, {}, kTurboSize);
    Pin(widget, Anchor::BottomLeft, {Edge::Margin, Edge::PadBottom + 80});
    Button* button =
        MakeButton(kTurboButtonName, widget->transform(), "", Palette::Orange, {0, 0}, kTurboSize);
    Transform* face = button->transform();
    MakeLabel("Caption", face, "TURBO", TypeSize::Body, Palette::White, {0, 40}, {200, 70});

    GameObject* free = MakePanel("labelFree", face, Palette::Green, {0, -50}, {160, 64});
    MakeLabel("Text", free->transform(), "FREE", TypeSize::Small, Palette::White, {0, 0}, {160, 64});
    // The label lies over the button, so it must not catch taps meant for the button beneath.
    free->GetComponent<Image>()->raycastTarget = false;
    GameObject* price = MakePanel("labelPrice", face, Palette::Gold, {0, -50}, {170, 64});
    MakeLabel("Text", price->transform(), std::to_string(UITurboBooster::kPrice), TypeSize::Small,
              Palette::Ink, {0, 0}, {170, 64});
    price->GetComponent<Image>()->raycastTarget = false;
    // Both labels occupy the same spot, so only one may show at a time; the free one is visible at
    // first.
    price->SetActive(false);

    // The attention pulse, played by the widget 1 s after the level starts.
    auto* pulse = button->gameObject()->AddComponent<TweenAnimation>();
    pulse->kind = TweenAnimation::Kind::PunchScale;
    pulse->to = {0.18f, 0.18f, 0.f, 0.f};
    pulse->duration = 0.6f;
    pulse->vibrato = 6;
    pulse->loops = 2;
    // Left disabled so that the pulse waits for the widget to start it.
    pulse->SetEnabled(false);

    auto* turbo = button->gameObject()->AddComponent<UITurboBooster>();
    turbo->_settings = assets.tuning;
    turbo->_btnTurbo = button;
    turbo->_labelFree = free;
    turbo->_labelPrice = price;
    button->onClick.Bind(turbo, "ActivateTurboBooster", &UITurboBooster::ActivateTurboBooster);
}

// The flame: short-lived orange and yellow puffs blown out behind the car.
GameObject* BuildFlameTemplate() {
    GameObject* flame = GameObject::Create("TurboFlameTemplate");
    auto* ps = flame->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->duration = 1.f;
    ps->startLifetime = 0.18f;
    ps->startSpeed = 5.f;
    ps->startSize = 0.28f;
    ps->startColor = Color::FromBytes(255, 170, 40, 235);
    ps->rateOverTime = 120.f;
    // At 120 a second and 0.18 s of life, about 22 puffs are alive in steady flow, each travelling
    // 5 * 0.18 = 0.9; the burst of 30 thickens the start.
    ps->shapeAngle = 8.f;
    ps->bursts.push_back({0.f, 30});
    // Inactive, so the template itself emits nothing in the scene.
    flame->SetActive(false);
    return flame;
}

}  // namespace

void BuildLevelTurbo(GamePlay& play, const ContentAssets& assets, const LevelHud& hud) {
    // The widget becomes a sibling of the steering control, under the same parent; a level without
    // that control gets no button.
    if (hud.steeringControl) BuildTurboWidget(assets, hud.steeringControl->transform()->parent());

    GameObject* holder = GameObject::Create("LevelTurboEffects");
    auto* whoosh = holder->AddComponent<AudioSource>();
    whoosh->playOnAwake = false;
    // When the sound is absent the source simply keeps no clip.
    if (AudioClips::Has("turbo")) whoosh->clip = AudioClips::Find("turbo");
    auto* effects = holder->AddComponent<LevelTurboEffects>();
    effects->flameTemplate = BuildFlameTemplate();
    if (GameObject* camera = play.carCamera) effects->carCamera = camera->GetComponent<Camera>();
}

}  // namespace td::content
