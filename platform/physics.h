#pragma once
// Physics: rigid bodies, colliders, triggers, contacts and ray queries.
//
// Concept: every World has one physics world, stepped in the frame's fixed steps (after
// FixedUpdate, every Time::fixedDeltaTime of scaled time). Components describe it:
// - A Rigidbody makes its object (and the colliders on it and on its children, down to the next
//   Rigidbody) one moving body. Several colliders form one compound body.
//   Dynamic (isKinematic false): the simulation moves it; its transform is written after each
//   step. Setting the transform of a dynamic body teleports it at the next step.
//   Kinematic (isKinematic true): its transform (or MovePosition/MoveRotation) drives it; it pushes
//   dynamic bodies and is never pushed. Its velocity is measured from its motion per step.
// - A Collider without a Rigidbody above it is static. Moving its transform is allowed (it is
//   picked up at the next step) but meant for things that move rarely.
// - isTrigger: the collider detects overlaps but never pushes. OnTriggerEnter/Stay/Exit go to
//   both sides; a trigger fires against dynamic and kinematic bodies, and a static trigger also
//   against a kinematic body. Two static colliders never meet; two triggers never meet.
// - Contacts between solid colliders, at least one of them on a dynamic body, give
//   OnCollisionEnter/Stay/Exit on both sides.
//
// Rules:
// - Callbacks are collected during the step, de-duplicated per collider pair and delivered after
//   it, in a fixed order (so runs are deterministic). Nothing changes the physics world while
//   Bullet steps: a callback may create, destroy, move, enable or disable anything.
// - Every callback goes to the enabled behaviours of the collider's object and, when the collider
//   belongs to a body on another object, of the body's object. Disabled behaviours and inactive
//   objects get nothing. Pairs go out in the order their colliders joined the world, the side
//   that joined first hearing first; both sides hear an event while both colliders exist, even
//   when the first side's callback took one of them out of the world.
// - A collider leaves the world when it is disabled, its object is deactivated or destroyed, or
//   its body's object is deactivated. A pair whose collider left before its turn is skipped.
//   Pairs it was in end with an Exit to both sides' running behaviours: within the delivery when
//   it left during one, else in the delivery after the next step. A destroyed collider's pairs
//   end without Exit (there is nothing left to name). An object that becomes active again joins
//   at the next step and its pairs enter again.
// - Enter is reported in the step in which the pair first touches, with the velocities the two
//   bodies had before that step (the closing speed of the impact, not what is left after it).
// - The Collision and Collider passed to a callback, and the pointers inside them, are valid only
//   during that call; keep a Ref to hold on to anything.
// - Queries (Raycast) see the world as of the last physics step (SyncTransforms() first brings
//   moved static and kinematic colliders in at once).
// - Field changes (mass, drag, constraints, isKinematic, useGravity, velocity, shape sizes,
//   isTrigger) take effect at the next step. The object's scale is read when the collider joins
//   the world (re-enable it to pick up a new scale).
// - Layers: Physics::IgnoreLayerCollision applies to pairs that meet after the call; set it up
//   before the scene is built. A rigid body's object moved to another layer follows within 8
//   steps.
// - Rigidbody and the colliders have no per-frame hooks (the frame loop never calls their
//   Update/FixedUpdate/LateUpdate); put game logic in a behaviour of its own.
// - Units: metres, kilograms, seconds; angles in degrees unless a name says radians.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/rendering.h"

namespace td {

class Rigidbody;
class Collider;
struct RaycastHit;

// ---------------------------------------------------------------------------------------------
// Rigid bodies

// Freezes along world axes: a frozen axis takes no force and keeps zero speed along it.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode {
    Force,           // newtons, applied over the step (mass matters)
    Acceleration,    // m/s^2, applied over the step (mass ignored)
    Impulse,         // N*s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

// Engine bookkeeping of a physics component; copies (Instantiate) start empty.
struct PhysicsHandle {
    PhysicsHandle() = default;
    PhysicsHandle(const PhysicsHandle&) {}
    PhysicsHandle& operator=(const PhysicsHandle&) { return *this; }
    int32_t id = -1;  // slot in the physics world while registered
};

// What is drawn of a dynamic body between physics steps. Steps come at a fixed rate and frames
// at another (50 and 60 per second), so a transform that moves only at the steps stands still in
// one frame of six. Interpolate draws the body (and its children, and a follow camera that
// trails it) between its pose before and after the last step, by the share of a step the clock
// has run since; the drawn pose is up to one step behind the simulation, and moves every frame.
// Game logic keeps reading the transform, the simulation's state; only drawing reads DrawnPose().
enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody : public Behaviour {
public:
    Rigidbody() { SkipFrameHooks(); }
    // The fields below, up to the centre of mass, share one cache line: the physics step
    // compares them for every body at every step.
    alignas(64) float mass = 1.f;  // kg
    float drag = 0.f;              // linear damping per second
    float angularDrag = 0.05f;     // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Read after each step; a value written by the game replaces the body's at the next step.
    Vector3 velocity;         // m/s, world space
    Vector3 angularVelocity;  // radians/s, world space
    // Centre of mass in the body's local space (default: the object's origin).
    Vector3 centerOfMass;

    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // The body's pose as the physics world has it (the transform's, until the first step).
    Vector3 position() const;
    Quaternion rotation() const;
    // The pose to draw this frame: interpolated between the last two steps for an interpolated
    // dynamic body; the transform's pose otherwise, and also once the game has placed the
    // transform itself since the last step (a teleport is drawn where it went at once).
    void DrawnPose(Vector3& position, Quaternion& rotation) const;

    // Forces and impulses are summed and applied at the next step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step (pushing what is in the way, with the speed
    // that motion gives). Dynamic: a teleport at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // Velocity of the body at a world point (linear plus angular part).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    PhysicsHandle physics;
    // The poses before and after the last step, written by the physics world for interpolated
    // dynamic bodies (not copied).
    struct StepPoses {
        StepPoses() = default;
        StepPoses(const StepPoses&) {}
        StepPoses& operator=(const StepPoses&) { return *this; }
        Vector3 fromPosition, toPosition;
        Quaternion fromRotation, toRotation;
        bool valid = false;
    } stepPoses;
    // Commands queued for the next step (not copied).
    struct Pending {
        Pending() = default;
        Pending(const Pending&) {}
        Pending& operator=(const Pending&) { return *this; }
        Vector3 force, torque, impulse, angularImpulse;
        Vector3 angularAcceleration, angularVelocityChange;        // torques that ignore the inertia
        std::vector<std::pair<Vector3, Vector3>> forcesAtPoint;    // force, point
        std::vector<std::pair<Vector3, Vector3>> impulsesAtPoint;  // impulse, point
        bool hasMovePosition = false, hasMoveRotation = false;
        Vector3 movePosition;
        Quaternion moveRotation;
        int sleepRequest = 0;  // -1 sleep, +1 wake
        void Clear() {
            force = torque = impulse = angularImpulse = Vector3::zero();
            angularAcceleration = angularVelocityChange = Vector3::zero();
            forcesAtPoint.clear();
            impulsesAtPoint.clear();
            hasMovePosition = hasMoveRotation = false;
            sleepRequest = 0;
        }
    } pending;
};

// ---------------------------------------------------------------------------------------------
// Colliders

struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;
};

class Collider : public Behaviour {
public:
    Collider() { SkipFrameHooks(); }
    PhysicMaterial material;
    // First of the fields the physics step compares (the shape's own follow it in the same cache
    // line): triggers and shape sizes are checked at every step for colliders on bodies.
    alignas(64) bool isTrigger = false;

    // The world-space box around the collider (from its shape and transform).
    Bounds bounds() const;
    // The body this collider belongs to: the nearest Rigidbody on its object or a parent (null for
    // a static collider).
    Rigidbody* attachedRigidbody() const;
    // A ray against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

    PhysicsHandle physics;

    enum class Shape { Box, Sphere, Capsule };
    virtual Shape shape() const = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 center;                 // local space
    Vector3 size = Vector3::one();  // local space, scaled by the transform
    Shape shape() const override { return Shape::Box; }
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;  // scaled by the largest axis of the transform's scale
    Shape shape() const override { return Shape::Sphere; }
};

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    int direction = 1;   // 0 = x, 1 = y, 2 = z axis
    Shape shape() const override { return Shape::Capsule; }
};

// ---------------------------------------------------------------------------------------------
// Contacts and queries

struct ContactPoint {
    Vector3 point;           // world space
    Vector3 normal;          // pointing from the other collider towards this one
    float separation = 0.f;  // negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives; everything in it describes the OTHER side.
struct Collision {
    GameObject* gameObject = nullptr;  // the other body's object (the collider's own if it has no body)
    Transform* transform = nullptr;    // the other body's transform (the collider's if static)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    // This side's velocity minus the other side's, at the contact (m/s). For Enter it is measured
    // before the step of the impact; its magnitude is the closing speed.
    Vector3 relativeVelocity;
    Vector3 impulse;  // total impulse of the contact solver on this side during the step (N*s)
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[static_cast<size_t>(index)] : ContactPoint{};
    }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.f;
    Collider* collider = nullptr;  // valid until the next physics step
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int DefaultRaycastLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Whether ray queries hit triggers when a call says UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The closest hit along the ray within maxDistance, on colliders whose object's layer is in
    // layerMask. The direction need not be normalised (a zero direction hits nothing).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layers 0..31. Pairs of ignored layers never touch nor trigger.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Brings moved static colliders and kinematic bodies into the world now (queries see them).
    static void SyncTransforms();
};

}  // namespace td
