/*
 * Keeps the list of sounding voices, runs their clocks once per frame and reports each change to
 * an output as an event. Sources start voices and afterwards hold just an id, which stops
 * resolving once the voice has ended or been stopped. Events pass through Send, which notes the
 * volume and pitch last reported, and Animate compares these with the current values to find
 * changes made directly on a source. A voice's own pause and the listener's pause are kept apart,
 * and the output hears of their combined effect. The static functions at the end forward to the
 * current world's system.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace td {
namespace {

constexpr double kEndSlack = 1e-6;

AudioSystem& System() {
    return World::Current().System<AudioSystem>();
}

}  // namespace

AudioSystem::AudioSystem() : output(std::make_unique<AudioRecorder>()) {}

// A negative pitch counts as 0, which holds the voice in place instead of playing backwards. A
// voice whose source is gone also gets 0.
float AudioSystem::PitchOf(const AudioVoice& v) {
    const AudioSource* s = v.source.get();
    return s ? std::max(0.f, s->pitch) : 0.f;
}

float AudioSystem::Heard(const AudioVoice& v) const {
    const AudioSource* s = v.source.get();
    if (!s || s->mute) return 0.f;
    // Source volume 0.5, scale 1.5 and listener 0.8 give 0.6. The outer clamp is needed because
    // the scale may exceed 1.
    return Mathf::Clamp01(Mathf::Clamp01(s->volume) * std::max(0.f, v.volumeScale) * listenerVolume_);
}

AudioEvent AudioSystem::EventOf(AudioEventKind kind, const AudioVoice& v) const {
    AudioEvent e;
    e.kind = kind;
    e.voice = v.id;
    e.clip = v.clip;
    if (const AudioSource* s = v.source.get()) e.source = s->gameObject()->name;
    e.volume = Heard(v);
    e.pitch = PitchOf(v);
    e.loop = v.loop;
    e.oneShot = v.oneShot;
    e.time = static_cast<float>(v.time);
    return e;
}

void AudioSystem::Send(AudioEventKind kind, AudioVoice& v) {
    const AudioEvent e = EventOf(kind, v);
    // Noted even without an output, so Animate does not report the same values again.
    v.sentVolume = e.volume;
    v.sentPitch = e.pitch;
    if (output) output->Submit(e);
}

// The clip must not be null, as its length is read here. One-shots do not loop, whatever the
// source says.
uint64_t AudioSystem::Start(AudioSource& source, AudioClipRef clip, float volumeScale, bool oneShot,
                            float startTime) {
    AudioVoice v;
    v.id = nextVoice_++;
    v.source = Ref<AudioSource>(&source);
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop;
    v.startFrame = Time::frameCount();
    v.time = std::clamp(static_cast<double>(startTime), 0.0, static_cast<double>(v.clip->length));
    voices_.push_back(v);
    // Sends the stored voice, not the local v, so that the noted volume and pitch land in the
    // list.
    Send(AudioEventKind::Play, voices_.back());
    // Under a paused listener the output still gets Play first, then Pause, so the later Resume
    // has a voice to act on.
    if (listenerPaused_) Send(AudioEventKind::Pause, voices_.back());
    return v.id;
}

// The pointer leads into voices_ and holds until a voice is added or removed; keep the id, not the
// pointer. Id 0 stands for no voice.
AudioVoice* AudioSystem::Find(uint64_t id) {
    if (id == 0) return nullptr;
    for (AudioVoice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

void AudioSystem::Remove(uint64_t id) {
    std::erase_if(voices_, [id](const AudioVoice& v) { return v.id == id; });
}

void AudioSystem::Stop(uint64_t id) {
    if (AudioVoice* v = Find(id)) {
        // Sent before removal, because the event is built from the voice.
        Send(AudioEventKind::Stop, *v);
        Remove(id);
    }
}

void AudioSystem::StopAll(const AudioSource& source) {
    // Ids are gathered first, since Stop erases from the list being walked.
    std::vector<uint64_t> ids;
    for (const AudioVoice& v : voices_) {
        if (v.source.get() == &source) ids.push_back(v.id);
    }
    for (uint64_t id : ids) Stop(id);
}

void AudioSystem::SetPaused(uint64_t id, bool paused) {
    AudioVoice* v = Find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    // While the listener is paused the output already holds the voice paused, so just the flag
    // changes. SetListenerPause later resumes the voices whose flag is clear.
    if (!listenerPaused_) Send(paused ? AudioEventKind::Pause : AudioEventKind::Resume, *v);
}

void AudioSystem::Seek(uint64_t id, float seconds) {
    AudioVoice* v = Find(id);
    if (!v) return;
    v->time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length));
    Send(AudioEventKind::Change, *v);
}

bool AudioSystem::AnyOneShot(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const AudioVoice& v) { return v.oneShot && v.source.get() == &source; });
}

// Counts voices that move forward: a paused one, one at pitch 0 or one without a source is left
// out.
int AudioSystem::PlayingCount() const {
    if (listenerPaused_) return 0;
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) {
        return !v.paused && v.source && PitchOf(v) > 0;
    }));
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.f;
}

void AudioSystem::SetListenerPause(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    for (AudioVoice& v : voices_) {
        // Voices paused on their own are skipped, so lifting the listener's pause does not start
        // them.
        if (!v.paused) Send(paused ? AudioEventKind::Pause : AudioEventKind::Resume, v);
    }
}

void AudioSystem::Animate() {
    const double dt = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    // Walk over ids: sending an event may not change the list, but be safe with a snapshot.
    std::vector<uint64_t> ids;
    ids.reserve(voices_.size());
    for (const AudioVoice& v : voices_) ids.push_back(v.id);
    for (uint64_t id : ids) {
        AudioVoice* v = Find(id);
        if (!v) continue;
        if (!v->source) {  // the source is gone
            Send(AudioEventKind::Stop, *v);
            Remove(id);
            continue;
        }
        if (!listenerPaused_ && !v->paused && v->startFrame != frame) {
            // Pitch scales the clock: at pitch 2, a 0.1 s frame moves the voice 0.2 s.
            v->time += dt * PitchOf(*v);
            const double length = v->clip->length;
            if (v->time + kEndSlack >= length) {
                // A looping clip without length ends here too, which also keeps the fmod below
                // from dividing by 0.
                if (!v->loop || length <= 0) {
                    // The End event reports exactly the clip's length, not the overshoot.
                    v->time = length;
                    Send(AudioEventKind::End, *v);
                    Remove(id);
                    continue;
                }
                // Keeps the overshoot, even over several rounds: 4.5 in a 2-second clip becomes
                // 0.5.
                v->time = std::fmod(v->time, length);
            }
        }
        // Catches changes of volume, mute, pitch and listener volume, at most one event per voice
        // and frame. This runs for paused voices as well.
        if (Heard(*v) != v->sentVolume || PitchOf(*v) != v->sentPitch) Send(AudioEventKind::Change, *v);
    }
}

// --- the static faces ---------------------------------------------------------------------------

AudioOutput& Audio::InstallOutput(std::unique_ptr<AudioOutput> output) {
    AudioSystem& s = System();
    // Passing null brings back a recorder, so Output() has something to return. Voices already
    // playing are not announced to the new output.
    s.output = output ? std::move(output) : std::make_unique<AudioRecorder>();
    return *s.output;
}

AudioOutput& Audio::Output() {
    return *System().output;
}

AudioRecorder* Audio::Recorder() {
    // Null when an output of another kind is installed.
    return dynamic_cast<AudioRecorder*>(System().output.get());
}

int Audio::PlayingVoiceCount() {
    return System().PlayingCount();
}

float AudioListener::volume() {
    return System().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    System().SetListenerVolume(volume);
}
bool AudioListener::pause() {
    return System().listenerPaused();
}
void AudioListener::SetPause(bool paused) {
    System().SetListenerPause(paused);
}

void AudioClips::Register(const std::string& name, AudioClipRef clip) {
    if (!clip) {
        Log::Error("AudioClips: no clip given for '", name, "'");
        return;
    }
    // A name used before is replaced; voices already started hold their own clip reference and
    // keep the old one.
    System().clips[name] = std::move(clip);
}

AudioClipRef AudioClips::Find(const std::string& name) {
    auto& clips = System().clips;
    auto it = clips.find(name);
    if (it == clips.end()) {
        Log::Error("AudioClips: no clip named '", name, "'");
        return nullptr;
    }
    return it->second;
}

// Asks without logging, unlike Find, which reports a missing name as an error.
bool AudioClips::Has(const std::string& name) {
    return System().clips.count(name) > 0;
}

}  // namespace td
