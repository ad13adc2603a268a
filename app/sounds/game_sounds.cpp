/*
 * Mixes tones and noise bursts into fixed-length buffers, levels each result by loudness and hands
 * the samples to the clip registry. Two tables pair names with maker functions, one for one-shots
 * and one for loops. The name lists and the registration both read these tables, so they agree on
 * names and order, and a new sound needs just a maker and a table entry. One-shots are synthesised
 * again at every registration, while the loops' samples are kept for the life of the process.
 */
#include "app/sounds/game_sounds.h"

#include <functional>
#include <utility>

#include "app/sounds/car_sounds.h"
#include "app/sounds/music_loops.h"
#include "app/sounds/sound_synth.h"
#include "platform/audio.h"

namespace td::sounds {
namespace {

// Equal-tempered pitches used below.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f,
                B5 = 987.77f;

// A sine falling an octave in 40 ms makes the tick, and 12 ms of noise gives it an edge. The whole
// sound is shorter than the 50 ms loudness window, so its level is averaged over all of its 45 ms.
std::vector<float> Click() {
    SoundBuffer b(0.045f);
    b.Add(Tone{0, 0.04f, 2200, 1100, Wave::Sine, 0.8f, {0.001f, 0.02f, 0.005f}});
    b.Add(Noise{0, 0.012f, 0.25f, 0.3f, {0.0005f, 0.006f, 0.002f}, 7});
    b.NormalizeLoudness(-18.f);
    return b.Take();
}

std::vector<float> CashCounter() {
    // Bright and dense: the sound manager plays each tick at a sixth of full volume.
    SoundBuffer b(0.07f);
    // A decay of 0 holds both tones at full gain until their 30 ms release, which keeps so short a
    // tick dense.
    b.Add(Tone{0, 0.06f, 1760, 1760, Wave::Square, 0.6f, {0.002f, 0, 0.03f}});
    b.Add(Tone{0, 0.06f, 3520, 3520, Wave::Sine, 0.2f, {0.002f, 0, 0.03f}});
    // Together the two waves peak near 0.62, so reaching -2.5 dB RMS would push samples past full
    // scale. The ceiling sets the gain instead: about 0.98 / 0.62, or 1.6.
    b.NormalizeLoudness(-2.5f, 0.98f);
    return b.Take();
}

std::vector<float> CashAppear() {
    SoundBuffer b(0.45f);
    b.Add(Tone{0, 0.3f, E6, E6, Wave::Triangle, 0.5f, {0.002f, 0.25f, 0.03f}});
    // Enters while the first note still rings and ends at 0.43 s, inside the 0.45 s buffer;
    // whatever runs past a buffer's end is dropped.
    b.Add(Tone{0.08f, 0.35f, G6, G6, Wave::Triangle, 0.5f, {0.002f, 0.3f, 0.05f}});
    b.Add(Tone{0.08f, 0.35f, G6 * 2, G6 * 2, Wave::Sine, 0.15f, {0.002f, 0.15f, 0.05f}});
    b.NormalizeLoudness(-18.f);
    return b.Take();
}

std::vector<float> LevelComplete() {
    SoundBuffer b(1.4f);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        // The notes start at 0, 0.12, 0.24 and 0.36 s and overlap, as each lasts 0.3 s. The chord
        // below comes in on the next step, 0.48 s, and ends at 1.38 s, just within the buffer.
        const float at = 0.12f * static_cast<float>(i);
        b.Add(Tone{at, 0.3f, notes[i], notes[i], Wave::Square, 0.22f, {0.004f, 0.25f, 0.04f}});
        b.Add(Tone{at, 0.3f, notes[i] * 2, notes[i] * 2, Wave::Sine, 0.12f, {0.004f, 0.2f, 0.04f}});
    }
    // The final chord rings out with a little vibrato.
    for (float hz : {C5, E5, G5, C6}) {
        b.Add(Tone{0.48f, 0.9f, hz, hz, Wave::Triangle, 0.22f, {0.01f, 0.8f, 0.2f}, 5.5f, 0.006f});
    }
    b.NormalizeLoudness(-15.f);
    return b.Take();
}

std::vector<float> Confetti() {
    SoundBuffer b(0.7f);
    b.Add(Noise{0, 0.08f, 0.9f, 0.5f, {0.001f, 0.05f, 0.01f}, 3});
    b.Add(Tone{0, 0.06f, 320, 90, Wave::Sine, 0.6f, {0.001f, 0.05f, 0.01f}});
    // Sparkles: short high pings scattered after the pop.
    const float pings[][2] = {{0.07f, 2637}, {0.13f, 3136}, {0.19f, 2349}, {0.24f, 3520},
                              {0.31f, 2794}, {0.37f, 3951}, {0.45f, 3136}, {0.52f, 4186}};
    for (const auto& p : pings) {
        b.Add(Tone{p[0], 0.12f, p[1], p[1], Wave::Sine, 0.25f, {0.001f, 0.09f, 0.02f}});
    }
    b.NormalizeLoudness(-18.f);
    return b.Take();
}

std::vector<float> CoinPickup() {
    SoundBuffer b(0.28f);
    b.Add(Tone{0, 0.08f, B5, B5, Wave::Square, 0.3f, {0.001f, 0.08f, 0.01f}});
    // Starts 20 ms before the first note ends, so the step up a fourth has no gap.
    b.Add(Tone{0.06f, 0.22f, E6, E6, Wave::Square, 0.3f, {0.001f, 0.2f, 0.03f}});
    b.Add(Tone{0.06f, 0.2f, E6 * 2, E6 * 2, Wave::Sine, 0.12f, {0.001f, 0.12f, 0.03f}});
    b.NormalizeLoudness(-16.f);
    return b.Take();
}

std::vector<float> CarAlarm() {
    SoundBuffer b(1.6f);
    for (int i = 0; i < 8; ++i) {
        const float hz = i % 2 == 0 ? 960.f : 700.f;
        // Eight steps of 0.2 s fill the 1.6 s buffer. The short attack and release take each step
        // to silence at its ends, so the jumps between 960 and 700 Hz do not click.
        b.Add(Tone{0.2f * static_cast<float>(i), 0.2f, hz, hz, Wave::Square, 0.35f, {0.004f, 0, 0.01f}});
    }
    b.NormalizeLoudness(-19.f);
    return b.Take();
}

std::vector<float> Crash() {
    SoundBuffer b(0.4f);
    b.Add(Tone{0, 0.3f, 120, 45, Wave::Sine, 0.9f, {0.002f, 0.22f, 0.03f}});
    b.Add(Noise{0, 0.25f, 0.6f, 0.7f, {0.001f, 0.15f, 0.04f}, 11});
    // The seed differs from the burst above because equal seeds would draw the same random values.
    // Less smoothing makes this burst the brighter of the two.
    b.Add(Noise{0.02f, 0.12f, 0.25f, 0.1f, {0.001f, 0.06f, 0.02f}, 5});
    b.NormalizeLoudness(-14.f);
    return b.Take();
}

std::vector<float> Fail() {
    // A falling "wah-wah": four notes down a semitone each, the last one wobbling out.
    SoundBuffer b(1.5f);
    const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};  // G4 F#4 F4 E4
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float at = 0.28f * static_cast<float>(i);
        const float length = last ? 0.7f : 0.3f;
        // The last note sags 3%, from 329.63 to about 319.7 Hz, and wobbles by 2% six times a
        // second. For the others the ratio is 1 and the vibrato depth 0, so their pitch stays put.
        b.Add(Tone{at,
                   length,
                   notes[i],
                   notes[i] * (last ? 0.97f : 1.f),
                   Wave::Square,
                   0.3f,
                   {0.01f, last ? 0.8f : 0.3f, 0.06f},
                   last ? 6.f : 0.f,
                   last ? 0.02f : 0.f});
        b.Add(Tone{at,
                   length,
                   notes[i] / 2,
                   notes[i] / 2,
                   Wave::Triangle,
                   0.3f,
                   {0.01f, last ? 0.8f : 0.3f, 0.06f}});
    }
    b.NormalizeLoudness(-16.f);
    return b.Take();
}

std::vector<float> Turbo() {
    SoundBuffer b(0.9f);
    // A rising engine roar under a rush of air.
    b.Add(Tone{0, 0.8f, 90, 260, Wave::Square, 0.35f, {0.01f, 0.6f, 0.15f}});
    // Both ends of this glide are twice those of the tone above, so the two stay an octave apart
    // all the way up.
    b.Add(Tone{0, 0.8f, 180, 520, Wave::Triangle, 0.25f, {0.01f, 0.6f, 0.15f}});
    b.Add(Noise{0, 0.85f, 0.7f, 0.6f, {0.05f, 0.5f, 0.25f}, 13});
    b.NormalizeLoudness(-16.f);
    return b.Take();
}

using Maker = std::function<std::vector<float>()>;

// A function-local static is built on the first call, so the table does not depend on the order in
// which globals are initialised.
const std::vector<std::pair<std::string, Maker>>& Loops() {
    static const std::vector<std::pair<std::string, Maker>> loops = {
        {"musicMenu", MenuLoop},
        {"musicDrive", DriveLoop},
        {"engine", EngineLoop},
        {"tyreSqueal", TyreSquealLoop},
    };
    return loops;
}

const std::vector<std::pair<std::string, std::function<std::vector<float>()>>>& Makers() {
    static const std::vector<std::pair<std::string, std::function<std::vector<float>()>>> makers = {
        {"click", Click},
        {"cashCounter", CashCounter},
        {"cashAppear", CashAppear},
        {"levelComplete", LevelComplete},
        {"confetti", Confetti},
        {"coinPickup", CoinPickup},
        {"carAlarm", CarAlarm},
        {"crash", Crash},
        {"fail", Fail},
        {"brake", Brake},
        {"turbo", Turbo},
    };
    return makers;
}

}  // namespace

const std::vector<std::string>& GameSoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : Makers()) out.push_back(name);
        return out;
    }();
    return names;
}

const std::vector<std::string>& LoopSoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : Loops()) out.push_back(name);
        return out;
    }();
    return names;
}

void RegisterGameSounds() {
    for (const auto& [name, make] : Makers()) {
        // Each one-shot is rendered here on every call, which is affordable because they are
        // short.
        AudioClips::Register(name, AudioClip::FromSamples(name, make(), kSampleRate));
    }
    // The loops are rendered once per run: they take a moment, and they never change.
    static const std::vector<std::pair<std::string, std::vector<float>>> rendered = [] {
        std::vector<std::pair<std::string, std::vector<float>>> out;
        for (const auto& [name, make] : Loops()) out.emplace_back(name, make());
        return out;
    }();
    // Registration is repeated on every call because the registry belongs to the current World;
    // just the rendering is skipped.
    for (const auto& [name, samples] : rendered) {
        AudioClips::Register(name, AudioClip::FromSamples(name, samples, kSampleRate));
    }
}

}  // namespace td::sounds
