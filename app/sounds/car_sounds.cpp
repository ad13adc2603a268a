/*
 * Synthesizes the car's sounds as sample vectors: each function mixes tones and noise into a
 * buffer, sets the loudness of the finished mix and hands the samples over. The two loops also
 * need an end that joins their start.
 */
#include "app/sounds/car_sounds.h"

#include "app/sounds/sound_synth.h"

namespace td::sounds {

std::vector<float> EngineLoop() {
    constexpr float loop = 0.5f;
    SoundBuffer b(loop);
    const Envelope held{0, 0, 0};
    // 60 Hz and its harmonics, falling off like a saw, with a 30 Hz rumble under them.
    for (int n = 1; n <= 9; ++n) {
        // Every frequency here fits whole cycles into the 0.5 s loop (60 Hz makes 30, the 30 Hz
        // rumble 15), so the seam does not click.
        const float hz = 60.f * static_cast<float>(n);
        b.Add(Tone{0, loop, hz, hz, Wave::Sine, 0.5f / static_cast<float>(n), held});
    }
    b.Add(Tone{0, loop, 30, 30, Wave::Sine, 0.35f, held});
    b.Add(Tone{0, loop, 120, 120, Wave::Square, 0.08f, held});
    b.NormalizeLoudness(-12.f);
    return b.Take();
}

std::vector<float> TyreSquealLoop() {
    constexpr float loop = 0.5f;
    constexpr float fade = 0.08f;
    SoundBuffer b(loop + fade);
    b.Add(Tone{0, loop + fade, 1600, 1600, Wave::Triangle, 0.3f, {0, 0, 0}, 8.f, 0.03f});
    b.Add(Tone{0, loop + fade, 2400, 2400, Wave::Sine, 0.12f, {0, 0, 0}, 6.f, 0.02f});
    b.Add(Noise{0, loop + fade, 0.18f, 0.3f, {0, 0, 0}, 21});
    // Noise does not repeat, so 0.58 s is rendered for a 0.5 s loop, leaving a tail to blend.
    b.CrossfadeInto(loop, fade);
    b.NormalizeLoudness(-14.f);
    return b.Take();
}

std::vector<float> Brake() {
    SoundBuffer b(0.45f);
    b.Add(Noise{0, 0.45f, 0.5f, 0.6f, {0.01f, 0.35f, 0.05f}, 31});
    b.Add(Tone{0.02f, 0.35f, 950, 820, Wave::Triangle, 0.25f, {0.02f, 0.3f, 0.05f}, 11.f, 0.01f});
    b.NormalizeLoudness(-18.f);
    return b.Take();
}

}  // namespace td::sounds
