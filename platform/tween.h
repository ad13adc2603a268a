#pragma once
// Tweens: a value moved from where it is to a target over a duration, shaped by an ease.
//
//   Tween::Move(coin->transform(), car->transform()->position(), 1.f);
//   Tween::AnchorPos(icon, Vector2::zero(), 0.5f).SetEase(EaseType::InBack).OnComplete([=] { ... });
//   Tween::LocalRotate(bar, {0, 0, -90}, 1.f).SetDelay(5.f).OnStart([=] { OnOpen(); });
//   Tween::Fill(image, 0.75f, 1.f);  Tween::CountText(label, 1000, 1300, 1.f);
//   Tween::Kill(movingPart);  if (!Tween::IsTweening(text->gameObject())) ...
//
// Rules:
// - Tweens advance once per frame in the animate step (after Update and the sequences, before
//   LateUpdate). A tween made before that step in a frame already advances in it; one made from a
//   tween callback starts advancing on the next frame.
// - Time is scaled by default (a time scale of 0 freezes the tween); SetUpdate(true) makes it count
//   real time. The delay counts in the same time as the tween.
// - The start value is read when the tween starts, that is when its delay is over (so a tween
//   made now and delayed 5 s moves from wherever the value is in 5 s). OnStart runs then.
// - A tween is tied to its target: the transform, graphic, material ... it moves (To, Custom and
//   DelayedCall take an optional one). A tween whose target is destroyed is killed on its next
//   step without callbacks and never touches the target again; one without a target lives on,
//   across scene loads too, until it ends. Kill/IsTweening by a game object also cover the tweens
//   of its components (its transform, its image ...); by a component only that component's.
// - The default ease is OutQuad. Loops: a count (-1 forever) with Restart or Yoyo; a Yoyo pass
//   runs the same ease backwards in time.
// - OnComplete runs once, after the last loop (or when killed with complete = true); OnKill runs
//   whenever the tween ends, completed or not (not when its target died).
// - Callbacks may create and kill tweens, and destroy objects. A handle is a weak reference: its
//   calls do nothing once the tween has ended. Setters are meant to be chained right after creation.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace td {

enum class EaseType {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct Ease {
    // The eased fraction for t in 0..1 (t is clamped). Every ease gives exactly 0 at t = 0 and 1 at
    // t = 1; Back and Elastic leave 0..1 in between.
    static float Evaluate(EaseType type, float t);
    static const char* Name(EaseType type);
};

enum class LoopType { Restart, Yoyo };
// Fast: each euler angle takes its shortest way (never more than 180 degrees);
// FastBeyond360: the angles are interpolated as given (-720 turns twice).
enum class RotateMode { Fast, FastBeyond360 };

// Formats an integer with thousands separators, as the "n0" number format of an English locale:
// 1300 -> "1,300", -1234567 -> "-1,234,567".
std::string FormatThousands(long long value);

// What a tween moves: `capture` reads the start value when the tween starts (`relative`: the end
// value is an offset from it); `apply` sets the value for an eased fraction, which Back and
// Elastic take outside 0..1. Both are only called while the tween's target is alive.
struct TweenDriver {
    std::function<void(bool relative)> capture;
    std::function<void(float progress)> apply;
};

class Tween {
public:
    Tween() = default;  // an empty handle: every call does nothing

    // --- settings (chain them right after creation) ---
    Tween& SetEase(EaseType ease);
    Tween& SetDelay(float seconds);
    // loops: total passes, -1 forever; 1 (the default) plays once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: count real time, ignoring the time scale.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // --- control ---
    // Ends the tween; with complete = true it jumps to its end value first and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // --- state ---
    bool IsActive() const;                           // not ended yet (delayed and paused tweens too)
    bool IsPlaying() const;                          // active, started and not paused
    float Elapsed(bool includeLoops = true) const;   // seconds since the delay ended
    float Duration(bool includeLoops = true) const;  // -1 for endless loops with includeLoops
    int CompletedLoops() const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

    // --- transforms ---
    static Tween Move(Transform* t, Vector3 to, float duration, bool snapping = false);
    static Tween MoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveZ(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMove(Transform* t, Vector3 to, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform* t, float to, float duration, bool snapping = false);
    // Euler angles in degrees.
    static Tween Rotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vector3 toEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform* t, Vector3 to, float duration);
    static Tween Scale(Transform* t, float to, float duration) {
        return Scale(t, Vector3{to, to, to}, duration);
    }
    // A pulse: the local scale swings around its start by up to `punch` and comes back to it.
    // `vibrato` is the number of swings, `elasticity` (0..1) how far it swings past the start.
    static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);
    static Tween AnchorPos(RectTransform* t, Vector2 to, float duration, bool snapping = false);
    static Tween SizeDelta(RectTransform* t, Vector2 to, float duration);

    // --- interface elements: any component with the named public field ---
    // `float fillAmount` (an image).
    template <class I>
    static Tween Fill(I* image, float to, float duration);
    // `Color color` (a graphic): the whole colour, or its alpha only.
    template <class G>
    static Tween ColorTo(G* graphic, td::Color to, float duration);
    template <class G>
    static Tween Fade(G* graphic, float toAlpha, float duration);
    // `std::string text` (a text): counts whole numbers from `from` to `to`, formatted by `format`
    // (thousands separators when none is given). The text shows `from` as soon as the tween starts.
    template <class T>
    static Tween CountText(T* text, long long from, long long to, float duration,
                           std::function<std::string(long long)> format = nullptr);
    // `std::string text`: reveals `to` one character (code point) at a time.
    template <class T>
    static Tween TypeText(T* text, std::string to, float duration);
    // A material's colour property (GetColor/SetColor by property name).
    template <class M>
    static Tween MaterialColor(M* material, td::Color to, float duration, std::string property = "_Color");

    // --- anything: a getter and a setter; `target` (may be null) ties the tween to an object's life.
    // The getter and setter are only called while the target is alive.
    static Tween To(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float duration);
    static Tween To(const Object* target, std::function<Vector2()> getter,
                    std::function<void(Vector2)> setter, Vector2 to, float duration);
    static Tween To(const Object* target, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 to, float duration);
    static Tween To(const Object* target, std::function<td::Color()> getter,
                    std::function<void(td::Color)> setter, td::Color to, float duration);
    template <class G, class S, class V>
    static Tween To(G&& getter, S&& setter, V to, float duration) {
        return To(nullptr, std::forward<G>(getter), std::forward<S>(setter), to, duration);
    }
    // A tween of any kind: see TweenDriver.
    static Tween Custom(const Object* target, TweenDriver driver, float duration);
    // A call after `delay` seconds (an empty tween with a delay), tied to `target` when given.
    static Tween DelayedCall(float delay, std::function<void()> fn, const Object* target = nullptr,
                             bool unscaledTime = false);

    // --- by target ---
    // Kills every tween of `target`; returns how many. With complete = true each jumps to its end
    // and runs OnComplete.
    static int Kill(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);
    static int KillAll(bool complete = false);
    static int ActiveCount();
    // The ease of tweens made from now on in this world (OutQuad to begin with).
    static void SetDefaultEase(EaseType ease);

private:
    explicit Tween(uint64_t id) : id_(id) {}
    static Tween Counter(const Object* target, std::function<void(long long)> show, long long from,
                         long long to, float duration);
    uint64_t id_ = 0;
};

// A tween set up on an object as a component: it plays once each time the component is enabled
// (an attention pulse, a pop-in), from the value the target had when the component first woke
// (or `from` when useFrom is set) to `to`. Disabling it kills the tween where it is; enabling it
// again replays it from the start. Its tween's target is the object's transform (or its graphic
// for Fade, Color and Fill), so IsTweening(gameObject) is true while it plays.
class TweenAnimation : public Behaviour {
public:
    enum class Kind { LocalMove, Move, LocalRotate, Scale, PunchScale, AnchorPos, Fade, Color, Fill };
    Kind kind = Kind::Scale;
    Vector4 to{1, 1, 1,
               1};  // x,y,z (moves, rotations, scales, the punch), x,y (anchored), x (fade, fill), rgba
    Vector4 from{0, 0, 0, 0};  // used when useFrom is set
    bool useFrom = false;
    bool relative = false;
    float duration = 1.f;
    float delay = 0.f;
    EaseType ease = EaseType::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    int vibrato = 10;        // PunchScale
    float elasticity = 1.f;  // PunchScale

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Replays from the start (as disable + enable does).
    void Restart();
    bool IsPlaying() const { return live_.tween.IsActive(); }
    Tween tween() const { return live_.tween; }

private:
    Vector4 Read() const;
    void Write(Vector4 value) const;
    Tween Make(Vector4 end) const;
    // Per-copy state: a copy gets its own tween and captures its own start value.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        Tween tween;
        Vector4 initial{};
        bool captured = false;
    } live_;
};

// ---------------------------------------------------------------------------------------------
// Template definitions

template <class I>
Tween Tween::Fill(I* image, float to, float duration) {
    if (!image) return {};
    return To(
        image, [image] { return static_cast<float>(image->fillAmount); },
        [image](float v) { image->fillAmount = v; }, to, duration);
}

template <class G>
Tween Tween::ColorTo(G* graphic, td::Color to, float duration) {
    if (!graphic) return {};
    return To(graphic, std::function<td::Color()>([graphic] { return graphic->color; }),
              std::function<void(td::Color)>([graphic](td::Color c) { graphic->color = c; }), to, duration);
}

template <class G>
Tween Tween::Fade(G* graphic, float toAlpha, float duration) {
    if (!graphic) return {};
    return To(
        graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
        toAlpha, duration);
}

template <class T>
Tween Tween::CountText(T* text, long long from, long long to, float duration,
                       std::function<std::string(long long)> format) {
    if (!text) return {};
    if (!format) format = [](long long v) { return FormatThousands(v); };
    return Counter(
        text, [text, format = std::move(format)](long long v) { text->text = format(v); }, from, to,
        duration);
}

template <class T>
Tween Tween::TypeText(T* text, std::string to, float duration) {
    if (!text) return {};
    // Byte offsets at which each code point ends.
    std::vector<size_t> ends;
    for (size_t i = 0; i < to.size(); ++i) {
        if (i + 1 == to.size() || (static_cast<unsigned char>(to[i + 1]) & 0xC0) != 0x80)
            ends.push_back(i + 1);
    }
    const auto count = static_cast<long long>(ends.size());
    return Counter(
        text,
        [text, to = std::move(to), ends = std::move(ends)](long long n) {
            text->text = n <= 0 ? std::string() : to.substr(0, ends[static_cast<size_t>(n - 1)]);
        },
        0, count, duration);
}

template <class M>
Tween Tween::MaterialColor(M* material, td::Color to, float duration, std::string property) {
    if (!material) return {};
    return To(material,
              std::function<td::Color()>([material, property] { return material->GetColor(property); }),
              std::function<void(td::Color)>(
                  [material, property](td::Color c) { material->SetColor(property, c); }),
              to, duration);
}

}  // namespace td
