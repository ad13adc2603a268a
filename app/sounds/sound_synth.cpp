/*
 * Adds tones and noise sample by sample into a buffer whose length is fixed at construction, then
 * levels it and, for loops, joins its end to its start. Sounds are summed without clipping, so
 * levelling comes after the last sound is added. A loop is cut to length before it is levelled,
 * because folding changes the loudness at the start. Taking the samples moves them out and comes
 * last.
 */
#include "app/sounds/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace td::sounds {
namespace {

// Only the fractional part of the phase counts, so it may grow without limit. The triangle runs
// from -1 at 0 to 1 at half a cycle and back.
float WaveAt(Wave wave, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * p));
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Square:
            return p < 0.5 ? 0.7f : -0.7f;  // squares sound louder: keep them level with the rest
        case Wave::Saw:
            return static_cast<float>(2 * p - 1) * 0.8f;
    }
    return 0.f;
}

}  // namespace

// The release multiplies the decayed level, so the gain reaches zero at the end even for a held
// note. With an attack of 0.002 and a decay of 0.25, the gain at 0.252 s is e^-4, about 0.018.
float EnvelopeAt(const Envelope& e, float t, float length) {
    if (t < 0 || t > length) return 0.f;
    float gain = 1.f;
    if (e.attack > 0 && t < e.attack)
        gain = t / e.attack;
    else if (e.decay > 0)
        gain = std::exp(-4.f * (t - e.attack) / e.decay);
    const float left = length - t;
    if (e.release > 0 && left < e.release) gain *= left / e.release;
    return gain;
}

SoundBuffer::SoundBuffer(float seconds)
    : samples_(static_cast<size_t>(std::max(0.f, seconds) * kSampleRate), 0.f) {}

void SoundBuffer::Add(const Tone& tone) {
    const auto first = static_cast<size_t>(std::max(0.f, tone.start) * kSampleRate);
    const auto count = static_cast<size_t>(tone.length * kSampleRate);
    const double ratio = tone.toHz / std::max(1.f, tone.fromHz);
    // The phase is accumulated from the current pitch, which keeps the wave continuous while the
    // pitch glides or wobbles.
    double phase = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Equal times give equal pitch ratios: halfway from 2200 to 1100 Hz the pitch is about
        // 1556 Hz, not 1650.
        double hz = tone.fromHz * std::pow(ratio, t / std::max(1e-4f, tone.length));
        if (tone.vibratoDepth > 0)
            hz *= 1 + tone.vibratoDepth * std::sin(2 * std::numbers::pi * tone.vibratoHz * t);
        phase += hz / kSampleRate;
        samples_[first + i] +=
            WaveAt(tone.wave, phase) * tone.level * EnvelopeAt(tone.envelope, t, tone.length);
    }
}

void SoundBuffer::Add(const Noise& noise) {
    const auto first = static_cast<size_t>(std::max(0.f, noise.start) * kSampleRate);
    const auto count = static_cast<size_t>(noise.length * kSampleRate);
    uint32_t state = noise.seed ? noise.seed : 1;
    float filtered = 0;
    // Stopping at 0.99 lets some new noise through at each step and limits the lift below to 10.
    const float keep = std::clamp(noise.smoothing, 0.f, 0.99f);
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        state = state * 1664525u + 1013904223u;  // a plain LCG: enough for a hiss
        // The low bits of such a generator repeat quickly, so the top 24 are used; they fit a
        // float exactly and map to -1 up to just under 1.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
        filtered = filtered * keep + white * (1 - keep);
        const float t = static_cast<float>(i) / kSampleRate;
        // Darker noise is quieter; lift it back so `level` means the same for both.
        const float lift = 1.f / std::sqrt(std::max(0.01f, 1 - keep));
        samples_[first + i] += filtered * lift * noise.level * EnvelopeAt(noise.envelope, t, noise.length);
    }
}

void SoundBuffer::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : samples_) s *= gain;
}

float SoundBuffer::LoudnessDb() const {
    return ShortTermPeakDb(samples_.data(), samples_.size(), kSampleRate);
}

void SoundBuffer::NormalizeLoudness(float rmsDb, float peakCeiling) {
    const float now = LoudnessDb();
    // Silence measures -120 dB and is left alone, as no gain could raise it.
    if (now <= -119.f) return;
    float gain = std::pow(10.f, (rmsDb - now) / 20.f);
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // The gain itself is lowered rather than the samples clipped, so the waveform keeps its shape
    // and ends up quieter than asked.
    if (loudest * gain > peakCeiling) gain = peakCeiling / loudest;
    for (float& s : samples_) s *= gain;
}

void SoundBuffer::FoldInto(float loopSeconds) {
    const auto loop = static_cast<size_t>(loopSeconds * kSampleRate);
    if (loop == 0 || loop >= samples_.size()) return;
    // A 10 s loop in an 11.5 s buffer has its sample 441000 added to sample 0. The modulo wraps an
    // overhang longer than the loop itself.
    for (size_t i = loop; i < samples_.size(); ++i) samples_[(i - loop) % loop] += samples_[i];
    samples_.resize(loop);
}

void SoundBuffer::CrossfadeInto(float loopSeconds, float fadeSeconds) {
    const auto loop = static_cast<size_t>(loopSeconds * kSampleRate);
    // The fade can be no longer than the overhang. The inner minimum keeps the unsigned
    // subtraction from wrapping when the buffer is shorter than the loop.
    const auto fade = std::min(static_cast<size_t>(fadeSeconds * kSampleRate),
                               samples_.size() - std::min(loop, samples_.size()));
    if (loop == 0 || loop >= samples_.size()) return;
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        // At the first sample the weight is 0, so the loop starts with the sample that originally
        // followed its last one, then moves over to its own start.
        samples_[i] = samples_[i] * w + samples_[loop + i] * (1.f - w);
    }
    samples_.resize(loop);
}

float ShortTermPeakDb(const float* samples, size_t count, int rate, int channels) {
    // At 44100 Hz in mono the window is 2205 samples. A shorter sound is averaged over its own
    // length instead.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(rate) / 20) * static_cast<size_t>(channels);
    double best = 0, sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        // Dropping the sample that leaves the window keeps the sum current in a single pass.
        if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        if (i + 1 >= std::min(window, count))
            best = std::max(best, sum / static_cast<double>(std::min(window, count)));
    }
    // The value is a mean square, so 10 times the logarithm gives the same decibels as 20 times
    // that of the RMS. The 1e-12 limit is exactly -120 dB.
    return best > 1e-12 ? static_cast<float>(10.0 * std::log10(best)) : -120.f;
}

}  // namespace td::sounds
