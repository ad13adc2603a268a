// Tween handles and the shorthand tweens of transforms and values.
#include <cmath>
#include <memory>

#include "engine/tween/tween_system.h"
#include "platform/log.h"

namespace td {
namespace {

// A handle holds an id, not a pointer, and looks the tween up at each call. An empty handle, a
// missing world or a tween the system no longer finds all give null, which the handle methods
// treat as "do nothing" or as a zero result.
TweenCore* Live(uint64_t id) {
    if (id == 0) return nullptr;
    World* world = World::CurrentOrNull();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->Find(id) : nullptr;
}

// For makers and for calls that already found a live tween. Unlike Live, it has no answer for a
// missing world, so a current world is a precondition.
TweenSystem& System() {
    return World::Current().System<TweenSystem>();
}

// Value arithmetic for the tweened types.
float Plus(float a, float b) {
    return a + b;
}
Vector2 Plus(Vector2 a, Vector2 b) {
    return a + b;
}
Vector3 Plus(Vector3 a, Vector3 b) {
    return a + b;
}
// Sums are not clamped: a relative colour tween can carry a channel beyond its usual range.
Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// `t` is not limited to 0..1, so an ease that overshoots carries through: Mix(10, 20, 1.1) gives
// 21.
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector2 Mix(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float v) {
    return std::round(v);
}
Vector2 Snap(Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
Vector3 Snap(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
// Exists so that ValueDriver compiles for colours; snapping has no effect on them.
Color Snap(Color c) {
    return c;
}

template <class V>
TweenDriver ValueDriver(std::function<V()> get, std::function<void(V)> set, V to, bool snapping) {
    struct Span {
        V from{}, to{}, end{};
    };
    // Both closures need the same start and end, and each std::function owns its own captures, so
    // the span is shared between them.
    auto span = std::make_shared<Span>();
    span->end = to;
    TweenDriver d;
    // The start is read when capture runs, not when the tween is made. `end` keeps the requested
    // value apart from `to`, so a repeated capture does not add up: from 3 with 10 asked, `to` is
    // 13 if relative and 10 if not.
    d.capture = [span, get = std::move(get)](bool relative) {
        span->from = get ? get() : V{};
        span->to = relative ? Plus(span->from, span->end) : span->end;
    };
    d.apply = [span, set = std::move(set), snapping](float p) {
        // Snapping applies to the mixed value on the way to the setter; the span itself stays
        // unrounded, so rounding errors do not build up.
        V v = Mix(span->from, span->to, p);
        if (snapping) v = Snap(v);
        if (set) set(v);
    };
    return d;
}

template <class V>
Tween ValueTween(const Object* target, std::function<V()> get, std::function<void(V)> set, V to,
                 float duration, bool snapping = false) {
    return Tween::Custom(target, ValueDriver<V>(std::move(get), std::move(set), to, snapping), duration);
}

// One axis of a position: 0 x, 1 y, 2 z.
float& Axis(Vector3& v, int axis) {
    // Any index other than 0 or 1 means z.
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The transform is captured as a raw pointer, so it must be alive whenever the driver runs; it is
// passed along as the tween's target as well.
Tween AxisMove(Transform* t, int axis, float to, float duration, bool snapping, bool local) {
    if (!t) return {};
    return ValueTween<float>(
        t,
        [t, axis, local] {
            Vector3 p = local ? t->localPosition() : t->position();
            return Axis(p, axis);
        },
        [t, axis, local](float v) {
            // The position is read afresh at each step and only one axis is replaced. That lets a
            // MoveX and a MoveY run on the same transform at once, as neither writes back a stale
            // value for the other's axis.
            Vector3 p = local ? t->localPosition() : t->position();
            Axis(p, axis) = v;
            local ? t->SetLocalPosition(p) : t->SetPosition(p);
        },
        to, duration, snapping);
}

Tween RotateTween(Transform* t, Vector3 toEuler, float duration, RotateMode mode, bool local) {
    if (!t) return {};
    struct Span {
        Vector3 from, to;
    };
    auto span = std::make_shared<Span>();
    TweenDriver d;
    d.capture = [t, span, toEuler, mode, local](bool relative) {
        span->from = local ? t->localEulerAngles() : t->eulerAngles();
        span->to = relative ? span->from + toEuler : toEuler;
        // Fast mode takes the short way round on each axis. From 350 to 10 degrees, DeltaAngle
        // gives 20, so the end becomes 370 and the turn is 20 degrees forward instead of 340 back.
        // Relative turns and the other modes keep the angles as given, which allows more than a
        // full turn.
        if (mode == RotateMode::Fast && !relative) {
            span->to = {span->from.x + Mathf::DeltaAngle(span->from.x, span->to.x),
                        span->from.y + Mathf::DeltaAngle(span->from.y, span->to.y),
                        span->from.z + Mathf::DeltaAngle(span->from.z, span->to.z)};
        }
    };
    d.apply = [t, span, local](float p) {
        // The Euler angles are mixed per axis, not as a quaternion; this is what lets an end of
        // 370 degrees be reached through 360.
        const Vector3 e = Vector3::LerpUnclamped(span->from, span->to, p);
        local ? t->SetLocalEulerAngles(e) : t->SetEulerAngles(e);
    };
    return Tween::Custom(t, std::move(d), duration);
}

}  // namespace

// --- handles -----------------------------------------------------------------------------------

Tween& Tween::SetEase(EaseType ease) {
    // The setters change the tween in place and return this same handle, so calls can be chained.
    // On a handle whose tween is gone they do nothing.
    if (TweenCore* c = Live(id_)) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative, infinite and NaN delays all become 0.
    if (TweenCore* c = Live(id_)) c->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Live(id_)) {
        if (loops == 0) {
            Log::Error("Tween: 0 loops asked; playing once");
            loops = 1;
        }
        // Any negative count is stored as -1, the mark for endless looping that Duration tests
        // for.
        c->loops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = Live(id_)) c->unscaledTime = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Live(id_)) c->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    // Each event has a single callback: setting it again replaces the earlier one.
    if (TweenCore* c = Live(id_)) c->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Live(id_)) c->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* c = Live(id_)) c->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Live(id_)) c->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenCore* c = Live(id_)) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    // The tween is looked up first, so System() is reached only when a world and its tween system
    // exist.
    if (TweenCore* c = Live(id_)) System().Kill(*c, complete);
}

void Tween::Pause() {
    if (TweenCore* c = Live(id_)) c->paused = true;
}

void Tween::Play() {
    if (TweenCore* c = Live(id_)) c->paused = false;
}

bool Tween::IsActive() const {
    const TweenCore* c = Live(id_);
    // The target is asked as well, because the system can still hold a tween whose object has
    // died. A paused tween counts as active, but not as playing.
    return c && c->TargetAlive();
}

bool Tween::IsPlaying() const {
    const TweenCore* c = Live(id_);
    return c && c->TargetAlive() && c->started && !c->paused;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Live(id_);
    if (!c) return 0.f;
    // A duration of 0 or less is returned from here too, since fmod by zero would give NaN. With a
    // duration of 1 and 2.5 s elapsed, the result is 2.5 with loops and 0.5 without.
    if (includeLoops || c->duration <= 0) return static_cast<float>(c->elapsed);
    return static_cast<float>(std::fmod(c->elapsed, static_cast<double>(c->duration)));
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Live(id_);
    if (!c) return 0.f;
    if (!includeLoops) return c->duration;
    // Endless tweens report -1. Otherwise 4 loops of 0.5 s give 2; the delay is not part of it.
    return c->loops < 0 ? -1.f : c->duration * static_cast<float>(c->loops);
}

int Tween::CompletedLoops() const {
    const TweenCore* c = Live(id_);
    return c ? c->completedLoops : 0;
}

// --- by target ---------------------------------------------------------------------------------

int Tween::Kill(const Object* target, bool complete) {
    // This test must stay: KillMatching takes a null target as "every tween", which is how KillAll
    // uses it, so passing null on would end all of them.
    if (!target) return 0;
    World* world = World::CurrentOrNull();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->KillMatching(target, complete) : 0;
}

bool Tween::IsTweening(const Object* target) {
    // Queries go through the lookups that may return null, so asking about tweens outside a world
    // answers false or 0.
    World* world = World::CurrentOrNull();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system && system->IsTweening(target);
}

int Tween::KillAll(bool complete) {
    World* world = World::CurrentOrNull();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->KillMatching(nullptr, complete) : 0;
}

int Tween::ActiveCount() {
    World* world = World::CurrentOrNull();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->ActiveCount() : 0;
}

void Tween::SetDefaultEase(EaseType ease) {
    System().defaultEase = ease;
}

// --- makers ------------------------------------------------------------------------------------

Tween Tween::Custom(const Object* target, TweenDriver driver, float duration) {
    // Every maker here ends in this call, which hands the driver to the system and wraps the
    // returned id in a handle.
    return Tween(System().Add(target, std::move(driver), duration));
}

Tween Tween::Move(Transform* t, Vector3 to, float duration, bool snapping) {
    // A null transform gives an empty handle and adds nothing to the system; the other transform
    // makers do the same.
    if (!t) return {};
    return ValueTween<Vector3>(
        t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration, snapping);
}

Tween Tween::LocalMove(Transform* t, Vector3 to, float duration, bool snapping) {
    if (!t) return {};
    return ValueTween<Vector3>(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to, duration,
        snapping);
}

// The six single-axis makers differ only in the axis index and in the last flag, which selects the
// local position over the world position.
Tween Tween::MoveX(Transform* t, float to, float d, bool snap) {
    return AxisMove(t, 0, to, d, snap, false);
}
Tween Tween::MoveY(Transform* t, float to, float d, bool snap) {
    return AxisMove(t, 1, to, d, snap, false);
}
Tween Tween::MoveZ(Transform* t, float to, float d, bool snap) {
    return AxisMove(t, 2, to, d, snap, false);
}
Tween Tween::LocalMoveX(Transform* t, float to, float d, bool snap) {
    return AxisMove(t, 0, to, d, snap, true);
}
Tween Tween::LocalMoveY(Transform* t, float to, float d, bool snap) {
    return AxisMove(t, 1, to, d, snap, true);
}
Tween Tween::LocalMoveZ(Transform* t, float to, float d, bool snap) {
    return AxisMove(t, 2, to, d, snap, true);
}

Tween Tween::Rotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode) {
    return RotateTween(t, toEuler, duration, mode, false);
}

Tween Tween::LocalRotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode) {
    return RotateTween(t, toEuler, duration, mode, true);
}

// Takes no snapping flag, so ValueTween's default of false applies and fractional scales are kept.
Tween Tween::Scale(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    return ValueTween<Vector3>(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration);
}

Tween Tween::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!t) return {};
    // The resting scale is read at capture and shared with apply, which adds the swing to it each
    // time instead of to the current scale, so the steps do not pile up.
    auto base = std::make_shared<Vector3>();
    // At least one swing, because with 0 the sine would stay at 0 and nothing would move.
    const float swings = static_cast<float>(std::max(1, vibrato));
    elasticity = Mathf::Clamp01(elasticity);
    TweenDriver d;
    d.capture = [t, base](bool) { *base = t->localScale(); };
    d.apply = [t, base, punch, swings, elasticity](float p) {
        // A sine of `swings` half waves under a linear decay, so it ends where it began.
        float s = std::sin(p * swings * Mathf::PI) * (1.f - p);
        // Elasticity weakens only the swings opposite to `punch`. With 2 swings and elasticity
        // 0.5, p = 0.25 gives 1 * 0.75 = 0.75 of the punch, and p = 0.75 gives -1 * 0.25, halved
        // to -0.125. At 0 the scale never swings back past its base.
        if (s < 0) s *= elasticity;
        t->SetLocalScale(*base + punch * s);
    };
    // The curve is already built into apply, so the ease is set to linear; the system's default
    // ease would distort the swings.
    return Custom(t, std::move(d), duration).SetEase(EaseType::Linear);
}

Tween Tween::AnchorPos(RectTransform* t, Vector2 to, float duration, bool snapping) {
    if (!t) return {};
    // Reads and writes the field directly, as RectTransform exposes it without a setter call.
    return ValueTween<Vector2>(
        t, [t] { return t->anchoredPosition; }, [t](Vector2 v) { t->anchoredPosition = v; }, to, duration,
        snapping);
}

Tween Tween::SizeDelta(RectTransform* t, Vector2 to, float duration) {
    if (!t) return {};
    return ValueTween<Vector2>(
        t, [t] { return t->sizeDelta; }, [t](Vector2 v) { t->sizeDelta = v; }, to, duration);
}

// The getter may be empty, in which case the tween starts from a zero value; with an empty setter
// the tween runs without writing anything.
Tween Tween::To(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                float to, float duration) {
    return ValueTween<float>(target, std::move(getter), std::move(setter), to, duration);
}

Tween Tween::To(const Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                Vector2 to, float duration) {
    return ValueTween<Vector2>(target, std::move(getter), std::move(setter), to, duration);
}

Tween Tween::To(const Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 to, float duration) {
    return ValueTween<Vector3>(target, std::move(getter), std::move(setter), to, duration);
}

Tween Tween::To(const Object* target, std::function<td::Color()> getter,
                std::function<void(td::Color)> setter, td::Color to, float duration) {
    return ValueTween<Color>(target, std::move(getter), std::move(setter), to, duration);
}

// An empty driver of zero length, so only the delay takes time. `fn` occupies the completion
// callback, which means that calling OnComplete on the returned handle replaces it.
Tween Tween::DelayedCall(float delay, std::function<void()> fn, const Object* target, bool unscaledTime) {
    return Custom(target, TweenDriver{}, 0.f)
        .SetDelay(delay)
        .SetUpdate(unscaledTime)
        .OnComplete(std::move(fn));
}

Tween Tween::Counter(const Object* target, std::function<void(long long)> show, long long from, long long to,
                     float duration) {
    struct Span {
        long long from = 0, to = 0, shown = 0;
        bool any = false;
    };
    auto span = std::make_shared<Span>();
    TweenDriver d;
    d.capture = [span, from, to](bool relative) {
        span->from = from;
        // When relative, `to` is an amount to add: from 100 with 50 ends at 150. The start is
        // always the given `from`, not a value read from anywhere.
        span->to = relative ? from + to : to;
        span->any = false;
    };
    d.apply = [span, show = std::move(show)](float p) {
        const double v = static_cast<double>(span->from) + static_cast<double>(span->to - span->from) * p;
        const long long n = std::llround(v);
        // `show` runs only when the rounded number changes, which spares the caller needless text
        // updates. `any` lets the first number through even if it equals the initial `shown` of 0.
        // Counting from 0 to 3, p = 0.5 gives 1.5 and shows 2.
        if (span->any && n == span->shown) return;
        span->any = true;
        span->shown = n;
        // Called without a test, so `show` must not be empty; an empty std::function would throw
        // here.
        show(n);
    };
    return Custom(target, std::move(d), duration);
}

// --- names and numbers -------------------------------------------------------------------------

const char* Ease::Name(EaseType type) {
    // Indexed by the enum's numeric value, so the names must stay in the order of EaseType. A new
    // ease needs its name at the same position.
    static const char* const names[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    const auto i = static_cast<size_t>(type);
    // The cast to an unsigned type turns a negative value into a huge one, so this single
    // comparison covers both ends.
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

std::string FormatThousands(long long value) {
    // Work on the magnitude as unsigned so the most negative value formats too.
    const bool negative = value < 0;
    // Negating the most negative long long would overflow, whereas unsigned subtraction wraps to
    // the right magnitude.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of 3. For 1234567 that is at i =
        // 1 (6 left) and i = 4 (3 left), giving 1,234,567. The i > 0 test prevents a leading comma
        // for 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace td
