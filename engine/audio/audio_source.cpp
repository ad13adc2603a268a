// Audio sources and clips.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/audio/audio_system.h"
#include "platform/log.h"

namespace td {
namespace {

AudioSystem& System() {
    return World::Current().System<AudioSystem>();
}
// Gives null when there is no world or no audio system, so stopping and queries can do nothing in
// that case, for instance while a world is going away.
AudioSystem* Existing() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<AudioSystem>() : nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    // A length that is not finite becomes 0.
    c->length = std::isfinite(lengthSeconds) ? std::max(0.f, lengthSeconds) : 0.f;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    // Frequency and channels are raised to at least 1 because the length divides by both: 88200
    // samples in 2 channels at 44100 give 1 second.
    c->frequency = std::max(1, frequency);
    c->channels = std::max(1, channels);
    c->samples = std::move(samples);
    c->length = static_cast<float>(static_cast<double>(c->samples.size()) / c->channels / c->frequency);
    return c;
}

void AudioRecorder::Submit(const AudioEvent& event) {
    // When full, the older half goes at once, so not every later event has to shift the list. At a
    // capacity of 1, half rounds to 0, hence the minimum of 1. A capacity of 0 means no limit.
    if (capacity > 0 && events.size() >= capacity) {
        const size_t drop = std::max<size_t>(1, events.size() / 2);
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped += drop;
    }
    events.push_back(event);
}

std::vector<AudioEvent> AudioRecorder::Plays(const std::string& clipName) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events) {
        if (e.kind != AudioEventKind::Play) continue;
        // An empty name matches each Play event, even one without a clip.
        if (!clipName.empty() && (!e.clip || e.clip->name != clipName)) continue;
        out.push_back(e);
    }
    return out;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // One-shots are stopped as well, not just the main voice.
    if (AudioSystem* s = Existing()) s->StopAll(*this);
    playback_.mainVoice = 0;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Error("AudioSource: cannot play on ", name(), ", it is disabled or inactive");
        return;
    }
    if (!clip) return;  // nothing to play
    AudioSystem& s = System();
    // A time set while nothing played is used for this start; a voice that is still there, even
    // paused, is replaced and starts from 0.
    float start = playback_.startTime;
    // mainVoice may still hold the id of a voice that has ended. Find then gives null, and ids are
    // not reused, so it cannot hit another voice.
    if (s.Find(playback_.mainVoice)) {
        s.Stop(playback_.mainVoice);
        start = 0;
    }
    playback_.startTime = 0;
    playback_.mainVoice = s.Start(*this, clip, 1.f, false, start);
}

void AudioSource::Stop() {
    playback_.startTime = 0;
    playback_.mainVoice = 0;
    if (AudioSystem* s = Existing()) s->StopAll(*this);
}

void AudioSource::Pause() {
    // Reaches the main voice only; one-shots play on.
    if (AudioSystem* s = Existing()) s->SetPaused(playback_.mainVoice, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = Existing()) s->SetPaused(playback_.mainVoice, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("AudioSource: PlayOneShot on ", name(), " without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Error("AudioSource: cannot play a one-shot on ", name(), ", it is disabled or inactive");
        return;
    }
    // The id is not kept, so a one-shot can be stopped just together with all voices of this
    // source. A volume scale that is not finite becomes silence.
    System().Start(*this, oneShot, std::isfinite(volumeScale) ? volumeScale : 0.f, true, 0.f);
}

// A paused main voice does not count, but a one-shot sounding beside it does.
bool AudioSource::isPlaying() const {
    AudioSystem* s = Existing();
    if (!s) return false;
    if (const AudioVoice* v = s->Find(playback_.mainVoice); v && !v->paused) return true;
    return s->AnyOneShot(*this);
}

float AudioSource::time() const {
    AudioSystem* s = Existing();
    if (const AudioVoice* v = s ? s->Find(playback_.mainVoice) : nullptr) return static_cast<float>(v->time);
    return playback_.startTime;
}

// Seeks the live voice if there is one. Otherwise the time, held to the clip's length, waits for
// the next Play and is what time() returns; without a clip it becomes 0.
void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    AudioSystem* s = Existing();
    if (s && s->Find(playback_.mainVoice)) {
        s->Seek(playback_.mainVoice, seconds);
        return;
    }
    const float length = clip ? clip->length : 0.f;
    playback_.startTime = std::clamp(seconds, 0.f, length);
}

}  // namespace td
