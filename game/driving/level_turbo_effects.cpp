/*
 * Everything runs through the turbo event: a granted boost raises it from Update, and the call
 * comes back to ShowTurbo through this object's own subscription, just as it does when the event
 * is raised elsewhere. Start must read the stored flag before Update can act on it. Two flags keep
 * things single: boostWaiting_ for the free turbo and shown_ for the effects.
 */
#include "game/driving/level_turbo_effects.h"

#include "game/driving/ui_turbo_booster.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace td {

void LevelTurboEffects::OnEnable() {
    // The event is a static member and outlives this object, so OnDisable has to take the
    // subscription back.
    UITurboBooster::OnActivateLevelTurbo.Subscribe(this, &LevelTurboEffects::ShowTurbo);
}

void LevelTurboEffects::OnDisable() {
    UITurboBooster::OnActivateLevelTurbo.Unsubscribe(this, &LevelTurboEffects::ShowTurbo);
}

void LevelTurboEffects::Start() {
    boostWaiting_ = Keys::AccelerationBoost.Get() == 1;
}

void LevelTurboEffects::Update() {
    if (!boostWaiting_) return;
    // Without a game manager the boost keeps waiting and its stored flag stays set.
    const GameManager* game = GameManager::instance.get();
    if (game && game->gameState == GameStates::Running) StartWithGrantedBoost();
}

void LevelTurboEffects::StartWithGrantedBoost() {
    // Both flags are cleared before the event is raised, so neither the next frame nor the next
    // level gives the boost again.
    boostWaiting_ = false;
    Keys::AccelerationBoost.Set(0);
    Log::Info("LevelTurboEffects: the acceleration offer's boost starts this level");
    UITurboBooster::OnActivateLevelTurbo.Invoke();
    for (UITurboBooster* button : FindObjectsOfType<UITurboBooster>(true)) button->DisableParent();
}

void LevelTurboEffects::ShowTurbo() {
    if (shown_) return;  // the flame, the view and the whoosh once per level
    shown_ = true;
    AttachFlame();
    if (Camera* camera = carCamera) {
        // The goal is fixed from the present angle: 60 degrees widens to 72. A second run would
        // add another 12, which shown_ prevents. OutBack swings a little past the goal before
        // settling.
        const float to = camera->fieldOfView + fieldOfViewBoost;
        widening_.Kill();
        widening_ = Tween::To(
                        camera, [camera] { return camera->fieldOfView; },
                        [camera](float v) { camera->fieldOfView = v; }, to, fieldOfViewTime)
                        .SetEase(EaseType::OutBack);
    }
    if (AudioSource* whoosh = GetComponent<AudioSource>()) whoosh->Play();
}

void LevelTurboEffects::AttachFlame() {
    GamePlay* play = GamePlay::instance;
    GameObject* car = play ? play->ActiveCarObject() : nullptr;
    // Only the flame is left out here; ShowTurbo still widens the view and plays the sound.
    if (!car || !flameTemplate) return;
    GameObject* flame = Instantiate(flameTemplate.get(), car->transform());
    if (!flame) return;
    // At the back of the chassis, a little above its floor, blowing backwards.
    Vector3 rear{0, 0.5f, -2.f};
    if (const auto* chassis = car->GetComponent<BoxCollider>()) {
        // For a box centred at y 0.6, z 0 and sized 1 high, 4 long, this gives y 0.4 and z -2.1:
        // 30% of the height above the floor and 0.1 behind the rear face.
        rear = {0, chassis->center.y - chassis->size.y * 0.2f,
                chassis->center.z - chassis->size.z * 0.5f - 0.1f};
    }
    flame->transform()->SetLocalPosition(rear);
    flame->transform()->SetLocalEulerAngles({0, 180, 0});
    flame->name = "TurboFlame";
    flame->SetActive(true);
    flame_ = flame;
}

}  // namespace td
