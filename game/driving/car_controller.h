#pragma once
// The car control, on every player car (only the active car's object is active in a level, so
// one runs at a time and registers as CarController::instance). It sits between the on-screen
// driving controls, the vehicle physics controller and the game:
// - every frame it passes the controls to the vehicle (hold to drive; released, the controls'
//   brake rule brakes) and releases the handbrake while a finger is on the screen;
// - when the car starts it scales the vehicle's engine and brake torque by the tuning asset
//   (once per car object) and starts the engine 0.5 s after each enable;
// - what the car touches becomes game events: the "Finish" trigger wins the level (and takes the
//   car out of the finger's control, so it brakes to a stop at the finish), a "Hit"
//   trigger loses it, a contact at a relative speed above 4 (units per second, strictly) costs a
//   life while the hit switch `canHit` is on, and a "speed breaker" gives a light pulse.
// After any contact the hit switch comes on again 1 s later (the earliest pending schedule wins),
// so a counted hit gives a second of grace.
#include <memory>

#include "platform/engine.h"

namespace td {

struct SOBrunexExtraSettings;
class MobileDrivingControls;
class FollowCamera;
class VehicleController;
class Collider;
struct Collision;

class CarController : public Behaviour {
public:
    static inline Ref<CarController> instance;

    static constexpr const char* FINISH = "Finish";
    static constexpr const char* HIT = "Hit";
    static constexpr const char* SPEED_BREAKER = "speed breaker";
    static constexpr float kHitSpeed = 4.f;           // relative speed a hit must exceed
    static constexpr float kHitGrace = 1.f;           // seconds until hits count again
    static constexpr float kEngineStartDelay = 0.5f;  // seconds after each enable

    // A touch is being held.
    bool input = false;
    // The on-screen driving controls of the scene (found before the first frame).
    Ref<MobileDrivingControls> rcc_MobileButtons;
    // The follow camera (on the gameplay controller's carCamera or one of its parents).
    Ref<FollowCamera> playerCamera;
    // The hit switch: contacts count as hits only while it is on.
    bool canHit = false;
    // Straight-line speed value (km/h; computed at start, raised by the level turbo).
    float straightCarSpeed = 0.f;
    // The vehicle's top speed as set on it (km/h).
    float turnedCarSpeed = 0.f;
    // The tuning asset.
    std::shared_ptr<SOBrunexExtraSettings> _extraSettings;
    // The pending engine start.
    SequenceHandle cor;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    void StartEngine();
    // Finish trigger: confetti on, in-level controls off, then the finish sequence.
    void PreLevelUp();
    // The finish sequence: one frame (real time), then the gameplay controller's LevelUp().
    Sequence LevelUp();
    // Stops the car, hides the in-level controls, reports the loss to the game manager.
    void LevelFail();
    // toggle true: freezes every position and rotation of the car's rigid body.
    void StopCar(bool toggle);
    // The hit switch on; every other pending schedule cancelled.
    void EnableCollision();
    // The level turbo: straightCarSpeed, the vehicle's top speed and its engine torque, each x
    // LevelTurboMultiplier.
    void EnableLevelTurbo();
    // Debug control: deletes every key of the player's store.
    void DeleteAllPlayerPrefs();

    Sequence EngineStart();
    VehicleController* vehicle() const;

private:
    // The torque multipliers have been applied to this car object (a copy of it keeps them).
    bool torqueScaled_ = false;
};

}  // namespace td
