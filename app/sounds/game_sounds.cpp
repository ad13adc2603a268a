#include "app/sounds/game_sounds.h"

#include <functional>
#include <utility>

#include "app/sounds/sound_synth.h"
#include "platform/audio.h"

namespace td::sounds {
namespace {

// Equal-tempered pitches used below.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f, B5 = 987.77f;

std::vector<float> Click() {
    SoundBuffer b(0.045f);
    b.Add(Tone{0, 0.04f, 2200, 1100, Wave::Sine, 0.8f, {0.001f, 0.02f, 0.005f}});
    b.Add(Noise{0, 0.012f, 0.25f, 0.3f, {0.0005f, 0.006f, 0.002f}, 7});
    b.Normalize(0.8f);
    return b.Take();
}

std::vector<float> CashCounter() {
    SoundBuffer b(0.07f);
    b.Add(Tone{0, 0.07f, 1760, 1760, Wave::Triangle, 0.6f, {0.001f, 0.05f, 0.01f}});
    b.Add(Tone{0, 0.05f, 3520, 3520, Wave::Sine, 0.25f, {0.001f, 0.03f, 0.01f}});
    b.Normalize(0.8f);
    return b.Take();
}

std::vector<float> CashAppear() {
    SoundBuffer b(0.45f);
    b.Add(Tone{0, 0.3f, E6, E6, Wave::Triangle, 0.5f, {0.002f, 0.25f, 0.03f}});
    b.Add(Tone{0.08f, 0.35f, G6, G6, Wave::Triangle, 0.5f, {0.002f, 0.3f, 0.05f}});
    b.Add(Tone{0.08f, 0.35f, G6 * 2, G6 * 2, Wave::Sine, 0.15f, {0.002f, 0.15f, 0.05f}});
    b.Normalize(0.8f);
    return b.Take();
}

std::vector<float> LevelComplete() {
    SoundBuffer b(1.4f);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.12f * static_cast<float>(i);
        b.Add(Tone{at, 0.3f, notes[i], notes[i], Wave::Square, 0.22f, {0.004f, 0.25f, 0.04f}});
        b.Add(Tone{at, 0.3f, notes[i] * 2, notes[i] * 2, Wave::Sine, 0.12f, {0.004f, 0.2f, 0.04f}});
    }
    // The final chord rings out with a little vibrato.
    for (float hz : {C5, E5, G5, C6}) {
        b.Add(Tone{0.48f, 0.9f, hz, hz, Wave::Triangle, 0.22f, {0.01f, 0.8f, 0.2f}, 5.5f, 0.006f});
    }
    b.Normalize(0.85f);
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
    b.Normalize(0.8f);
    return b.Take();
}

std::vector<float> CoinPickup() {
    SoundBuffer b(0.28f);
    b.Add(Tone{0, 0.08f, B5, B5, Wave::Square, 0.3f, {0.001f, 0.08f, 0.01f}});
    b.Add(Tone{0.06f, 0.22f, E6, E6, Wave::Square, 0.3f, {0.001f, 0.2f, 0.03f}});
    b.Add(Tone{0.06f, 0.2f, E6 * 2, E6 * 2, Wave::Sine, 0.12f, {0.001f, 0.12f, 0.03f}});
    b.Normalize(0.75f);
    return b.Take();
}

std::vector<float> CarAlarm() {
    SoundBuffer b(1.6f);
    for (int i = 0; i < 8; ++i) {
        const float hz = i % 2 == 0 ? 960.f : 700.f;
        b.Add(Tone{0.2f * static_cast<float>(i), 0.2f, hz, hz, Wave::Square, 0.35f, {0.004f, 0, 0.01f}});
    }
    b.Normalize(0.6f);
    return b.Take();
}

std::vector<float> Crash() {
    SoundBuffer b(0.4f);
    b.Add(Tone{0, 0.3f, 120, 45, Wave::Sine, 0.9f, {0.002f, 0.22f, 0.03f}});
    b.Add(Noise{0, 0.25f, 0.6f, 0.7f, {0.001f, 0.15f, 0.04f}, 11});
    b.Add(Noise{0.02f, 0.12f, 0.25f, 0.1f, {0.001f, 0.06f, 0.02f}, 5});
    b.Normalize(0.85f);
    return b.Take();
}

const std::vector<std::pair<std::string, std::function<std::vector<float>()>>>& Makers() {
    static const std::vector<std::pair<std::string, std::function<std::vector<float>()>>> makers = {
        {"click", Click},           {"cashCounter", CashCounter}, {"cashAppear", CashAppear},
        {"levelComplete", LevelComplete}, {"confetti", Confetti},   {"coinPickup", CoinPickup},
        {"carAlarm", CarAlarm},     {"crash", Crash},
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

void RegisterGameSounds() {
    for (const auto& [name, make] : Makers()) {
        AudioClips::Register(name, AudioClip::FromSamples(name, make(), kSampleRate));
    }
}

}  // namespace td::sounds
