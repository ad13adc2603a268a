#pragma once
// The physics world on Bullet: rigid bodies, compound colliders, triggers, contact and trigger
// callbacks, rays, and the raycast vehicles of VehicleController. One per World (created on first
// use through PhysicsWorld::Get()). Limits: colliders on children of a body are placed by their
// pose relative to the body when the body is (re)built, not followed afterwards; a collider moved
// under another body by SetParent keeps its body until it is enabled again; one friction and
// bounciness per body (its first collider's material).
#include <memory>

#include "engine/physics/physics_world.h"

namespace td {

class BulletPhysicsWorld final : public PhysicsWorld {
public:
    BulletPhysicsWorld();
    ~BulletPhysicsWorld() override;
    BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
    BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

    void AddRigidbody(Rigidbody& body) override;
    void RemoveRigidbody(Rigidbody& body) override;
    void AddCollider(Collider& collider) override;
    void RemoveCollider(Collider& collider) override;
    void AddVehicle(VehicleController& vehicle) override;
    void RemoveVehicle(VehicleController& vehicle) override;

    bool BodyPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) const override;
    bool IsSleeping(const Rigidbody& body) const override;
    void SetSleeping(Rigidbody& body, bool sleep) override;
    void BodyChanged(Rigidbody& body) override;
    bool ColliderBounds(const Collider& collider, Bounds& out) const override;
    bool RaycastCollider(const Collider& collider, const Ray& ray, RaycastHit& hit,
                         float maxDistance) override;
    std::vector<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                    bool hitTriggers, bool all) override;
    Vector3 Gravity() const override;
    void SetGravity(Vector3 g) override;
    void SyncTransforms() override;
    PhysicsStats Stats() const override;

    void FixedStep(float dt) override;
    // With nothing left in it after a scene's objects went, the simulation starts afresh (its
    // broadphase tree and caches shaped by the last scene would steer the next one's contacts),
    // so a level plays the same whatever was played before it in the process.
    void SceneUnloaded() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace td
