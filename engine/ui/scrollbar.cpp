/*
 * Keeps a value from 0 to 1 and shows it by setting the handle's anchors within its parent, the
 * sliding area. Presses and drags are measured in that area's local space and turned into a value,
 * which Set limits, rounds to steps and stores. A change repositions the handle first, then moves
 * the linked scroll view, then tells listeners. Reversed directions flip the value only when
 * converting to or from a handle position.
 */
#include <cmath>

#include "engine/ui/ui_system.h"

namespace td {
namespace {

RectTransform* SlidingArea(const RectTransform* handle) {
    Transform* p = handle ? handle->parent() : nullptr;
    return p ? p->gameObject()->rectTransform() : nullptr;
}

float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

int Scrollbar::axis() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0
                                                                                                        : 1;
}

bool Scrollbar::reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::Set(float v, bool notify) {
    // NaN is the one value unequal to itself; it becomes 0, as it would otherwise defeat the
    // equality test below.
    v = v != v ? 0.f : Mathf::Clamp01(v);
    if (numberOfSteps > 1)
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    // Stopping on an unchanged value also ends the echo between the bar and its scroll view.
    if (v == value_) return;
    value_ = v;
    UpdateHandle();
    if (ScrollRect* view = driver_.view.get()) view->ScrollbarMoved(this, v);
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const float s = size;
    const float v = reversed() ? 1.f - value_ : value_;
    // The handle travels only over what its size leaves free: size 0.2 and value 0.5 span 0.4 to
    // 0.6.
    const float lo = v * (1.f - s);
    const int a = axis();
    Vector2 mn{0, 0}, mx{1, 1};
    if (a == 0) {
        mn.x = lo;
        mx.x = lo + s;
    } else {
        mn.y = lo;
        mx.y = lo + s;
    }
    handle->anchorMin = mn;
    handle->anchorMax = mx;
}

void Scrollbar::ApplyVisuals() {
    Selectable::ApplyVisuals();
    UpdateHandle();
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    grabOffset_ = 0;
    RectTransform* handle = handleRect.get();
    RectTransform* area = SlidingArea(handle);
    if (!IsInteractable() || !handle || !area) return;
    // The handle's anchors must match the current size and value before its centre is measured.
    UpdateHandle();
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, cursor)) return;
    const Vector3 centreWorld =
        handle->TransformPoint({handle->rect().center().x, handle->rect().center().y, 0});
    const Vector3 centre = area->InverseTransformPoint(centreWorld);
    const int a = axis();
    const float delta = Along(cursor, a) - (a == 0 ? centre.x : centre.y);
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position)) {
        grabOffset_ = delta;  // dragging keeps the handle where it was grabbed
        return;
    }
    // On the track: one handle size toward the press.
    const float step = delta > 0 ? size.value() : -size.value();
    // The step is a direction on screen, so its sign flips for a reversed bar.
    SetValue(value_ + (reversed() ? -step : step));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Dragging starts without waiting for the pointer to travel the usual distance.
    eventData.useDragThreshold = false;
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    RectTransform* area = SlidingArea(handleRect.get());
    if (!IsInteractable() || !area) return;
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, cursor)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float length = a == 0 ? r.width : r.height;
    const float remaining = length * (1.f - size);
    // A handle that fills the track has nowhere to go, and the division below would fail.
    if (remaining <= 0) return;
    // Removes the grab offset and half the handle to find its low edge. Length 200, size 0.25,
    // cursor 100 along, no grab offset: 100 - 25 = 75, and 75 / 150 = 0.5.
    const float handleMin = Along(cursor, a) - grabOffset_ - length * size * 0.5f - (a == 0 ? r.x : r.y);
    const float v = handleMin / remaining;
    SetValue(reversed() ? 1.f - v : v);
}

}  // namespace td
