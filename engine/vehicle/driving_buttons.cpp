// The hold buttons, steering wheel and joystick of the on-screen driving controls.
#include "platform/input.h"
#include "platform/vehicle.h"

namespace td {

namespace {
// A rate of zero or less means no smoothing: the target is reached in one call. Otherwise the
// value moves by at most the rate times the frame time and stops at the target; at rate 2, a 0.1 s
// frame takes 0 to 0.2.
float StepTowards(float value, float target, float ratePerSecond) {
    if (ratePerSecond <= 0.f) return target;
    return Mathf::MoveTowards(value, target, ratePerSecond * Time::deltaTime());
}
}  // namespace

void DrivingButton::OnPointerDown(PointerEventData& eventData) {
    pointer_.down = true;
    pointer_.pressPosition = eventData.position;
    // Without a sensitivity the press counts in full before the next Update; with one, Update
    // ramps it up.
    if (sensitivity <= 0.f) input = 1.f;
}

void DrivingButton::OnPointerUp(PointerEventData&) {
    pointer_.down = false;
    if (gravity <= 0.f) input = 0.f;
}

void DrivingButton::Update() {
    input = StepTowards(input, pointer_.down ? 1.f : 0.f, pointer_.down ? sensitivity : gravity);
}

// A button that goes away while held lets go of it.
void DrivingButton::OnDisable() {
    // No gravity ramp here: with the hold cleared too, input stays at 0 until a new press.
    pointer_.down = false;
    input = 0.f;
}

void SteeringWheel::OnPointerDown(PointerEventData& eventData) {
    DrivingButton::OnPointerDown(eventData);
    steeringInput = 0.f;
}

void SteeringWheel::OnPointerUp(PointerEventData& eventData) {
    DrivingButton::OnPointerUp(eventData);
    if (returnSpeed <= 0.f) steeringInput = 0.f;
}

void SteeringWheel::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

// A share of the screen's width wins over the fixed pixel range: 0.25 of 2000 pixels is 500.
float SteeringWheel::FullLockPixels() const {
    if (steeringRangeShare > 0.f) return steeringRangeShare * static_cast<float>(Screen::width());
    return steeringRange;
}

void SteeringWheel::OnDrag(PointerEventData& eventData) {
    const float range = FullLockPixels();
    if (!pointer_.down || range <= 0.f) return;
    // Measured from the press, not from the last event: with a range of 500, 125 pixels to the
    // right give 0.25.
    steeringInput = Mathf::Clamp((eventData.position.x - pointer_.pressPosition.x) / range, -1.f, 1.f);
}

void SteeringWheel::Update() {
    DrivingButton::Update();
    // A held wheel keeps its last drag value, even while the finger rests.
    if (!pointer_.down) steeringInput = StepTowards(steeringInput, 0.f, returnSpeed);
    if (maximumWheelAngle != 0.f)
        transform()->SetLocalEulerAngles({0.f, 0.f, -steeringInput * maximumWheelAngle});
}

void DrivingJoystick::OnPointerDown(PointerEventData& eventData) {
    DrivingButton::OnPointerDown(eventData);
    inputHorizontal = inputVertical = 0.f;
}

void DrivingJoystick::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void DrivingJoystick::OnDrag(PointerEventData& eventData) {
    if (!pointer_.down || radius <= 0.f) return;
    // The axes are clamped apart, so a diagonal can reach 1 on both.
    inputHorizontal = Mathf::Clamp((eventData.position.x - pointer_.pressPosition.x) / radius, -1.f, 1.f);
    inputVertical = Mathf::Clamp((eventData.position.y - pointer_.pressPosition.y) / radius, -1.f, 1.f);
}

void DrivingJoystick::OnPointerUp(PointerEventData& eventData) {
    DrivingButton::OnPointerUp(eventData);
    inputHorizontal = inputVertical = 0.f;
}

}  // namespace td
