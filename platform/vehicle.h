#pragma once
// The vehicle: a car's physics controller and the on-screen driving controls that feed it.
//
// Concept: every controller of a car (the finger through the on-screen controls, a script, the
// bot, a benchmark) writes one small record, VehicleInput, on the car's VehicleController. At
// every physics step the controller turns that record into engine force, brakes and steering on
// a raycast vehicle (one chassis body and four suspension rays), then places the wheel models.
//
// Set-up (on the car's root object):
// - a Rigidbody (dynamic; its mass is the car's) and the chassis colliders on the object or its
//   children;
// - a VehicleController with the four wheel models set: children of the car whose local
//   positions, as placed, are the wheel centres at rest (suspension at its rest length). The
//   controller reads those positions when it first joins the physics world.
// Rules:
// - The engine drives only after StartEngine(); before it (and after KillEngine()) throttle and
//   boost do nothing, brakes and steering still work.
// - Inputs are read at every physics step, so a value written in Update or FixedUpdate counts
//   from the next step. Values are clamped: throttle, brake, handbrake, boost to 0..1, steering
//   to -1..1 (negative is left).
// - Engine force is full at once after StartEngine only if engineRampTime is 0; otherwise it
//   ramps up over engineRampTime from the moment throttle is applied (no lurch at start).
// - At rest on its wheels (no throttle, speed under restSpeed) the car is held still along the
//   ground, so it does not creep or shake; the suspension alone carries it up and down.
// - Fields are read at every step; changing them at run time is fine (the wheel positions and
//   suspension geometry excepted: those are read once when the car joins the world).
// - `speed` is the forward speed in km/h (negative when rolling backwards), updated every step.
//
// The on-screen controls (MobileDrivingControls) read their buttons every frame in Update and
// run InputStep(), which a game may override to add its own rules before calling
// FeedVehicle(), the operation that copies the control values into the vehicle's input record.
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/ui_controls.h"
#include "platform/ui_events.h"

namespace td {

// The gear: Drive pulls forwards, Reverse backwards (up to reverseTopSpeed), Neutral not at all.
enum class VehicleGear { Drive, Neutral, Reverse };

// The record every controller writes and the vehicle reads at each physics step.
struct VehicleInput {
    float throttle = 0.f;   // 0..1
    float brake = 0.f;      // 0..1
    float steering = 0.f;   // -1 (full left) .. 1 (full right)
    float handbrake = 0.f;  // 0..1, rear wheels
    float boost = 0.f;      // 0..1, more torque and a higher top speed
    VehicleGear gear = VehicleGear::Drive;
};

enum class VehicleDrive { FrontWheels, RearWheels, AllWheels };

class VehicleController : public Behaviour {
public:
    VehicleController() { SkipFrameHooks(); }  // it works in the physics step, not in hooks
    // Engine and brakes
    float topSpeed = 70.f;                 // km/h; no engine force above it
    float maxEngineTorque = 700.f;         // N*m per driven wheel at full throttle
    float brakeTorque = 1800.f;            // N*m per wheel at full brake
    float handbrakeTorque = 2500.f;        // N*m per rear wheel at full handbrake
    float engineRampTime = 0.25f;          // s from no force to full force when throttle is applied
    float boostTorqueMultiplier = 1.5f;    // engine torque times this at full boost
    float boostTopSpeedMultiplier = 1.3f;  // top speed times this at full boost
    float reverseTopSpeed = 15.f;          // km/h, in reverse gear (or when autoReverse drives backwards)
    bool autoReverse = false;              // brake held at (near) standstill drives backwards
    VehicleDrive driveType = VehicleDrive::RearWheels;
    // Steering
    float maxSteerAngle = 35.f;         // degrees at standstill
    float steerAngleAtTopSpeed = 15.f;  // degrees at top speed (less lock when fast)
    float steerSpeed = 6.f;             // full-lock changes per second; 0 = at once
    // Wheels and suspension
    Ref<Transform> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;  // wheel models
    float wheelRadius = 0.35f;                                                      // m
    float suspensionRestLength = 0.25f;                                             // m
    float suspensionStiffness = 35.f;  // per kg of car: spring force = stiffness * mass * compression
    float suspensionCompressionDamping = 3.5f;  // per kg of car
    float suspensionRelaxationDamping = 5.0f;   // per kg of car
    float maxSuspensionTravel = 0.3f;           // m
    float tyreGrip = 2.0f;                      // friction coefficient of the tyres
    float rollInfluence = 0.1f;                 // 0 = no body roll from tyre forces, 1 = full
    float restSpeed = 0.15f;                    // m/s under which a car without throttle is held still
    float downforce = 1.f;                      // N per (m/s)^2 pressing the car down
    float rollingResistance = 0.015f;           // without throttle: a drag of this fraction of the weight

    // Written by controllers, read every physics step.
    VehicleInput vehicleInput;
    bool canControl = true;  // false: inputs are ignored and the car brakes (brake and handbrake)

    // Read-outs, updated every step.
    float speed = 0.f;  // km/h, forward (negative backwards)

    void StartEngine();
    void KillEngine();
    bool engineRunning() const { return state.engineRunning; }
    // Wheels touching the ground at the last step.
    int wheelsOnGround() const { return state.wheelsOnGround; }
    Rigidbody* rigid() const { return GetComponent<Rigidbody>(); }

    void OnEnable() override;
    void OnDisable() override;

    // Run-time state; copies (Instantiate) start fresh.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        bool engineRunning = false;
        float engineRamp = 0.f;  // 0..1
        float steerValue = 0.f;  // smoothed steering, -1..1
        int wheelsOnGround = 0;
        float wheelSpin[4] = {0, 0, 0, 0};  // radians
        Quaternion wheelBaseRotation[4];    // the models' local rotations as placed
        Vector3 wheelAnchor[4];             // the models' local positions as placed
        bool anchorsRead = false;
    } state;
    PhysicsHandle physics;
};

// ---------------------------------------------------------------------------------------------
// On-screen controls

// A hold button of the driving controls. `input` is 1 while held and 0 otherwise; with
// sensitivity/gravity above 0 it rises/falls at that rate per second instead of at once.
class DrivingButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    float sensitivity = 0.f;  // per second; 0 = at once
    float gravity = 0.f;      // per second; 0 = at once
    float input = 0.f;        // 0..1

    bool pressing() const { return pointer_.down; }
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

protected:
    struct PointerState {  // runtime: copies start released
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) { return *this; }
        bool down = false;
        Vector2 pressPosition;
    } pointer_;
};

// A steering wheel (or steering pad) that is also a hold button: dragging sideways steers,
// `steeringRange` pixels from the press point give full lock, or, when `steeringRangeShare` is
// above 0, that share of the screen's width (so every screen size asks for the same gesture).
// Released, it returns to centre (at once, or at returnSpeed per second). The element turns with
// the steering.
class SteeringWheel : public DrivingButton, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float steeringRange = 150.f;      // pixels of drag for full lock
    float steeringRangeShare = 0.f;   // share of the screen's width for full lock (0: steeringRange)
    float returnSpeed = 0.f;          // per second; 0 = at once
    float maximumWheelAngle = 180.f;  // degrees the element turns at full lock (0 = it stays)
    float steeringInput = 0.f;        // -1..1

    // The drag for full lock, in pixels, on this screen.
    float FullLockPixels() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;  // steers from the first pixel
    void OnDrag(PointerEventData& eventData) override;
    void Update() override;
};

// A joystick: the pointer's offset from the press point over `radius` pixels, per axis -1..1.
class DrivingJoystick : public DrivingButton, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float radius = 100.f;
    float inputHorizontal = 0.f;
    float inputVertical = 0.f;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
};

// The on-screen driving controls: buttons to control values, once per frame, into a vehicle.
class MobileDrivingControls : public Behaviour {
public:
    Ref<DrivingButton> gasButton;
    Ref<DrivingButton> gradualGasButton;
    Ref<DrivingButton> brakeButton;
    Ref<DrivingButton> leftButton;
    Ref<DrivingButton> rightButton;
    Ref<DrivingButton> handbrakeButton;
    Ref<DrivingButton> boostButton;
    Ref<DrivingButton> steeringWheelBoostButton;
    Ref<SteeringWheel> steeringWheel;
    Ref<DrivingJoystick> joystick;
    Ref<Scrollbar> gearScrollbar;  // the gear: 0 drive, the middle neutral, the end (1) reverse

    // The vehicle fed; when unset, the first active VehicleController in the loaded scenes.
    Ref<VehicleController> targetVehicle;

    // The control values of this frame (0..1; steering -1..1).
    float throttleInput = 0.f;
    float brakeInput = 0.f;
    float steerInput = 0.f;
    float handbrakeInput = 0.f;
    float boostInput = 0.f;
    VehicleGear gearInput = VehicleGear::Drive;

    // Every frame: ReadButtons(), then InputStep().
    void Update() override;
    // throttle = gas + gradual gas, brake = brake button, steering = right - left + wheel +
    // joystick (each clamped), the gear from the gear bar (GearFor).
    void ReadButtons();
    // The per-frame input step: by default handbrake = the handbrake button, boost = boost
    // button + steering-wheel boost button (clamped), then FeedVehicle(). Override to add rules.
    virtual void InputStep();
    // The feed operation: copies the control values into the vehicle's input record.
    void FeedVehicle();
    // The vehicle that FeedVehicle writes to (null when there is none).
    VehicleController* vehicle();

    // A button's value, 0 when it is not set.
    static float ValueOf(const Ref<DrivingButton>& button);
    // The scroll bar's value, 0 when it is not set.
    float GearValue() const;
    // The gear a bar value picks: reverse from 0.75 up (its end), neutral from 0.25, else drive.
    static VehicleGear GearFor(float value);

private:
    Ref<VehicleController> found_;  // the vehicle looked up when targetVehicle is unset
};

}  // namespace td
