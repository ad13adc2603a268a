// The Bullet physics world: registration of bodies and colliders, and one fixed step:
//
//   1. pending registrations: colliders find their body; changed bodies are rebuilt
//   2. before the step: moved static colliders are placed; the bodies the game changed since the
//      last step (the `moved` list) hand their settings, teleports, velocities, forces and
//      kinematic moves to the library; velocities are noted (closing speeds)
//   3. vehicles: the input record becomes wheel forces, brakes and steering
//   4. Bullet steps once, by exactly the fixed step
//   5. after the step: cars settled at rest keep their pose; the bodies that moved (awake in
//      Bullet, handed over, or moved at the last step) write their transforms and velocities;
//      wheels are placed
//   6. touching pairs are collected and compared with the last step's: enter, stay, exit
//   7. the callbacks are delivered (bullet_contacts.cpp)
#include "backends/bullet/bullet_physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "backends/bullet/bullet_world_state.h"
#include "platform/log.h"

namespace td {

using namespace bullet;

namespace {

// Broadphase groups. The pair filter has the last word; the masks only spare it the pairs it
// would refuse anyway: a kinematic body never meets a solid static collider (every kinematic
// mover over a ground box would ask each step), though it meets static triggers.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupStaticTrigger = 8;
constexpr int kMaskKinematicBody = ~kGroupStatic;

float DampingOf(float perSecond) {
    return std::clamp(1.f - std::exp(-std::max(perSecond, 0.f)), 0.f, 1.f);
}

btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
            HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
            HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f};
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
            HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
            HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f};
}

// The pose of a collider's shape in the world: its object's pose plus its scaled center.
btTransform ShapePose(const Collider& c, const ShapeKey& key) {
    const Transform* t = c.transform();
    const Quaternion r = t->rotation();
    return Pose(t->position() + r * ScaledCenter(key), r);
}

// A body's centre of mass from its object's pose, and back (most keep it at the origin). Inlined:
// a call would pass the vectors through the stack, read back in a way that stalls the loads.
[[gnu::always_inline]] inline Vector3 ToCenterOfMass(Vector3 position, Quaternion r, Vector3 centerOfMass) {
    return centerOfMass == Vector3::zero() ? position : position + r * centerOfMass;
}
[[gnu::always_inline]] inline Vector3 FromCenterOfMass(Vector3 at, Quaternion r, Vector3 centerOfMass) {
    return centerOfMass == Vector3::zero() ? at : at - r * centerOfMass;
}

// A transform's world position and rotation in one walk up its parents: the operations of
// Transform::position() and rotation(), in their order, so the values are the same to the bit.
[[gnu::always_inline]] inline void WorldPose(const Transform* t, Vector3& position, Quaternion& rotation) {
    const Transform* parent = t->parent();
    if (!parent) {
        position = t->localPosition();
        rotation = t->localRotation();
    } else if (!parent->parent()) {
        const Quaternion turn = parent->localRotation();
        position = parent->localPosition() + turn * Vector3::Scale(parent->localScale(), t->localPosition());
        rotation = turn * t->localRotation();
    } else {
        position = t->position();
        rotation = t->rotation();
    }
}

btTransform BodyStart(const Rigidbody& rb) {
    const Transform* t = rb.transform();
    const Quaternion r = t->rotation();
    return Pose(ToCenterOfMass(t->position(), r, rb.centerOfMass), r);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int fa = a->getUserIndex3(), fb = b->getUserIndex3();
    const bool triggerA = fa & kTrigger, triggerB = fb & kTrigger;
    if (triggerA && triggerB) return false;
    if (!((fa | fb) & kDynamic)) {
        // Without a dynamic body only a trigger meets a kinematic body.
        if (!(triggerA || triggerB) || !((fa | fb) & kKinematic)) return false;
    }
    // Parts of one body never meet.
    if (a->getUserIndex2() >= 0 && a->getUserIndex2() == b->getUserIndex2()) return false;
    return owner_.LayersMeet((fa >> kLayerShift) & 31, (fb >> kLayerShift) & 31);
}

namespace {
// The physics worlds alive, for the transforms' pose watches: a watch names its world by the
// generation of the body or statics list that set it (generations are never reused). A chain
// through the worlds, its head set before anything runs: the watch, called at every move of a
// watched transform, is a small leaf function.
constinit BulletPhysicsWorld::Impl* firstLive = nullptr;
uint32_t NextWatchGeneration() {
    static uint32_t next = 0;
    return ++next;
}
void OnPoseWatch(Transform::PoseWatch watch) {
    for (BulletPhysicsWorld::Impl* w = firstLive; w; w = w->nextLive) {
        if (w->bodyWatchGeneration == watch.generation) {
            if (!w->readingBack) w->MarkBody(watch.index);
            return;
        }
        if (w->watchGeneration == watch.generation) {
            w->OnWatchedMove(watch.index);
            return;
        }
    }
}
}  // namespace

BulletPhysicsWorld::Impl::Impl(const PhysicsWorld& owner) : filter(owner) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are few to move: their boxes are refreshed when they move, not every step.
    world.setForceUpdateAllAabbs(false);
    nextLive = firstLive;
    firstLive = this;
    Transform::SetPoseWatcher(&OnPoseWatch);
    bodyWatchGeneration = NextWatchGeneration();
}

// Each body is on each list at most once: with room for all, the step never allocates.
void BulletPhysicsWorld::Impl::ReserveBodyLists() {
    const size_t n = bodies.size();
    bodyQueued.resize(n, 0);
    readAt.resize(n, -1);
    fields.resize(n);
    for (std::vector<int>* list : {&parentedBodies, &pushedDynamic, &awake, &awakeBefore}) list->reserve(n);
    // A body rebuilt while the step hands the bodies over is marked and handed over again (twice
    // at most in one step).
    moved.Reserve(n, 2);
    pushedKinematic.reserve(2 * n);
    pushedKinematicBefore.reserve(2 * n);
}

void BulletPhysicsWorld::Impl::OnWatchedMove(int group) {
    if (group < 0 || static_cast<size_t>(group) >= groupQueued.size() ||
        groupQueued[static_cast<size_t>(group)])
        return;
    groupQueued[static_cast<size_t>(group)] = 1;
    movedGroups.Add(group);
}

BulletPhysicsWorld::Impl::~Impl() {
    for (Impl** at = &firstLive; *at; at = &(*at)->nextLive) {
        if (*at == this) {
            *at = nextLive;
            break;
        }
    }
    for (VehicleSlot& v : vehicles) RemoveVehicleObjects(v);
    for (ColliderSlot& s : colliders) {
        if (s.object && s.inWorld) world.removeCollisionObject(s.object.get());
    }
    for (BodySlot& b : bodies) {
        if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    }
}

BulletPhysicsWorld::BulletPhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
BulletPhysicsWorld::~BulletPhysicsWorld() = default;

// ---------------------------------------------------------------------------------------------
// Registration

void BulletPhysicsWorld::AddCollider(Collider& c) {
    if (c.physics.id >= 0) return;
    Impl& w = *impl_;
    int slot;
    if (!w.freeColliders.empty()) {
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
        w.colliders[static_cast<size_t>(slot)] = ColliderSlot{};
    } else {
        slot = static_cast<int>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderSlot& s = w.colliders[static_cast<size_t>(slot)];
    s.ref = &c;
    s.collider = &c;
    s.transform = c.transform();
    c.physics.id = slot;
    w.pendingResolve.push_back(slot);
}

void BulletPhysicsWorld::RemoveCollider(Collider& c) {
    const int slot = c.physics.id;
    if (slot < 0) return;
    Impl& w = *impl_;
    w.EndPairsOf(slot);
    w.DetachCollider(slot);
    w.colliders[static_cast<size_t>(slot)] = ColliderSlot{};
    w.freeColliders.push_back(slot);
    c.physics.id = -1;
}

void BulletPhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb.physics.id >= 0) return;
    Impl& w = *impl_;
    int slot;
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = static_cast<int>(w.bodies.size());
        w.bodies.emplace_back();
    }
    w.ReserveBodyLists();
    BodySlot& b = w.bodies[static_cast<size_t>(slot)];
    b = BodySlot{};
    b.ref = &rb;
    b.rb = &rb;
    b.transform = rb.transform();
    b.needsRebuild = true;
    w.fields[static_cast<size_t>(slot)] = BodyFields{};
    w.fields[static_cast<size_t>(slot)].rb = &rb;
    rb.physics.id = slot;
    w.bodiesDirty = true;
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : rb.GetComponentsInChildren<Collider>()) {
        if (c->physics.id >= 0) w.pendingResolve.push_back(c->physics.id);
    }
}

void BulletPhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    const int slot = rb.physics.id;
    if (slot < 0) return;
    Impl& w = *impl_;
    BodySlot& b = w.bodies[static_cast<size_t>(slot)];
    rb.stepPoses.valid = false;  // back in the world, it is drawn from its next step on
    for (VehicleSlot& v : w.vehicles) {
        if (v.body == slot) {
            w.RemoveVehicleObjects(v);
            v.body = -1;
        }
    }
    // Its colliders go back to be placed again (static, or on a body further up).
    for (size_t i = 0; i < w.colliders.size(); ++i) {
        ColliderSlot& s = w.colliders[i];
        if (s.collider && s.body == slot) {
            w.DetachCollider(static_cast<int>(i));
            w.pendingResolve.push_back(static_cast<int>(i));
        }
    }
    if (b.body && b.inWorld) w.world.removeRigidBody(b.body.get());
    if (b.parented) w.parentedDirty = true;
    b = BodySlot{};
    w.fields[static_cast<size_t>(slot)] = BodyFields{};
    // Still on a list (moved, awake, ...): passed over there while the slot is free.
    w.freeBodies.push_back(slot);
    rb.physics.id = -1;
}

void BulletPhysicsWorld::Impl::DetachCollider(int slot) {
    ColliderSlot& s = colliders[static_cast<size_t>(slot)];
    if (s.object) {
        if (s.inWorld) world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.body >= 0) {
        BodySlot& b = bodies[static_cast<size_t>(s.body)];
        auto it = std::find(b.colliders.begin(), b.colliders.end(), slot);
        if (it != b.colliders.end()) {
            b.colliders.erase(it);
            b.needsRebuild = true;
            bodiesDirty = true;
        }
    }
    // A static collider leaving only retires its entry; anything else makes the lists again.
    if (s.resolved && s.body < 0 && s.watch >= 0 && !staticListDirty)
        RetireStatic(s);
    else
        staticListDirty = true;
    s.shape.reset();
    s.body = -1;
    s.childIndex = -1;
    s.inWorld = false;
    s.resolved = false;
}

void BulletPhysicsWorld::Impl::RetireStatic(ColliderSlot& s) {
    StaticWatch& w = statics[static_cast<size_t>(s.watch)];
    w.slot = -1;
    w.collider = nullptr;
    s.watch = -1;
    ++retiredStatics;
    if (retiredStatics * 2 > statics.size()) staticListDirty = true;
}

void BulletPhysicsWorld::Impl::ResolveCollider(int slot) {
    if (colliders[static_cast<size_t>(slot)].resolved) DetachCollider(slot);
    ColliderSlot& s = colliders[static_cast<size_t>(slot)];
    Collider& c = *s.collider;
    int body = -1;
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->physics.id >= 0) {
            body = rb->physics.id;
            break;
        }
    }
    s.key = KeyOf(c);
    s.shape = BuildShape(s.key);
    s.body = body;
    s.resolved = true;
    staticListDirty = true;
    if (body >= 0 && !c.isTrigger) {
        BodySlot& b = bodies[static_cast<size_t>(body)];
        b.colliders.push_back(slot);
        std::sort(b.colliders.begin(), b.colliders.end());
        b.needsRebuild = true;
        bodiesDirty = true;
        return;
    }
    // Its own object: a static collider, or a trigger carried by a body.
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserIndex(slot);
    o.setUserIndex2(body);
    o.setFriction(c.material.dynamicFriction);
    o.setRestitution(c.material.bounciness);
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    int kind = kStatic;
    int group = c.isTrigger ? kGroupStaticTrigger : kGroupStatic;
    int mask = ~(kGroupStatic | kGroupStaticTrigger);
    if (body >= 0) {
        const BodySlot& b = bodies[static_cast<size_t>(body)];
        kind = b.rb->isKinematic ? kKinematic : kDynamic;
        group = b.rb->isKinematic ? kGroupKinematic : kGroupDynamic;
        mask = -1;
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
        const btTransform bodyPose = BodyStart(*b.rb);
        s.inBody = bodyPose.inverse() * ShapePose(c, s.key);
        o.setWorldTransform(bodyPose * s.inBody);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep: Bullet then leaves its box alone each step; PlaceStatic refreshes it on a move.
        o.setActivationState(ISLAND_SLEEPING);
        s.chain = PoseChain(c.transform());
        o.setWorldTransform(ShapePose(c, s.key));
    }
    o.setCollisionFlags(flags);
    o.setUserIndex3(FilterOf(kind, c.isTrigger, c.gameObject()->layer));
    world.addCollisionObject(&o, group, mask);
    s.inWorld = true;
}

void BulletPhysicsWorld::Impl::RebuildBody(int slot) {
    BodySlot& b = bodies[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    if (b.body && b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    const btTransform bodyPose = BodyStart(rb);
    const btTransform toBody = bodyPose.inverse();

    // The shape: the one collider's own shape when it sits at the body's origin, else a compound.
    btCollisionShape* shape = nullptr;
    b.compound.reset();
    if (b.colliders.size() == 1) {
        ColliderSlot& s = colliders[static_cast<size_t>(b.colliders[0])];
        const btTransform local = toBody * ShapePose(*s.collider, s.key);
        if (local.getOrigin().length2() < 1e-12f && local.getRotation().getAngle() < 1e-6f) {
            shape = s.shape.get();
            s.childIndex = 0;
        }
    }
    if (!shape && !b.colliders.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        for (size_t i = 0; i < b.colliders.size(); ++i) {
            ColliderSlot& s = colliders[static_cast<size_t>(b.colliders[i])];
            b.compound->addChildShape(toBody * ShapePose(*s.collider, s.key), s.shape.get());
            s.childIndex = static_cast<int>(i);
        }
        shape = b.compound.get();
    }
    if (!shape) {
        if (!b.empty) b.empty = std::make_unique<btCompoundShape>(false, 0);
        shape = b.empty.get();
    }

    const bool kinematic = rb.isKinematic;
    const float mass = kinematic ? 0.f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (b.colliders.empty()) {
            inertia = btVector3(mass, mass, mass) * 0.4f;
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    btRigidBody& body = *b.body;
    body.setUserIndex(-1);
    body.setUserIndex2(slot);
    body.setUserIndex3(FilterOf(kinematic ? kKinematic : kDynamic, false, rb.gameObject()->layer));
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A kinematic body is static to Bullet as well (its usual mass-0 form): the dynamics world
    // then leaves it out of its per-step passes over moving bodies, which all skip it anyway.
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
    if (b.colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setWorldTransform(bodyPose);
    body.setInterpolationWorldTransform(bodyPose);
    if (!b.colliders.empty()) {
        const Collider& first = *colliders[static_cast<size_t>(b.colliders[0])].collider;
        body.setFriction(first.material.dynamicFriction);
        body.setRestitution(first.material.bounciness);
    }
    body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    body.setLinearFactor(kinematic ? btVector3(1, 1, 1) : LinearFactor(rb.constraints));
    body.setAngularFactor(kinematic ? btVector3(1, 1, 1) : AngularFactor(rb.constraints));
    if (!rb.useGravity)
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);

    bool isVehicle = false;
    for (const VehicleSlot& v : vehicles)
        isVehicle |= v.vehicle && v.vehicle->GetComponent<Rigidbody>() == &rb;
    if (kinematic || isVehicle)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else
        body.forceActivationState(ACTIVE_TAG);

    world.addRigidBody(&body, kinematic ? kGroupKinematic : kGroupDynamic,
                       kinematic ? kMaskKinematicBody : -1);
    body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    b.inWorld = true;
    if (!kinematic) {
        body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
    } else {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }

    BodyFields& f = fields[static_cast<size_t>(slot)];
    f.mass = rb.mass;
    f.drag = rb.drag;
    f.angularDrag = rb.angularDrag;
    f.kinematic = kinematic;
    f.gravity = rb.useGravity;
    f.constraints = rb.constraints;
    f.centerOfMass = rb.centerOfMass;
    b.centred = f.centerOfMass == Vector3::zero();
    f.velocity = rb.velocity;
    f.angularVelocity = rb.angularVelocity;
    b.layer = rb.gameObject()->layer;
    b.writtenChain = PoseChain(rb.transform());
    b.needsRebuild = false;
    // Its transform reports its moves from now on; the next step hands it over (its commands
    // queued while it was out of the world included).
    Transform* t = rb.transform();
    t->SetPoseWatch({slot, bodyWatchGeneration});
    if (b.parented != (t->parent() != nullptr)) parentedDirty = true;
    b.parented = t->parent() != nullptr;
    b.commands = true;
    MarkBody(slot);

    // Triggers carried by this body follow its new kind and pose.
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderSlot& s = colliders[i];
        if (s.collider && s.body == slot && s.object) pendingResolve.push_back(static_cast<int>(i));
    }
}

void BulletPhysicsWorld::Impl::ProcessPending() {
    // A rebuilt body queues its triggers again to follow it; that settles in the next round.
    for (int round = 0; round < 8 && (!pendingResolve.empty() || bodiesDirty); ++round) {
        std::vector<int> batch;
        batch.swap(pendingResolve);
        std::sort(batch.begin(), batch.end());
        batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
        for (int slot : batch) {
            if (colliders[static_cast<size_t>(slot)].collider) ResolveCollider(slot);
        }
        if (bodiesDirty) {
            bodiesDirty = false;
            for (size_t i = 0; i < bodies.size(); ++i) {
                if (bodies[i].rb && bodies[i].needsRebuild) RebuildBody(static_cast<int>(i));
            }
        }
    }
    if (staticListDirty) {
        bodyColliders.clear();
        bodyTriggers.clear();
        statics.clear();
        watchGroups.clear();
        parentedStatics.clear();
        movedGroups.clear();
        retiredStatics = 0;
        watchGeneration = NextWatchGeneration();
        std::unordered_map<const Transform*, int> groupOf;
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderSlot& s = colliders[i];
            s.watch = -1;
            if (!s.collider || !s.resolved) continue;
            // The collider's fields are those its shape was built from, and its bytes hold them.
            const ShapeFields built = FieldsOf(s.key);
            const bool asBuilt =
                FieldsOf(*s.collider, s.key.kind) == built && ShapeLineHolds(*s.collider, s.key.kind);
            if (s.body >= 0) {
                const bool nan = !SameValues(built, built);
                bodyColliders.push_back({static_cast<int>(i), s.key.kind, s.collider, nan});
                bodyColliders.back().line.Take(*s.collider, !nan && asBuilt);
                if (s.object) bodyTriggers.push_back(static_cast<int>(i));
            }
            if (s.body < 0) {
                Transform* t = const_cast<Transform*>(s.transform);
                const int index = static_cast<int>(statics.size());
                s.watch = index;
                statics.push_back(StaticWatch{static_cast<int>(i), s.collider, t, s.key.kind, s.chain,
                                              t->parent() != nullptr});
                statics.back().line.Take(*s.collider, asBuilt);
                auto [at, added] = groupOf.try_emplace(t, static_cast<int>(watchGroups.size()));
                if (added) {
                    watchGroups.emplace_back();
                    t->SetPoseWatch({at->second, watchGeneration});
                }
                watchGroups[static_cast<size_t>(at->second)].push_back(index);
                if (t->parent()) parentedStatics.push_back(index);
            }
        }
        groupQueued.assign(watchGroups.size(), 0);
        movedGroups.Reserve(watchGroups.size());
        fieldCursor = 0;
        checkAllStatics = true;  // moves made before the marks were set
        staticListDirty = false;
    }
}

bool BulletPhysicsWorld::Impl::CheckStatic(StaticWatch& w) {
    if (w.slot < 0) return true;  // retired
    if (!SameShape(w)) return false;
    // Its transform (or a parent) changed: placed again.
    const uint64_t chain = PoseChain(w.transform);
    if (chain == w.chain) return true;
    w.chain = chain;
    ColliderSlot& s = colliders[static_cast<size_t>(w.slot)];
    s.chain = chain;
    PlaceStatic(s);
    return true;
}

void BulletPhysicsWorld::Impl::PlaceStatic(ColliderSlot& s) {
    s.object->setWorldTransform(ShapePose(*s.collider, s.key));
    world.updateSingleAabb(s.object.get());
}

// ---------------------------------------------------------------------------------------------
// The step

void BulletPhysicsWorld::Impl::SyncBeforeStep() {
    ProcessPending();
    // Shapes whose fields changed are rebuilt (the object's scale is read when it joins); static
    // colliders that the game moved are placed anew. One pass over each list.
    bool reparented = false;
    if (checkAllStatics) {
        for (StaticWatch& w : statics) {
            if (!CheckStatic(w)) pendingResolve.push_back(w.slot);
        }
        checkAllStatics = false;
    } else {
        for (int group : movedGroups) {
            for (int index : watchGroups[static_cast<size_t>(group)]) {
                StaticWatch& w = statics[static_cast<size_t>(index)];
                if (w.slot < 0) continue;  // retired: its transform may be gone
                if (!CheckStatic(w)) pendingResolve.push_back(w.slot);
                // Moved under a parent (or out from one): the list of parented statics changes.
                reparented = reparented || (w.transform->parent() != nullptr) != w.parented;
            }
        }
        for (int index : parentedStatics) {
            StaticWatch& w = statics[static_cast<size_t>(index)];
            if (!CheckStatic(w)) pendingResolve.push_back(w.slot);
        }
        // A slice of the list has its shape fields compared.
        const size_t slice = statics.empty() ? 0 : (statics.size() + kFieldSliceSteps - 1) / kFieldSliceSteps;
        for (size_t k = 0; k < slice; ++k) {
            StaticWatch& w = statics[fieldCursor];
            if (++fieldCursor == statics.size()) fieldCursor = 0;
            if (w.slot >= 0 && !SameShape(w)) pendingResolve.push_back(w.slot);
        }
    }
    for (int group : movedGroups) groupQueued[static_cast<size_t>(group)] = 0;
    movedGroups.clear();
    if (reparented) staticListDirty = true;
    for (const BodyColliderWatch& w : bodyColliders) {
        if (Changed(w)) pendingResolve.push_back(w.slot);
    }
    // Bodies below a parent: a move of the parent (or of one above it) is not reported.
    if (parentedDirty) {
        parentedBodies.clear();
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i].rb && bodies[i].parented) parentedBodies.push_back(static_cast<int>(i));
        }
        parentedDirty = false;
    }
    // These two passes leave out the bodies already on the list: handing one over compares all.
    for (int slot : parentedBodies) {
        const BodySlot& b = bodies[static_cast<size_t>(slot)];
        if (!bodyQueued[static_cast<size_t>(slot)] && b.rb && PoseChain(b.transform) != b.writtenChain)
            MarkBody(slot);
    }
    // The fields the game writes directly (velocities and settings), all of them in one pass.
    for (size_t i = 0; i < fields.size(); ++i) {
        const BodyFields& f = fields[i];
        if (bodyQueued[i] || !f.rb || !f.Differ()) continue;
        if (f.NeedsRebuild()) {
            bodies[i].needsRebuild = true;
            bodiesDirty = true;
        }
        MarkBody(static_cast<int>(i));
    }
    const size_t layerSlice = (fields.size() + kLayerSliceSteps - 1) / kLayerSliceSteps;
    for (size_t k = 0; k < layerSlice; ++k) {
        const BodyFields& f = fields[layerCursor];
        if (f.rb && f.rb->gameObject()->layer != bodies[layerCursor].layer) {
            bodies[layerCursor].needsRebuild = true;
            bodiesDirty = true;
        }
        if (++layerCursor == fields.size()) layerCursor = 0;
    }
    if (!pendingResolve.empty() || bodiesDirty) ProcessPending();

    // The velocities the last step left, before the game's changes: those of the bodies it moved
    // (awake, falling asleep, or handed over); the others have not changed since they were noted.
    for (const std::vector<int>* list : {&awake, &awakeBefore, &pushedDynamic}) {
        for (int slot : *list) {
            BodySlot& b = bodies[static_cast<size_t>(slot)];
            if (!b.body || !b.inWorld || fields[static_cast<size_t>(slot)].kinematic) continue;
            b.preLinear = b.body->getLinearVelocity();
            b.preAngular = b.body->getAngularVelocity();
        }
    }
    pushedDynamic.clear();
    pushedKinematicBefore.swap(pushedKinematic);
    pushedKinematic.clear();
    const auto handOver = [&](size_t from) {
        for (size_t i = from; i < moved.size(); ++i) {
            const int slot = moved[i];
            bodyQueued[static_cast<size_t>(slot)] = 0;
            BodySlot& b = bodies[static_cast<size_t>(slot)];
            if (!b.rb || !b.body || !b.inWorld) continue;
            BodyFields& f = fields[static_cast<size_t>(slot)];
            if (f.NeedsRebuild()) {
                b.needsRebuild = true;  // made again below, and back on the list
                bodiesDirty = true;
                continue;
            }
            if (f.kinematic) {
                PushKinematic(b, f);
                pushedKinematic.push_back({slot, b.rb, b.body.get(), &f, b.commands});
            } else {
                PushDynamic(slot);
                pushedDynamic.push_back(slot);
            }
        }
    };
    const size_t first = moved.size();
    handOver(0);
    if (bodiesDirty) {
        ProcessPending();
        handOver(first);
    }
    moved.clear();

    // Triggers carried by bodies go where their body is.
    for (int slot : bodyTriggers) {
        ColliderSlot& s = colliders[static_cast<size_t>(slot)];
        if (!s.object) continue;
        const BodySlot& b = bodies[static_cast<size_t>(s.body)];
        if (!b.body) continue;
        s.object->setWorldTransform(b.body->getWorldTransform() * s.inBody);
        world.updateSingleAabb(s.object.get());
    }
}

// What a body of either kind hands over first: its damping, and whether it hangs below a parent.
[[gnu::always_inline]] inline void BulletPhysicsWorld::Impl::PushShared(BodySlot& b, BodyFields& f) {
    const Rigidbody& rb = *b.rb;
    if (rb.drag != f.drag || rb.angularDrag != f.angularDrag) {
        b.body->setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
        f.drag = rb.drag;
        f.angularDrag = rb.angularDrag;
    }
    if (b.parented != (b.transform->parent() != nullptr)) {
        b.parented = b.transform->parent() != nullptr;
        parentedDirty = true;
    }
}

// A kinematic body the game changed: driven by its transform (or MovePosition), the motion over
// the step is its velocity. Kept small: every moving obstacle comes through here at every step.
[[gnu::always_inline]] inline void BulletPhysicsWorld::Impl::PushKinematic(BodySlot& b, BodyFields& f) {
    PushShared(b, f);
    const Rigidbody& rb = *b.rb;
    f.mass = rb.mass;  // unused while kinematic; read when it turns dynamic
    const Rigidbody::Pending& p = rb.pending;
    const bool movePosition = b.commands && p.hasMovePosition;
    const bool moveRotation = b.commands && p.hasMoveRotation;
    const uint64_t chain = PoseChain(b.transform);
    if (chain == b.writtenChain && !movePosition && !moveRotation) return;  // it stays put
    b.writtenChain = chain;
    Vector3 position;
    Quaternion rotation;
    WorldPose(b.transform, position, rotation);
    if (movePosition) position = p.movePosition;
    if (moveRotation) rotation = p.moveRotation;
    // Bullet measures the velocity from this move during the step (the same value before and
    // after it), so contacts read it from the body.
    // Centred as built, it is centred now (a change of the centre of mass rebuilds it first).
    if (!b.centred) position = ToCenterOfMass(position, rotation, rb.centerOfMass);
    b.body->setWorldTransform(Pose(position, rotation));
}

// A dynamic body the game changed: settings, a teleport, velocities and commands go to the
// library.
void BulletPhysicsWorld::Impl::PushDynamic(int slot) {
    BodySlot& b = bodies[static_cast<size_t>(slot)];
    BodyFields& f = fields[static_cast<size_t>(slot)];
    PushShared(b, f);
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Rigidbody::Pending& p = rb.pending;
    const Transform* t = b.transform;
    const bool movePosition = b.commands && p.hasMovePosition;
    const bool moveRotation = b.commands && p.hasMoveRotation;
    if (rb.useGravity != f.gravity) {
        if (!rb.useGravity)
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        else
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        f.gravity = rb.useGravity;
        body.activate();
    }
    if (rb.constraints != f.constraints) {
        body.setLinearFactor(LinearFactor(rb.constraints));
        body.setAngularFactor(AngularFactor(rb.constraints));
        f.constraints = rb.constraints;
        // A frozen axis stops at once.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        body.activate();
    }
    // The game moved the transform (or asked for a move): a teleport.
    if (movePosition || moveRotation || PoseChain(t) != b.writtenChain) {
        const Vector3 position = movePosition ? p.movePosition : t->position();
        const Quaternion rotation = moveRotation ? p.moveRotation : t->rotation();
        const btTransform pose = Pose(ToCenterOfMass(position, rotation, rb.centerOfMass), rotation);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate();
        b.teleported = true;
    }
    if (!(rb.velocity == f.velocity)) {
        body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
        body.activate();
    }
    if (!(rb.angularVelocity == f.angularVelocity)) {
        body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
        body.activate();
    }
    if (b.commands) ApplyCommands(body, p);
    b.preLinear = body.getLinearVelocity();
    b.preAngular = body.getAngularVelocity();
}

// Forces, impulses, sleep and wake requests queued by the game.
void BulletPhysicsWorld::Impl::ApplyCommands(btRigidBody& body, const Rigidbody::Pending& p) {
    bool pushed = false;
    if (p.force.sqrMagnitude() > 0.f) {
        body.applyCentralForce(ToBt(p.force));
        pushed = true;
    }
    if (p.torque.sqrMagnitude() > 0.f) {
        body.applyTorque(ToBt(p.torque));
        pushed = true;
    }
    if (p.impulse.sqrMagnitude() > 0.f) {
        body.applyCentralImpulse(ToBt(p.impulse));
        pushed = true;
    }
    if (p.angularImpulse.sqrMagnitude() > 0.f) {
        body.applyTorqueImpulse(ToBt(p.angularImpulse));
        pushed = true;
    }
    if (p.angularAcceleration.sqrMagnitude() > 0.f) {
        // The torque that gives this angular acceleration, whatever the inertia.
        const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
        if (std::fabs(invInertia.determinant()) > 1e-12f)
            body.applyTorque(invInertia.inverse() * ToBt(p.angularAcceleration));
        pushed = true;
    }
    if (p.angularVelocityChange.sqrMagnitude() > 0.f) {
        body.setAngularVelocity(body.getAngularVelocity() +
                                ToBt(p.angularVelocityChange) * body.getAngularFactor());
        pushed = true;
    }
    const btVector3 com = body.getCenterOfMassPosition();
    for (const auto& [force, point] : p.forcesAtPoint) body.applyForce(ToBt(force), ToBt(point) - com);
    for (const auto& [impulse, point] : p.impulsesAtPoint)
        body.applyImpulse(ToBt(impulse), ToBt(point) - com);
    pushed |= !p.forcesAtPoint.empty() || !p.impulsesAtPoint.empty();
    if (pushed) body.activate();
    if (p.sleepRequest < 0) body.setActivationState(ISLAND_SLEEPING);
    if (p.sleepRequest > 0) body.activate(true);
}

void BulletPhysicsWorld::Impl::SyncAfterStep(float) {
    // The step's own writes to the transforms are no change by the game.
    readingBack = true;
    awake.swap(awakeBefore);
    awake.clear();
    const auto readBack = [&](int slot) {
        int64_t& at = readAt[static_cast<size_t>(slot)];
        if (at == steps) return;
        at = steps;
        const BodySlot& b = bodies[static_cast<size_t>(slot)];
        if (!b.rb || !b.body || !b.inWorld) return;
        if (fields[static_cast<size_t>(slot)].kinematic)
            ReadBackKinematic(slot);
        else
            ReadBackDynamic(slot);
    };
    // Kinematic bodies are not on this list (static to Bullet, see RebuildBody).
    btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* body = moving[i];
        if (!body->isActive()) continue;
        const int slot = body->getUserIndex2();
        awake.push_back(slot);
        readBack(slot);
    }
    for (int slot : pushedDynamic) readBack(slot);
    for (int slot : awakeBefore) readBack(slot);
    for (const KinematicPush& k : pushedKinematic) {
        int64_t& at = readAt[static_cast<size_t>(k.slot)];
        if (at == steps) continue;
        at = steps;
        if (k.commands) {
            ReadBackKinematic(k.slot);
            continue;
        }
        // Its speed is its motion over the step, as the library measured it.
        k.rb->velocity = k.fields->velocity = FromBt(k.body->getLinearVelocity());
        k.rb->angularVelocity = k.fields->angularVelocity = FromBt(k.body->getAngularVelocity());
    }
    for (const KinematicPush& k : pushedKinematicBefore) readBack(k.slot);
    readingBack = false;
}

void BulletPhysicsWorld::Impl::ReadBackKinematic(int slot) {
    BodySlot& b = bodies[static_cast<size_t>(slot)];
    BodyFields& f = fields[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    const btRigidBody& body = *b.body;
    rb.velocity = f.velocity = FromBt(body.getLinearVelocity());
    rb.angularVelocity = f.angularVelocity = FromBt(body.getAngularVelocity());
    if (!b.commands) return;
    Rigidbody::Pending& p = rb.pending;
    if (p.hasMovePosition || p.hasMoveRotation) {
        const btTransform& pose = body.getWorldTransform();
        const Quaternion r = FromBt(pose.getRotation());
        b.transform->SetPositionAndRotation(FromCenterOfMass(FromBt(pose.getOrigin()), r, rb.centerOfMass),
                                            r);
        b.writtenChain = PoseChain(b.transform);
    }
    p.Clear();
    b.commands = false;
}

void BulletPhysicsWorld::Impl::ReadBackDynamic(int slot) {
    BodySlot& b = bodies[static_cast<size_t>(slot)];
    BodyFields& f = fields[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Rigidbody::Pending& p = rb.pending;
    Transform* t = b.transform;
    Rigidbody::StepPoses& drawn = rb.stepPoses;
    const bool interpolated = rb.interpolation == RigidbodyInterpolation::Interpolate;
    if (interpolated) {
        // From where it stood before the step (the last step's pose, or where the game put it).
        drawn.fromPosition = t->position();
        drawn.fromRotation = t->rotation();
    }
    if (body.isActive()) {
        const btTransform& pose = body.getWorldTransform();
        const Quaternion r = FromBt(pose.getRotation());
        t->SetPositionAndRotation(FromCenterOfMass(FromBt(pose.getOrigin()), r, rb.centerOfMass), r);
        rb.velocity = FromBt(body.getLinearVelocity());
        rb.angularVelocity = FromBt(body.getAngularVelocity());
    } else if (!(rb.velocity == f.velocity) || !(rb.angularVelocity == f.angularVelocity) ||
               (b.commands && (p.hasMovePosition || p.hasMoveRotation))) {
        rb.velocity = FromBt(body.getLinearVelocity());
        rb.angularVelocity = FromBt(body.getAngularVelocity());
    }
    if (interpolated) {
        // To the pose as read back, so that a later placement by the game shows as a change.
        drawn.toPosition = t->position();
        drawn.toRotation = t->rotation();
        drawn.valid = true;
    }
    b.writtenChain = PoseChain(t);
    f.velocity = rb.velocity;
    f.angularVelocity = rb.angularVelocity;
    b.teleported = false;
    if (b.commands) p.Clear();
    b.commands = false;
}

void BulletPhysicsWorld::SceneUnloaded() {
    const Impl& w = *impl_;
    const bool empty =
        w.bodies.size() == w.freeBodies.size() && w.colliders.size() == w.freeColliders.size() &&
        std::none_of(w.vehicles.begin(), w.vehicles.end(), [](const VehicleSlot& v) { return v.vehicle; });
    if (!empty) return;
    const btVector3 gravity = w.world.getGravity();
    const int64_t steps = w.steps;
    impl_.reset();
    impl_ = std::make_unique<Impl>(*this);
    impl_->world.setGravity(gravity);
    impl_->steps = steps;
}

void BulletPhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    if (dt <= 0.f) return;
    w.SyncBeforeStep();
    w.DriveVehicles(dt);
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    w.PinVehicles();
    w.SyncAfterStep(dt);
    w.PlaceVehicles();
    w.CollectTouches();
    w.Deliver();
}

// ---------------------------------------------------------------------------------------------
// Reading back

bool BulletPhysicsWorld::BodyPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation) const {
    const int slot = rb.physics.id;
    if (slot < 0) return false;
    const BodySlot& b = impl_->bodies[static_cast<size_t>(slot)];
    if (!b.body || !b.inWorld) return false;
    const btTransform& pose = b.body->getWorldTransform();
    rotation = FromBt(pose.getRotation());
    position = FromCenterOfMass(FromBt(pose.getOrigin()), rotation, rb.centerOfMass);
    return true;
}

bool BulletPhysicsWorld::IsSleeping(const Rigidbody& rb) const {
    const int slot = rb.physics.id;
    if (slot < 0) return false;
    const BodySlot& b = impl_->bodies[static_cast<size_t>(slot)];
    return b.body && b.inWorld && !b.body->isActive();
}

void BulletPhysicsWorld::SetSleeping(Rigidbody& rb, bool sleep) {
    rb.pending.sleepRequest = sleep ? -1 : 1;
    BodyChanged(rb);
}

void BulletPhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb.physics.id < 0) return;
    impl_->bodies[static_cast<size_t>(rb.physics.id)].commands = true;
    impl_->MarkBody(rb.physics.id);
}

Vector3 BulletPhysicsWorld::Gravity() const {
    return FromBt(impl_->world.getGravity());
}

void BulletPhysicsWorld::SetGravity(Vector3 g) {
    Impl& w = *impl_;
    w.world.setGravity(ToBt(g));
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        BodySlot& b = w.bodies[i];
        const BodyFields& f = w.fields[i];
        if (b.body && b.inWorld && !f.kinematic && f.gravity) {
            b.body->setGravity(ToBt(g));
            b.body->activate();
        }
    }
}

void BulletPhysicsWorld::SyncTransforms() {
    Impl& w = *impl_;
    w.ProcessPending();
    for (Impl::StaticWatch& watch : w.statics) {
        if (watch.slot < 0) continue;
        ColliderSlot& s = w.colliders[static_cast<size_t>(watch.slot)];
        s.chain = watch.chain = PoseChain(s.transform);
        w.PlaceStatic(s);
    }
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        BodySlot& b = w.bodies[i];
        if (!b.rb || !b.body || !b.inWorld || !w.fields[i].kinematic) continue;
        b.body->setWorldTransform(BodyStart(*b.rb));
        w.world.updateSingleAabb(b.body.get());
    }
}

PhysicsStats BulletPhysicsWorld::Stats() const {
    const Impl& w = *impl_;
    PhysicsStats s;
    s.steps = w.steps;
    s.bodies = static_cast<int>(w.bodies.size() - w.freeBodies.size());
    s.colliders = static_cast<int>(w.colliders.size() - w.freeColliders.size());
    s.touchingPairs = static_cast<int>(w.touching.size());
    return s;
}

}  // namespace td
