#pragma once
// What the player sees and hears of a level turbo: a flame from the back of the active car for
// the rest of the level, the driving camera's field of view widened (the speed is felt as much as
// seen), and a whoosh. It listens to the turbo event while enabled; the boost itself is the car
// control's.
//
// It also starts the level with a turbo when the acceleration offer was granted at the end of the
// last level ("accelerationBoost" stored as 1): when play starts (the game state turns Running,
// so a car chosen in the garage before the first touch gets it) the turbo is raised for free, the
// flag is cleared, and the turbo button is hidden, since this level's turbo is spent.
//
// Scene contract: `flameTemplate` is an inactive object with a ParticleSystem emitting along its
// forward axis (the copy is turned to face backwards); `carCamera` is the driving camera; the
// whoosh plays on the AudioSource of this object. Each may be missing: its part is skipped.
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/tween.h"

namespace td {

class LevelTurboEffects : public Behaviour {
public:
    Ref<GameObject> flameTemplate;
    Ref<Camera> carCamera;
    float fieldOfViewBoost = 12.f;  // degrees added to the camera's field of view
    float fieldOfViewTime = 0.35f;  // seconds the widening takes

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The turbo event.
    void ShowTurbo();
    // The flame on the active car (null before a turbo).
    GameObject* flame() const { return flame_; }

private:
    void AttachFlame();
    void StartWithGrantedBoost();
    Ref<GameObject> flame_;
    Tween widening_;
    bool shown_ = false;
    bool boostWaiting_ = false;  // read once, when the level starts
};

}  // namespace td
