#pragma once
// The voice mixer behind the desktop sound output: it keeps every voice the engine announced
// (platform/audio.h's AudioEvent) and mixes them into interleaved stereo float frames at the
// device's rate, resampling each clip by its pitch and scaling it by its heard volume.
//
// Rules:
// - Apply() takes the engine's events in the order they came (main thread); Mix() runs on the
//   audio thread. The caller serialises the two (the SDL output holds the device lock).
// - The engine's clock decides when a voice ends. On End a voice that does not loop still plays
//   out its last samples, so the engine's frame-rounded clock never clips a sound; Stop cuts it.
// - A Change moves the play position only when it differs from the mixer's by more than
//   kSeekTolerance seconds (a SetTime); every Change sets volume and pitch, which glide to their
//   new values over one mixed block so changes never click.
// - At most kMaxVoices play at once; a new voice beyond that replaces the oldest.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace td::sdl {

class VoiceMixer {
public:
    static constexpr std::size_t kMaxVoices = 64;
    static constexpr double kSeekTolerance = 0.15;

    explicit VoiceMixer(int deviceRate) : rate_(deviceRate > 0 ? deviceRate : 48000) {}

    void Apply(const AudioEvent& event);
    // Writes `frames` stereo frames (2 x frames floats) into `out`, replacing what was there.
    void Mix(float* out, int frames);

    int deviceRate() const { return rate_; }
    std::size_t VoiceCount() const { return voices_.size(); }
    // Output gain after mixing, before the limiter (0..1).
    float masterGain = 0.8f;

private:
    struct Voice {
        uint64_t id = 0;
        AudioClipRef clip;
        double position = 0;  // in clip frames
        float volume = 1, targetVolume = 1;
        float pitch = 1, targetPitch = 1;
        bool loop = false;
        bool paused = false;
        bool ending = false;  // the engine said End: play to the clip's end, then go
    };
    Voice* Find(uint64_t id);
    void Remove(uint64_t id);
    // Adds one voice's block to `out`; false when the voice has played out.
    bool MixVoice(Voice& voice, float* out, int frames);

    int rate_;
    std::vector<Voice> voices_;
};

}  // namespace td::sdl
