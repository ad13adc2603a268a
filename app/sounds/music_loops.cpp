#include "app/sounds/music_loops.h"

#include <cmath>

#include "app/sounds/sound_synth.h"

namespace td::sounds {
namespace {

// The pitch of a MIDI note number (69 is A4, 440 Hz).
float Hz(int note) {
    return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f);
}

// A chord by its root note (MIDI) and whether it is minor.
struct Chord {
    int root;
    bool minor;
    int third() const { return root + (minor ? 3 : 4); }
    int fifth() const { return root + 7; }
};

// How loud each loop is heard at full source volume; the music source plays it softer still.
constexpr float kMusicLoudnessDb = -16.f;

}  // namespace

std::vector<float> MenuLoop() {
    constexpr float beat = 60.f / 96.f;
    constexpr int bars = 4;
    const Chord chords[bars] = {{60, false}, {57, true}, {53, false}, {55, false}};  // C Am F G
    SoundBuffer b(beat * 4 * bars + 1.5f);
    for (int bar = 0; bar < bars; ++bar) {
        const Chord c = chords[bar];
        const float at = beat * 4 * static_cast<float>(bar);
        // The pad: the chord held through the bar, swelling in.
        for (int note : {c.root, c.third(), c.fifth()}) {
            b.Add(Tone{at,
                       beat * 4 + 0.3f,
                       Hz(note),
                       Hz(note),
                       Wave::Triangle,
                       0.11f,
                       {0.35f, 0, 0.4f},
                       4.5f,
                       0.003f});
        }
        // The bass: the root on beats one and three.
        for (int beatInBar : {0, 2}) {
            b.Add(Tone{at + beat * static_cast<float>(beatInBar),
                       beat * 1.8f,
                       Hz(c.root - 24),
                       Hz(c.root - 24),
                       Wave::Sine,
                       0.35f,
                       {0.01f, beat * 2.2f, 0.1f}});
        }
        // The arpeggio: eighth notes up and down the chord, an octave above.
        const int pattern[8] = {c.root,    c.third(), c.fifth(), c.root + 12,
                                c.fifth(), c.third(), c.root,    c.third()};
        for (int i = 0; i < 8; ++i) {
            const int note = pattern[i] + 12;
            b.Add(Tone{at + beat * 0.5f * static_cast<float>(i),
                       0.5f,
                       Hz(note),
                       Hz(note),
                       Wave::Sine,
                       0.16f,
                       {0.004f, 0.35f, 0.05f}});
            b.Add(Tone{at + beat * 0.5f * static_cast<float>(i),
                       0.3f,
                       Hz(note) * 2,
                       Hz(note) * 2,
                       Wave::Triangle,
                       0.04f,
                       {0.004f, 0.15f, 0.05f}});
        }
        // A soft shaker on the off-beats.
        for (int i = 0; i < 4; ++i) {
            b.Add(Noise{at + beat * (static_cast<float>(i) + 0.5f),
                        0.08f,
                        0.05f,
                        0.2f,
                        {0.002f, 0.05f, 0.02f},
                        static_cast<uint32_t>(100 + bar * 4 + i)});
        }
    }
    b.FoldInto(beat * 4 * bars);
    b.NormalizeLoudness(kMusicLoudnessDb);
    return b.Take();
}

std::vector<float> DriveLoop() {
    constexpr float beat = 60.f / 128.f;
    constexpr int bars = 4;
    const Chord chords[bars] = {{57, true}, {53, false}, {60, false}, {55, false}};  // Am F C G
    SoundBuffer b(beat * 4 * bars + 1.f);
    for (int bar = 0; bar < bars; ++bar) {
        const Chord c = chords[bar];
        const float at = beat * 4 * static_cast<float>(bar);
        for (int i = 0; i < 4; ++i) {
            const float t = at + beat * static_cast<float>(i);
            // Kick on every beat, snare on two and four.
            b.Add(Tone{t, 0.18f, 150, 45, Wave::Sine, 0.7f, {0.002f, 0.16f, 0.02f}});
            if (i % 2 == 1)
                b.Add(Noise{
                    t, 0.16f, 0.3f, 0.35f, {0.001f, 0.12f, 0.03f}, static_cast<uint32_t>(7 + bar * 4 + i)});
        }
        for (int i = 0; i < 8; ++i) {
            const float t = at + beat * 0.5f * static_cast<float>(i);
            // Hats on every eighth, the off-beats a touch louder.
            b.Add(Noise{t,
                        0.05f,
                        i % 2 ? 0.09f : 0.05f,
                        0.f,
                        {0.001f, 0.03f, 0.01f},
                        static_cast<uint32_t>(300 + bar * 8 + i)});
            // The bass pulse: the root in eighths, the last one up an octave.
            const int bass = c.root - 24 + (i == 7 ? 12 : 0);
            b.Add(Tone{t, beat * 0.45f, Hz(bass), Hz(bass), Wave::Saw, 0.22f, {0.003f, beat * 0.5f, 0.03f}});
            b.Add(Tone{t, beat * 0.45f, Hz(bass), Hz(bass), Wave::Sine, 0.3f, {0.003f, beat * 0.6f, 0.03f}});
        }
        // The lead: sixteenth notes through the chord, two octaves up, on the second half of each bar.
        const int lead[8] = {c.root,      c.third(), c.fifth(), c.third(),
                             c.root + 12, c.fifth(), c.third(), c.fifth()};
        for (int i = 0; i < 8; ++i) {
            const int note = lead[i] + 12;
            b.Add(Tone{at + beat * 2 + beat * 0.25f * static_cast<float>(i),
                       0.2f,
                       Hz(note),
                       Hz(note),
                       Wave::Square,
                       0.07f,
                       {0.003f, 0.14f, 0.03f}});
        }
        // A chord stab on the first beat.
        for (int note : {c.root, c.third(), c.fifth()}) {
            b.Add(
                Tone{at, beat * 1.5f, Hz(note), Hz(note), Wave::Triangle, 0.08f, {0.01f, beat * 1.2f, 0.1f}});
        }
    }
    b.FoldInto(beat * 4 * bars);
    b.NormalizeLoudness(kMusicLoudnessDb);
    return b.Take();
}

}  // namespace td::sounds
