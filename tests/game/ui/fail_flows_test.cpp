// The fail dialogue (retry, skip by video), the hard-level panel and the rate prompt, in real
// frames with real taps.
#include <string>

#include "tests/game/ui/ui_flow_fixture.h"

namespace td::test {
namespace {

// Both counters start at 2 rather than 0, so a loss that advanced either one, or reset it, would
// show.
TEST_F(UiFlowTest, LostLevelShowsTheFailDialogueAndKeepsTheCounters) {
    Keys::MainLevelNo.Set(2);
    Keys::ListLevelNo.Set(2);
    BuildScreens();
    EnterLevel();
    // Taken before the loss, because the last check needs it: losing must leave the chosen level
    // as it is, ready for a retry.
    const int levelId = LevelManager::instance->currentLevelId;
    EndLevel(false);
    EXPECT_TRUE(Active(s.fail));
    EXPECT_FALSE(Active(s.complete));
    EXPECT_FALSE(Active(s.hard));
    EXPECT_FALSE(s.ui->isLevelFail);  // the outcome flag: false when lost
    EXPECT_FALSE(ActiveSelf(s.ui->ui_UpperPanel));
    EXPECT_FALSE(ActiveSelf(s.ui->skipButton));
    EXPECT_EQ(Keys::MainLevelNo.Get(), 2);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 2);
    EXPECT_EQ(LevelManager::instance->currentLevelId, levelId);
}

// The first retry sets IsRetry and puts the game back to Ready. The second finds the marker still
// set and leaves the state alone, yet it loads the hub and the same level just as the first did.
TEST_F(UiFlowTest, RetryTwiceReloadsTheSameLevelAndOnlyTheFirstSetsReady) {
    Keys::ListLevelNo.Set(6);
    BuildScreens();
    EnterLevel();
    // The stored list position counts from zero and the level id from one, so position 6 plays
    // level 7.
    ASSERT_EQ(LevelManager::instance->currentLevelId, 7);

    EndLevel(false);
    Tap(s.retry);
    EXPECT_TRUE(s.ui->IsRetry);
    EXPECT_EQ(s.game->gameState, GameStates::Ready);
    EXPECT_TRUE(ActiveSelf(s.ui->loading2));
    EnterLevelFromHubLoad();
    EXPECT_EQ(LevelManager::instance->currentLevelId, 7);

    EndLevel(false);
    // Pins the state just before the tap; without it, the same value after the tap would not prove
    // that the second retry left the state untouched.
    ASSERT_EQ(s.game->gameState, GameStates::LevelComplete);
    Tap(s.retry);
    EXPECT_EQ(s.game->gameState, GameStates::LevelComplete);  // already retried once
    EnterLevelFromHubLoad();
    EXPECT_EQ(LevelManager::instance->currentLevelId, 7);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);

    // A win clears the marker, so the next retry sets Ready again.
    EndLevel(true);
    EXPECT_FALSE(s.ui->IsRetry);
}

// Both counters go from 3 to 4 and the level id from 4 to 5: one step, taken only once the video
// has paid its reward.
TEST_F(UiFlowTest, SkipWithAVideoAdvancesOneLevelThroughTheRetryPath) {
    Keys::MainLevelNo.Set(3);
    Keys::ListLevelNo.Set(3);
    BuildScreens();
    EnterLevel();
    ASSERT_EQ(LevelManager::instance->currentLevelId, 4);
    EndLevel(false);

    // Must be set before the tap, since the skip control decides at the tap between showing a
    // video and replaying its hint.
    ads->ready = true;
    const int hubs = HubLoads();
    Tap(s.skipFail);
    ASSERT_EQ(ads->placements.size(), 1u);
    EXPECT_EQ(S_Ads::rewardName, "onfail_skip_level");
    EXPECT_EQ(Plays("click"), 1);
    // The video is still open during these frames, so a skip that went ahead at the tap instead of
    // at the reward would be caught here.
    world.RunFrames(30);
    EXPECT_TRUE(Active(s.fail));  // nothing happens before the reward
    EXPECT_EQ(HubLoads(), hubs);

    // True ends the video with its reward earned; false, as in the next test, closes it early.
    ads->EndVideos(true);
    EnterLevelFromHubLoad();
    EXPECT_EQ(Plays("click"), 2);  // the skip control's, then the retry path's
    EXPECT_EQ(Keys::MainLevelNo.Get(), 4);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 4);
    EXPECT_EQ(LevelManager::instance->currentLevelId, 5);
}

TEST_F(UiFlowTest, SkipVideoClosedBeforeItsRewardChangesNothing) {
    BuildScreens();
    EnterLevel();
    EndLevel(false);
    ads->ready = true;
    const int hubs = HubLoads();
    Tap(s.skipFail);
    ads->EndVideos(false);
    // Leaves time for a delayed hub load to show up before the checks that nothing moved.
    world.RunFrames(90);
    EXPECT_TRUE(Active(s.fail));
    EXPECT_EQ(HubLoads(), hubs);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
}

// With no video to show, a tap on skip only draws attention to the control through its hint; the
// dialogue stays and the counter does not move.
TEST_F(UiFlowTest, SkipWithoutAVideoReplaysTheHintUnlessItIsStillPlaying) {
    BuildScreens();
    EnterLevel();
    EndLevel(false);
    world.RunFrames(40);  // the hint's first play (on its first enable) is over
    ASSERT_FALSE(s.skipHint->IsPlaying());

    Tap(s.skipFail);
    ASSERT_TRUE(s.skipHint->IsPlaying());
    // The tween id tells one play from another. IsPlaying alone would be true both for a hint left
    // running and for one started again.
    const uint64_t replay = s.skipHint->tween().id();
    // Five frames put the second tap in the middle of the replay, and the 40 frames after that tap
    // let it run out, so the third tap starts a new tween.
    world.RunFrames(5);
    Tap(s.skipFail);  // still playing: left alone
    EXPECT_EQ(s.skipHint->tween().id(), replay);
    world.RunFrames(40);
    Tap(s.skipFail);
    EXPECT_TRUE(s.skipHint->IsPlaying());
    EXPECT_NE(s.skipHint->tween().id(), replay);

    EXPECT_TRUE(ads->placements.empty());
    EXPECT_TRUE(Active(s.fail));
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
}

TEST_F(UiFlowTest, TestSwitchSkipsWithoutVideoOrSound) {
    unlockAllCarsSwitch = true;
    BuildScreens();
    EnterLevel();
    EndLevel(false);
    // A video is made ready on purpose: the empty placements below then show that the switch
    // bypasses it, not that there was none to show.
    ads->ready = true;
    const int clicks = Plays("click");
    Tap(s.skipFail);
    EXPECT_TRUE(ads->placements.empty());
    EXPECT_TRUE(S_Ads::rewardName.empty());
    // The control plays no click of its own; the one click is the retry path's button feedback.
    EXPECT_EQ(Plays("click"), clicks + 1);
    // The counter has moved before the hub load, in the tap itself, as there is no reward to wait
    // for.
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EnterLevelFromHubLoad();
    EXPECT_EQ(LevelManager::instance->currentLevelId, 2);
}

// On a hard-level turn the win advances the counter once; declining the hard level once more.
class HardLevelChoiceTest : public UiFlowTest, public ::testing::WithParamInterface<bool> {};

// With the list position at 3 the win is on level 4 and takes the main counter from 0 to 1.
// Playing the hard level keeps 1 and loads level 5; skipping it makes 2 and loads level 6.
TEST_P(HardLevelChoiceTest, SkipAdvancesTwiceAndPlayOnceWithoutPayingCash) {
    const bool skip = GetParam();
    settings->Enable_HardLevels = true;
    settings->HardLevelsInterval = 5;
    Keys::ListLevelNo.Set(3);  // level id 4: the level after it is a hard one
    // A balance other than zero would reveal a charge as well as a payout, whichever button is
    // tapped.
    Keys::CurrentCash.Set(1000);
    BuildScreens();
    EnterLevel();
    EndLevel(true);
    ASSERT_TRUE(Active(s.hard));
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);

    Tap(skip ? s.skipHard : s.playHard);
    EXPECT_FALSE(Active(s.hard));
    // Either choice switches off both buttons, so a second tap while the hub loads cannot advance
    // the counter again.
    EXPECT_FALSE(s.playHard->interactable);
    EXPECT_FALSE(s.skipHard->interactable);
    EXPECT_EQ(Keys::MainLevelNo.Get(), skip ? 2 : 1);
    // The label is the counter plus one: counter 2 reads as level 3.
    EXPECT_EQ(s.ui->levelNo->text, skip ? "LEVEL 3" : "LEVEL 2");
    EnterLevelFromHubLoad();
    EXPECT_EQ(LevelManager::instance->currentLevelId, skip ? 6 : 5);
    EXPECT_EQ(Keys::CurrentCash.Get(), 1000);
}

// Bool() runs the test with false and then true; the name function turns these into Play and Skip
// in the test's name.
INSTANTIATE_TEST_SUITE_P(Choice, HardLevelChoiceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Skip" : "Play";
                         });

// The win moves the counter from 2 to 3, the one value that offers the prompt, and RateUsDemo
// records that it has been shown.
TEST_F(UiFlowTest, RatePromptShowsOnceOnTheWinThatReachesLevelThree) {
    Keys::MainLevelNo.Set(2);
    Keys::ListLevelNo.Set(2);
    // The link opened on acceptance is the page address with the identifier appended, so both get
    // known values here.
    BuildScreens([](ScreenScene& scene) {
        scene.ui->storePageAddress = "https://store.example/app?id=";
        scene.ui->applicationIdentifier = "com.tapdrive.test";
    });
    EnterLevel();
    EndLevel(true);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 3);
    EXPECT_EQ(Keys::RateUsDemo.Get(), 1);
    EXPECT_TRUE(ActiveSelf(s.ui->rateUsPanel));

    // Pulses are compared as a difference, because the taps and dialogues before this point may
    // have vibrated too.
    const size_t pulses = vibrator->pulses.size();
    Tap(s.acceptRate);
    EXPECT_FALSE(ActiveSelf(s.ui->rateUsPanel));
    ASSERT_EQ(links->opened.size(), 1u);
    EXPECT_EQ(links->opened[0], "https://store.example/app?id=com.tapdrive.test");
    EXPECT_EQ(vibrator->pulses.size() - pulses, 2u);  // accepting gives the button feedback twice

    // The next win (level counter 4) offers nothing.
    Tap(s.reject);
    EnterLevelFromHubLoad();
    EndLevel(true);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 4);
    EXPECT_FALSE(ActiveSelf(s.ui->rateUsPanel));

    // With the stored data cleared it can be offered again.
    Tap(s.reject);
    EnterLevelFromHubLoad();
    // This wipes the level counter along with the record of the prompt, so the counter is put back
    // to 2 for the next win to reach 3 again.
    PlayerPrefs::DeleteAll();
    Keys::MainLevelNo.Set(2);
    EndLevel(true);
    EXPECT_TRUE(ActiveSelf(s.ui->rateUsPanel));
}

TEST_F(UiFlowTest, NewRatePanelReplacesTheOldOne) {
    // The remote setting is in place before the screens are built, so the choice of panel is
    // already made when the prompt is asked for.
    MakeRemote(true)->NewPanelRate = true;
    Keys::MainLevelNo.Set(3);
    BuildScreens();
    world.RunFrames(1);
    s.ui->EnableRateus();
    EXPECT_TRUE(s.ui->NewrateUsPanel->activeSelf());
    // rateUsPanel itself is pointed at the new panel, so code that goes through that member works
    // on the new one, while the old one stays hidden.
    EXPECT_EQ(s.ui->rateUsPanel.get(), s.ui->NewrateUsPanel.get());
    EXPECT_FALSE(UiAutomation::Find("RateUsPanel")->activeSelf());
}

TEST_F(UiFlowTest, RatePromptOnlyAtLevelThreeAndDeclineRestoresTime) {
    BuildScreens();
    world.RunFrames(1);
    // The match is exact, not a minimum: 2 and 4 are the neighbours of 3, and 30 is far beyond it.
    for (const int levels : {0, 2, 4, 30}) {
        Keys::MainLevelNo.Set(levels);
        s.ui->EnableRateus();
        EXPECT_FALSE(ActiveSelf(s.ui->rateUsPanel)) << levels;
    }
    Keys::MainLevelNo.Set(3);
    s.ui->EnableRateus();
    EXPECT_TRUE(ActiveSelf(s.ui->rateUsPanel));

    // Time is slowed first so that the return to 1 can be seen; a decline that left the scale
    // alone would stay at 0.05.
    Time::SetTimeScale(0.05f);
    const size_t pulses = vibrator->pulses.size();
    s.ui->DisableRateus();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(ActiveSelf(s.ui->rateUsPanel));
    // Declining gives the button feedback once, where accepting gives it twice, and it opens no
    // link.
    EXPECT_EQ(vibrator->pulses.size() - pulses, 1u);
    EXPECT_TRUE(links->opened.empty());
}

}  // namespace
}  // namespace td::test
