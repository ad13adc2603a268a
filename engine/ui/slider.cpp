/*
 * Maps a value in a range to the anchors of a fill and a handle rect, and maps pointer positions
 * back to a value. A press or drag goes through FollowPointer, which turns the screen point into a
 * fraction of the track. Set clamps, rounds, stores, moves the rects and then notifies.
 * ApplyVisuals places the rects again from the current fields, so a changed range or direction
 * shows up without a call to Set.
 */
#include <cmath>

#include "engine/ui/ui_system.h"

namespace td {
namespace {

RectTransform* ParentRect(const RectTransform* rt) {
    Transform* p = rt ? rt->parent() : nullptr;
    return p ? p->gameObject()->rectTransform() : nullptr;
}

}  // namespace

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so the slider sits at its start.
    if (maxValue == minValue) return 0.f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::Set(float v, bool notify) {
    // The bounds are ordered first because minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN is the one value unequal to itself; it becomes the lower bound, since stored it would
    // defeat the equality test below.
    v = v != v ? lo : Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateRects();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateRects() {
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float n = normalizedValue();
    auto place = [&](RectTransform* rt, float from, float to) {
        if (!rt) return;
        Vector2 mn{0, 0}, mx{1, 1};
        (horizontal ? mn.x : mn.y) = from;
        (horizontal ? mx.x : mx.y) = to;
        rt->anchorMin = mn;
        rt->anchorMax = mx;
    };
    if (reversed) {
        // With n = 0.25 the reversed fill spans 0.75 to 1 and the handle sits at 0.75; unreversed
        // they are 0 to 0.25 and 0.25.
        place(fillRect.get(), 1.f - n, 1.f);
        place(handleRect.get(), 1.f - n, 1.f - n);
    } else {
        place(fillRect.get(), 0.f, n);
        place(handleRect.get(), n, n);
    }
}

void Slider::ApplyVisuals() {
    Selectable::ApplyVisuals();
    UpdateRects();
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    // Measured in the parent, because the handle's own rect moves with the value.
    RectTransform* area = ParentRect(handleRect.get());
    if (!area) area = ParentRect(fillRect.get());
    Vector2 local;
    if (!IsInteractable() || !area ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, local)) {
        return;
    }
    const Rect r = area->rect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    // Subtracting the rect's edge makes the offset start at 0: with r.x = -100, width 200 and
    // local.x = -50, n is 0.25, or 0.75 from right to left.
    float n = Mathf::Clamp01(((horizontal ? local.x - r.x : local.y - r.y)) / length);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1.f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    FollowPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    FollowPointer(eventData);
}

}  // namespace td
