#pragma once
// The game's on-screen driving controls: the vehicle package's controls with the brake-on-release
// rule added to their per-frame input step.
// - Handbrake button not held (the finger lifted): full handbrake, and for one second full brake
//   with the brake lights on (HandBrakeLightOn). A new one-second brake starts every frame until
//   the first one ends (`brakeApplied`); from then on the brake follows the brake button and the
//   brake lights go off (HandBrakeLightOff, unless the gear bar is at its end).
// - Held: `brakeApplied` cleared, brake lights off; with the gear bar at its end (value 1) the
//   brake is released and the reverse light comes on (ReverseLightOn).
// While held, the handbrake value is left as it is: the car control releases it (0) on every
// frame a finger is on the screen.
#include "platform/engine.h"
#include "platform/events.h"
#include "platform/vehicle.h"

namespace td {

class BrakeOnReleaseControls : public MobileDrivingControls {
public:
    static constexpr float kBrakeSeconds = 1.f;

    // The one-second brake after a release is over.
    bool brakeApplied = false;
    // Switch the car's brake lights on / off and its reverse light on (bound in the scene).
    CallbackList<> HandBrakeLightOn;
    CallbackList<> HandBrakeLightOff;
    CallbackList<> ReverseLightOn;

    void InputStep() override;
    // The one-second brake.
    Sequence HandBrakeApplied();
};

}  // namespace td
