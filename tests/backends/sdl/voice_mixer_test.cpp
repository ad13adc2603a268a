// The desktop sound mixer: voices follow the engine's events with pitch and heard volume.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/sdl/voice_mixer.h"

namespace td::test {
namespace {

// A clip of `frames` samples all at `level`, at the given rate (mono).
AudioClipRef Flat(int frames, float level, int rate) {
    return AudioClip::FromSamples("flat", std::vector<float>(static_cast<size_t>(frames), level), rate);
}

AudioEvent Event(AudioEventKind kind, uint64_t voice, AudioClipRef clip = nullptr, float volume = 1,
                 float pitch = 1) {
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.clip = std::move(clip);
    e.volume = volume;
    e.pitch = pitch;
    return e;
}

// Mixes `frames` frames and returns the left channel.
std::vector<float> Left(sdl::VoiceMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<size_t>(2 * i)]);
    return left;
}

int NonZero(const std::vector<float>& samples) {
    int n = 0;
    for (float s : samples) n += std::abs(s) > 1e-6f ? 1 : 0;
    return n;
}

TEST(VoiceMixer, PitchPlaysTheClipFasterAndResamplesToTheDeviceRate) {
    struct Case {
        float pitch;
        int clipRate;
        int expectedFrames;
    };
    // 100 clip frames: at pitch 2 they last 50 device frames; a 24 kHz clip on a 48 kHz device 200.
    for (const Case c :
         {Case{1, 48000, 100}, Case{2, 48000, 50}, Case{0.5f, 48000, 200}, Case{1, 24000, 200}}) {
        sdl::VoiceMixer mixer(48000);
        mixer.masterGain = 1;
        mixer.Apply(Event(AudioEventKind::Play, 1, Flat(100, 0.25f, c.clipRate), 1, c.pitch));
        mixer.Apply(Event(AudioEventKind::End, 1));  // the clip plays out, then the voice goes
        const std::vector<float> left = Left(mixer, 400);
        EXPECT_NEAR(NonZero(left), c.expectedFrames, 1) << "pitch " << c.pitch << " rate " << c.clipRate;
        EXPECT_EQ(mixer.VoiceCount(), 0u);
    }
}

TEST(VoiceMixer, VolumeChangesGlideOverOneBlockAndPauseHoldsThePlace) {
    sdl::VoiceMixer mixer(48000);
    mixer.masterGain = 1;
    AudioEvent play = Event(AudioEventKind::Play, 7, Flat(48000, 0.4f, 48000), 1.f);
    play.loop = true;
    mixer.Apply(play);
    EXPECT_NEAR(Left(mixer, 64).back(), 0.4f, 1e-5f);

    AudioEvent quieter = Event(AudioEventKind::Change, 7, nullptr, 0.5f);
    mixer.Apply(quieter);
    const std::vector<float> glide = Left(mixer, 64);
    EXPECT_GT(glide.front(), 0.2f + 1e-3f) << "no jump to the new volume";
    EXPECT_NEAR(glide.back(), 0.2f, 1e-5f);

    mixer.Apply(Event(AudioEventKind::Pause, 7));
    EXPECT_EQ(NonZero(Left(mixer, 64)), 0);
    mixer.Apply(Event(AudioEventKind::Resume, 7));
    EXPECT_NEAR(Left(mixer, 64).back(), 0.2f, 1e-5f);

    mixer.Apply(Event(AudioEventKind::Stop, 7));
    EXPECT_EQ(NonZero(Left(mixer, 64)), 0);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(VoiceMixer, ASetTimeMovesThePositionAndClockJitterDoesNot) {
    // A ramp: sample i holds i / 96000 (below the limiter's knee), so the output tells where the
    // voice plays.
    std::vector<float> ramp(48000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 96000.f;
    auto clip = AudioClip::FromSamples("ramp", ramp, 48000);
    sdl::VoiceMixer mixer(48000);
    mixer.masterGain = 1;
    mixer.Apply(Event(AudioEventKind::Play, 3, clip));
    Left(mixer, 4800);  // 0.1 s in

    AudioEvent jitter = Event(AudioEventKind::Change, 3);
    jitter.time = 0.12f;  // the engine's frame clock is a little ahead: no jump
    mixer.Apply(jitter);
    EXPECT_NEAR(Left(mixer, 1).front(), 0.05f, 1e-3f);

    AudioEvent seek = Event(AudioEventKind::Change, 3);
    seek.time = 0.6f;
    mixer.Apply(seek);
    EXPECT_NEAR(Left(mixer, 1).front(), 0.3f, 1e-3f);
}

TEST(VoiceMixer, ManyLoudVoicesStayWithinFullScaleAndTheOldestMakesRoom) {
    sdl::VoiceMixer mixer(48000);
    for (uint64_t id = 1; id <= sdl::VoiceMixer::kMaxVoices + 6; ++id) {
        mixer.Apply(Event(AudioEventKind::Play, id, Flat(4800, 1.f, 48000)));
    }
    EXPECT_EQ(mixer.VoiceCount(), sdl::VoiceMixer::kMaxVoices);
    std::vector<float> out(512);
    mixer.Mix(out.data(), 256);
    for (float s : out) {
        EXPECT_LE(std::abs(s), 1.f);
        EXPECT_GT(std::abs(s), 0.9f);
    }
}

}  // namespace
}  // namespace td::test
