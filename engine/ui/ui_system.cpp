#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"
#include "engine/ui/ui_geometry.h"
#include "platform/input.h"
#include "platform/log.h"

namespace td {

UiSystem::UiSystem() {
    events_.system_ = this;
    World::Current().System<InputSystem>();  // the latch must exist and run before dispatch
}

void UiSystem::Register(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::Unregister(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

void UiSystem::Register(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end()) selectables_.push_back(s);
}

void UiSystem::Unregister(Selectable* s) {
    selectables_.erase(std::remove(selectables_.begin(), selectables_.end(), s), selectables_.end());
}

const PointerEventData* UiSystem::Pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// --- layout ---

namespace {
float ScaleFor(const Canvas& c, float w, float h) {
    if (c.scaleMode == CanvasScaleMode::ConstantPixelSize) return c.constantScaleFactor > 0 ? c.constantScaleFactor : 1.f;
    const Vector2 ref = c.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1.f;
    if (c.screenMatchMode == ScreenMatchMode::Expand) return std::min(w / ref.x, h / ref.y);
    if (c.screenMatchMode == ScreenMatchMode::Shrink) return std::max(w / ref.x, h / ref.y);
    const float logW = std::log2(w / ref.x);
    const float logH = std::log2(h / ref.y);
    const float blended = logW + (logH - logW) * Mathf::Clamp01(c.matchWidthOrHeight);
    return std::exp2(blended);
}
}  // namespace

void UiSystem::LayoutCanvas(Canvas* c) {
    if (!c->isRootCanvas()) return;
    RectTransform* rt = c->gameObject()->rectTransform();
    if (!rt) return;  // logged when the canvas was enabled
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float scale = ScaleFor(*c, w, h);
    c->appliedScale_ = scale;
    Transform* parent = rt->parent();
    if (parent && parent->gameObject()->rectTransform()) {
        // Under a rect that is no canvas: equal anchors make the size the size delta alone.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    }
    rt->sizeDelta = {w / scale, h / scale};
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
    rt->SetLocalScale({safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y), safeDiv(1.f, parentScale.z)});
    rt->SetRotation(Quaternion::identity());
    rt->SetPosition({w * rt->pivot.x, h * rt->pivot.y, 0});
}

void UiSystem::LayoutCanvases() {
    const auto canvases = canvases_;
    for (Canvas* c : canvases) LayoutCanvas(c);
}

// --- draw order ---

namespace {

struct Group {
    const Canvas* canvas;
    int sortingOrder;
    std::vector<int> key;  // hierarchy position, for ties
};

bool IsGroupRoot(const Canvas* c) { return c->isRootCanvas() || c->overrideSorting; }

// False when a disabled canvas sits above `go` (itself included).
bool CanvasesAboveEnabled(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        for (const Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
        }
    }
    return true;
}

std::vector<int> HierarchyKey(const GameObject* go) {
    std::vector<int> key;
    for (const Transform* t = go->transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    const Scene* scene = go->scene();
    key.push_back(scene == &World::Current().ActiveScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

void Collect(const GameObject* go, const Canvas* group, bool clipped, Rect clip, std::vector<UiDrawItem>& out) {
    if (!go->activeSelf()) return;
    for (const Canvas* c : go->GetComponents<Canvas>()) {
        if (c == group) continue;
        if (!c->enabled() || c->overrideSorting) return;  // hidden, or drawn as its own group
    }
    const RectTransform* rt = go->rectTransform();
    if (!rt) return;
    for (const RectMask2D* mask : go->GetComponents<RectMask2D>()) {
        if (!mask->enabled()) continue;
        const Rect r = RectTransformUtility::WorldCornersToScreenRect(rt);
        clip = clipped ? ui::Intersect(clip, r) : r;
        clipped = true;
    }
    for (const Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        UiDrawItem item;
        item.graphic = g;
        rt->GetWorldCorners(item.corners);
        item.color = g->drawColor();
        item.sortingOrder = group->sortingOrder;
        item.clipped = clipped;
        item.clipRect = clip;
        out.push_back(item);
    }
    for (const Transform* child : go->transform()->children()) Collect(child->gameObject(), group, clipped, clip, out);
}

}  // namespace

std::vector<UiDrawItem> UiSystem::BuildDrawList() const {
    std::vector<Group> groups;
    for (const Canvas* c : canvases_) {
        if (!IsGroupRoot(c) || !c->isActiveAndEnabled() || !CanvasesAboveEnabled(c->gameObject())) continue;
        groups.push_back({c, c->sortingOrder, HierarchyKey(c->gameObject())});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.key < b.key;
    });
    std::vector<UiDrawItem> items;
    for (const Group& g : groups) Collect(g.canvas->gameObject(), g.canvas, false, {}, items);
    return items;
}

std::vector<RaycastResult> UiSystem::Raycast(Vector2 p) const {
    const std::vector<UiDrawItem> items = BuildDrawList();
    std::vector<RaycastResult> hits;
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        if (!item.graphic->raycastTarget) continue;
        if (item.clipped && !ui::ContainsInclusive(item.clipRect, p)) continue;
        if (!ui::QuadContains(item.corners, p)) continue;
        RaycastResult r;
        r.gameObject = item.graphic->gameObject();
        r.screenPosition = p;
        r.sortingOrder = item.sortingOrder;
        r.depth = static_cast<int>(i);
        hits.push_back(r);
    }
    return hits;
}

// --- frame steps ---

void UiSystem::Animate() {
    LayoutCanvases();
    // Visual updates touch only the controls' own graphics and handles, never the registry.
    for (Selectable* s : selectables_) s->ApplyVisuals();
}

}  // namespace td
