#pragma once
// Per-car camera and light settings. On every player car: feeds the follow camera this car's
// level view (distance, height, hit intensity) or the garage view, blending from the camera's
// present values over 1.25 s, and switches the car's headlights for night environments (1 s
// after asked: on or off in a night environment, removed for good in a day one; nothing when no
// environment setting is registered).
#include "platform/engine.h"
#include "platform/math.h"

namespace td {

class FollowCamera;
class Vehicle;

class CarSettings : public Behaviour {
public:
    // Position of the car that last started.
    static inline Vector3 initialPos;

    static constexpr float kBlendRate = 0.8f;      // blend progress per second
    static constexpr float kHeadlightDelay = 1.f;  // seconds

    // The follow camera of the scene, looked up when enabled.
    Ref<FollowCamera> cam;
    // Level view of this car: camera distance behind and height above it, units.
    float distance = 0.f;
    float height = 0.f;
    // Shake strength handed to the camera on a hit.
    float hitIntensity = 0.f;
    // Garage view: camera distance and height, units.
    float garageD = 12.f;
    float garageH = 3.5f;
    // A blend is running.
    bool dampFlag = false;
    // Blend targets and start values.
    float camD = 0.f;
    float camH = 0.f;
    float currentD = 0.f;
    float currentH = 0.f;
    // Blend progress 0..1.
    float tVal = 0.f;
    // The car's headlight object.
    Ref<GameObject> headLights;
    // The car's vehicle-shop entry (none without the shop): its stored options are put on the
    // car when it starts.
    Ref<Vehicle> vehicle;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // The level view (and the level's interface: first-touch hint, settings, cash counter).
    void FeedCamera();
    // The garage view.
    void FeedCameraGarage();
    // The headlight sequence, on unless the first-style garage is open.
    void ActiveLights();
    void ActiveLights(bool state);

    Sequence HeadLightsSequence(bool state);

private:
    void BeginBlend(float toDistance, float toHeight);
};

}  // namespace td
