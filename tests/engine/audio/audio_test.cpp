/*
 * Plays clips through AudioSource and checks both the state of the source and the events sent to
 * the audio output. By default that output is a recorder, so a test acts on a source, runs frames
 * and then reads the recorded kinds, volumes, pitches and times. A source can have several voices
 * at once, its own clip and its one-shots, and isPlaying covers them together. Audio runs in real
 * time at 60 frames to the second, whatever the time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace td {
namespace {

class AudioTest : public ::testing::Test {
protected:
    World world;
    // The clip's name is \"coin\", and plays are counted under that name, not under the name of
    // this member.
    AudioClipRef chime = AudioClip::Create("coin", 1.f);

    AudioSource* MakeSource(const std::string& name = "pickup", bool playOnAwake = false) {
        BuildScope scope;
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = chime;
        s->playOnAwake = playOnAwake;
        return s;
    }
    // Recorder() is null while another output is installed, so this must not be called then.
    AudioRecorder& Recorded() { return *Audio::Recorder(); }
    std::vector<AudioEventKind> Kinds() {
        std::vector<AudioEventKind> out;
        for (const AudioEvent& e : Recorded().events) out.push_back(e.kind);
        return out;
    }
};

struct PitchCase {
    float pitch;
    int lastPlayingFrame;  // a 1 s clip started before frame 1 still plays after this many frames
};

class PitchedPlayback : public ::testing::TestWithParam<PitchCase> {};

// A 1 s clip lasts 1 / pitch seconds. At 1.25 that is 0.8 s or 48 frames, so it still plays after
// 47 and has ended after one more.
TEST_P(PitchedPlayback, EndsAfterLengthOverPitchWhateverTheTimeScale) {
    World world;
    auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
    // Without a BuildScope the source already exists here. Automatic play is off before the clip
    // is set, so Play below is the one start.
    source->playOnAwake = false;
    source->clip = AudioClip::Create("tick", 1.f);
    source->pitch = GetParam().pitch;
    Time::SetTimeScale(0.05f);  // audio runs in real time
    source->Play();
    world.RunFrames(GetParam().lastPlayingFrame);
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::Recorder()->events.back().kind, AudioEventKind::End);
    EXPECT_EQ(source->time(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchedPlayback,
                         ::testing::Values(PitchCase{1.f, 59}, PitchCase{2.f, 29}, PitchCase{0.5f, 119},
                                           PitchCase{1.25f, 47}));

TEST_F(AudioTest, PitchZeroHoldsAndLoopsNeverEnd) {
    AudioSource* held = MakeSource("held");
    held->pitch = 0.f;
    held->Play();
    AudioSource* looped = MakeSource("looped");
    looped->loop = true;
    looped->Play();
    world.RunFrames(150);
    EXPECT_TRUE(held->isPlaying());
    EXPECT_EQ(held->time(), 0.f);
    EXPECT_TRUE(looped->isPlaying());
    // 150 frames are 2.5 s, and the time wraps at each pass of the 1 s clip.
    EXPECT_NEAR(looped->time(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, PlayOneShotIsRecordedWithItsHeardVolume) {
    AudioSource* source = MakeSource();
    source->volume = 0.5f;
    AudioListener::SetVolume(0.8f);
    const AudioClipRef click = AudioClip::Create("click", 0.1f);
    source->PlayOneShot(click, 0.5f);
    ASSERT_EQ(Recorded().CountPlays("click"), 1);
    const AudioEvent e = Recorded().Plays("click")[0];
    // The source, the listener and the call multiply: 0.5 * 0.8 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(e.volume, 0.2f);
    EXPECT_TRUE(e.oneShot);
    EXPECT_EQ(e.source, "pickup");
    EXPECT_EQ(source->clip, chime) << "a one-shot leaves the source's clip alone";
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ListenerVolumeZeroSilencesWhatPlaysAndWhatStarts) {
    AudioSource* source = MakeSource();
    source->loop = true;
    source->Play();
    EXPECT_FLOAT_EQ(Recorded().events.back().volume, 1.f);
    AudioListener::SetVolume(0.f);
    // A new listener volume reaches a voice that already plays on the next frame, as a Change
    // event.
    world.RunFrames(1);
    ASSERT_EQ(Recorded().events.back().kind, AudioEventKind::Change);
    EXPECT_EQ(Recorded().events.back().volume, 0.f);
    source->PlayOneShot(chime);
    EXPECT_EQ(Recorded().events.back().volume, 0.f);
    AudioListener::SetVolume(1.f);
    source->mute = true;
    world.RunFrames(1);
    EXPECT_EQ(Recorded().events.back().volume, 0.f) << "muted";
    // The one-shot started a moment ago lasts 1 s, so it cannot end within these few frames and
    // add an event of its own.
    const size_t count = Recorded().events.size();
    world.RunFrames(5);
    EXPECT_EQ(Recorded().events.size(), count) << "no change, no event";
}

TEST_F(AudioTest, PickupChimeRisesInPitchAndResets) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("chime", 0.3f);
    for (int i = 0; i < 20; ++i) {
        source->Play();
        // Raised after Play, so each play has the pitch of the round before: the twentieth starts
        // at 1 + 19 * 0.007 = 1.133 and the source ends at 1.14. Three frames are shorter than the
        // clip, so the last voice is still there to receive the change.
        source->pitch += 0.007f;
        world.RunFrames(3);
    }
    const auto plays = Recorded().Plays("chime");
    ASSERT_EQ(plays.size(), 20u);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.f);
    EXPECT_NEAR(plays[19].pitch, 1.133f, 1e-4f);
    EXPECT_NEAR(source->pitch, 1.14f, 1e-4f);
    // A pitch change while it plays is sent as a change of the voice.
    EXPECT_EQ(Recorded().events.back().kind, AudioEventKind::Change);
    EXPECT_NEAR(Recorded().events.back().pitch, 1.14f, 1e-4f);
}

TEST_F(AudioTest, PlayRestartsStopEndsEverythingPauseHolds) {
    AudioSource* source = MakeSource();
    source->Play();
    world.RunFrames(30);
    source->Play();  // restart from the start
    EXPECT_EQ(source->time(), 0.f);
    source->PlayOneShot(chime);
    source->Pause();
    EXPECT_TRUE(source->isPlaying()) << "the one-shot goes on";
    world.RunFrames(30);
    EXPECT_EQ(source->time(), 0.f) << "paused";
    source->UnPause();
    // The one-shot was not paused and reaches its 1 s here, so its End comes before the Stop. The
    // clip itself has played just these 30 frames since the restart.
    world.RunFrames(30);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Play, restart (stop + play), the one-shot, pause and resume, the one-shot's end, the stop.
    EXPECT_EQ(Kinds(),
              (std::vector<AudioEventKind>{
                  AudioEventKind::Play, AudioEventKind::Stop, AudioEventKind::Play, AudioEventKind::Play,
                  AudioEventKind::Pause, AudioEventKind::Resume, AudioEventKind::End, AudioEventKind::Stop}));
}

TEST_F(AudioTest, SetTimeStartsPartWay) {
    AudioSource* source = MakeSource();
    // A time set before Play is kept as the starting point, which leaves 0.25 s or 15 frames.
    source->SetTime(0.75f);
    source->Play();
    EXPECT_FLOAT_EQ(Recorded().events.back().time, 0.75f);
    world.RunFrames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    AudioSource* source = MakeSource();
    source->loop = true;
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Recorded().events.back().kind, AudioEventKind::Stop);
    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it is removed again before the list goes
    // out of scope.
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    source->Play();
    source->PlayOneShot(chime);
    Log::SetSink(nullptr);
    EXPECT_EQ(errors.size(), 2u);
    // The one play is from before the source was disabled; the two refused calls log errors and
    // send nothing to the output.
    EXPECT_EQ(Recorded().CountPlays(), 1);
    source->SetEnabled(true);  // playOnAwake is off: nothing starts
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEveryEnable) {
    AudioSource* source = MakeSource("alarm", true);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_EQ(Recorded().CountPlays("coin"), 2);
}

TEST_F(AudioTest, DestroyedSourceStopsItsVoices) {
    AudioSource* source = MakeSource();
    source->loop = true;
    source->Play();
    source->PlayOneShot(chime);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 2);
    Destroy(source->gameObject());
    // Neither voice can reach its end in two frames, so both must finish with a Stop.
    world.RunFrames(2);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
    int stops = 0;
    for (const AudioEvent& e : Recorded().events) stops += e.kind == AudioEventKind::Stop;
    EXPECT_EQ(stops, 2);
}

TEST_F(AudioTest, ListenerPauseHoldsEveryVoice) {
    AudioSource* source = MakeSource();
    source->Play();
    world.RunFrames(6);
    AudioListener::SetPause(true);
    world.RunFrames(120);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    AudioListener::SetPause(false);
    // 6 frames before the pause and 54 after it make up the 1 s clip; the 120 paused frames do not
    // count.
    world.RunFrames(54);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ClipRegistryBelongsToTheWorld) {
    AudioClips::Register("levelComplete", AudioClip::Create("fanfare", 2.f));
    ASSERT_TRUE(AudioClips::Has("levelComplete"));
    EXPECT_EQ(AudioClips::Find("levelComplete")->name, "fanfare");
    {
        // While a second world exists, lookups go to its empty registry. When it is destroyed, the
        // outer world's clips must be found again.
        World fresh;
        int errors = 0;
        Log::SetSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
        EXPECT_EQ(AudioClips::Find("levelComplete"), nullptr);
        Log::SetSink(nullptr);
        EXPECT_EQ(errors, 1);
    }
    EXPECT_TRUE(AudioClips::Has("levelComplete"));
}

TEST_F(AudioTest, RecorderKeepsTheLatestEventsOfALongRun) {
    AudioRecorder& rec = Recorded();
    rec.capacity = 10;
    AudioSource* source = MakeSource();
    for (int i = 0; i < 25; ++i) {
        source->pitch = 1.f + 0.01f * static_cast<float>(i);
        source->PlayOneShot(chime);
    }
    EXPECT_LE(rec.events.size(), 10u);
    // No frame runs, so there are just the 25 Play events, and each is either kept or counted as
    // dropped. The bound above allows fewer than 10 kept.
    EXPECT_EQ(rec.events.size() + rec.dropped, 25u);
    EXPECT_NEAR(rec.events.back().pitch, 1.24f, 1e-5f);
}

TEST_F(AudioTest, ClipFromSamplesKnowsItsLength) {
    // The samples of both channels are counted together: 44100 values over 2 channels are 22050
    // per channel, 1 s at this rate.
    const auto clip = AudioClip::FromSamples("beep", std::vector<float>(22050 * 2, 0.f), 22050, 2);
    EXPECT_FLOAT_EQ(clip->length, 1.f);
}

TEST_F(AudioTest, AnInstalledOutputReceivesTheEvents) {
    struct Counting final : AudioOutput {
        int* count;
        explicit Counting(int* c) : count(c) {}
        void Submit(const AudioEvent&) override { ++*count; }
    };
    int count = 0;
    // The output is handed over with its ownership, so it counts through a pointer to a local that
    // the test can still read.
    Audio::InstallOutput(std::make_unique<Counting>(&count));
    EXPECT_EQ(Audio::Recorder(), nullptr);
    MakeSource()->Play();
    EXPECT_EQ(count, 1);
    // The world outlives `count`: its teardown stops the source, so the recorder goes back first.
    Audio::InstallOutput(nullptr);
}

}  // namespace
}  // namespace td
