#pragma once
// Inside the Bullet physics world: the library objects behind each registered body and collider,
// the touching pairs of the last step and the callbacks waiting to be delivered. Only the files
// of backends/bullet see this.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "backends/bullet/bullet_physics_world.h"
#include "engine/vehicle/vehicle_drive.h"

namespace td::bullet {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Collision filter bits carried by every collision object (user index 3), read by the pair filter.
enum FilterBits : int {
    kDynamic = 1,
    kKinematic = 2,
    kStatic = 4,
    kTrigger = 8,
    kLayerShift = 8,  // the object's layer, 0..31, from this bit
};
inline int FilterOf(int kind, bool trigger, int layer) {
    return kind | (trigger ? kTrigger : 0) | ((layer & 31) << kLayerShift);
}

// A collider's own shape fields, read in one go (the kind says which).
struct ShapeFields {
    float v[6] = {0, 0, 0, 0, 0, 0};
    bool trigger = false;
    // Bitwise: the check runs for every static collider at every step.
    bool operator==(const ShapeFields& o) const {
        return trigger == o.trigger && std::memcmp(v, o.v, sizeof v) == 0;
    }
};
// Inline: the step compares every body collider's fields.
inline ShapeFields FieldsOf(const Collider& c, int kind) {
    ShapeFields f;
    f.trigger = c.isTrigger;
    switch (static_cast<Collider::Shape>(kind)) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            f.v[0] = box.center.x, f.v[1] = box.center.y, f.v[2] = box.center.z;
            f.v[3] = box.size.x, f.v[4] = box.size.y, f.v[5] = box.size.z;
            break;
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            f.v[0] = sphere.center.x, f.v[1] = sphere.center.y, f.v[2] = sphere.center.z;
            f.v[3] = sphere.radius;
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            f.v[0] = capsule.center.x, f.v[1] = capsule.center.y, f.v[2] = capsule.center.z;
            f.v[3] = capsule.radius, f.v[4] = capsule.height;
            f.v[5] = static_cast<float>(std::clamp(capsule.direction, 0, 2));
            break;
        }
    }
    return f;
}
// Value by value (a NaN never equals, -0 equals 0): a body collider's fields have changed.
inline bool SameValues(const ShapeFields& a, const ShapeFields& b) {
    if (a.trigger != b.trigger) return false;
    for (int i = 0; i < 6; ++i) {
        if (a.v[i] != b.v[i]) return false;
    }
    return true;
}

// Slot numbers, each on the list at most once between two clears (a mark of the caller's says
// which are on it), with room for all of them kept: adding is one store, with no check of room
// and no allocation, so the pose watch that adds to it stays a small leaf function. A list that
// is read while it grows (`for i < size()`) sees the new entries.
class SlotList {
public:
    // Room for n slots, each added up to `rounds` times between clears (the list keeps its entries).
    void Reserve(size_t n, size_t rounds = 1) {
        if (room_.size() < n * rounds) room_.resize(n * rounds);
    }
    void Add(int slot) { room_[size_++] = slot; }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int operator[](size_t i) const { return room_[i]; }
    const int* begin() const { return room_.data(); }
    const int* end() const { return room_.data() + size_; }

private:
    std::vector<int> room_;
    size_t size_ = 0;
};

// A collider's trigger flag and shape fields sit together on one cache line (see Collider), in
// these bytes from the flag on; bytes that are the same as before mean fields that are the same.
// Whether a given collider's fields lie inside them is checked when the copy is taken (the
// check below falls back to the fields one by one when they do not).
constexpr size_t kShapeLineBytes = 32;
inline const unsigned char* ShapeLine(const Collider& c) {
    return reinterpret_cast<const unsigned char*>(&c.isTrigger);
}
// The collider's shape fields of its kind lie within ShapeLine(c)'s bytes.
bool ShapeLineHolds(const Collider& c, int kind);
// A copy of a collider's shape bytes: while usable (taken when they held the fields the shape
// was built from), the same bytes now are the same fields, bit for bit, without reading them one
// by one.
struct ShapeLineCopy {
    unsigned char bytes[kShapeLineBytes];
    bool usable = false;  // the copy's bytes hold the fields and were taken with them
    void Take(const Collider& c, bool holdsFields) {
        std::memcpy(bytes, ShapeLine(c), kShapeLineBytes);
        usable = holdsFields;
    }
    bool Same(const Collider& c) const {
        return usable && std::memcmp(bytes, ShapeLine(c), kShapeLineBytes) == 0;
    }
};

// Identifies the poses of a transform and its parents: it changes whenever one of them moves.
inline uint64_t PoseChain(const Transform* t) {
    uint64_t key = 0;
    for (; t; t = t->parent())
        key = key * 0x9E3779B97F4A7C15ull + t->poseVersion() + reinterpret_cast<uintptr_t>(t);
    return key;
}

// The parameters a collider's shape was built from: a change means a rebuild.
struct ShapeKey {
    int kind = -1;
    Vector3 center, size, scale;
    float radius = 0, height = 0;
    int direction = 0;
    bool trigger = false;
    bool operator==(const ShapeKey&) const = default;
};
// The fields a shape was built from, in the places FieldsOf(collider) puts them.
ShapeFields FieldsOf(const ShapeKey& key);

struct ColliderSlot {
    Ref<Collider> ref;
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's (fixed for its object's life)
    int body = -1;                         // the body it belongs to; -1 static
    bool resolved = false;                 // body looked up since it joined (or since bodies changed)
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers have an object of their own; solid body colliders are a
    // child of the body's shape.
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;  // in the body's compound shape
    btTransform inBody;   // pose relative to the body (triggers on a body)
    uint64_t chain = 0;   // static: PoseChain of its transform when it was placed
    int watch = -1;       // static: its entry in the statics list
    bool inWorld = false;
};

// On a line of its own: the part every step reads comes in one load.
struct alignas(64) BodySlot {
    // What every step reads first, together.
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;  // the body's (fixed for its object's life)
    std::unique_ptr<btRigidBody> body;
    uint64_t writtenChain = 0;  // PoseChain of the transform as last written or read
    bool inWorld = false;
    bool parented = false;    // its transform has a parent (whose moves are not reported)
    bool teleported = false;  // the game placed it this step (a settled car lets go)
    bool commands = false;    // Rigidbody's `pending` may hold commands (else it is empty)
    bool needsRebuild = true;
    bool centred = true;  // its centre of mass as built is the object's origin
    int layer = 0;        // its object's, as built

    Ref<Rigidbody> ref;
    std::unique_ptr<btCompoundShape> compound;  // several colliders, or an offset one
    std::unique_ptr<btCompoundShape> empty;     // no collider
    std::vector<int> colliders;                 // solid collider slots in child order
    // Velocities before the step, for the closing speed of new contacts: noted before the step
    // for the bodies the game changed and those the last step moved (the others have none).
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
};

// The fields of a Rigidbody that the game writes directly, as the physics world last applied or
// read them: one pass a step compares them all, so a write shows at the next step. Kept apart
// from the body slots, small and in one array, so that pass stays cheap.
struct alignas(64) BodyFields {
    const Rigidbody* rb = nullptr;  // null: a free slot
    Vector3 velocity, angularVelocity;
    Vector3 centerOfMass;
    float mass = -1, drag = -1, angularDrag = -1;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool gravity = true, kinematic = false;
    // The component's values differ from these (the layer aside).
    bool Differ() const {
        const Rigidbody& r = *rb;
        // Without early exits (all of it is on one cache line of the component).
        unsigned differ = !(r.velocity == velocity);
        differ |= !(r.angularVelocity == angularVelocity);
        differ |= r.drag != drag;
        differ |= r.angularDrag != angularDrag;
        differ |= r.useGravity != gravity;
        differ |= r.constraints != constraints;
        differ |= NeedsRebuild();
        return differ != 0;
    }
    // A change the library body is made again for (the layer aside).
    bool NeedsRebuild() const {
        const Rigidbody& r = *rb;
        return r.isKinematic != kinematic || !(r.centerOfMass == centerOfMass) ||
               (r.mass != mass && !r.isKinematic);
    }
};

struct VehicleSlot {
    Ref<VehicleController> ref;
    VehicleController* vehicle = nullptr;
    int body = -1;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> raycast;
    const btRigidBody* builtOn = nullptr;
    bool failed = false;
    int restSteps = 0;     // steps in a row held at rest
    bool pinned = false;   // settled: the chassis keeps this pose until something moves it
    float lastHeight = 0;  // chassis height after the previous step
    btTransform pin;
};

// One collider pair touching after a step (a < b, slot numbers).
struct Touch {
    uint64_t key = 0;
    int a = -1, b = -1;
    bool trigger = false;
    uint32_t firstPoint = 0, pointCount = 0;
};

struct RawPoint {
    uint64_t key;
    int a, b;
    bool trigger;
    Vector3 point;
    Vector3 normal;  // pointing towards collider a
    float separation;
    float impulse;
    uint32_t order;  // found at this place in the step's list (the sort keeps it among equal keys)
};

enum class EventKind { Enter, Stay, Exit };

struct PendingEvent {
    EventKind kind;
    bool trigger;
    Ref<Collider> a, b;
    int slotA = -1, slotB = -1;
    Vector3 velocityA, velocityB;  // at the contact
    uint32_t firstPoint = 0, pointCount = 0;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& owner) : owner_(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsWorld& owner_;
};

// Rays of the raycast vehicle: solid colliders only, never the car itself.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis)
        : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
};

}  // namespace td::bullet

namespace td {

struct BulletPhysicsWorld::Impl {
    explicit Impl(const PhysicsWorld& owner);
    ~Impl();
    Impl* nextLive = nullptr;  // the physics worlds alive, for the transforms' pose watches

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    bullet::PairFilter filter;

    std::vector<bullet::ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<bullet::BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<bullet::BodyFields> fields;  // per body slot
    // Bodies the game changed since the last step, each once: the step hands only these to the
    // library. They are marked by a move of their transform (its pose watch), by Rigidbody's
    // commands (forces, moves, sleep and wake), by a rebuild, by the pass over their fields, and,
    // for bodies below a parent, by the pass over their pose chains (a parent's move is not
    // reported). Room for every body is kept, so marking never allocates in a steady frame.
    bullet::SlotList moved;
    std::vector<uint8_t> bodyQueued;  // per body slot: on `moved`
    std::vector<int> parentedBodies;
    bool parentedDirty = false;
    uint32_t bodyWatchGeneration = 0;  // the marks on the bodies' transforms
    bool readingBack = false;          // the step writes transforms itself: no marks
    // After the step only these are read back: the bodies handed over at this step, the
    // dynamic bodies the library has awake, and those awake or moved kinematic at the last step
    // (the one falling asleep, the mover whose speed goes back to zero).
    std::vector<int> pushedDynamic;
    // A kinematic body handed over at this step, with what reading it back takes: nothing of the
    // game runs between the hand-over and the read-back, so the pointers still hold then, and the
    // read-back visits neither the body's slot nor the list of slots.
    struct KinematicPush {
        int slot;
        Rigidbody* rb;
        const btRigidBody* body;
        bullet::BodyFields* fields;
        bool commands;  // read back through the slot (a MovePosition's pose, the queue emptied)
    };
    std::vector<KinematicPush> pushedKinematic, pushedKinematicBefore;  // at this step, the last
    std::vector<int> awake, awakeBefore;
    std::vector<int64_t> readAt;  // per body slot: the step it was last read back after
    // Layers are compared a slice of the bodies per step (they change rarely, and reading one
    // means a visit to the object): a layer change takes effect within kLayerSliceSteps steps.
    static constexpr int kLayerSliceSteps = 8;
    size_t layerCursor = 0;
    // Inline: the pose watch calls it at every move of a body's transform.
    void MarkBody(int slot) {
        const auto at = static_cast<size_t>(slot);
        if (slot < 0 || at >= bodyQueued.size() || bodyQueued[at]) return;
        bodyQueued[at] = 1;
        moved.Add(slot);
    }
    void ReserveBodyLists();
    std::vector<bullet::VehicleSlot> vehicles;
    std::vector<int> pendingResolve;  // collider slots to (re)attach
    bool bodiesDirty = false;         // some body needs a rebuild
    // Static colliders. A move is found without visiting them all: each transform a static
    // collider sits on carries a pose watch, and its moves are queued as they happen (the group
    // of statics on it). Statics below a parent are checked at every step, since a parent's move
    // is not reported. Shape fields (size, radius, ...) are compared a slice of the list per step,
    // so an edit of a static collider's shape takes effect within kFieldSliceSteps steps. A static
    // collider that leaves (a coin picked up) only retires its entry; the list is made again when
    // colliders join or bodies change, or once half of it is retired.
    struct StaticWatch {
        int slot;  // -1: the collider left (its entry stays until the list is made again)
        const Collider* collider;
        Transform* transform;
        int kind;
        uint64_t chain;  // pose versions of the transform and its parents, as placed
        bool parented;   // its transform had a parent when the list was made
        // The collider's shape bytes, taken when its fields were those its shape was built from
        // (not usable otherwise).
        bullet::ShapeLineCopy line{};
    };
    // A static collider's fields are still those its shape was built from, bit for bit. (Compared
    // with the shape as built, not with the fields when the list was made: an edit made just
    // before the list is made again is not lost.)
    bool SameShape(const StaticWatch& w) const {
        return w.line.Same(*w.collider) || bullet::FieldsOf(*w.collider, w.kind) ==
                                               bullet::FieldsOf(colliders[static_cast<size_t>(w.slot)].key);
    }
    static constexpr int kFieldSliceSteps = 8;
    std::vector<StaticWatch> statics;
    std::vector<std::vector<int>> watchGroups;  // per watched transform: its statics
    std::vector<int> parentedStatics;           // statics whose transform has a parent
    bullet::SlotList movedGroups;               // groups whose transform moved since the last step
    std::vector<uint8_t> groupQueued;
    size_t fieldCursor = 0;
    uint32_t watchGeneration = 0;  // the marks of the current statics list
    bool checkAllStatics = true;   // after a rebuild, once
    size_t retiredStatics = 0;     // entries whose collider left
    void OnWatchedMove(int group);
    bool CheckStatic(StaticWatch& w);  // false: its shape must be rebuilt
    void RetireStatic(bullet::ColliderSlot& s);
    // Colliders on bodies, made with the statics list: their shape fields as built, compared at
    // every step (kept compact, so the pass stays small), and the triggers among them.
    struct BodyColliderWatch {
        int slot;
        int kind;
        const Collider* collider;
        bool nan;  // its shape was built from a NaN: never the same values (so rebuilt at every step)
        // The collider's shape bytes, taken when its fields were those its shape was built from,
        // bit for bit (not usable otherwise, nor with a NaN among them).
        bullet::ShapeLineCopy line{};
    };
    // A body collider's fields have changed since its shape was built: the same bytes as copied,
    // or the fields bit for bit the same, are the same values (the checks that run at every
    // step), unless the shape was built from a NaN.
    bool Changed(const BodyColliderWatch& w) const {
        if (w.line.Same(*w.collider)) return false;
        const bullet::ShapeFields built = bullet::FieldsOf(colliders[static_cast<size_t>(w.slot)].key);
        const bullet::ShapeFields now = bullet::FieldsOf(*w.collider, w.kind);
        return w.nan || (!(now == built) && !bullet::SameValues(now, built));
    }
    std::vector<BodyColliderWatch> bodyColliders;
    std::vector<int> bodyTriggers;
    bool staticListDirty = true;

    // Touching pairs after the last step, sorted by key; their points.
    std::vector<bullet::Touch> touching;
    std::vector<bullet::RawPoint> raw, points;
    std::vector<bullet::Touch> next;
    std::vector<bullet::PendingEvent> exits;  // of colliders that left, for the next delivery
    std::vector<bullet::PendingEvent> events;
    bool delivering = false;
    std::vector<Ref<Behaviour>> recipientsRoom;  // Deliver's list, its room kept between steps
    int64_t steps = 0;

    // Registration and the step
    void ProcessPending();
    void ResolveCollider(int slot);
    void DetachCollider(int slot);
    void RebuildBody(int slot);
    void SyncBeforeStep();
    void PushShared(bullet::BodySlot& b, bullet::BodyFields& f);
    void PushKinematic(bullet::BodySlot& b, bullet::BodyFields& f);
    void PushDynamic(int slot);
    void ApplyCommands(btRigidBody& body, const Rigidbody::Pending& pending);
    void SyncAfterStep(float dt);
    void ReadBackDynamic(int slot);
    void ReadBackKinematic(int slot);
    void EndPairsOf(int colliderSlot);
    void CollectTouches();
    void Deliver();
    void DriveVehicles(float dt);
    void PinVehicles();
    void PlaceVehicles();
    void RemoveVehicleObjects(bullet::VehicleSlot& v);

    // Helpers
    int ColliderOf(const btCollisionObject* object, int childIndex) const;
    btVector3 PointVelocity(int colliderSlot, const btVector3& point, bool beforeStep) const;
    void PlaceStatic(bullet::ColliderSlot& s);
};

namespace bullet {
// Shapes: builds a collider's library shape from its fields and its object's scale.
ShapeKey KeyOf(const Collider& c);
std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key);
// The shape's pose offset inside its object (the collider's center).
Vector3 ScaledCenter(const ShapeKey& key);
}  // namespace bullet

}  // namespace td
