#pragma once
// The physics world behind platform/physics.h: one per World, a frame system stepped in the fixed
// steps. The physics components register here when they join and leave the world; the queries
// of `Physics` land here. The app installs the implementation (a factory, one world made per
// World on first use); the engine and the components know it only through this interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "platform/physics.h"

namespace td {

class VehicleController;

struct PhysicsStats {
    int64_t steps = 0;
    int bodies = 0;         // registered rigid bodies
    int colliders = 0;      // registered colliders
    int touchingPairs = 0;  // pairs in contact or overlap after the last step
};

class PhysicsWorld : public FrameSystem {
public:
    using Factory = std::function<std::unique_ptr<PhysicsWorld>()>;
    // The backend: how each World's physics world is made. Without one, the first use of physics
    // stops the program with a clear message (a build that forgot to wire its backends).
    static void InstallFactory(Factory factory);

    // The current World's physics world, created on first use.
    static PhysicsWorld& Get();
    // The current World's physics world if one exists (no World, or none made yet: null).
    static PhysicsWorld* Find();

    virtual void AddRigidbody(Rigidbody& body) = 0;
    virtual void RemoveRigidbody(Rigidbody& body) = 0;
    virtual void AddCollider(Collider& collider) = 0;
    virtual void RemoveCollider(Collider& collider) = 0;
    virtual void AddVehicle(VehicleController& vehicle) = 0;
    virtual void RemoveVehicle(VehicleController& vehicle) = 0;

    // Body state as the simulation has it; false when the body is not in the world.
    virtual bool BodyPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) const = 0;
    virtual bool IsSleeping(const Rigidbody& body) const = 0;
    virtual void SetSleeping(Rigidbody& body, bool sleep) = 0;
    // The game queued a command for this body's next step (a force, a torque, a move): the step
    // hands over only the bodies changed since the last one. Rigidbody's commands call it.
    virtual void BodyChanged(Rigidbody& body) = 0;
    // A registered collider's world box; false when it is not in the world.
    virtual bool ColliderBounds(const Collider& collider, Bounds& out) const = 0;
    virtual bool RaycastCollider(const Collider& collider, const Ray& ray, RaycastHit& hit,
                                 float maxDistance) = 0;

    // All hits along a segment, nearest first (only the nearest when `all` is false).
    virtual std::vector<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, bool hitTriggers, bool all) = 0;
    virtual Vector3 Gravity() const = 0;
    virtual void SetGravity(Vector3 g) = 0;
    virtual void SyncTransforms() = 0;
    virtual PhysicsStats Stats() const = 0;

    bool queriesHitTriggers = true;
    // Bit l2 of ignoredLayers[l1]: layers l1 and l2 never meet.
    uint32_t ignoredLayers[32] = {};
    bool LayersMeet(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (ignoredLayers[a] & (1u << b)) == 0;
    }
};

}  // namespace td
