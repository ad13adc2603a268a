// The car's driving rules: input record to wheel forces, and the wheel models.
#include "engine/vehicle/vehicle_drive.h"

#include <cmath>

#include "platform/log.h"

namespace td {

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kGravity = 9.81f;

// Null when that model is not set, so callers check. Any index past 2 falls to the rear right
// wheel.
Transform* WheelModel(const VehicleController& v, int wheel) {
    switch (wheel) {
        case 0:
            return v.frontLeftWheel.get();
        case 1:
            return v.frontRightWheel.get();
        case 2:
            return v.rearLeftWheel.get();
        default:
            return v.rearRightWheel.get();
    }
}

bool IsDriven(VehicleDrive drive, int wheel) {
    switch (drive) {
        case VehicleDrive::FrontWheels:
            return IsFrontWheel(wheel);
        case VehicleDrive::RearWheels:
            return !IsFrontWheel(wheel);
        default:
            return true;
    }
}
}  // namespace

bool IsFrontWheel(int wheel) {
    return wheel < 2;
}

// Works on a clamped copy, so the vehicle's input record stays as it was written. The speed and
// the state are written back: the engine ramp and the smoothed steering carry over from step to
// step, so a second call in the same step would advance them twice.
VehicleCommands DriveVehicle(VehicleController& v, const VehicleMotion& motion, float dt) {
    VehicleInput in = v.vehicleInput;
    in.throttle = Mathf::Clamp01(in.throttle);
    in.brake = Mathf::Clamp01(in.brake);
    in.handbrake = Mathf::Clamp01(in.handbrake);
    in.boost = Mathf::Clamp01(in.boost);
    in.steering = Mathf::Clamp(in.steering, -1.f, 1.f);
    if (!v.canControl) in = VehicleInput{0.f, 1.f, 0.f, 1.f, 0.f};

    VehicleController::State& s = v.state;
    // Signed, negative when rolling backwards, and in km/h because the top speeds are compared in
    // that unit: 10 m/s is 36.
    const float speedKmh = motion.forwardSpeed * kMsToKmh;
    v.speed = speedKmh;
    s.wheelsOnGround = motion.wheelsOnGround;

    // Engine: no drive before the engine runs; force ramps up from the moment throttle is applied.
    float throttle = s.engineRunning && in.gear != VehicleGear::Neutral ? in.throttle : 0.f;
    float brake = in.brake;
    float direction = in.gear == VehicleGear::Reverse ? -1.f : 1.f;
    // The signed speed keeps this true once the car rolls backwards, so the held brake goes on
    // driving it in reverse. At 1 km/h or more forwards the same pedal brakes.
    if (v.autoReverse && s.engineRunning && throttle <= 0.f && brake > 0.f && speedKmh < 1.f) {
        throttle = brake;  // brake held at a standstill: drive backwards
        brake = 0.f;
        direction = -1.f;
    }
    if (throttle > 0.f) {
        // With a ramp time of 0.5 s and steps of 0.02 s the ramp gains 0.04 a step. A step without
        // throttle drops it to 0, and a ramp time of zero or less skips the division.
        s.engineRamp = v.engineRampTime <= 0.f ? 1.f : std::min(1.f, s.engineRamp + dt / v.engineRampTime);
    } else {
        s.engineRamp = 0.f;
    }
    const float boostTorque = 1.f + (v.boostTorqueMultiplier - 1.f) * in.boost;
    // Boost raises the forward limit only: a multiplier of 1.5 at half boost gives 1.25 times the
    // top speed.
    const float top = direction > 0.f ? v.topSpeed * (1.f + (v.boostTopSpeedMultiplier - 1.f) * in.boost)
                                      : v.reverseTopSpeed;
    float torque = v.maxEngineTorque * throttle * s.engineRamp * boostTorque;
    // Speed is taken along the wanted direction: in reverse, -20 km/h counts as 20 against the
    // reverse limit, while a car still rolling forwards keeps its torque.
    if (direction * speedKmh >= top) torque = 0.f;
    // The floor keeps the divisions by the radius below finite.
    const float radius = v.wheelRadius > 0.01f ? v.wheelRadius : 0.01f;

    // Steering: less lock at speed, smoothed towards the input.
    const float speedShare = v.topSpeed > 0.f ? Mathf::Clamp01(std::fabs(speedKmh) / v.topSpeed) : 0.f;
    // With 30 degrees at rest and 10 at top speed, half the top speed allows 20.
    const float lock = Mathf::Lerp(v.maxSteerAngle, v.steerAngleAtTopSpeed, speedShare);
    s.steerValue =
        v.steerSpeed <= 0.f ? in.steering : Mathf::MoveTowards(s.steerValue, in.steering, v.steerSpeed * dt);

    VehicleCommands out;
    int driven = 0;
    for (int w = 0; w < kWheelCount; ++w) driven += IsDriven(v.driveType, w) ? 1 : 0;
    // Each wheel takes a quarter of the car's rolling resistance, only without throttle: 0.02 at
    // 1200 kg is about 59 N a wheel.
    const float resistance =
        throttle <= 0.f ? v.rollingResistance * motion.mass * kGravity / kWheelCount : 0.f;
    for (int w = 0; w < kWheelCount; ++w) {
        WheelCommand& c = out.wheel[w];
        // Resistance is part of the sum, so a force above resistance alone tells the test below
        // that a brake is on.
        c.brakeForce = brake * v.brakeTorque / radius + resistance;
        if (!IsFrontWheel(w)) c.brakeForce += in.handbrake * v.handbrakeTorque / radius;
        // A braked wheel takes no engine force (the raycast vehicle would ignore its brake).
        if (IsDriven(v.driveType, w) && driven > 0 && c.brakeForce <= resistance) {
            c.engineForce = direction * torque / radius;
            if (c.engineForce != 0.f) c.brakeForce = 0.f;
        }
        if (IsFrontWheel(w)) c.steerRadians = s.steerValue * lock * Mathf::Deg2Rad;
    }
    // Squared, so driving backwards presses the car down too.
    out.downforce = v.downforce * motion.forwardSpeed * motion.forwardSpeed;
    // At rest on its wheels without throttle, hold the car still: no creep, no suspension shake.
    out.holdStill = throttle <= 0.f && motion.wheelsOnGround >= 3 && motion.speed < v.restSpeed &&
                    motion.angularSpeed < 0.5f;
    return out;
}

// The flag is set only after all four models were read, so a missing one makes the next call try
// again and log again. Once set, later moves of the models do not change the anchors.
bool ReadWheelAnchors(VehicleController& v) {
    VehicleController::State& s = v.state;
    if (s.anchorsRead) return true;
    const Transform* car = v.transform();
    const Quaternion carInverse = Quaternion::Inverse(car->rotation());
    for (int w = 0; w < kWheelCount; ++w) {
        const Transform* model = WheelModel(v, w);
        if (!model) {
            Log::Error("VehicleController: wheel model ", w, " is not set on ", v.gameObject()->name,
                       "; the car has no wheels");
            return false;
        }
        s.wheelAnchor[w] = car->InverseTransformPoint(model->position());
        s.wheelBaseRotation[w] = carInverse * model->rotation();
    }
    s.anchorsRead = true;
    return true;
}

void PlaceWheelModels(VehicleController& v, const WheelPose poses[kWheelCount]) {
    VehicleController::State& s = v.state;
    const Transform* car = v.transform();
    const Quaternion carRotation = car->rotation();
    for (int w = 0; w < kWheelCount; ++w) {
        Transform* model = WheelModel(v, w);
        if (!model) continue;
        s.wheelSpin[w] = poses[w].spinRadians;
        Vector3 local = s.wheelAnchor[w];
        // At rest length the wheel sits at its anchor; compressed from 0.3 to 0.25 it rises by
        // 0.05 in the car's space.
        local.y -= poses[w].suspensionLength - v.suspensionRestLength;
        // The right-hand factor applies first: the wheel rolls about its axle, then steers.
        // Swapped, a steered wheel would roll about the car's sideways axis instead of its own.
        const Quaternion turn =
            Quaternion::AngleAxis(poses[w].steerRadians * Mathf::Rad2Deg, Vector3::up()) *
            Quaternion::AngleAxis(poses[w].spinRadians * Mathf::Rad2Deg, Vector3::right());
        model->SetPosition(car->TransformPoint(local));
        model->SetRotation(carRotation * turn * s.wheelBaseRotation[w]);
    }
}

}  // namespace td
