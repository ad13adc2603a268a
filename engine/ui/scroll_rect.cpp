/*
 * Moves a content rect inside a view rect by drag, wheel, inertia or linked scrollbars. All
 * measuring is done in the view's local space: the content's bounds are compared with the view's,
 * and the difference gives both the correction at the ends and the 0 to 1 scroll position. The
 * input handlers change the content's position directly; LateUpdate then springs back or glides,
 * derives velocity from dragging, and refreshes the scrollbars and listeners if anything changed.
 * OnBeginDrag must succeed before OnDrag has any effect.
 */
#include <cmath>

#include "engine/ui/ui_system.h"

namespace td {
namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far elastic content moves when dragged `overStretching` past its end in a view of
// `viewSize`: less and less the further it goes, never more than the view.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Dragging 100 past the end of a 200 view: 100 * 0.55 / 200 = 0.275, 1 - 1 / 1.275 is about
    // 0.216, so the content moves about 43.
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (!view) return {};
    const Rect r = view->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* c = content.get();
    if (!view || !c) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Bounds b;
    for (int i = 0; i < 4; ++i) {
        // Taking all four corners into view space and boxing them keeps the bounds right when the
        // content is scaled or rotated relative to the view.
        const Vector3 p = view->InverseTransformPoint(corners[i]);
        const Vector2 q{p.x, p.y};
        if (i == 0) {
            b.min = b.max = q;
        } else {
            b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
            b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
        }
    }
    // Content smaller than the view counts as view-sized, grown around its pivot, so that it
    // rests against the end its pivot points to.
    const Bounds v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        const float excess = At(v.size(), a) - At(b.size(), a);
        if (excess > 0) {
            // With a 300 view, 200 content and pivot y 1, the excess 100 all goes below the
            // content, so its top edge is the one held against the view.
            At(b.min, a) -= excess * At(c->pivot, a);
            At(b.max, a) += excess * (1.f - At(c->pivot, a));
        }
    }
    return b;
}

// Returns what must be added, after moving by `delta`, to close any gap between the content and
// the view's edges; zero means no gap. The content must be measured before the move, since `delta`
// is added to its current bounds.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == ScrollMovementType::Unrestricted || !content) return offset;
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        // View 0 to 100, content 0 to 300, delta 20: the low edge would sit at 20, so the offset
        // is -20. Content counts as at least view-sized, so both ends can't show a gap at once.
        const float minOffset = At(v.min, a) - (At(c.min, a) + At(delta, a));
        const float maxOffset = At(v.max, a) - (At(c.max, a) + At(delta, a));
        if (minOffset < -0.001f) {
            At(offset, a) = minOffset;
        } else if (maxOffset > 0.001f) {
            At(offset, a) = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    // A locked axis keeps its current position whatever the caller computed.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!content) return 0;
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = At(c.size(), axis) - At(v.size(), axis);
    // With nothing hidden the division below would have no meaning, so the answer is one end or
    // the other.
    if (hidden <= 0.001f) return At(v.min, axis) > At(c.min, axis) + 0.001f ? 1.f : 0.f;
    // View 0 to 100 and content -50 to 250 hide 200, and 50 of it lies before the view: 50 / 200 =
    // 0.25.
    return (At(v.min, axis) - At(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    const Bounds v = ViewBounds();
    const Bounds b = ContentBounds();
    const float hidden = At(b.size(), axis) - At(v.size(), axis);
    // Inverts NormalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 before the
    // view's.
    const float wantedMin = At(v.min, axis) - value * hidden;
    Vector2 p = c->anchoredPosition;
    At(p, axis) += wantedMin - At(b.min, axis);
    // Ignoring tiny differences keeps a glide alive, since a real jump also zeroes the velocity on
    // this axis.
    if (std::fabs(At(p, axis) - At(c->anchoredPosition, axis)) > 0.001f) {
        c->anchoredPosition = p;
        At(velocity, axis) = 0;
    }
}

void ScrollRect::LinkScrollbars(bool link) {
    for (Scrollbar* bar : {horizontalScrollbar.get(), verticalScrollbar.get()}) {
        if (!bar) continue;
        if (link) {
            // Only a bar still pointing at this view is released, so a link since taken over by
            // another view survives.
            bar->driver_.view = this;
        } else if (bar->driver_.view.get() == this) {
            bar->driver_.view = nullptr;
        }
    }
}

void ScrollRect::ScrollbarMoved(const Scrollbar* bar, float value) {
    // Values that UpdateScrollbars writes come back here; acting on them would move the content
    // and cancel its velocity.
    if (writingScrollbars_) return;
    if (bar == horizontalScrollbar.get()) SetNormalizedPosition(value, 0);
    if (bar == verticalScrollbar.get()) SetNormalizedPosition(value, 1);
}

void ScrollRect::UpdateScrollbars() {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const Vector2 offset = CalculateOffset({});
    writingScrollbars_ = true;
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = a == 0 ? horizontalScrollbar.get() : verticalScrollbar.get();
        if (!bar) continue;
        const float contentSize = At(c.size(), a);
        // The handle shrinks while the content is pulled past its end: view 100, content 400 and
        // an overshoot of 20 give 80 / 400 = 0.2 instead of 0.25.
        bar->size = contentSize > 0 ? (At(v.size(), a) - std::fabs(At(offset, a))) / contentSize : 1.f;
        bar->SetValue(NormalizedPosition(a));
    }
    writingScrollbars_ = false;
}

void ScrollRect::OnEnable() {
    LinkScrollbars(true);
    dragging_ = false;
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    LinkScrollbars(false);
    dragging_ = false;
    velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Pressing stops a glide at once, even if no drag follows.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (!content || !view) return;
    // From where the finger went down, so the content follows it exactly, threshold included.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.pressPosition,
                                                                  pointerStart_))
        return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (!dragging_ || !content || !view) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.position, local)) return;
    Vector2 position = contentStart_ + (local - pointerStart_);
    // CalculateOffset works from where the content is now, so the wanted position is passed as a
    // difference from that, not from contentStart_.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == ScrollMovementType::Elastic) {
        const Bounds v = ViewBounds();
        for (int a = 0; a < 2; ++a) {
            // The offset has already pulled the content back to its end; this gives back the
            // damped part. An offset of -100 in a 200 view becomes a net pull of about -57,
            // leaving the content 43 past the end.
            if (At(offset, a) != 0) At(position, a) -= RubberDelta(At(offset, a), At(v.size(), a));
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!content) return;
    Vector2 delta = eventData.scrollDelta;
    delta.y = -delta.y;  // the wheel turned up shows what is above
    if (vertical && !horizontal) {
        // With one axis free, the stronger wheel direction drives it, so a sideways wheel still
        // scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only Clamped is corrected here; elastic content may overshoot and is brought back in
    // LateUpdate.
    if (movementType == ScrollMovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time keeps scrolling alive when the game's time scale is 0. A zero step is skipped,
    // as the drag velocity below divides by it.
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        const Vector2 offset = CalculateOffset({});
        if (!dragging_ && (offset.sqrMagnitude() > 0 || velocity.sqrMagnitude() > 0)) {
            Vector2 position = c->anchoredPosition;
            for (int a = 0; a < 2; ++a) {
                if (movementType == ScrollMovementType::Elastic && At(offset, a) != 0) {
                    float speed = At(velocity, a);
                    At(position, a) = Mathf::SmoothDamp(At(position, a), At(position, a) + At(offset, a),
                                                        speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    At(velocity, a) = speed;
                } else if (inertia) {
                    // decelerationRate is the share of speed left after one second, whatever the
                    // frame rate: at 0.1, a speed of 1000 falls to 100 in a second. Speeds under 1
                    // snap to 0 so that the glide ends.
                    At(velocity, a) *= std::pow(decelerationRate, dt);
                    if (std::fabs(At(velocity, a)) < 1) At(velocity, a) = 0;
                    At(position, a) += At(velocity, a) * dt;
                } else {
                    At(velocity, a) = 0;
                }
            }
            if (movementType == ScrollMovementType::Clamped)
                position += CalculateOffset(position - c->anchoredPosition);
            SetContentPosition(position);
        }
        if (dragging_ && inertia) {
            // Must run before prevPosition_ is updated below, or the measured speed would be zero.
            // Blending over frames keeps one jerky frame from deciding the throw.
            const Vector2 fresh = (c->anchoredPosition - prevPosition_) / dt;
            velocity = Vector2::Lerp(velocity, fresh, dt * 10);
        }
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    // The bounds are compared too, because resizing the view or content changes the bars without
    // moving the content.
    const bool changed = !hasPrev_ || !(c->anchoredPosition == prevPosition_) ||
                         !(view.min == prevView_.min) || !(view.max == prevView_.max) ||
                         !(bounds.min == prevContent_.min) || !(bounds.max == prevContent_.max);
    if (changed) {
        UpdateScrollbars();
        // The first pass after enabling only records a baseline and doesn't notify listeners.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = c->anchoredPosition;
        prevView_ = view;
        prevContent_ = bounds;
        hasPrev_ = true;
    }
}

}  // namespace td
