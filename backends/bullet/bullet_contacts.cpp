// Touching pairs after each step, and the trigger and collision callbacks made from them.
//
// After a step every contact manifold is read once: its points give collider pairs (a compound
// body's points name their child collider). Pairs are sorted by their two slot numbers, so the
// order of callbacks depends only on the order colliders joined the world. Comparing with the
// previous step's pairs gives enter (new), stay (both) and exit (gone). Callbacks then go out
// one pair at a time, side a (the collider that joined the world first) first. A pair whose
// collider left the world before its turn is skipped; a destroyed object hears nothing more.
#include <algorithm>

#include "backends/bullet/bullet_world_state.h"

namespace td {

using namespace bullet;

namespace {

// Solid pairs count as touching within this distance (Bullet keeps points a little apart).
constexpr float kContactDistance = 0.01f;

uint64_t PairKey(int a, int b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

bool Running(const Behaviour* b) {
    return b && b->lifecycle.enabledNotified && !b->lifecycle.destroying;
}

// The behaviours that hear about a collider: those on its object and on its body's object.
void CollectRecipients(const Collider& c, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    const GameObject* own = c.gameObject();
    for (const auto& comp : own->components()) {
        if (auto* b = dynamic_cast<Behaviour*>(comp.get()); Running(b)) out.emplace_back(b);
    }
    const Rigidbody* rb = c.attachedRigidbody();
    if (rb && rb->gameObject() != own) {
        for (const auto& comp : rb->gameObject()->components()) {
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); Running(b)) out.emplace_back(b);
        }
    }
}

}  // namespace

int BulletPhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() >= 0) return object->getUserIndex();
    const int body = object->getUserIndex2();
    if (body < 0 || static_cast<size_t>(body) >= bodies.size()) return -1;
    const BodySlot& b = bodies[static_cast<size_t>(body)];
    if (b.colliders.empty()) return -1;
    const bool compound = b.compound && b.body && b.body->getCollisionShape() == b.compound.get();
    if (!compound) return b.colliders[0];
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b.colliders.size()) return b.colliders[0];
    return b.colliders[static_cast<size_t>(childIndex)];
}

btVector3 BulletPhysicsWorld::Impl::PointVelocity(int colliderSlot, const btVector3& point,
                                                  bool beforeStep) const {
    if (colliderSlot < 0 || static_cast<size_t>(colliderSlot) >= colliders.size()) return {0, 0, 0};
    const ColliderSlot& s = colliders[static_cast<size_t>(colliderSlot)];
    if (s.body < 0) return {0, 0, 0};
    const BodySlot& b = bodies[static_cast<size_t>(s.body)];
    if (!b.body) return {0, 0, 0};
    const btVector3 r = point - b.body->getCenterOfMassPosition();
    if (fields[static_cast<size_t>(s.body)].kinematic)
        return b.body->getLinearVelocity() + b.body->getAngularVelocity().cross(r);
    if (beforeStep) return b.preLinear + b.preAngular.cross(r);
    return b.body->getLinearVelocity() + b.body->getAngularVelocity().cross(r);
}

void BulletPhysicsWorld::Impl::EndPairsOf(int slot) {
    auto leaving = [slot](const Touch& t) { return t.a == slot || t.b == slot; };
    for (const Touch& t : touching) {
        if (!leaving(t)) continue;
        PendingEvent e{EventKind::Exit,
                       t.trigger,
                       colliders[static_cast<size_t>(t.a)].ref,
                       colliders[static_cast<size_t>(t.b)].ref,
                       t.a,
                       t.b,
                       {},
                       {},
                       0,
                       0};
        // Inside a delivery the exit goes out in the same one; otherwise with the next.
        (delivering ? events : exits).push_back(std::move(e));
    }
    touching.erase(std::remove_if(touching.begin(), touching.end(), leaving), touching.end());
}

void BulletPhysicsWorld::Impl::CollectTouches() {
    raw.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const float d = p.getDistance();
            if (trigger ? d > 0.f : d > kContactDistance) continue;
            int ca = ColliderOf(o0, p.m_index0);
            int cb = ColliderOf(o1, p.m_index1);
            if (ca < 0 || cb < 0 || ca == cb) continue;
            // Bullet's normal points from body 1 towards body 0; ours towards collider a.
            btVector3 normal = p.m_normalWorldOnB;
            if (ca > cb) {
                std::swap(ca, cb);
                normal = -normal;
            }
            const btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            raw.push_back(RawPoint{PairKey(ca, cb), ca, cb, trigger, FromBt(mid), FromBt(normal), d,
                                   p.getAppliedImpulse(), static_cast<uint32_t>(raw.size())});
        }
    }
    // Pairs in key order, each pair's points as found (a stable order without a scratch buffer).
    std::sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    points.swap(raw);
    next.clear();
    for (size_t i = 0; i < points.size();) {
        size_t j = i;
        while (j < points.size() && points[j].key == points[i].key) ++j;
        next.push_back(Touch{points[i].key, points[i].a, points[i].b, points[i].trigger,
                             static_cast<uint32_t>(i), static_cast<uint32_t>(j - i)});
        i = j;
    }

    // Compare with the last step: exits of colliders that left first, then this step's pairs.
    events.clear();
    events.swap(exits);
    auto make = [this](EventKind kind, const Touch& t) {
        PendingEvent e{kind,
                       t.trigger,
                       colliders[static_cast<size_t>(t.a)].ref,
                       colliders[static_cast<size_t>(t.b)].ref,
                       t.a,
                       t.b,
                       {},
                       {},
                       t.firstPoint,
                       t.pointCount};
        if (kind != EventKind::Exit && !t.trigger && t.pointCount > 0) {
            const btVector3 at = ToBt(points[t.firstPoint].point);
            const bool before = kind == EventKind::Enter;
            e.velocityA = FromBt(PointVelocity(t.a, at, before));
            e.velocityB = FromBt(PointVelocity(t.b, at, before));
        }
        if (kind == EventKind::Exit) e.pointCount = 0;
        events.push_back(std::move(e));
    };
    size_t i = 0, j = 0;
    while (i < touching.size() || j < next.size()) {
        if (j == next.size() || (i < touching.size() && touching[i].key < next[j].key)) {
            make(EventKind::Exit, touching[i++]);
        } else if (i == touching.size() || next[j].key < touching[i].key) {
            make(EventKind::Enter, next[j++]);
        } else {
            make(EventKind::Stay, next[j++]);
            ++i;
        }
    }
    touching.swap(next);
}

void BulletPhysicsWorld::Impl::Deliver() {
    delivering = true;
    std::vector<Ref<Behaviour>> recipients = std::move(recipientsRoom);
    auto inWorld = [this](const Collider* c, int slot) {
        return c && c->physics.id == slot && colliders[static_cast<size_t>(slot)].collider == c;
    };
    // Index loop: exits of colliders leaving during a callback are appended and go out too.
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingEvent e = events[i];
        // A pair one of whose colliders left the world since the step is over; its exit is queued.
        if (e.kind != EventKind::Exit && (!inWorld(e.a.get(), e.slotA) || !inWorld(e.b.get(), e.slotB)))
            continue;
        // Both sides hear the event while both colliders exist, even when the first side's
        // callback took one out of the world (its exit then follows this event).
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            if (!self || !other) break;
            CollectRecipients(*self, recipients);
            if (recipients.empty()) continue;
            if (e.trigger) {
                for (const Ref<Behaviour>& r : recipients) {
                    Behaviour* b = r.get();
                    Collider* o = side == 0 ? e.b.get() : e.a.get();
                    if (!Running(b) || !o) continue;
                    switch (e.kind) {
                        case EventKind::Enter:
                            b->OnTriggerEnter(*o);
                            break;
                        case EventKind::Stay:
                            b->OnTriggerStay(*o);
                            break;
                        case EventKind::Exit:
                            b->OnTriggerExit(*o);
                            break;
                    }
                }
                continue;
            }
            Collision collision;
            collision.collider = other;
            collision.rigidbody = other->attachedRigidbody();
            collision.gameObject =
                collision.rigidbody ? collision.rigidbody->gameObject() : other->gameObject();
            collision.transform = collision.gameObject->transform();
            const Vector3 vSelf = side == 0 ? e.velocityA : e.velocityB;
            const Vector3 vOther = side == 0 ? e.velocityB : e.velocityA;
            collision.relativeVelocity = vSelf - vOther;
            const float sign = side == 0 ? 1.f : -1.f;
            for (uint32_t k = 0; k < e.pointCount; ++k) {
                const RawPoint& p = points[e.firstPoint + k];
                collision.contacts.push_back(
                    ContactPoint{p.point, p.normal * sign, p.separation, self, other});
                collision.impulse += p.normal * (sign * p.impulse);
            }
            for (const Ref<Behaviour>& r : recipients) {
                Behaviour* b = r.get();
                if (!e.a || !e.b) break;
                if (!Running(b)) continue;
                switch (e.kind) {
                    case EventKind::Enter:
                        b->OnCollisionEnter(collision);
                        break;
                    case EventKind::Stay:
                        b->OnCollisionStay(collision);
                        break;
                    case EventKind::Exit:
                        b->OnCollisionExit(collision);
                        break;
                }
            }
        }
    }
    events.clear();
    recipients.clear();
    recipientsRoom = std::move(recipients);
    delivering = false;
}

}  // namespace td
