// Rigidbody: joins the physics world while running; forces and moves wait for the next step.
#include "engine/physics/physics_world.h"

namespace td {

namespace {
// A command waits in `pending`: the body is on the list of the next step.
void Queued(Rigidbody& body) {
    if (body.physics.id < 0) return;  // not in the world: it hands its commands over when it joins
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->BodyChanged(body);
}
}  // namespace

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveRigidbody(*this);
}

Vector3 Rigidbody::position() const {
    Vector3 p;
    Quaternion q;
    // The simulation's pose comes first; the transform answers only for a body outside the world.
    if (const PhysicsWorld* w = PhysicsWorld::Find(); w && w->BodyPose(*this, p, q)) return p;
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    Vector3 p;
    Quaternion q;
    if (const PhysicsWorld* w = PhysicsWorld::Find(); w && w->BodyPose(*this, p, q)) return q;
    return transform()->rotation();
}

void Rigidbody::DrawnPose(Vector3& p, Quaternion& q) const {
    const Transform* t = transform();
    p = t->position();
    q = t->rotation();
    const StepPoses& s = stepPoses;
    // Blending needs two valid step poses and a body moved by the simulation; otherwise the
    // transform's pose set above stands.
    if (interpolation != RigidbodyInterpolation::Interpolate || !s.valid || isKinematic) return;
    // Placed by the game since the step: drawn where it is.
    if (!(p == s.toPosition) || !(q == s.toRotation)) return;
    const float share = Time::fixedStepShare();
    // A share of 0 draws the body at the start of the step and 1 at its end: from x = 2 to x = 6,
    // a share of 0.25 draws it at 3.
    p = Vector3::LerpUnclamped(s.fromPosition, s.toPosition, share);
    q = Quaternion::Slerp(s.fromRotation, s.toRotation, share);
}

// Four modes feed two sums. The modes meant to ignore mass are multiplied by it here, so the later
// division by mass cancels out: an acceleration of 3 on a mass of 2 is queued as a force of 6. The
// mass is read now, so changing it before the step does not rescale what is queued.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending.force += force;
            break;
        case ForceMode::Acceleration:
            pending.force += force * mass;
            break;
        case ForceMode::Impulse:
            pending.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending.impulse += force * mass;
            break;
    }
    Queued(*this);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // Turns the force from the body's axes to world axes with its rotation at the time of the
    // call.
    AddForce(rotation() * force, mode);
}

// These are listed, not summed, because the turning effect of each depends on its own point.
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending.forcesAtPoint.emplace_back(force, worldPoint);
            break;
        case ForceMode::Acceleration:
            pending.forcesAtPoint.emplace_back(force * mass, worldPoint);
            break;
        case ForceMode::Impulse:
            pending.impulsesAtPoint.emplace_back(force, worldPoint);
            break;
        case ForceMode::VelocityChange:
            pending.impulsesAtPoint.emplace_back(force * mass, worldPoint);
            break;
    }
    Queued(*this);
}

// Each mode has its own sum and nothing is converted here, unlike AddForce, because mass alone
// cannot turn an angular acceleration into a torque.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    // Acceleration (rad/s^2) and VelocityChange (rad/s) ignore the body's inertia.
    switch (mode) {
        case ForceMode::Force:
            pending.torque += torque;
            break;
        case ForceMode::Acceleration:
            pending.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pending.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending.angularVelocityChange += torque;
            break;
    }
    Queued(*this);
}

void Rigidbody::MovePosition(Vector3 p) {
    // The flag marks a target as set, since any position, even zero, is a valid one. A second call
    // before the step replaces the first.
    pending.hasMovePosition = true;
    pending.movePosition = p;
    Queued(*this);
}

void Rigidbody::MoveRotation(Quaternion q) {
    pending.hasMoveRotation = true;
    // Normalised because a quaternion built up by many products drifts from unit length and would
    // no longer be a pure rotation.
    pending.moveRotation = q.normalized();
    Queued(*this);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // centerOfMass is in the body's axes, so it is rotated into the world before the arm to the
    // point is taken. Spinning at (0, 2, 0), a point at an arm of (1, 0, 0) gains (0, 0, -2) on
    // top of the linear velocity.
    const Vector3 com = position() + rotation() * centerOfMass;
    return velocity + Vector3::Cross(angularVelocity, worldPoint - com);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SetSleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SetSleeping(*this, false);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* w = PhysicsWorld::Find();
    // With no physics world the body counts as awake.
    return w && w->IsSleeping(*this);
}

}  // namespace td
