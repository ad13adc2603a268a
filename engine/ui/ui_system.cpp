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

void UiSystem::Unregister(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::Register(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end())
        selectables_.push_back(s);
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
    if (c.scaleMode == CanvasScaleMode::ConstantPixelSize)
        return c.constantScaleFactor > 0 ? c.constantScaleFactor : 1.f;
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
    rt->SetLocalScale(
        {safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y), safeDiv(1.f, parentScale.z)});
    rt->SetRotation(Quaternion::identity());
    rt->SetPosition({w * rt->pivot.x, h * rt->pivot.y, 0});
}

void UiSystem::LayoutCanvases() {
    ++layoutCount_;
    layoutFrame_ = World::Current().time.frameCount;
    layoutWidth_ = Screen::width();
    layoutHeight_ = Screen::height();
    // Laid out from a copy (a layout may enable or disable canvases); the copy's room is kept,
    // except in a layout started from inside another.
    if (layingOut_) {
        const auto canvases = canvases_;
        for (Canvas* c : canvases) LayoutCanvas(c);
        return;
    }
    layingOut_ = true;
    layoutCopy_.assign(canvases_.begin(), canvases_.end());
    for (Canvas* c : layoutCopy_) LayoutCanvas(c);
    layingOut_ = false;
}

void UiSystem::EnsureLayout() {
    if (layoutFrame_ == World::Current().time.frameCount && layoutWidth_ == Screen::width() &&
        layoutHeight_ == Screen::height())
        return;
    LayoutCanvases();
}

// --- draw order ---

namespace {

bool IsGroupRoot(const Canvas* c) {
    return c->isRootCanvas() || c->overrideSorting;
}

// The components of type T on `go`, one by one (GetComponents would make a list each time; this
// runs for every interface object every frame).
template <class T, class F>
bool EachComponent(const GameObject* go, F&& f) {
    for (const auto& c : go->components()) {
        if (const T* t = dynamic_cast<const T*>(c.get()); t && !f(t)) return false;
    }
    return true;
}

// False when a disabled canvas sits above `go` (itself included).
bool CanvasesAboveEnabled(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (!EachComponent<Canvas>(t->gameObject(), [](const Canvas* c) { return c->enabled(); }))
            return false;
    }
    return true;
}

// The hierarchy position of `go`, for ties: the scene (active first), then the sibling indices
// from the root down.
void HierarchyKey(const GameObject* go, std::vector<int>& key) {
    key.clear();
    for (const Transform* t = go->transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    const Scene* scene = go->scene();
    key.push_back(scene == &World::Current().ActiveScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
}

// Every drawn graphic under `go` in drawing order, handed to `add(graphic, rect, clip)`. `clip`
// stands for the masks around it; `clip.Within(rect)` is the clip inside one more mask, on `rect`.
template <class Clip, class Add>
void Collect(const GameObject* go, const Canvas* group, Clip clip, Add& add) {
    if (!go->activeSelf()) return;
    const bool shown = EachComponent<Canvas>(go, [group](const Canvas* c) {
        return c == group || (c->enabled() && !c->overrideSorting);  // else hidden, or drawn as its own group
    });
    if (!shown) return;
    const RectTransform* rt = go->rectTransform();
    if (!rt) return;
    EachComponent<RectMask2D>(go, [&](const RectMask2D* mask) {
        if (mask->enabled()) clip = clip.Within(rt);
        return true;
    });
    EachComponent<Graphic>(go, [&](const Graphic* g) {
        if (g->enabled()) add(g, rt, clip);
        return true;
    });
    for (const Transform* child : go->transform()->children()) Collect(child->gameObject(), group, clip, add);
}

// The masks around a drawn graphic as one screen rect.
struct ScreenClip {
    bool clipped = false;
    Rect rect;
    ScreenClip Within(const RectTransform* mask) const {
        const Rect r = RectTransformUtility::WorldCornersToScreenRect(mask);
        return {true, clipped ? ui::Intersect(rect, r) : r};
    }
};

}  // namespace

std::vector<UiDrawItem> UiSystem::BuildDrawList() const {
    std::vector<UiDrawItem> items;
    BuildDrawList(items);
    return items;
}

void UiSystem::BuildDrawList(std::vector<UiDrawItem>& items) const {
    ++drawListCount_;
    SortGroups();
    items.clear();
    for (const Group* g : order_) {
        auto add = [&items, g](const Graphic* graphic, const RectTransform* rt, ScreenClip clip) {
            UiDrawItem& item = items.emplace_back();
            item.graphic = graphic;
            rt->GetWorldCorners(item.corners);
            item.color = graphic->drawColor();
            item.sortingOrder = g->canvas->sortingOrder;
            item.clipped = clip.clipped;
            item.clipRect = clip.rect;
        };
        Collect(g->canvas->gameObject(), g->canvas, ScreenClip{}, add);
    }
}

void UiSystem::SortGroups() const {
    // The groups' records (and their keys' room) are kept from call to call.
    size_t count = 0;
    for (const Canvas* c : canvases_) {
        if (!IsGroupRoot(c) || !c->isActiveAndEnabled() || !CanvasesAboveEnabled(c->gameObject())) continue;
        if (count == groups_.size()) groups_.emplace_back();
        Group& g = groups_[count++];
        g.canvas = c;
        g.sortingOrder = c->sortingOrder;
        HierarchyKey(c->gameObject(), g.key);
    }
    order_.clear();
    for (size_t i = 0; i < count; ++i) order_.push_back(&groups_[i]);
    // Few groups: an insertion sort keeps equal keys in order and needs no buffer.
    auto before = [](const Group* a, const Group* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->key < b->key;
    };
    for (size_t i = 1; i < order_.size(); ++i) {
        for (size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j)
            std::swap(order_[j], order_[j - 1]);
    }
}

bool UiSystem::TargetsCurrent() const {
    const World& world = World::Current();
    if (!targetsCollected_ || targetsHierarchy_ != world.hierarchyVersion() ||
        targetsActivation_ != world.activationVersion() || targetsSorting_.size() != canvases_.size())
        return false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* c = canvases_[i];
        if (!(targetsSorting_[i] == CanvasSorting{c, c->sortingOrder, c->overrideSorting})) return false;
    }
    return true;
}

void UiSystem::EnsureTargets() const {
    ++raycasts_;  // the masks' rects are worked out afresh for each raycast
    if (!TargetsCurrent()) CollectTargets();
}

void UiSystem::CollectTargets() const {
    // What a raycast needs, in drawing order: the corners are worked out only for the graphics
    // that catch the pointer, and only where the pointer is inside their masks.
    ++targetCollections_;
    SortGroups();
    targets_.clear();
    clips_.clear();
    struct MaskChain {
        std::vector<Clip>* clips = nullptr;
        int index = -1;
        MaskChain Within(const RectTransform* mask) const {
            clips->push_back(Clip{mask, index, 0, {}});
            return {clips, static_cast<int>(clips->size()) - 1};
        }
    };
    for (const Group* g : order_) {
        auto add = [this, g](const Graphic* graphic, const RectTransform* rt, MaskChain clip) {
            targets_.push_back(Target{graphic, rt, g->canvas->sortingOrder, clip.index});
        };
        Collect(g->canvas->gameObject(), g->canvas, MaskChain{&clips_, -1}, add);
    }

    const World& world = World::Current();
    targetsHierarchy_ = world.hierarchyVersion();
    targetsActivation_ = world.activationVersion();
    targetsSorting_.clear();
    for (const Canvas* c : canvases_) targetsSorting_.push_back({c, c->sortingOrder, c->overrideSorting});
    targetsCollected_ = true;
}

Rect UiSystem::ClipRect(int index) const {
    Clip& clip = clips_[static_cast<size_t>(index)];
    if (clip.raycast != raycasts_) {
        const Rect r = RectTransformUtility::WorldCornersToScreenRect(clip.rect);
        clip.screen = clip.parent >= 0 ? ui::Intersect(ClipRect(clip.parent), r) : r;
        clip.raycast = raycasts_;
    }
    return clip.screen;
}

bool UiSystem::Hits(const Target& t, Vector2 p) const {
    if (!t.graphic->raycastTarget) return false;
    if (t.clip >= 0 && !ui::ContainsInclusive(ClipRect(t.clip), p)) return false;
    Vector3 corners[4];
    t.rect->GetWorldCorners(corners);
    return ui::QuadContains(corners, p);
}

RaycastResult UiSystem::HitResult(size_t i, Vector2 p) const {
    RaycastResult r;
    r.gameObject = targets_[i].graphic->gameObject();
    r.screenPosition = p;
    r.sortingOrder = targets_[i].sortingOrder;
    r.depth = static_cast<int>(i);
    return r;
}

std::vector<RaycastResult> UiSystem::Raycast(Vector2 p) const {
    std::vector<RaycastResult> hits;
    EnsureTargets();
    for (size_t i = targets_.size(); i-- > 0;) {
        if (Hits(targets_[i], p)) hits.push_back(HitResult(i, p));
    }
    return hits;
}

RaycastResult UiSystem::RaycastTop(Vector2 p) const {
    EnsureTargets();
    for (size_t i = targets_.size(); i-- > 0;) {
        if (Hits(targets_[i], p)) return HitResult(i, p);
    }
    return {};
}

// --- frame steps ---

void UiSystem::Animate() {
    EnsureLayout();
    // Visual updates touch only the controls' own graphics and handles, never the registry.
    for (Selectable* s : selectables_) s->ApplyVisuals();
}

}  // namespace td
