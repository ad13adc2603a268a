// The Animation component: clips played by name, one at a time.
#include <algorithm>

#include "engine/anim/animation_system.h"
#include "platform/log.h"

namespace td {

// The component joins the AnimationSystem on its first enable; the flag keeps later ones from
// adding it again.
void Animation::OnEnable() {
    Runtime& rt = rt_.value;
    if (!rt.registered) {
        World::Current().System<AnimationSystem>().Add(this);
        rt.registered = true;
    }
    if (playAutomatically && (clip || !clips.empty())) Play();
}

// Stop also rewinds, so a component enabled again does not continue from the middle of its clip.
void Animation::OnDisable() {
    Stop();
}

// The default clip wins over one of the same name in the list. Empty list entries are skipped.
ClipRef Animation::GetClip(const std::string& clipName) const {
    if (clip && clip->name == clipName) return clip;
    for (const ClipRef& c : clips) {
        if (c && c->name == clipName) return c;
    }
    return nullptr;
}

bool Animation::Play() {
    // Without a default clip just the first list entry is considered; if that is null, later ones
    // are not tried.
    const ClipRef c = clip ? clip : (clips.empty() ? nullptr : clips.front());
    if (!c) {
        Log::Error("Animation: ", name(), " has no clip to play");
        return false;
    }
    return Play(c->name);
}

bool Animation::Play(const std::string& clipName) {
    const ClipRef c = GetClip(clipName);
    if (!c) {
        Log::Error("Animation: no clip '", clipName, "' on ", name());
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    Runtime& rt = rt_.value;
    rt.cursor.Reset(c);
    rt.playing = true;
    // The new number tells a Step that is still running further up the call stack that its
    // playback was replaced.
    ++rt.generation;
    return true;
}

void Animation::Stop() {
    Runtime& rt = rt_.value;
    rt.playing = false;
    // The clip stays loaded, so time() reads 0 after a stop.
    rt.cursor.Reset(rt.cursor.clip);  // back to the start
    ++rt.generation;
}

void Animation::Stop(const std::string& clipName) {
    const Runtime& rt = rt_.value;
    if (rt.cursor.clip && rt.cursor.clip->name == clipName) Stop();
}

bool Animation::isPlaying() const {
    return rt_.value.playing && isActiveAndEnabled();
}

bool Animation::IsPlaying(const std::string& clipName) const {
    return isPlaying() && rt_.value.cursor.clip && rt_.value.cursor.clip->name == clipName;
}

float Animation::time() const {
    return static_cast<float>(rt_.value.cursor.time);
}

// An event without a receiver is logged once per function name, so a looping clip does not flood
// the log.
void Animation::Dispatch(const AnimationEvent& e) {
    if (events.Dispatch(e)) return;
    auto& missing = rt_.value.missingEvents;
    if (std::find(missing.begin(), missing.end(), e.functionName) != missing.end()) return;
    missing.push_back(e.functionName);
    Log::Error("Animation: event '", e.functionName, "' on ", name(), " has no receiver");
}

// Handlers and tracks may stop, restart, disable or destroy this component, so its state is
// checked again after each call out.
void Animation::Step(float seconds) {
    Runtime& rt = rt_.value;
    if (!rt.playing || !rt.cursor.clip) return;
    const Ref<Animation> self(this);
    const uint64_t generation = rt.generation;
    const ClipRef c = rt.cursor.clip;
    rt.cursor.Advance(seconds, [this, &self, generation](const AnimationEvent& e) {
        Dispatch(e);
        return self && rt_.value.generation == generation && isActiveAndEnabled();
    });
    // self must be tested first, as the other checks read members that are gone if a handler
    // destroyed the component.
    if (!self || rt_.value.generation != generation || !isActiveAndEnabled()) return;
    if (!c->tracks.empty()) c->SampleAt(*gameObject(), static_cast<float>(rt_.value.cursor.time));
    if (!self) return;
    // Cleared after sampling, so the final pose is applied. The generation check spares a playback
    // started meanwhile.
    if (rt_.value.generation == generation && rt_.value.cursor.finished) rt_.value.playing = false;
}

}  // namespace td
