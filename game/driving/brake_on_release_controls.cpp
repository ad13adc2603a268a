/*
 * Sets the handbrake, brake and boost inputs from the buttons, fires the light lists and then
 * feeds the vehicle, with a delayed sequence ending the release brake.
 */
#include "game/driving/brake_on_release_controls.h"

namespace td {

void BrakeOnReleaseControls::InputStep() {
    const float h = ValueOf(handbrakeButton);
    if (h == 0.f) {
        handbrakeInput = 1.f;
        if (!brakeApplied) {
            HandBrakeLightOn.Invoke();
            brakeInput = 1.f;
            StartSequence(HandBrakeApplied());
        }
    } else {
        brakeApplied = false;
        HandBrakeLightOff.Invoke();
        if (GearValue() == 1.f) {
            brakeInput = 0.f;
            ReverseLightOn.Invoke();
        }
    }
    // The two boost sources add up but are capped: 0.7 and 0.6 give 1, not 1.3.
    boostInput = Mathf::Clamp01(ValueOf(boostButton) + ValueOf(steeringWheelBoostButton));
    FeedVehicle();
}

Sequence BrakeOnReleaseControls::HandBrakeApplied() {
    co_await Wait::Seconds(kBrakeSeconds);
    brakeApplied = true;
    brakeInput = 0.f;
    if (GearValue() < 1.f) HandBrakeLightOff.Invoke();
}

}  // namespace td
