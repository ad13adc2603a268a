/*
 * Answers which canvas governs a component by walking up the transform parents, and passes layout
 * and drawing on to UiSystem. Scale and size come from the outermost canvas, so nested canvases
 * share its values. Enabling a canvas registers it and lays it out at once, and disabling it
 * unregisters it.
 */
#include "engine/ui/ui_system.h"
#include "platform/log.h"

namespace td {

// --- Canvas ---

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    }
    return true;
}

// Each canvas met on the way up replaces the last, so the outermost wins; with none above, the
// result is this canvas.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return const_cast<Canvas*>(root);  // NOLINT: lookups hand out mutable components
}

float Canvas::scaleFactor() const {
    return rootCanvas()->appliedScale_;
}

Vector2 Canvas::size() const {
    const RectTransform* rt = rootCanvas()->gameObject()->rectTransform();
    return rt ? rt->rect().size() : Vector2{};
}

void Canvas::OnEnable() {
    if (!gameObject()->rectTransform()) {
        Log::Error("Canvas: ", name(),
                   " has no rect transform (create it with GameObject::CreateUI); it shows nothing");
    }
    UiSystem& ui = UiSystem::Get();
    ui.Register(this);
    ui.LayoutCanvas(this);  // it follows the screen at once; the others are laid out already
}

void Canvas::OnDisable() {
    // Find may give null, and then there is nothing to unregister from.
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

void Canvas::ForceUpdateCanvases() {
    UiSystem::Get().LayoutCanvases();
}

std::vector<UiDrawItem> Canvas::CollectDrawList() {
    return UiSystem::Get().BuildDrawList();
}

// --- Graphic ---

RectTransform* Graphic::rectTransform() const {
    return gameObject()->rectTransform();
}

// The search begins at the graphic's own object, and the nearest canvas wins.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled() || !rectTransform()) return false;
    bool underCanvas = false;
    for (Transform* t = transform(); t; t = t->parent()) {
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            // One disabled canvas anywhere above hides the graphic, even if a nearer one is
            // enabled.
            if (!c->enabled()) return false;
            underCanvas = true;
        }
    }
    return underCanvas;
}

// --- Image ---

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With both anchors at one point, sizeDelta is the size itself and not an addition to the
    // anchored span.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->size();
}

}  // namespace td
