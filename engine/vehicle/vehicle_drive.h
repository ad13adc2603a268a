#pragma once
// The car's driving rules, apart from the physics library: what the input record asks of each
// wheel at a physics step (engine force, brakes, steering, the hold at rest), and where the wheel
// models go afterwards. The raycast vehicle (backends/bullet) calls these around each step.
#include "platform/vehicle.h"

namespace td {

// Wheels in this order everywhere: front left, front right, rear left, rear right.
constexpr int kWheelCount = 4;
bool IsFrontWheel(int wheel);

struct WheelCommand {
    float engineForce = 0.f;   // N along the wheel's heading (negative: backwards)
    float brakeForce = 0.f;    // N resisting the wheel's rolling
    float steerRadians = 0.f;  // positive turns right
};

struct VehicleCommands {
    WheelCommand wheel[kWheelCount];
    bool holdStill = false;  // at rest without throttle: the body is held still this step
    float downforce = 0.f;   // N pressing the car down
};

struct VehicleMotion {
    float forwardSpeed = 0.f;  // m/s along the car's heading
    float speed = 0.f;         // m/s, any direction
    float angularSpeed = 0.f;  // rad/s
    int wheelsOnGround = 0;
    float mass = 1.f;  // kg
};

// The controls of one step. Advances the engine ramp and the steering smoothing by `dt`.
VehicleCommands DriveVehicle(VehicleController& vehicle, const VehicleMotion& motion, float dt);

// Reads the wheel anchors (the models' positions and rotations in the car's space) once.
// False when a wheel model is missing; the car then has no wheels.
bool ReadWheelAnchors(VehicleController& vehicle);

struct WheelPose {
    float suspensionLength = 0.f;  // m, current
    float spinRadians = 0.f;       // accumulated rolling angle
    float steerRadians = 0.f;
};

// Places the wheel models from the wheels' state after a step.
void PlaceWheelModels(VehicleController& vehicle, const WheelPose poses[kWheelCount]);

}  // namespace td
