// The follow camera: a damped chase view behind the target, and the shakes.
#include "platform/follow_camera.h"

#include <cmath>

#include "platform/physics.h"

namespace td {

namespace {
// Fraction of the way to close in one frame for a damping rate per second (0 = all of it).
float DampFraction(float rate, float dt) {
    return rate <= 0.f ? 1.f : 1.f - std::exp(-rate * dt);
}

float HeadingOf(Quaternion rotation) {
    const Vector3 f = rotation * Vector3::forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return rotation.eulerAngles().y;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Where the target is drawn this frame: an interpolated body between its steps, else its pose.
void DrawnPoseOf(const Transform& t, Vector3& position, Quaternion& rotation) {
    if (const Rigidbody* body = t.GetComponent<Rigidbody>()) {
        body->DrawnPose(position, rotation);
        return;
    }
    position = t.position();
    rotation = t.rotation();
}
}  // namespace

void FollowCamera::Shake(float duration, float strength) {
    shake.duration = duration > 0.f ? duration : 0.f;
    shake.remaining = shake.duration;
    shake.strength = strength;
    shake.elapsed = 0.f;
    shake.brake = false;
}

void FollowCamera::CollisionShake() {
    Shake(collisionShakeDuration, hitIntensity);
}

void FollowCamera::BrakeShake() {
    if (shake.brake && shake.remaining > 0.f) return;
    Shake(brakeShakeDuration, brakeShakeStrength);
    shake.brake = true;
}

void FollowCamera::Snap() {
    follow.followed = nullptr;
}

void FollowCamera::LateUpdate() {
    Transform* self = transform();
    // Take last frame's shake off, so following works on the true pose.
    Vector3 pos = self->position() - shake.applied;
    shake.applied = Vector3::zero();
    const float dt = Time::deltaTime();

    if (Transform* t = target.get()) {
        Vector3 tp;
        Quaternion turn;
        DrawnPoseOf(*t, tp, turn);
        const float targetHeading = HeadingOf(turn);
        const bool join = follow.followed != t->Slot().get();
        if (join) {
            follow.followed = t->Slot().get();
            follow.heading = targetHeading;
            follow.camHeight = tp.y + height;
        } else {
            follow.heading =
                Mathf::LerpAngle(follow.heading, targetHeading, DampFraction(rotationDamping, dt));
            follow.camHeight = Mathf::Lerp(follow.camHeight, tp.y + height, DampFraction(damping, dt));
        }
        const Quaternion yaw = Quaternion::Euler(0.f, follow.heading, 0.f);
        Vector3 wanted = tp - yaw * Vector3::forward() * distance;
        wanted.y = follow.camHeight;
        pos = join ? wanted : Vector3::Lerp(pos, wanted, DampFraction(damping, dt));
        self->SetPosition(pos);
        self->LookAt(tp + Vector3::up() * lookAtHeight);
    } else {
        self->SetPosition(pos);
    }

    if (shake.remaining > 0.f) {
        shake.elapsed += dt;
        shake.remaining = std::max(0.f, shake.remaining - dt);
        const float fade = shake.duration > 0.f ? shake.remaining / shake.duration : 0.f;
        // A fixed pattern of two incommensurate waves: deterministic, looks random enough.
        const float e = shake.elapsed;
        const float sx = std::sin(e * 47.f) * 0.7f + std::sin(e * 83.f + 1.3f) * 0.3f;
        const float sy = std::sin(e * 59.f + 0.7f) * 0.7f + std::sin(e * 97.f + 2.1f) * 0.3f;
        const Vector3 offset = (self->right() * sx + self->up() * sy) * (shake.strength * fade);
        shake.applied = offset;
        self->SetPosition(self->position() + offset);
        if (shake.remaining <= 0.f) shake.brake = false;
    }
}

}  // namespace td
