/*
 * Swings an object by computing one offset from the clock and writing it to a single axis.
 * Update() picks the target by isUi, which OnEnable() must have set first, then by type and axis.
 * GetCurrentValue() makes the same choices but reads back what the object holds instead of
 * recomputing it.
 */
#include "game/driving/ping_pong_movement.h"

#include <cmath>

namespace td {

namespace {

Vector3 OnAxis(PingPongMovement::Axis axis, float s) {
    switch (axis) {
        case PingPongMovement::Axis::x:
            return {s, 0, 0};
        case PingPongMovement::Axis::y:
            return {0, s, 0};
        case PingPongMovement::Axis::z:
            return {0, 0, s};
    }
    return {};
}

float Component3(Vector3 v, PingPongMovement::Axis axis) {
    switch (axis) {
        case PingPongMovement::Axis::x:
            return v.x;
        case PingPongMovement::Axis::y:
            return v.y;
        case PingPongMovement::Axis::z:
            return v.z;
    }
    return 0.f;
}

}  // namespace

void PingPongMovement::OnEnable() {
    isUi = gameObject()->layer == kInterfaceLayer;
}

// Depends only on t, so a dropped frame causes no drift. With targetValue 3, a sine of 1 gives a =
// 1 and s = 3, a sine of 0 gives a = 0.5 and s = 0, a sine of -1 gives a = 0 and s = -3.
float PingPongMovement::Offset(float t) const {
    const float a = (std::sin((t - startTime) * speed) + 1.f) / 2.f;
    return 2.f * targetValue * a - targetValue;
}

void PingPongMovement::Update() {
    const float s = Offset(Time::time());
    Transform* t = transform();
    if (!isUi) {
        // The other two components are written as 0, whatever the object had there.
        if (type == Type::positon)
            t->SetLocalPosition(OnAxis(axis, s));
        else
            t->SetLocalEulerAngles(OnAxis(axis, s));
        return;
    }
    if (type == Type::positon) {
        RectTransform* rect = gameObject()->rectTransform();
        if (!rect || axis == Axis::z) return;
        rect->anchoredPosition = axis == Axis::x ? Vector2{s, 0} : Vector2{0, s};
    } else if (axis == Axis::z) {
        // Only z is replaced; the x and y angles stay as they were.
        Vector3 e = t->localEulerAngles();
        e.z = s;
        t->SetLocalEulerAngles(e);
    }
}

float PingPongMovement::GetCurrentValue() {
    Transform* t = transform();
    if (!isUi) {
        value = Component3(type == Type::positon ? t->localPosition() : t->localEulerAngles(), axis);
        return value;
    }
    if (type == Type::positon) {
        RectTransform* rect = gameObject()->rectTransform();
        if (rect && axis != Axis::z)
            value = axis == Axis::x ? rect->anchoredPosition.x : rect->anchoredPosition.y;
    } else if (axis == Axis::z) {
        value = t->localEulerAngles().z;
    }
    return value;
}

}  // namespace td
