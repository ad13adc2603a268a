#pragma once
// Small synthesisers for the game's sounds: tones that glide between two pitches, noise bursts,
// all shaped by an attack / decay envelope and mixed into one mono buffer at a fixed rate.
// Deterministic: the noise comes from a seeded generator, so every run makes the same samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace td::sounds {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

struct Envelope {
    float attack = 0.005f;  // seconds from silence to the peak
    float decay = 0.1f;     // seconds for the level to fall to about 1/e^4 after the peak (0: hold)
    float release = 0.01f;  // seconds of fade at the very end
};

struct Tone {
    float start = 0;                 // seconds into the buffer
    float length = 0.1f;             // seconds
    float fromHz = 440, toHz = 440;  // an exponential glide from one to the other
    Wave wave = Wave::Sine;
    float level = 0.5f;
    Envelope envelope;
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
};

struct Noise {
    float start = 0;
    float length = 0.1f;
    float level = 0.3f;
    float smoothing = 0;  // 0: white; towards 1: darker (a one-pole low-pass)
    Envelope envelope;
    uint32_t seed = 1;
};

class SoundBuffer {
public:
    explicit SoundBuffer(float seconds);
    void Add(const Tone& tone);
    void Add(const Noise& noise);
    // Scales so the loudest sample reaches `peak`.
    void Normalize(float peak);
    // Scales so the loudest 50 ms of the sound has an RMS level of `rmsDb` dB below full scale
    // (how loud it is heard, whatever its shape), then lowers it further if a sample would pass
    // `peakCeiling`. The game's sounds are levelled with it so that none drowns another.
    void NormalizeLoudness(float rmsDb, float peakCeiling = 0.95f);
    // The loudest 50 ms RMS level in dB below full scale (-120 for silence).
    float LoudnessDb() const;
    // For a loop of `loopSeconds`: whatever rings on past the loop's end is added onto its start,
    // and the buffer is cut to the loop, so it repeats without a seam.
    void FoldInto(float loopSeconds);
    // For a sustained loop of `loopSeconds` made `fadeSeconds` longer: its overhang is faded into
    // its start, and the buffer is cut to the loop (a steady hiss loops without a seam).
    void CrossfadeInto(float loopSeconds, float fadeSeconds);
    std::vector<float> Take() { return std::move(samples_); }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::vector<float> samples_;
};

// The loudest RMS level over any 50 ms of interleaved samples, in dB below full scale (-120 for
// silence): how loud a sound is heard, used to level the sounds and to measure the mix.
float ShortTermPeakDb(const float* samples, size_t count, int rate, int channels = 1);

// The envelope's gain at `t` seconds into a sound of `length` seconds.
float EnvelopeAt(const Envelope& envelope, float t, float length);

}  // namespace td::sounds
