#pragma once
// The steering tutorial of the very first level ("main_levelno" 0): the hold-to-play hint goes on
// the first press of the steering control; when a car reaches the trigger volume in front of the
// tutorial gate, time slows to 5% and the release-to-brake hint shows; the next release opens
// the gate at once, restores normal time and ends the tutorial. On any later level the tutorial
// object switches itself off and lets the gate run its normal cycle.
//
// Scene contract: on the tutorial's object, a trigger collider in front of the gate; `hurdle`
// the gate's ParkingGate, placed disabled (it does not cycle until the tutorial enables it).
#include "platform/engine.h"
#include "platform/ui_events.h"

namespace td {

class ParkingGate;
class Collider;

class OnBoardingController : public Behaviour {
public:
    static constexpr float kSlowTimeScale = 0.05f;

    // Hold-to-play hint.
    Ref<GameObject> holdToPlay;
    // Release-to-brake hint.
    Ref<GameObject> releaseToBreak;
    // The tutorial gate (disabled in the scene).
    Ref<ParkingGate> hurdle;
    // The first press has been seen.
    bool once = false;
    // A car has reached the gate's trigger volume.
    bool once2 = false;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // The first press.
    void OnMouseDown();
    void OnPointerDownDelegate(PointerEventData& data);
};

}  // namespace td
