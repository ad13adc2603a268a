// The on-screen driving controls: buttons to control values, then into the vehicle's input record.
#include "platform/vehicle.h"

namespace td {

// A button that is unset or not active and enabled reads as 0, so the sums in ReadButtons need no
// checks.
float MobileDrivingControls::ValueOf(const Ref<DrivingButton>& button) {
    const DrivingButton* b = button.get();
    return b && b->isActiveAndEnabled() ? b->input : 0.f;
}

float MobileDrivingControls::GearValue() const {
    const Scrollbar* bar = gearScrollbar.get();
    return bar ? bar->value() : 0.f;
}

// The higher threshold is tested first: 0.8 is Reverse, 0.5 Neutral, 0.1 Drive. Without a
// scrollbar GearValue gives 0, hence Drive.
VehicleGear MobileDrivingControls::GearFor(float value) {
    if (value >= 0.75f) return VehicleGear::Reverse;
    if (value >= 0.25f) return VehicleGear::Neutral;
    return VehicleGear::Drive;
}

void MobileDrivingControls::Update() {
    // Must come before InputStep, which ends by feeding the vehicle; the other way round the
    // vehicle would get the last frame's pedals, steering and gear.
    ReadButtons();
    InputStep();
}

void MobileDrivingControls::ReadButtons() {
    throttleInput = Mathf::Clamp01(ValueOf(gasButton) + ValueOf(gradualGasButton));
    brakeInput = Mathf::Clamp01(ValueOf(brakeButton));
    // Opposite buttons cancel out. The wheel and the joystick add to the sum, which is clamped
    // only at the end: right button 1 and wheel -0.4 give 0.6.
    float steer = ValueOf(rightButton) - ValueOf(leftButton);
    if (const SteeringWheel* wheel = steeringWheel.get(); wheel && wheel->isActiveAndEnabled()) {
        steer += wheel->steeringInput;
    }
    if (const DrivingJoystick* stick = joystick.get(); stick && stick->isActiveAndEnabled()) {
        steer += stick->inputHorizontal;
    }
    steerInput = Mathf::Clamp(steer, -1.f, 1.f);
    gearInput = GearFor(GearValue());
}

void MobileDrivingControls::InputStep() {
    handbrakeInput = ValueOf(handbrakeButton);
    boostInput = Mathf::Clamp01(ValueOf(boostButton) + ValueOf(steeringWheelBoostButton));
    FeedVehicle();
}

// The set vehicle wins again as soon as it is active, even after another was found. The result may
// be null, which FeedVehicle checks.
VehicleController* MobileDrivingControls::vehicle() {
    VehicleController* v = targetVehicle.get();
    if (v && v->isActiveAndEnabled()) return v;
    // No set vehicle: the first active one, looked up again only when that one goes away.
    v = found_.get();
    if (v && v->isActiveAndEnabled()) return v;
    found_ = FindObjectOfType<VehicleController>();
    return found_.get();
}

void MobileDrivingControls::FeedVehicle() {
    VehicleController* v = vehicle();
    if (!v) return;
    v->vehicleInput.throttle = throttleInput;
    v->vehicleInput.brake = brakeInput;
    v->vehicleInput.steering = steerInput;
    v->vehicleInput.handbrake = handbrakeInput;
    v->vehicleInput.boost = boostInput;
    v->vehicleInput.gear = gearInput;
}

}  // namespace td
