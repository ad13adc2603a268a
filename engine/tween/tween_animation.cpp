// The tween component: one configured tween, replayed on every enable.
#include "engine/tween/graphic_access.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace td {
namespace {

// Read, Write and Make all pass values as a Vector4, whatever the kind. Components that a kind
// does not use stay zero, so Plus leaves them zero too.
Vector4 Of(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}
Vector4 Of(Vector2 v) {
    return {v.x, v.y, 0, 0};
}
Vector4 Of(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Vector3 V3(Vector4 v) {
    return {v.x, v.y, v.z};
}
Vector2 V2(Vector4 v) {
    return {v.x, v.y};
}
Color Rgba(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}
Vector4 Plus(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

bool IsGraphicKind(TweenAnimation::Kind k) {
    return k == TweenAnimation::Kind::Fade || k == TweenAnimation::Kind::Color ||
           k == TweenAnimation::Kind::Fill;
}

}  // namespace

// Keeps the value the object had before this component first wrote to it. Restart falls back on it
// each time, so replays do not drift from wherever the last run stopped.
void TweenAnimation::Awake() {
    live_.initial = Read();
    live_.captured = true;
}

void TweenAnimation::OnEnable() {
    Restart();
}

void TweenAnimation::OnDisable() {
    live_.tween.Kill();
}

// Replays from the start: ends the old tween, puts the start value in place, then builds a new
// tween towards the end value.
void TweenAnimation::Restart() {
    // Must come first, or two tweens would drive the same property.
    live_.tween.Kill();
    // Restart can be called before Awake. The capture has to precede Write below, which overwrites
    // the value it reads.
    if (!live_.captured) Awake();
    const Vector4 start = useFrom ? from : live_.initial;
    // Written now rather than by the tween, so the object already shows the start value while the
    // delay runs.
    Write(start);
    // The offset is resolved here: a start of x = 10 with `to` of x = 5 ends at 15 when relative,
    // at 5 otherwise.
    const Vector4 end = relative ? Plus(start, to) : to;
    live_.tween = Make(end);
    live_.tween.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(unscaledTime);
}

// Gives zeros when the object lacks the part that the kind needs; the error is logged by Make, not
// here.
Vector4 TweenAnimation::Read() const {
    Transform* t = transform();
    switch (kind) {
        case Kind::LocalMove:
            return Of(t->localPosition());
        case Kind::Move:
            return Of(t->position());
        case Kind::LocalRotate:
            return Of(t->localEulerAngles());
        case Kind::Scale:
        case Kind::PunchScale:
            return Of(t->localScale());
        case Kind::AnchorPos: {
            const RectTransform* rt = gameObject()->rectTransform();
            return rt ? Of(rt->anchoredPosition) : Vector4{};
        }
        case Kind::Fade:
        case Kind::Color:
        case Kind::Fill: {
            detail::GraphicAccess g;
            if (!detail::FindGraphic(*gameObject(), g)) return {};
            // The fill accessors are set only when the graphic is an Image, so they are tested
            // before the call.
            if (kind == Kind::Fill) return g.getFill ? Vector4{g.getFill(), 0, 0, 0} : Vector4{};
            const Color c = g.getColor();
            // Fade carries its alpha in x: a colour of (1, 0.5, 0, 0.8) reads as (0.8, 0, 0, 0).
            return kind == Kind::Fade ? Vector4{c.a, 0, 0, 0} : Of(c);
        }
    }
    return {};
}

// The inverse of Read, with the same packing; it does nothing when the needed part is absent.
void TweenAnimation::Write(Vector4 v) const {
    Transform* t = transform();
    switch (kind) {
        case Kind::LocalMove:
            t->SetLocalPosition(V3(v));
            return;
        case Kind::Move:
            t->SetPosition(V3(v));
            return;
        case Kind::LocalRotate:
            t->SetLocalEulerAngles(V3(v));
            return;
        case Kind::Scale:
        case Kind::PunchScale:
            t->SetLocalScale(V3(v));
            return;
        case Kind::AnchorPos:
            if (RectTransform* rt = gameObject()->rectTransform()) rt->anchoredPosition = V2(v);
            return;
        case Kind::Fade:
        case Kind::Color:
        case Kind::Fill: {
            detail::GraphicAccess g;
            if (!detail::FindGraphic(*gameObject(), g)) return;
            if (kind == Kind::Fill) {
                if (g.setFill) g.setFill(v.x);
            } else if (kind == Kind::Fade) {
                // Starts from the current colour so that only alpha changes.
                Color c = g.getColor();
                c.a = v.x;
                g.setColor(c);
            } else {
                g.setColor(Rgba(v));
            }
            return;
        }
    }
}

// Builds the tween for `kind`, or logs an error and returns an empty Tween when the object lacks
// the part to move.
Tween TweenAnimation::Make(Vector4 end) const {
    Transform* t = transform();
    switch (kind) {
        case Kind::LocalMove:
            return Tween::LocalMove(t, V3(end), duration);
        case Kind::Move:
            return Tween::Move(t, V3(end), duration);
        case Kind::LocalRotate:
            return Tween::LocalRotate(t, V3(end), duration, RotateMode::FastBeyond360);
        case Kind::Scale:
            return Tween::Scale(t, V3(end), duration);
        case Kind::PunchScale:
            // Takes `to` itself and not `end`, so `relative` makes no difference to a punch.
            return Tween::PunchScale(t, V3(to), duration, vibrato, elasticity);
        case Kind::AnchorPos: {
            RectTransform* rt = gameObject()->rectTransform();
            if (!rt) {
                Log::Error("TweenAnimation: ", name(), " has no rect transform to move");
                return {};
            }
            return Tween::AnchorPos(rt, V2(end), duration);
        }
        case Kind::Fade:
        case Kind::Color:
        case Kind::Fill:
            break;
    }
    detail::GraphicAccess g;
    if (!IsGraphicKind(kind) || !detail::FindGraphic(*gameObject(), g)) {
        Log::Error("TweenAnimation: ", name(), " has no graphic to tween");
        return {};
    }
    if (kind == Kind::Fill) {
        // FindGraphic sets image, getFill and setFill together, so this one test covers all three.
        if (!g.image) {
            Log::Error("TweenAnimation: ", name(), " has no image to fill");
            return {};
        }
        return Tween::To(g.image, g.getFill, g.setFill, end.x, duration);
    }
    if (kind == Kind::Fade) {
        // Copies for the lambdas below to hold, since `g` goes away on return.
        auto get = g.getColor;
        auto set = g.setColor;
        return Tween::To(g.graphic, std::function<float()>([get] { return get().a; }),
                         std::function<void(float)>([get, set](float a) {
                             // Read afresh on every step, so red, green and blue changed by other
                             // code during the fade are kept.
                             Color c = get();
                             c.a = a;
                             set(c);
                         }),
                         end.x, duration);
    }
    return Tween::To(g.graphic, g.getColor, g.setColor, Rgba(end), duration);
}

}  // namespace td
