#pragma once
// The follow camera: trails a target (the car) at a distance behind it and a height above it,
// looking at the target, and can shake.
//
// Concept: put it on the camera's object. In LateUpdate (after the car has moved this frame)
// the camera's heading turns towards the target's heading and its height towards the target's
// height plus `height`, both damped; it then stands `distance` behind the target along that
// heading and looks at the target (raised by lookAtHeight). A shake adds a sideways and
// vertical offset that fades out over the shake's duration.
// Rules:
// - It follows where the target is drawn: an interpolated body (RigidbodyInterpolation) between
//   its physics steps, so the view glides every frame instead of halting when no step ran.
// - Everything runs on scaled frame time and a fixed pattern: the same frames give the same
//   camera, run after run (no random numbers).
// - A new target (SetTarget, or the field set to another object) is joined at once, without
//   damping, on the next LateUpdate; so is the first one. Snap() does the same on demand.
// - Without a target the camera stays where it is (a shake still plays).
// - CollisionShake(): a 0.2 s shake of strength hitIntensity, restarting any running shake.
//   BrakeShake(): a 1 s shake of strength 0.3 that does not start while a brake shake still runs.
#include "platform/engine.h"
#include "platform/math.h"

namespace td {

class FollowCamera : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 6.f;                 // m behind the target
    float height = 2.5f;                  // m above the target
    float damping = 6.f;                  // how fast height and position follow (per second; 0 = rigid)
    float rotationDamping = 3.f;          // how fast the heading follows (per second; 0 = rigid)
    float lookAtHeight = 1.f;             // the point looked at, above the target's origin (m)
    float hitIntensity = 0.3f;            // strength of the collision shake (m of offset)
    float collisionShakeDuration = 0.2f;  // s
    float brakeShakeDuration = 1.f;       // s
    float brakeShakeStrength = 0.3f;      // m

    void SetTarget(Transform* newTarget) { target = newTarget; }
    // The collision reaction: a short shake scaled by hitIntensity.
    void CollisionShake();
    // The brake reaction: a 1 s shake of strength 0.3, not restarted while one runs.
    void BrakeShake();
    // Any shake: the offset starts at `strength` and fades to 0 over `duration` seconds.
    void Shake(float duration, float strength);
    bool isShaking() const { return shake.remaining > 0.f; }
    // Jumps to the follow pose now, without damping.
    void Snap();

    void LateUpdate() override;

    // Run-time state; copies (Instantiate) start fresh.
    struct ShakeState {
        ShakeState() = default;
        ShakeState(const ShakeState&) {}
        ShakeState& operator=(const ShakeState&) { return *this; }
        float remaining = 0.f, duration = 0.f, strength = 0.f, elapsed = 0.f;
        bool brake = false;  // the running shake is a brake shake
        Vector3 applied;     // offset added last frame (taken off before following)
    } shake;
    struct FollowState {
        FollowState() = default;
        FollowState(const FollowState&) {}
        FollowState& operator=(const FollowState&) { return *this; }
        const ObjectSlot* followed = nullptr;  // the target joined last
        float heading = 0.f;                   // degrees about y
        float camHeight = 0.f;                 // world y of the camera before the shake
    } follow;
};

}  // namespace td
