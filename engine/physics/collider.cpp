// Collider: joins the physics world while running (enabled, on an active object).
#include "engine/physics/physics_world.h"

namespace td {

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    // Find() rather than Get(): leaving must not create a physics world, and there may be no
    // current World left.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

Bounds Collider::bounds() const {
    Bounds b;
    if (const PhysicsWorld* w = PhysicsWorld::Find(); w && w->ColliderBounds(*this, b)) return b;
    // A collider outside the world gets an empty box at its transform's position.
    return Bounds{transform()->position(), Vector3::zero()};
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and climbs to the root. The nearest running
    // body wins; a disabled one is passed over.
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    }
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->RaycastCollider(*this, ray, hit, maxDistance);
}

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    // A hit on a child collider reports the body that carries it, not the child.
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

}  // namespace td
