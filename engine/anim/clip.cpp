// Clips: tracks, events, the play head that fires events as it passes them, and the event table.
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/log.h"

namespace td {
namespace {

// More passes than this in one step are skipped without events (a tiny clip in a huge step).
constexpr int kMaxPassesPerStep = 1000;

Vector4 Mix(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Fires the events of `clip` with times in (from, to], or [from, to] when `includeFrom`.
// Event times are held to 0..length. Returns false as soon as `fire` does.
bool FireRange(const AnimationClip& clip, double from, double to, bool includeFrom,
               const std::function<bool(const AnimationEvent&)>& fire) {
    // Clamping the length to 0 or more keeps the bounds of the clamp below in order.
    const double length = std::max(0.f, clip.length);
    for (const AnimationEvent& e : clip.events) {
        // An event at 2.5 in a 2-second clip counts as 2 and fires at the clip's end; one at -1
        // counts as 0.
        const double t = std::clamp(static_cast<double>(e.time), 0.0, length);
        // The open start keeps an event on a step boundary from firing twice: steps 0..0.5 and
        // 0.5..1 both touch 0.5, and just the first one fires it.
        const bool after = includeFrom ? t >= from : t > from;
        if (after && t <= to && !fire(e)) return false;
    }
    return true;
}

}  // namespace

// --- tracks and clips --------------------------------------------------------------------------

Vector4 AnimationTrack::Sample(float time) const {
    // Keys must be sorted by time. Outside their range the nearest end value holds, so nothing is
    // extrapolated.
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const AnimationKey& a = keys[i];
        const AnimationKey& b = keys[i + 1];
        // Skipping on equality makes two keys at the same time a clean jump: with keys at 0, 1, 1
        // and 2, time 1 passes over both segments ending at 1 and starts from the later key.
        if (time >= b.time) continue;
        const float span = b.time - a.time;
        // With keys at 1 and 3, time 1.5 gives 0.25. The ease that shapes this fraction is the
        // left key's.
        const float f = span > 0 ? (time - a.time) / span : 1.f;
        return Mix(a.value, b.value, Ease::Evaluate(a.ease, f));
    }
    return keys.back().value;
}

// Holds the value of the last key at or before the time, without blending or easing. Before the
// first key it gives that key's value.
Vector4 AnimationTrack::SampleStep(float time) const {
    if (keys.empty()) return {};
    Vector4 v = keys.front().value;
    for (const AnimationKey& k : keys) {
        if (k.time > time) break;
        v = k.value;
    }
    return v;
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // An infinite or NaN length becomes 0, which the play head treats as an empty clip.
    clip->length = std::isfinite(length) ? std::max(0.f, length) : 0.f;
    clip->loop = loop;
    return clip;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}

// The search needs a list already sorted by time, and FireRange walks it front to back, so this
// insertion is what makes events fire in time order.
AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    // After the events of the same time: equal times fire in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    return *this;
}

AnimationTrack& AnimationClip::AddTrack(AnimatedProperty property, std::string path) {
    AnimationTrack& t = tracks.emplace_back();
    t.property = property;
    t.path = std::move(path);
    return t;
}

// Paths are looked up from the root at each call, and a track whose target is not found is
// skipped. Tracks apply in list order, so of two that drive the same property the later one wins.
void AnimationClip::SampleAt(GameObject& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        Transform* t = track.path.empty() ? root.transform() : root.transform()->Find(track.path);
        if (!t || track.keys.empty()) continue;
        // Active steps from key to key, because a blend would cross the 0.5 threshold between
        // them: with 0 at 0 s and 1 at 1 s, a linear blend would switch on at 0.5 s, and stepping
        // does so at 1 s.
        const Vector4 v =
            track.property == AnimatedProperty::Active ? track.SampleStep(time) : track.Sample(time);
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                t->SetLocalPosition({v.x, v.y, v.z});
                break;
            case AnimatedProperty::LocalScale:
                t->SetLocalScale({v.x, v.y, v.z});
                break;
            case AnimatedProperty::LocalEulerAngles:
                t->SetLocalEulerAngles({v.x, v.y, v.z});
                break;
            case AnimatedProperty::AnchoredPosition:
                if (auto* rt = t->gameObject()->rectTransform()) rt->anchoredPosition = {v.x, v.y};
                break;
            case AnimatedProperty::SizeDelta:
                if (auto* rt = t->gameObject()->rectTransform()) rt->sizeDelta = {v.x, v.y};
                break;
            case AnimatedProperty::Active: {
                const bool on = v.x >= 0.5f;
                // Called just on a change, so sampling the same state frame after frame does not
                // repeat the activation.
                if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
                break;
            }
            case AnimatedProperty::Custom:
                if (track.apply) track.apply(*t->gameObject(), v);
                break;
        }
    }
}

// --- event table -------------------------------------------------------------------------------

bool AnimationEventTable::Dispatch(const AnimationEvent& event) const {
    // Copied first: a handler may change the table or destroy the player that owns it.
    const auto listeners = listeners_;
    // Persistent bindings run before listeners. This is the last use of a member: the loop below
    // must stay on the local copy, since this call may already have destroyed the owner.
    bool found = bound_.InvokePersistent(event.functionName, event);
    for (const Listener& l : listeners) {
        if (l.name != event.functionName) continue;
        found = true;
        l.fn(event);
    }
    return found;
}

// --- the play head -----------------------------------------------------------------------------

namespace detail {

// Setting atStart_ makes the next Advance include events lying exactly on the start position,
// which the open start of a range would otherwise leave out.
void ClipCursor::Reset(ClipRef c, double at) {
    clip = std::move(c);
    const double length = clip ? std::max(0.f, clip->length) : 0.0;
    time = std::clamp(at, 0.0, length);
    passes = 0;
    finished = false;
    atStart_ = true;
}

// Whole passes plus the fraction of the current one: 2 passes of a 4-second clip with the head at
// 1 give 2.25. A clip without length has no fraction, so it reads 0 until finished, then 1.
double ClipCursor::normalizedTime() const {
    if (!clip || clip->length <= 0) return finished ? 1.0 : 0.0;
    return (static_cast<double>(passes) * clip->length + time) / clip->length;
}

// Returns the seconds left over after a clip ends, or 0 when the step was used up or a callback
// broke it off. In each branch the new position is stored before events fire, so a Reset made by a
// handler is not overwritten afterwards.
double ClipCursor::Advance(double seconds, const std::function<bool(const AnimationEvent&)>& fire) {
    if (!clip) return seconds;
    if (finished) return seconds;
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0)) return 0;
    const ClipRef c = clip;  // the clip outlives a Reset made by an event handler
    const double length = c->length;
    if (length <= 0) {
        // An empty clip: its events fire once; it finishes at once unless it loops.
        const bool first = atStart_;
        atStart_ = false;
        if (!c->loop) finished = true;
        if (first && !FireRange(*c, 0, 0, true, fire)) return 0;
        return c->loop ? 0 : seconds;
    }
    double remaining = seconds;
    for (int pass = 0;; ++pass) {
        const double from = time;
        const bool includeFrom = atStart_;
        const double end = from + remaining;
        if (end < length) {
            time = end;
            atStart_ = false;
            FireRange(*c, from, end, includeFrom, fire);
            return 0;
        }
        // From 1.5 in a 2-second clip, a step of 1 ends at 2.5 and leaves 0.5 for the next pass,
        // or for the caller if the clip does not loop.
        remaining = end - length;
        if (!c->loop) {
            time = length;
            atStart_ = false;
            finished = true;
            if (!FireRange(*c, from, length, includeFrom, fire)) return 0;
            return remaining;
        }
        // The head moves to the next pass before the old pass's last events fire. With atStart_
        // set, events at time 0 fire again in each pass; if the step ends exactly here, they wait
        // for the next Advance.
        ++passes;
        time = 0;
        atStart_ = true;
        if (!FireRange(*c, from, length, includeFrom, fire)) return 0;
        if (remaining <= 0) return 0;
        if (pass >= kMaxPassesPerStep) {
            // With a length of 0.5 and 7.25 seconds left, 14 passes are counted and the head lands
            // on 0.25. Clearing atStart_ keeps the skipped events at 0 from firing later.
            const double skipped = std::floor(remaining / length);
            passes += static_cast<int64_t>(skipped);
            time = remaining - skipped * length;
            atStart_ = false;
            return 0;
        }
    }
}

}  // namespace detail
}  // namespace td
