// Ray queries: the world's rays, a ray against one collider, a collider's box.
#include <algorithm>
#include <cmath>

#include "backends/bullet/bullet_world_state.h"

namespace td {

using namespace bullet;

namespace {

// Rays are cut to this length, so an infinite maxDistance still gives a finite end point for
// Bullet. Distances are worked out from the cut length, and nothing beyond it is reported.
constexpr float kLongestRay = 100000.f;

// Collects hits, filtering by the hit collider's layer and trigger flag.
class QueryCallback : public btCollisionWorld::RayResultCallback {
public:
    QueryCallback(const BulletPhysicsWorld::Impl& w, int layerMask, bool hitTriggers, bool all)
        : w_(w), layerMask_(layerMask), hitTriggers_(hitTriggers), all_(all) {}

    struct Hit {
        // Slot number in the world's colliders, not a pointer.
        int collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

    // Does not call the base version, so Bullet's collision groups and masks have no say in these
    // queries. Only the trigger bit can be judged here; layers wait for addSingleResult, where the
    // exact collider is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers_ && (o->getUserIndex3() & kTrigger)) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex. With no shape
        // info the object has one plain shape, marked by -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = w_.ColliderOf(r.m_collisionObject, child);
        // A rejected hit leaves m_closestHitFraction as it was, so it does not shorten the ray and
        // colliders behind it can still be found.
        if (slot < 0) return m_closestHitFraction;
        const Collider* c = w_.colliders[static_cast<size_t>(slot)].collider;
        if (!c) return m_closestHitFraction;
        const int layer = c->gameObject()->layer;
        // Layer 3 tests mask bit 8. A layer outside 0..31 has no bit to shift to and passes
        // whatever the mask is.
        if (layer >= 0 && layer < 32 && !(layerMask_ & (1 << layer))) return m_closestHitFraction;
        if (!hitTriggers_ && c->isTrigger) return m_closestHitFraction;
        // A normal given in the object's own space is turned by the rotation alone; the position
        // must not be added to a direction.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        // The search distance stays at full length here, so farther hits keep coming, in no order
        // of distance; Raycast sorts them.
        if (all_) {
            hits.push_back(Hit{slot, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        // Bullet reports only hits nearer than m_closestHitFraction, so a new hit replaces the old
        // one without a comparison, and the shorter fraction rules out what lies behind.
        hits.assign(1, Hit{slot, r.m_hitFraction, normal});
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

private:
    const BulletPhysicsWorld::Impl& w_;
    int layerMask_;
    bool hitTriggers_;
    bool all_;
};

// dir must be a unit vector and length the one the ray was cast with: a fraction of 0.25 on a ray
// of 40 gives a distance of 10.
RaycastHit MakeHit(const BulletPhysicsWorld::Impl& w, const QueryCallback::Hit& h, Vector3 origin,
                   Vector3 dir, float length) {
    RaycastHit hit;
    hit.collider = w.colliders[static_cast<size_t>(h.collider)].collider;
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = FromBt(h.normal.length2() > 0.f ? h.normal.normalized() : h.normal);
    return hit;
}

}  // namespace

std::vector<RaycastHit> BulletPhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    int layerMask, bool hitTriggers, bool all) {
    Impl& w = *impl_;
    w.ProcessPending();
    std::vector<RaycastHit> out;
    const float len = direction.magnitude();
    // Written as negations so that NaN fails as well. The result is then empty.
    if (!(len > 1e-8f) || !(maxDistance > 0.f)) return out;
    const Vector3 dir = direction * (1.f / len);
    const float length = std::min(maxDistance, kLongestRay);
    QueryCallback cb(w, layerMask, hitTriggers, all);
    w.world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    // Stable, so hits at equal fractions stay in the order Bullet found them.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) out.push_back(MakeHit(w, h, origin, dir, length));
    return out;
}

// Tests this collider's shape alone: layers, trigger flags and whatever stands in front of it are
// ignored. On false, hit is left untouched.
bool BulletPhysicsWorld::RaycastCollider(const Collider& c, const Ray& ray, RaycastHit& hit,
                                         float maxDistance) {
    Impl& w = *impl_;
    // Comes before the slot lookup, so no reference into colliders or bodies is held across it.
    w.ProcessPending();
    const int slot = c.physics.id;
    if (slot < 0 || !(maxDistance > 0.f)) return false;
    const ColliderSlot& s = w.colliders[static_cast<size_t>(slot)];
    if (!s.shape) return false;
    const btCollisionObject* owner = s.object.get();
    btTransform pose;
    if (owner) {
        pose = owner->getWorldTransform();
    } else {
        if (s.body < 0) return false;
        const BodySlot& b = w.bodies[static_cast<size_t>(s.body)];
        if (!b.body) return false;
        owner = b.body.get();
        pose = b.body->getWorldTransform();
        // While the body uses its compound, the collider is a child placed in the body's frame: an
        // unrotated body at x = 10 with the child at x = 2 puts it at x = 12. Otherwise the body's
        // pose is already the shape's.
        if (b.compound && b.body->getCollisionShape() == b.compound.get() && s.childIndex >= 0) {
            pose = pose * b.compound->getChildTransform(s.childIndex);
        }
    }
    const float length = std::min(maxDistance, kLongestRay);
    const Vector3 dir = ray.direction.normalized();
    btCollisionWorld::ClosestRayResultCallback cb(ToBt(ray.origin), ToBt(ray.origin + dir * length));
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(ray.origin));
    to.setOrigin(ToBt(ray.origin + dir * length));
    // Passing the collider's own shape, not the owner's, keeps sibling children out of the test.
    // The owner only serves as the object reported with the hit.
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(owner), s.shape.get(), pose, cb);
    if (!cb.hasHit()) return false;
    hit.collider = s.collider;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    return true;
}

// Being const, it does not run ProcessPending as the ray queries do, so the box reflects the shape
// and pose Bullet holds now. On false, out is left untouched.
bool BulletPhysicsWorld::ColliderBounds(const Collider& c, Bounds& out) const {
    const Impl& w = *impl_;
    const int slot = c.physics.id;
    if (slot < 0) return false;
    const ColliderSlot& s = w.colliders[static_cast<size_t>(slot)];
    if (!s.shape) return false;
    btTransform pose;
    if (s.object) {
        pose = s.object->getWorldTransform();
    } else {
        if (s.body < 0) return false;
        const BodySlot& b = w.bodies[static_cast<size_t>(s.body)];
        if (!b.body) return false;
        pose = b.body->getWorldTransform();
        if (b.compound && b.body->getCollisionShape() == b.compound.get() && s.childIndex >= 0) {
            pose = pose * b.compound->getChildTransform(s.childIndex);
        }
    }
    btVector3 lo, hi;
    // The box is aligned to the world axes, so it grows with rotation: a cube of side 2 turned 45
    // degrees about y measures about 2.8 in x and z.
    s.shape->getAabb(pose, lo, hi);
    out = Bounds::FromMinMax(FromBt(lo), FromBt(hi));
    return true;
}

}  // namespace td
