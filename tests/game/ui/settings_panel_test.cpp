// The settings panel's two toggles and the SettingChecker that applies the sound setting to
// every audio source, run through the screen manager's CheckSetting as the game does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ui/setting_checker.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_settings_scripts.h"
#include "platform/ui.h"
#include "tests/game/ui/sound_support.h"

namespace td::test {
namespace {

using ::testing::ElementsAre;

// Panel tests on top of the sound world. MakePanel builds the panel and its toggles, and
// MakeScreens adds a screen manager for tests that need one. The game objects own the toggles, so
// the pointers here are just handles and stay null until MakePanel has run.
class SettingsPanelTest : public SoundWorld {
protected:
    // The panel with its four toggles; the player's toggles call the panel when they change.
    UISettingsScripts* MakePanel(bool active = true) {
        BuildScope scope;
        GameObject* root = GameObject::CreateUI("SettingsPanel");
        auto* panel = root->AddComponent<UISettingsScripts>();
        auto toggle = [&](const char* name) {
            GameObject* go = GameObject::CreateUI(name, root->transform());
            return go->AddComponent<Toggle>();
        };
        hapticButton = toggle("HapticButton");
        soundButton = toggle("SoundButton");
        hapticPicture = toggle("HapticPicture");
        soundPicture = toggle("SoundPicture");
        // The handlers drop the toggle's new value and call methods that take none, so the panel
        // works out the flip from the stored setting, not from the toggle.
        hapticButton->onValueChanged.AddPersistent<UISettingsScripts>(
            panel, "HapticOnOff", [](UISettingsScripts& p, bool) { p.HapticOnOff(); });
        soundButton->onValueChanged.AddPersistent<UISettingsScripts>(
            panel, "SetSoundSetting", [](UISettingsScripts& p, bool) { p.SetSoundSetting(); });
        // A counter on all four toggles, pictures included, makes it visible if the panel sets one
        // with a notification.
        for (Toggle* t : {hapticButton, soundButton, hapticPicture, soundPicture}) {
            t->onValueChanged.AddListener([this](bool) { ++changeCalls; });
        }
        panel->hapticButtonToggle = hapticButton;
        panel->soundButtonToggle = soundButton;
        panel->hapticSprite = hapticPicture;
        panel->soundSprite = soundPicture;
        // Set after the toggles are in place, so a panel made with active = false has its
        // references before a test switches it on.
        root->SetActive(active);
        return panel;
    }

    UiManager* MakeScreens() {
        BuildScope scope;
        return GameObject::Create("UiManager")->AddComponent<UiManager>();
    }

    // A player's tap: the toggle flips and fires its change list.
    static void Tap(Toggle* t) { t->SetIsOn(!t->isOn()); }

    Toggle* hapticButton = nullptr;
    Toggle* soundButton = nullptr;
    Toggle* hapticPicture = nullptr;
    Toggle* soundPicture = nullptr;
    int changeCalls = 0;
};

// Both values are as stored, where 0 means the feature is on.
struct PanelCase {
    int32_t canPlaySound;
    int32_t canHaptic;
};

class PanelShowsSettingsTest : public SettingsPanelTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelShowsSettingsTest, AToggleThatIsOnMeansTheFeatureIsOff) {
    const PanelCase c = GetParam();
    PlayerPrefs::SetInt("canPlaySound", c.canPlaySound);
    PlayerPrefs::SetInt("canHaptic", c.canHaptic);
    MakeSoundManager();
    world.RunFrames(1);  // the manager reads the store
    // Built inactive and then switched on, because the panel picks up the settings on becoming
    // active, from the manager that read them in the frame before.
    UISettingsScripts* panel = MakePanel(false);
    panel->gameObject()->SetActive(true);

    EXPECT_EQ(soundButton->isOn(), c.canPlaySound != 0);
    EXPECT_EQ(soundPicture->isOn(), c.canPlaySound != 0);
    EXPECT_EQ(hapticButton->isOn(), c.canHaptic != 0);
    EXPECT_EQ(hapticPicture->isOn(), c.canHaptic != 0);
    EXPECT_EQ(changeCalls, 0);  // shown without firing the change handlers
    EXPECT_TRUE(vibrations().empty());
}

// The two mixed rows would catch sound and haptic toggles being swapped.
INSTANTIATE_TEST_SUITE_P(Settings, PanelShowsSettingsTest,
                         ::testing::Values(PanelCase{0, 0}, PanelCase{1, 0}, PanelCase{0, 1},
                                           PanelCase{1, 1}));

TEST_F(SettingsPanelTest, WithoutASoundManagerThePanelKeepsItsLook) {
    UISettingsScripts* panel = MakePanel(false);
    // One toggle is set on and the other left off, so a panel that cleared or set both would fail
    // one of the checks.
    hapticButton->SetIsOnWithoutNotify(true);
    panel->gameObject()->SetActive(true);
    EXPECT_TRUE(hapticButton->isOn());
    EXPECT_FALSE(soundButton->isOn());
}

TEST_F(SettingsPanelTest, TurningVibrationOffVibratesOnceAndTurningItBackOnDoesNot) {
    SoundManager* manager = MakeSoundManager();
    MakePanel();
    world.RunFrames(1);
    recorder().Clear();

    // The panel asks for the vibration while the old setting still holds: switching off is still
    // felt, while the request made on switching back on comes too early and is dropped. The list
    // is cumulative, so it stays at one entry.
    Tap(hapticButton);  // off
    EXPECT_EQ(PlayerPrefs::GetInt("canHaptic", -1), 1);
    EXPECT_FALSE(manager->canHaptic);
    EXPECT_THAT(vibrations(), ElementsAre(10));  // requested before the change
    EXPECT_EQ(recorder().CountPlays("click"), 1);

    Tap(hapticButton);  // on again
    EXPECT_EQ(PlayerPrefs::GetInt("canHaptic", -1), 0);
    EXPECT_TRUE(manager->canHaptic);
    EXPECT_THAT(vibrations(), ElementsAre(10));  // no vibration while it was off
    EXPECT_EQ(recorder().CountPlays("click"), 2);
}

TEST_F(SettingsPanelTest, TogglingSoundTwiceReturnsToZeroAndFullVolume) {
    SoundManager* manager = MakeSoundManager();
    MakeScreens();
    MakePanel();
    world.RunFrames(1);

    Tap(soundButton);
    EXPECT_EQ(PlayerPrefs::GetInt("canPlaySound", -1), 1);
    EXPECT_FALSE(manager->canPlaySound);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    world.RunFrames(2);

    Tap(soundButton);
    EXPECT_EQ(PlayerPrefs::GetInt("canPlaySound", -1), 0);
    EXPECT_TRUE(manager->canPlaySound);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_THAT(vibrations(), ElementsAre(10, 10));  // each tap vibrates
}

TEST_F(SettingsPanelTest, TurningSoundOnConfirmsWithALateClickAndTurningItOffIsSilent) {
    MakeSoundManager();
    MakeScreens();
    MakePanel();
    world.RunFrames(1);
    recorder().Clear();

    Tap(soundButton);  // off
    world.RunFrames(3);
    EXPECT_EQ(recorder().CountPlays("click"), 0);

    Tap(soundButton);                              // on
    EXPECT_EQ(recorder().CountPlays("click"), 0);  // the click waits 0.01 s
    // A frame lasts about 0.017 s, longer than the 0.01 s delay, so the click is due after one
    // frame; the later check shows that it doesn't repeat.
    world.RunFrames(1);
    EXPECT_EQ(recorder().CountPlays("click"), 1);
    world.RunFrames(3);
    EXPECT_EQ(recorder().CountPlays("click"), 1);
}

TEST_F(SettingsPanelTest, TwoSoundTapsInOneFrameGiveOneLateClick) {
    MakeSoundManager();
    MakeScreens();
    UISettingsScripts* panel = MakePanel();
    // Stored 1 means off, and it is written before the manager's first frame, so the three calls
    // go on, off, on.
    PlayerPrefs::SetInt("canPlaySound", 1);
    world.RunFrames(1);
    recorder().Clear();

    panel->SetSoundSetting();  // on
    panel->SetSoundSetting();  // off
    panel->SetSoundSetting();  // on: the earlier delayed clicks were stopped
    // If the delayed clicks weren't cancelled, the two calls that switch sound on could each play
    // one.
    world.RunFrames(3);
    EXPECT_EQ(recorder().CountPlays("click"), 1);
}

// Toggling writes only 0 or 1, whatever was stored before.
struct FlipCase {
    int32_t stored;
    int32_t written;
};

class SettingFlipTest : public SettingsPanelTest, public ::testing::WithParamInterface<FlipCase> {};

// Zero becomes 1 and any other value becomes 0, so 2 gives 0, not 1 - 2 = -1. The default of -99
// is in no row, so an unwritten key can't pass.
TEST_P(SettingFlipTest, TogglingWritesZeroOrOneOnly) {
    const FlipCase c = GetParam();
    PlayerPrefs::SetInt("canPlaySound", c.stored);
    PlayerPrefs::SetInt("canHaptic", c.stored);
    MakeSoundManager();
    UISettingsScripts* panel = MakePanel();
    world.RunFrames(1);

    panel->HapticOnOff();
    panel->SetSoundSetting();
    EXPECT_EQ(PlayerPrefs::GetInt("canHaptic", -99), c.written);
    EXPECT_EQ(PlayerPrefs::GetInt("canPlaySound", -99), c.written);
}

INSTANTIATE_TEST_SUITE_P(Stored, SettingFlipTest,
                         ::testing::Values(FlipCase{0, 1}, FlipCase{1, 0}, FlipCase{2, 0}, FlipCase{-3, 0}));

TEST_F(SettingsPanelTest, WithoutAnyManagerTheTapsStillFlipTheStoreAndVibrate) {
    UISettingsScripts* panel = MakePanel();
    world.RunFrames(1);
    panel->HapticOnOff();
    panel->SetSoundSetting();
    world.RunFrames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("canHaptic", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("canPlaySound", -1), 1);
    EXPECT_THAT(vibrations(), ElementsAre(10, 10));  // the setting cannot be read: both vibrate
    // Clicks are played through the sound manager, so without one the recorder stays empty.
    EXPECT_EQ(recorder().CountPlays(), 0);
}

// --- SettingChecker ---

class SettingCheckerTest : public SettingsPanelTest {
protected:
    // enabled belongs to the component and active to the object, so a source can be enabled on a
    // sleeping object. playOnAwake is off to keep creation from playing anything.
    AudioSource* MakeSource(const char* name, bool enabled, bool active = true) {
        BuildScope scope;
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetEnabled(enabled);
        go->SetActive(active);
        return s;
    }
};

// The sources differ in kind: one enabled, one disabled, one kept across scenes, one asleep, plus
// the manager's own two. The checker doesn't restore earlier states: CoinChime starts disabled and
// still ends enabled once sound is back on.
TEST_F(SettingCheckerTest, SoundOffDisablesEverySourceAndSoundOnEnablesThemAgain) {
    SoundManager* manager = MakeSoundManager();
    UiManager* screens = MakeScreens();
    AudioSource* level = MakeSource("LevelAlarm", true);
    AudioSource* quiet = MakeSource("CoinChime", false);
    AudioSource* kept = MakeSource("Kept", true);
    DontDestroyOnLoad(kept->gameObject());
    AudioSource* asleep = MakeSource("Asleep", true, false);
    world.RunFrames(1);

    PlayerPrefs::SetInt("canPlaySound", 1);
    screens->CheckSetting();
    world.RunFrames(1);  // the checker applies before its first frame
    for (AudioSource* s : {level, quiet, kept, manager->soundSource.get(), manager->musicSource.get()}) {
        EXPECT_FALSE(s->enabled()) << s->gameObject()->name;
    }
    EXPECT_TRUE(asleep->enabled());  // an inactive object's source is not found

    PlayerPrefs::SetInt("canPlaySound", 0);
    screens->CheckSetting();
    world.RunFrames(1);
    for (AudioSource* s : {level, quiet, kept, manager->soundSource.get(), manager->musicSource.get()}) {
        EXPECT_TRUE(s->enabled()) << s->gameObject()->name;
    }
}

TEST_F(SettingCheckerTest, EachCheckReplacesTheCheckerObject) {
    UiManager* screens = MakeScreens();
    world.RunFrames(1);
    screens->CheckSetting();
    world.RunFrames(1);
    // Two checks in one frame follow one in an earlier frame, so both a finished checker and one
    // just made must be replaced.
    screens->CheckSetting();
    screens->CheckSetting();
    world.RunFrames(1);
    EXPECT_EQ(FindObjectsOfType<SettingChecker>(true).size(), 1u);
    EXPECT_NE(GameObject::Find("SettingChecker"), nullptr);
}

TEST_F(SettingCheckerTest, ASourceOfANewSceneFollowsTheSettingAfterTheNextCheck) {
    // No sound manager exists here, so the checker has to take the setting from the store itself.
    PlayerPrefs::SetInt("canPlaySound", 1);
    UiManager* screens = MakeScreens();
    DontDestroyOnLoad(screens->gameObject());
    world.RunFrames(1);
    // Made after the screens have run, as a source arriving with a new scene would be.
    AudioSource* late = MakeSource("LateSource", true);
    world.RunFrames(1);
    EXPECT_TRUE(late->enabled());  // nothing checks by itself
    screens->CheckSetting();
    world.RunFrames(1);
    EXPECT_FALSE(late->enabled());
}

TEST_F(SettingCheckerTest, AStrayStoredValueIsLoggedAndLeavesSourcesEnabled) {
    PlayerPrefs::SetInt("canPlaySound", 5);
    // Starting disabled shows that the checker really enables it: 5 is logged and handled like
    // sound on, while the sound manager reads any value but 0 as off.
    AudioSource* source = MakeSource("Source", false);
    LogCapture errors;
    {
        BuildScope scope;
        GameObject::Create("SettingChecker")->AddComponent<SettingChecker>();
    }
    world.RunFrames(1);
    EXPECT_TRUE(source->enabled());
    EXPECT_TRUE(errors.ContainsError("SettingChecker"));
    EXPECT_EQ(PlayerPrefs::GetInt("canPlaySound"), 5);
}

}  // namespace
}  // namespace td::test
