/*
 * Places objects in a tree and converts points, rotations and scales between local and world
 * space. World values are worked out by following parent_ upwards, and the world setters turn
 * their input into local values through the parent before storing it. A rect under a rect parent
 * differs: its x and y come from its anchors and the parent's size, not from localPosition_.
 * SetParent changes sibling lists, the root list, the scene and activation together, so its order
 * of steps matters.
 */
#include <algorithm>

#include "engine/core/world.h"
#include "platform/log.h"

namespace td {

// Copies the pose only. parent_ and children_ are not taken from the original, so whoever makes
// the copy has to link it.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_),
      isRect_(o.isRect_) {}

Transform::~Transform() = default;

namespace {
// Null for a root and for a parent that is not a rect. The comparison with rectTransform() is what
// makes the downcast valid.
const RectTransform* RectParentOf(const Transform* t) {
    const Transform* p = t->parent();
    return p && p->gameObject()->rectTransform() == p ? static_cast<const RectTransform*>(p) : nullptr;
}
}  // namespace

// Call this on a rect only: the cast relies on it, and just the parent is checked here. Depth has
// no layout, so z still comes from localPosition_.
Vector3 Transform::RectLocalPosition() const {
    if (RectParentOf(this)) {
        const Vector2 p = static_cast<const RectTransform*>(this)->LayoutPosition();
        return {p.x, p.y, localPosition_.z};
    }
    return localPosition_;
}

void Transform::SetLocalPosition(Vector3 p) {
    if (isRect_ && RectParentOf(this)) {
        auto* rt = static_cast<RectTransform*>(this);
        const Vector2 current = rt->LayoutPosition();
        // Layout position is an anchor reference plus anchoredPosition, so moving by the
        // difference lands on p. With a layout x of 30 and an anchored x of 10, asking for 50
        // makes the anchored x 30.
        rt->anchoredPosition += Vector2{p.x - current.x, p.y - current.y};
    }
    // Stored for laid-out rects too: z is read from here, and x and y count again once there is no
    // rect parent.
    localPosition_ = p;
    PoseChanged();
}

// The order is scale, rotate, translate, then the same in the parent. InverseTransformPoint must
// undo exactly these steps in reverse.
Vector3 Transform::TransformPoint(Vector3 p) const {
    const Vector3 local = localPosition() + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    const Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (local - localPosition());
    // An axis scaled to 0 has lost its coordinate, so it reads 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // Removing the parent's rotation on the left leaves the local part. Normalizing keeps rounding
    // errors from building up over repeated turns.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    PoseChanged();
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 delta, Space space) {
    // In Self space the delta is turned by the world rotation but not scaled, so its length stays
    // in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    const Quaternion r = Quaternion::Euler(eulerDeg);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about world axes.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float deg, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(deg, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(deg, axis) * rotation());
    }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (dir.sqrMagnitude() < Mathf::Epsilon) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);  // NOLINT: the hierarchy is not part of this object's state
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform: child index ", index, " out of range on ", gameObject()->name);
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Matches one path segment per level, among direct children only. With "Panel/Icon" and two
// children named Panel, the second is tried if the first holds no Icon.
Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name != head) continue;
        if (slash == std::string::npos) return child;
        if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// An object counts as its own child here, which lets SetParent refuse self-parenting with the same
// test. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = gameObject()->scene()->rootObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    if (World* world = World::CurrentOrNull()) world->HierarchyChanged();
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after removal, when the size is the last valid slot. Of 4 siblings 3 remain, so the
    // 4 passed by SetAsLastSibling becomes 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::DetachChildren() {
    // Iterates over a copy because each SetParent call erases the child from children_.
    const auto children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

// With worldPositionStays false the local values are kept, so the object moves along with its new
// parent.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    // A link to itself or a descendant would close a loop, and the walks up parent_ would never
    // end.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform: cannot parent ", go->name, " under its own descendant ",
                   newParent->gameObject()->name);
        return;
    }
    World& world = World::Current();
    world.HierarchyChanged();
    // All of this reads the old parent chain, so it has to be captured before parent_ changes.
    const bool wasActive = go->activeInHierarchy();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        world.SetRoot(go, false);
    }
    parent_ = newParent;
    PoseChanged();
    if (newParent) {
        newParent->children_.push_back(this);
        Scene* scene = newParent->gameObject()->scene_;
        // The whole subtree takes the new parent's scene, since each object holds its own scene
        // pointer.
        std::function<void(Transform*)> setScene = [&](Transform* t) {
            t->gameObject()->scene_ = scene;
            for (Transform* c : t->children_) setScene(c);
        };
        setScene(this);
    } else {
        world.SetRoot(go, true);
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // Under a parent scale of 0 no local scale can restore the old one, so the world scale is
        // kept as the local value. Otherwise a world scale of 6 under a parent of 2 gives 3.
        auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }

    // Compared last, so whatever these calls run finds the new parent, scene and pose in place.
    // Nothing is sent if the active state did not change.
    const bool isActive = go->activeInHierarchy();
    if (!wasActive && isActive) world.ObjectActivated(go);
    if (wasActive && !isActive) {
        // Deactivation hooks expect the object to read as inactive already; it does.
        world.ObjectDeactivating(go);
    }
}

// --- RectTransform ---

namespace {
// Size is the anchors' share of the parent plus sizeDelta: anchors 0 to 1 in a width of 800 with a
// delta of -20 give 780. Without a rect parent, anchors are ignored.
Vector2 SizeOf(const RectTransform* rt) {
    const RectTransform* parent = RectParentOf(rt);
    if (!parent) return rt->sizeDelta;
    const Vector2 ps = SizeOf(parent);
    return {(rt->anchorMax.x - rt->anchorMin.x) * ps.x + rt->sizeDelta.x,
            (rt->anchorMax.y - rt->anchorMin.y) * ps.y + rt->sizeDelta.y};
}
}  // namespace

Rect RectTransform::rect() const {
    const Vector2 size = SizeOf(this);
    // The pivot is the local origin: a width of 100 with pivot 0.5 starts at x -50.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LayoutPosition() const {
    const RectTransform* parent = RectParentOf(this);
    if (!parent) return {localPosition_.x, localPosition_.y};
    const Rect p = parent->rect();
    const Vector2 aMin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    const Vector2 aMax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    // The pivot picks a point between the anchors. In a parent spanning -100 to 100, anchors 0 and
    // 1 with pivot 0.25 give -50; an anchored x of 10 makes it -40.
    const Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    return ref + anchoredPosition;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
    // TransformPoint on all four at once: each level's local position (a rect's is laid out from
    // its parents' sizes) is worked out once instead of once per corner.
    for (const Transform* t = this; t; t = t->parent()) {
        const Vector3 position = t->localPosition();
        const Quaternion rotation = t->localRotation();
        const Vector3 scale = t->localScale();
        for (int i = 0; i < 4; ++i) out[i] = position + rotation * Vector3::Scale(scale, out[i]);
    }
}

// Solves SizeOf for sizeDelta: 500 wanted in a parent of 800 with anchors half apart gives 100.
// Any axis but 0 means y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = RectParentOf(this);
    const Vector2 ps = parent ? SizeOf(parent) : Vector2{};
    if (axis == 0) {
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
    }
}

// Matches the parent's rect whatever the pivot. Without a rect parent the size becomes 0.
void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

}  // namespace td
