// The game's sound in its real scenes: the music follows the game (the menu's loop, the
// driving's loop while a level runs) and its own setting; the car's engine follows its speed;
// the fail card sounds; the settings' toggles read what they switch.
#include <gtest/gtest.h>

#include "app/sounds/game_sounds.h"
#include "content/levels/level_hud.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/ui/music_player.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "tests/content/content_fixture.h"

namespace td::test {
namespace {

class SoundScenesTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        sounds::RegisterGameSounds();
    }
    AudioSource* Source(const char* object) {
        GameObject* go = UiAutomation::Find(object);
        return go ? go->GetComponent<AudioSource>() : nullptr;
    }
    std::string Playing(const char* object) {
        AudioSource* s = Source(object);
        return s && s->isPlaying() && s->clip ? s->clip->name : "nothing";
    }
};

TEST_F(SoundScenesTest, TheMusicFollowsTheGameAndItsSetting) {
    BootToLevel();
    world->RunSeconds(1.0);
    EXPECT_EQ(Playing("Music"), "musicMenu");
    EXPECT_NEAR(Source("Music")->volume, 0.3f, 0.01f) << "faded in";

    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunSeconds(1.5);
    EXPECT_EQ(State(), GameStates::Running);
    EXPECT_EQ(Playing("Music"), "musicDrive");

    // The engine: running, and higher as the car goes faster.
    const VehicleController* car = GamePlay::instance->activeCar.get();
    ASSERT_NE(car, nullptr);
    const float earlyPitch = Source("engine")->pitch;
    const float earlySpeed = car->speed;
    world->RunSeconds(1.5);
    EXPECT_EQ(Playing("engine"), "engine");
    EXPECT_GT(car->speed, earlySpeed + 5.f);
    EXPECT_GT(Source("engine")->pitch, earlyPitch + 0.1f);
    UiAutomation::Release();

    // The music switched off in the settings: it fades out and stays off; on again, it returns.
    Keys::CanPlayMusic.Set(1);
    FindObjectOfType<MusicPlayer>()->CheckMusic();
    world->RunSeconds(1.0);
    EXPECT_EQ(Playing("Music"), "nothing");
    Keys::CanPlayMusic.Set(0);
    FindObjectOfType<MusicPlayer>()->CheckMusic();
    world->RunSeconds(1.0);
    EXPECT_EQ(Playing("Music"), "musicDrive");
}

TEST_F(SoundScenesTest, TheSettingsToggleTheMusicAndReadOnOrOff) {
    BootToLevel();
    Tap("settingsBtn");
    world->RunFrames(2);
    EXPECT_EQ(TextOf("MusicToggle/Label"), "ON");
    EXPECT_EQ(TextOf("SoundToggle/Label"), "ON");
    Tap("MusicToggle");
    world->RunFrames(2);
    EXPECT_EQ(Keys::CanPlayMusic.Get(), 1);
    EXPECT_EQ(TextOf("MusicToggle/Label"), "OFF");
    Tap("SoundToggle");
    world->RunFrames(2);
    EXPECT_EQ(Keys::CanPlaySound.Get(), 1);
    EXPECT_EQ(TextOf("SoundToggle/Label"), "OFF");
    EXPECT_EQ(AudioListener::volume(), 0.f);
    // Closed and opened again, the panel shows what is stored.
    Tap("btn_CloseSettings");
    Tap("settingsBtn");
    world->RunFrames(2);
    EXPECT_EQ(TextOf("MusicToggle/Label"), "OFF");
    EXPECT_EQ(TextOf("SoundToggle/Label"), "OFF");
    EXPECT_EQ(TextOf("VibrationToggle/Label"), "ON");
}

TEST_F(SoundScenesTest, AFailedLevelSoundsAndEveryButtonClicks) {
    BootToLevel();
    Audio::Recorder()->Clear();
    Tap("settingsBtn");
    Tap("btn_CloseSettings");
    EXPECT_EQ(Audio::Recorder()->CountPlays("click"), 2);
    PlayLevel(false);
    world->RunFrames(2);
    EXPECT_EQ(Audio::Recorder()->CountPlays("fail"), 1);
}

}  // namespace
}  // namespace td::test
