/*
 * Turns queued engine events into a list of playing voices and renders that list as one limited
 * stereo block per call. Apply edits the shared voice list: it adds, drops or flags voices and
 * sets targets, but makes no sound. Mix then lets each unpaused voice add itself to the cleared
 * output, drops the ones that finished, and applies gain and limiting to the sum. A voice's
 * position, volume and pitch carry over from block to block, so consecutive blocks join without a
 * jump.
 */
#include "backends/sdl/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace td::sdl {

VoiceMixer::Voice* VoiceMixer::Find(uint64_t id) {
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

void VoiceMixer::Remove(uint64_t id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void VoiceMixer::Apply(const AudioEvent& event) {
    switch (event.kind) {
        case AudioEventKind::Play: {
            if (!event.clip) return;
            // Voices are appended as they arrive, so the front one is the oldest.
            if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
            Voice v;
            v.id = event.voice;
            v.clip = event.clip;
            // Seconds become clip frames: 0.5 s of a 44100 Hz clip starts at frame 22050.
            v.position = std::max(0.0, static_cast<double>(event.time) * event.clip->frequency);
            v.volume = v.targetVolume = event.volume;
            v.pitch = v.targetPitch = event.pitch;
            v.loop = event.loop;
            voices_.push_back(std::move(v));
            return;
        }
        case AudioEventKind::Stop:
            Remove(event.voice);
            return;
        case AudioEventKind::End:
            if (Voice* v = Find(event.voice)) {
                // A loop has no last sample to play out to, so it goes at once.
                if (v->loop)
                    Remove(event.voice);
                else
                    v->ending = true;
            }
            return;
        case AudioEventKind::Pause:
        case AudioEventKind::Resume:
            if (Voice* v = Find(event.voice)) v->paused = event.kind == AudioEventKind::Pause;
            return;
        case AudioEventKind::Change:
            if (Voice* v = Find(event.voice)) {
                v->targetVolume = event.volume;
                v->targetPitch = event.pitch;
                const double wanted = static_cast<double>(event.time) * v->clip->frequency;
                // At 44100 Hz the tolerance is 6615 frames; smaller differences are clock drift,
                // and correcting them would be heard as a jump.
                if (std::abs(wanted - v->position) > kSeekTolerance * v->clip->frequency)
                    v->position = wanted;
            }
            return;
    }
}

bool VoiceMixer::MixVoice(Voice& voice, float* out, int frames) {
    const AudioClip& clip = *voice.clip;
    const int channels = std::max(1, clip.channels);
    const auto clipFrames = static_cast<int64_t>(clip.samples.size() / static_cast<std::size_t>(channels));
    // Such a voice never advances, so it stays listed until End marks it.
    if (clipFrames == 0) return !voice.ending;  // a clip known by its length only is silent
    const float* samples = clip.samples.data();
    const double rateRatio = static_cast<double>(clip.frequency) / rate_;
    const float startVolume = voice.volume, startPitch = voice.pitch;
    auto frameAt = [&](int64_t index, int channel) -> float {
        // Interpolation reads one frame ahead: past the end a loop wraps to its start, other clips
        // fade towards zero.
        if (index >= clipFrames) {
            if (!voice.loop) return 0.f;
            index %= clipFrames;
        }
        // A mono clip feeds both outputs from channel 0.
        return samples[index * channels + std::min(channel, channels - 1)];
    };
    for (int i = 0; i < frames; ++i) {
        // Using i + 1 makes the last frame land exactly on the target: 4 frames give 0.25, 0.5,
        // 0.75, 1.
        const float blend = static_cast<float>(i + 1) / static_cast<float>(frames);
        const float volume = startVolume + (voice.targetVolume - startVolume) * blend;
        const float pitch = startPitch + (voice.targetPitch - startPitch) * blend;
        const auto index = static_cast<int64_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
        for (int c = 0; c < 2; ++c) {
            const float a = frameAt(index, c), b = frameAt(index + 1, c);
            out[2 * i + c] += (a + (b - a) * frac) * volume;
        }
        // A 44100 Hz clip on a 48000 Hz device at pitch 1 advances 0.91875 clip frames per output
        // frame.
        voice.position += static_cast<double>(pitch) * rateRatio;
        if (voice.position >= static_cast<double>(clipFrames)) {
            if (!voice.loop || voice.ending) return false;
            // The overshoot is kept so the loop stays in time: 100.4 in a 100-frame clip becomes
            // 0.4.
            voice.position = std::fmod(voice.position, static_cast<double>(clipFrames));
        }
    }
    voice.volume = voice.targetVolume;
    voice.pitch = voice.targetPitch;
    return true;
}

void VoiceMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * frames, 0.f);
    // Removal waits until the loop ends, because erasing would invalidate its iteration.
    std::vector<uint64_t> finished;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        if (!MixVoice(v, out, frames)) finished.push_back(v.id);
    }
    for (uint64_t id : finished) Remove(id);
    // Soft limiter: many overlapping payout ticks must not wrap around into noise.
    for (int i = 0; i < 2 * frames; ++i) {
        // Up to 0.5 the signal is unchanged; above, it bends smoothly towards 1, so 1.0 comes out
        // near 0.88.
        const float x = out[i] * masterGain;
        out[i] =
            std::abs(x) <= 0.5f ? x : std::copysign(0.5f + 0.5f * std::tanh((std::abs(x) - 0.5f) * 2.f), x);
    }
}

}  // namespace td::sdl
