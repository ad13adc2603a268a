// Collider fields to Bullet shapes.
#include <cmath>
#include <cstdint>

#include "backends/bullet/bullet_world_state.h"

namespace td::bullet {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Largest(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}
// Floor for half extents and radii, so a size or scale of zero still gives a shape with some
// volume: a flat box becomes 0.002 thick.
constexpr float kMinExtent = 0.001f;
}  // namespace

// Copies all that BuildShape needs, with scale kept apart from the raw fields. Members the kind
// does not use keep their defaults, so they cannot make two keys differ.
ShapeKey KeyOf(const Collider& c) {
    ShapeKey k;
    k.kind = static_cast<int>(c.shape());
    k.trigger = c.isTrigger;
    k.scale = Abs(c.transform()->lossyScale());
    switch (c.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            k.center = box.center;
            k.size = box.size;
            break;
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            k.center = sphere.center;
            k.radius = sphere.radius;
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            k.center = capsule.center;
            k.radius = capsule.radius;
            k.height = capsule.height;
            // A direction of 7 becomes 2 and -1 becomes 0. The FieldsOf that reads a collider
            // clamps the same way, so an out-of-range value does not look like a change.
            k.direction = std::clamp(capsule.direction, 0, 2);
            break;
        }
    }
    return k;
}

// Each value must land at the same index as in the FieldsOf that reads a collider, because the
// change checks compare the two arrays element by element. Unused places stay zero in both. Scale
// is not among the fields, so a change of scale does not show here.
ShapeFields FieldsOf(const ShapeKey& k) {
    ShapeFields f;
    f.trigger = k.trigger;
    const auto center = [&] { f.v[0] = k.center.x, f.v[1] = k.center.y, f.v[2] = k.center.z; };
    switch (static_cast<Collider::Shape>(k.kind)) {
        case Collider::Shape::Box:
            center();
            f.v[3] = k.size.x, f.v[4] = k.size.y, f.v[5] = k.size.z;
            break;
        case Collider::Shape::Sphere:
            center();
            f.v[3] = k.radius;
            break;
        case Collider::Shape::Capsule:
            center();
            f.v[3] = k.radius, f.v[4] = k.height;
            f.v[5] = static_cast<float>(k.direction);  // clamped when the key was read
            break;
    }
    return f;
}

// Decides whether comparing the bytes from isTrigger on can stand in for comparing fields. If one
// field of the kind lay outside them, it could change while the bytes stayed equal, so a single
// miss gives false, as does an unknown kind.
bool ShapeLineHolds(const Collider& c, int kind) {
    // Compared as integers, since ordering pointers to unrelated objects has no specified result.
    const auto line = reinterpret_cast<uintptr_t>(ShapeLine(c));
    const auto within = [&](const void* field, size_t bytes) {
        const auto at = reinterpret_cast<uintptr_t>(field);
        // The whole field must fit: 4 bytes at offset 28 end at 32 and pass, 12 bytes at offset 24
        // end at 36 and fail.
        return at >= line && at + bytes <= line + kShapeLineBytes;
    };
    switch (static_cast<Collider::Shape>(kind)) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            return within(&box.center, sizeof box.center) && within(&box.size, sizeof box.size);
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            return within(&sphere.center, sizeof sphere.center) &&
                   within(&sphere.radius, sizeof sphere.radius);
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            return within(&capsule.center, sizeof capsule.center) &&
                   within(&capsule.radius, sizeof capsule.radius) &&
                   within(&capsule.height, sizeof capsule.height) &&
                   within(&capsule.direction, sizeof capsule.direction);
        }
    }
    return false;
}

// BuildShape centres its shapes on their own origin, so this offset has to be applied when the
// shape is placed.
Vector3 ScaledCenter(const ShapeKey& key) {
    return Vector3::Scale(key.center, key.scale);
}

// The caller owns the result, which is never null. Scale is worked into the dimensions rather than
// set on the shape.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) {
    switch (static_cast<Collider::Shape>(key.kind)) {
        case Collider::Shape::Box: {
            // btBoxShape takes half extents: size (2, -1, 4) at scale (1, 2, 1) gives (1, 1, 2).
            const Vector3 half = Abs(Vector3::Scale(key.size, key.scale)) * 0.5f;
            auto box = std::make_unique<btBoxShape>(btVector3(
                std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)));
            // A small box keeps a margin it can hold.
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            // A smallest half extent of 0.05 gets a margin of 0.025. The outer size stays, as
            // btBoxShape takes the margin out of its inner extents.
            if (smallest < 0.08f) box->setMargin(std::max(smallest * 0.5f, kMinExtent));
            return box;
        }
        case Collider::Shape::Sphere:
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            return std::make_unique<btSphereShape>(
                std::max(std::fabs(key.radius) * Largest(key.scale), kMinExtent));
        case Collider::Shape::Capsule: {
            // Radius scales with the two cross axes, height with the capsule's own axis.
            const int axis = key.direction;
            const float along = axis == 0 ? key.scale.x : axis == 1 ? key.scale.y : key.scale.z;
            const float across = axis == 0   ? std::max(key.scale.y, key.scale.z)
                                 : axis == 1 ? std::max(key.scale.x, key.scale.z)
                                             : std::max(key.scale.x, key.scale.y);
            const float radius = std::max(std::fabs(key.radius) * across, kMinExtent);
            // Bullet's capsule height leaves out the two caps, while key.height runs from tip to
            // tip: height 2 with radius 0.5 leaves 1. When the caps use up the whole height this
            // is 0 and the capsule is a sphere.
            const float cylinder = std::max(std::fabs(key.height) * along - 2.f * radius, 0.f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    // An unknown kind gets a tiny sphere, so callers still receive a shape.
    return std::make_unique<btSphereShape>(kMinExtent);
}

}  // namespace td::bullet
