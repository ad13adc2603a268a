// The sound manager: the stored settings read the other way round, the named sounds, the
// payout tick's pitch ramp and its reset.
#include <gtest/gtest.h>

#include "tests/game/ui/sound_support.h"

namespace td::test {
namespace {

using Sounds = SoundManager::NameOfSounds;

class SoundManagerTest : public SoundWorld {};

TEST_F(SoundManagerTest, FreshInstallHasSoundAndVibrationOn) {
    AudioListener::SetVolume(0.3f);  // whatever it was, the first frame sets it from the store
    SoundManager* manager = MakeSoundManager();
    // Both flags begin wrong, so true afterwards can come only from the first frame reading the
    // store, where a missing key counts as 0, meaning on.
    manager->canPlaySound = false;
    manager->canHaptic = false;
    world.RunFrames(1);

    EXPECT_TRUE(manager->canPlaySound);
    EXPECT_TRUE(manager->canHaptic);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_FLOAT_EQ(manager->pi, 1.f);
    EXPECT_EQ(SoundManager::instance.get(), manager);
    // Reading the settings never writes them.
    EXPECT_FALSE(PlayerPrefs::HasKey("canPlaySound"));
    EXPECT_FALSE(PlayerPrefs::HasKey("canHaptic"));
}

TEST_F(SoundManagerTest, TheFirstManagerCreatedStaysRegistered) {
    SoundManager* first = MakeSoundManager("First");
    MakeSoundManager("Second");
    world.RunFrames(1);
    EXPECT_EQ(SoundManager::instance.get(), first);

    // The second manager isn't promoted: instance still refers to the first, and reads as absent
    // once that is destroyed, though Second is alive. The frame lets the destruction take effect.
    td::Destroy(first->gameObject());
    world.RunFrames(1);
    EXPECT_FALSE(SoundManager::instance);  // a destroyed manager reads as absent
}

// Both keys are inverted: 0 means on, any other value off.
struct StoredSetting {
    int32_t stored;
    bool featureOn;
};

class StoredSettingsTest : public SoundWorld, public ::testing::WithParamInterface<StoredSetting> {};

TEST_P(StoredSettingsTest, BothKeysReadTheOtherWayRound) {
    const StoredSetting c = GetParam();
    PlayerPrefs::SetInt("canPlaySound", c.stored);
    PlayerPrefs::SetInt("canHaptic", c.stored);
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);

    EXPECT_EQ(manager->canPlaySound, c.featureOn);
    EXPECT_EQ(manager->canHaptic, c.featureOn);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.featureOn ? 1.f : 0.f);
    EXPECT_EQ(PlayerPrefs::GetInt("canPlaySound", -99), c.stored);  // read, not rewritten
}

// 2 and -1 show that the test is for zero, not for 1.
INSTANTIATE_TEST_SUITE_P(Values, StoredSettingsTest,
                         ::testing::Values(StoredSetting{0, true}, StoredSetting{1, false},
                                           StoredSetting{2, false}, StoredSetting{-1, false}));

TEST_F(SoundManagerTest, SettingsAreReReadWhenAsked) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);

    PlayerPrefs::SetInt("canPlaySound", 1);
    PlayerPrefs::SetInt("canHaptic", 1);
    EXPECT_TRUE(manager->canPlaySound);  // nothing changes until the manager is asked
    // Each call refreshes its own half: CheckSound updates the sound flag and the listener volume,
    // and canHaptic stays true, though 1 is stored, until CheckHaptic runs.
    manager->CheckSound();
    EXPECT_FALSE(manager->canPlaySound);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    EXPECT_TRUE(manager->canHaptic);
    manager->CheckHaptic();
    EXPECT_FALSE(manager->canHaptic);

    PlayerPrefs::SetInt("canPlaySound", 0);
    manager->CheckSound();
    EXPECT_TRUE(manager->canPlaySound);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(SoundManagerTest, ABadlyTypedSettingReadsAsItsDefault) {
    // Each key holds a type other than int. Reading gives the default of 0, which means on, and
    // the text "off" has no effect.
    PlayerPrefs::SetString("canPlaySound", "off");
    PlayerPrefs::SetFloat("canHaptic", 1.f);
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    EXPECT_TRUE(manager->canPlaySound);
    EXPECT_TRUE(manager->canHaptic);
    EXPECT_EQ(PlayerPrefs::GetString("canPlaySound"), "off");  // nothing stored is lost
}

// Every id: only five have a clip, and each plays its own clip once on the effects source.
struct SoundCase {
    Sounds id;
    const char* clip;  // null: silent
};

class PlayGameSoundTest : public SoundWorld, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(PlayGameSoundTest, PlaysTheIdsClipOnceOrNothing) {
    const SoundCase c = GetParam();
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    recorder().Clear();

    manager->PlayGameSound(c.id);
    const auto plays = recorder().Plays();
    // Ids without a clip must leave the recorder empty, and the test ends there since there is no
    // play to inspect.
    if (!c.clip) {
        EXPECT_TRUE(plays.empty());
        return;
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip->name, c.clip);
    EXPECT_EQ(plays[0].source, "Effects");
    // Played as a one-shot on the shared effects source, so the sound doesn't loop or leave the
    // source looping.
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FALSE(manager->soundSource->loop);
}

// The last two rows are numbers cast to the enum, so an unknown id has to fall through in silence,
// not crash or play a neighbour's clip.
INSTANTIATE_TEST_SUITE_P(
    AllIds, PlayGameSoundTest,
    ::testing::Values(
        SoundCase{Sounds::musicGamePlay, nullptr}, SoundCase{Sounds::bookPlaceDrop, nullptr},
        SoundCase{Sounds::evidenceFound, nullptr}, SoundCase{Sounds::boxObjectPick, nullptr},
        SoundCase{Sounds::boxObjectDrop, nullptr}, SoundCase{Sounds::boxPartyPoppers, nullptr},
        SoundCase{Sounds::characterUnlock, nullptr}, SoundCase{Sounds::characterBarLoading, nullptr},
        SoundCase{Sounds::cashAppear, "cashAppear"}, SoundCase{Sounds::cashCounter, "cashCounter"},
        SoundCase{Sounds::itemUpdgrade, nullptr}, SoundCase{Sounds::metaButtonClick, nullptr},
        SoundCase{Sounds::levelComplete, "levelComplete"}, SoundCase{Sounds::levelFail, nullptr},
        SoundCase{Sounds::confetti, "confetti"}, SoundCase{Sounds::dance, nullptr},
        SoundCase{Sounds::click, "click"}, SoundCase{Sounds::particles, nullptr},
        SoundCase{static_cast<Sounds>(18), nullptr}, SoundCase{static_cast<Sounds>(-1), nullptr}));

TEST_F(SoundManagerTest, SoundOffSilencesNamedSoundsAndTicks) {
    PlayerPrefs::SetInt("canPlaySound", 1);
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    recorder().Clear();

    manager->PlayGameSound(Sounds::click);
    // With sound off Pitch returns before any of its steps: no pitch rise, no tick object, no
    // play. A payout counted in silence leaves pi at 1.
    manager->Pitch(manager->ClipOf(Sounds::cashCounter));
    EXPECT_EQ(recorder().CountPlays(), 0);
    EXPECT_FLOAT_EQ(manager->pi, 1.f);
    EXPECT_FALSE(manager->sound);
    EXPECT_EQ(GameObject::Find("Sound"), nullptr);
}

TEST_F(SoundManagerTest, AClipSetInTheSceneWinsOverTheRegistry) {
    SoundManager* manager = MakeSoundManager();
    // The registry also holds a clip named click, so the played name tells which of the two was
    // chosen.
    manager->click = AudioClip::Create("sceneClick", 0.1f);
    world.RunFrames(1);
    recorder().Clear();

    manager->PlayGameSound(Sounds::click);
    ASSERT_EQ(recorder().CountPlays(), 1);
    EXPECT_EQ(recorder().Plays()[0].clip->name, "sceneClick");
}

// Passing false leaves the clips unregistered, so the manager finds no clip by name.
class NoClipsTest : public SoundWorld {
protected:
    NoClipsTest() : SoundWorld(false) {}
};

TEST_F(NoClipsTest, AClipNeitherSetNorRegisteredIsSkippedWithALogLine) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    // Capturing starts after the manager's first frame, so the error has to come from the play
    // request itself.
    LogCapture errors;
    recorder().Clear();

    manager->PlayGameSound(Sounds::confetti);
    EXPECT_EQ(recorder().CountPlays(), 0);
    EXPECT_TRUE(errors.ContainsError("SoundManager"));

    // A clip registered later is found on the next request.
    AudioClips::Register("confetti", AudioClip::Create("confetti", 0.5f));
    manager->PlayGameSound(Sounds::confetti);
    EXPECT_EQ(recorder().CountPlays("confetti"), 1);
}

TEST_F(SoundManagerTest, AMissingEffectsSourceSkipsTheSound) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    // The source sits on an object of its own, so the manager lives on with a reference that reads
    // as null.
    td::Destroy(manager->soundSource->gameObject());
    world.RunFrames(1);
    recorder().Clear();
    LogCapture errors;

    manager->PlayGameSound(Sounds::click);
    EXPECT_EQ(recorder().CountPlays(), 0);
    EXPECT_TRUE(errors.ContainsError("no soundSource"));
}

// pi starts at 1 and rises by 0.05 before each play, so the first tick sounds at 1.05 and the
// tenth at 1.5, and pi keeps the last pitch used. Each tick gets a fresh object named Sound, and
// manager->sound points to the newest.
TEST_F(SoundManagerTest, PayoutTicksRiseByAStepFromOneAndFiveCents) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    recorder().Clear();
    const AudioClipRef tick = manager->ClipOf(Sounds::cashCounter);

    for (int i = 0; i < 10; ++i) manager->Pitch(tick);

    const auto plays = recorder().Plays("cashCounter");
    ASSERT_EQ(plays.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // The tolerance allows for rounding from ten float additions.
        EXPECT_NEAR(plays[i].pitch, 1.f + 0.05f * static_cast<float>(i + 1), 1e-4f) << "tick " << i + 1;
        EXPECT_NEAR(plays[i].volume, 0.15f, 1e-6f);
        EXPECT_EQ(plays[i].source, "Sound");
        EXPECT_FALSE(plays[i].loop);
    }
    EXPECT_NEAR(manager->pi, 1.5f, 1e-4f);
    EXPECT_EQ(manager->sound->name, "Sound");
}

TEST_F(SoundManagerTest, ResetPitchStartsTheNextPayoutAtOneAndFiveCentsAndDropsTheLastTick) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    const AudioClipRef tick = manager->ClipOf(Sounds::cashCounter);
    manager->Pitch(tick);
    manager->Pitch(tick);
    manager->Pitch(tick);
    // A Ref kept from before the reset, since manager->sound may no longer lead to that object; it
    // reads as false once the object is destroyed.
    const Ref<GameObject> last = manager->sound;
    world.RunFrames(1);

    manager->ResetPitch();
    EXPECT_FLOAT_EQ(manager->pi, 1.f);
    world.RunFrames(1);
    EXPECT_FALSE(last);  // the most recent tick object is gone
    // Three ticks were made and ResetPitch removes the one in manager->sound, so two objects named
    // Sound remain.
    int ticksLeft = 0;
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
        ticksLeft += s->gameObject()->name == "Sound" ? 1 : 0;
    EXPECT_EQ(ticksLeft, 2);  // the earlier ones stay until the scene unloads

    recorder().Clear();
    // Without the reset this fourth tick would sound at 1.20.
    manager->Pitch(tick);
    ASSERT_EQ(recorder().CountPlays("cashCounter"), 1);
    EXPECT_NEAR(recorder().Plays("cashCounter")[0].pitch, 1.05f, 1e-5f);
}

TEST_F(SoundManagerTest, ResetPitchWithoutAnyTickOnlyResetsThePitch) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    // pi is moved by hand, so there is a pitch to reset but no tick object. The manager's own
    // object must survive the missing one.
    manager->pi = 1.3f;
    manager->ResetPitch();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(manager->pi, 1.f);
    EXPECT_NE(manager->gameObject(), nullptr);
}

TEST_F(SoundManagerTest, ATickWithoutAClipChangesNothing) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    LogCapture errors;
    // The null clip is turned away before the pitch step, so pi stays at 1 and the next real tick
    // still sounds at 1.05.
    manager->Pitch(nullptr);
    EXPECT_FLOAT_EQ(manager->pi, 1.f);
    EXPECT_FALSE(manager->sound);
    EXPECT_TRUE(errors.ContainsError("SoundManager"));
}

TEST_F(SoundManagerTest, MuteSoundsMutesAndUnmutesBothSources) {
    SoundManager* manager = MakeSoundManager();
    world.RunFrames(1);
    // Muting differs from sound being off: a muted source still takes the play and records it at
    // volume 0, while with the stored setting off nothing is played at all.
    manager->MuteSounds(true);
    EXPECT_TRUE(manager->musicSource->mute);
    EXPECT_TRUE(manager->soundSource->mute);
    recorder().Clear();
    manager->PlayGameSound(Sounds::click);
    ASSERT_EQ(recorder().CountPlays("click"), 1);
    EXPECT_FLOAT_EQ(recorder().Plays("click")[0].volume, 0.f);  // muted: played but not heard

    manager->MuteSounds(false);
    EXPECT_FALSE(manager->musicSource->mute);
    EXPECT_FALSE(manager->soundSource->mute);
}

}  // namespace
}  // namespace td::test
