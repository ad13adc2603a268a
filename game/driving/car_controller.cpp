/*
 * Ties one car's life cycle, touch state and contacts to the game. OnEnable points the follow
 * camera at the car and schedules the engine start, and Start reads the vehicle's top speed and
 * scales its torque. Update then works from the held-touch flag, while the trigger and collision
 * handlers pass wins, losses and hits to the gameplay controller and the game manager where these
 * exist. The handlers share canHit, which a delayed call turns on again after a contact.
 */
#include "game/driving/car_controller.h"

#include <string>

#include "game/driving/car_on_hit.h"
#include "game/driving/finger_input.h"
#include "game/driving/garage_flags.h"
#include "game/driving/ui_turbo_booster.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "game/ui/zk_haptic_feed_back.h"
#include "platform/follow_camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"

namespace td {

VehicleController* CarController::vehicle() const {
    return GetComponent<VehicleController>();
}

void CarController::OnEnable() {
    UITurboBooster::OnActivateLevelTurbo.Subscribe(this, &CarController::EnableLevelTurbo);
    playerCamera = nullptr;
    if (GamePlay* play = GamePlay::instance) {
        if (GameObject* camera = play->carCamera)
            playerCamera = camera->GetComponentInParent<FollowCamera>(true);
    }
    // With the garage on, the camera's target is left alone, so enabling a car there does not pull
    // the view to it.
    if (!VehicleShopGarageOn()) {
        if (FollowCamera* camera = playerCamera) camera->SetTarget(transform());
    }
    // Being disabled and enabled again within the delay restarts the wait instead of leaving two
    // engine starts pending.
    if (cor) StopSequence(cor);
    cor = StartSequence(EngineStart());
}

void CarController::OnDisable() {
    // Matches the subscription in OnEnable, so a disabled car does not take a boost meant for the
    // active one.
    UITurboBooster::OnActivateLevelTurbo.Unsubscribe(this, &CarController::EnableLevelTurbo);
}

Sequence CarController::EngineStart() {
    co_await Wait::Seconds(kEngineStartDelay);
    StartEngine();
}

void CarController::StartEngine() {
    if (VehicleController* car = vehicle()) car->StartEngine();
}

void CarController::Start() {
    canHit = false;
    if (!instance) instance = this;
    rcc_MobileButtons = FindObjectOfType<MobileDrivingControls>(true);
    VehicleController* car = vehicle();
    if (!car) return;
    // Without a tuning asset the default-constructed settings stand in, so the multipliers below
    // have a value either way.
    const SOBrunexExtraSettings defaults;
    const SOBrunexExtraSettings& tuning = _extraSettings ? *_extraSettings : defaults;
    turnedCarSpeed = car->topSpeed;
    // The 3 is added before scaling: a top speed of 100 with a multiplier of 1.5 gives 154.5.
    straightCarSpeed = (car->topSpeed + 3.f) * tuning.SpeedMultiplier;
    // The scaling works on the vehicle's current values, so a second pass at 1.2 would give 1.44
    // times the torque; the flag prevents that.
    if (!torqueScaled_) {
        car->maxEngineTorque *= tuning.AccelerationMultiplier;
        car->brakeTorque *= tuning.BreakForceMultiplier;
        torqueScaled_ = true;
    }
}

void CarController::Update() {
    // The start is tested before the end, so a press that begins and ends within one frame leaves
    // input false.
    if (PressBegan()) input = true;
    if (PressEnded()) input = false;
    MobileDrivingControls* controls = rcc_MobileButtons;
    if (!controls) return;
    if (!input)
        controls->FeedVehicle();
    else
        controls->handbrakeInput = 0.f;
}

void CarController::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->tag == FINISH) {
        if (Transform* particle = go->transform()->Find("levelCompleteParticle"))
            particle->gameObject()->SetActive(true);
        // With its collider off, this finish cannot be entered again and run the win twice.
        other.SetEnabled(false);
        // The level is won: the finger no longer drives, the car brakes to a stop at the finish.
        if (VehicleController* car = vehicle()) car->canControl = false;
        PreLevelUp();
        ZK_HapticFeedBack::Generate(HapticTypes::HeavyImpact);
        canHit = false;
    }
    if (go->tag == HIT) LevelFail();
    if (go->name.find(SPEED_BREAKER) != std::string::npos)
        ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
}

void CarController::OnCollisionEnter(const Collision& collision) {
    if (canHit && !VehicleShopGarageOn() && collision.relativeVelocity.magnitude() > kHitSpeed) {
        if (GamePlay* play = GamePlay::instance) play->Hit();
        CarOnHit* struck = collision.gameObject ? collision.gameObject->GetComponent<CarOnHit>() : nullptr;
        if (!struck && collision.transform) struck = collision.transform->GetComponent<CarOnHit>();
        if (struck) struck->Interact();
        if (FollowCamera* camera = playerCamera) camera->CollisionShake();
        canHit = false;
    }
    // Scheduled for every contact, counted or not. Start leaves canHit off, and within this class
    // only this call turns it on, so the first contact is also what arms the hits.
    Invoke("EnableCollision", kHitGrace, [this] { EnableCollision(); });
}

void CarController::EnableCollision() {
    canHit = true;
    // With contacts at 0 s and 0.6 s, the call at 1 s cancels the one due at 1.6 s.
    CancelInvoke("EnableCollision");
}

void CarController::PreLevelUp() {
    if (GamePlay* play = GamePlay::instance) play->Deactive(true, false);
    StartSequence(LevelUp());
}

Sequence CarController::LevelUp() {
    // Waiting in real time lets the win go through even when game time is stopped.
    co_await Wait::Realtime(0.f);
    if (GamePlay* play = GamePlay::instance) play->LevelUp();
}

void CarController::LevelFail() {
    StopCar(true);
    if (GamePlay* play = GamePlay::instance) play->Deactive(false, false);
    if (GameManager* gm = GameManager::instance) gm->LevelComplete(0.5f, false, true);
}

void CarController::StopCar(bool toggle) {
    // Passing false does nothing; it does not lift an earlier freeze.
    if (!toggle) return;
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezeAll;
}

void CarController::EnableLevelTurbo() {
    const float multiplier =
        _extraSettings ? _extraSettings->LevelTurboMultiplier : SOBrunexExtraSettings{}.LevelTurboMultiplier;
    // Repeated boosts compound: two at 1.5 give 2.25 times the starting value.
    straightCarSpeed *= multiplier;
    // The boost reaches the car: a higher top speed and a stronger pull, for the rest of this
    // car object's level (the level scene builds its cars anew every level).
    if (VehicleController* car = vehicle()) {
        car->topSpeed *= multiplier;
        car->maxEngineTorque *= multiplier;
    }
}

void CarController::DeleteAllPlayerPrefs() {
    PlayerPrefs::DeleteAll();
}

}  // namespace td
