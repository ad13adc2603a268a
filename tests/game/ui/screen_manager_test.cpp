// The screen manager in real frames: level label, loading overlays, the end screen, the payout
// count-up and the routing after it.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/ui/ui_flow_fixture.h"

namespace td::test {
namespace {

// "1,234" -> 1234.
int ParseN0(std::string text) {
    // Commas are the only characters dropped, so a sign still reaches atoi, and text with no
    // leading number, such as an empty label, reads as 0 instead of failing.
    std::string digits;
    for (char c : text) {
        if (c != ',') digits.push_back(c);
    }
    return std::atoi(digits.c_str());
}

TEST_F(UiFlowTest, LevelLabelShowsCompletedLevelsPlusOne) {
    BuildScreens();
    world.RunFrames(1);
    EXPECT_EQ(s.ui->levelNo->text, "LEVEL 1");  // nothing stored: level 1
    Keys::MainLevelNo.Set(41);
    s.ui->UpdateTextUI();
    EXPECT_EQ(s.ui->levelNo->text, "LEVEL 42");
}

// Scene 1 is the hub and scene 2 the level. RunUntil gives the number of frames it took, and a
// result below 0 counts as never reached, so an ASSERT_GE against 0 stops the test before later
// checks run on the wrong scene.
TEST_F(UiFlowTest, FirstLoadUsesFirstOverlayWaitsForRemoteValuesAndFillsTheBar) {
    BuildScreens();
    world.RunFrames(1);
    EXPECT_TRUE(Active(s.ui->ui_MainMenu));  // the game manager's Init
    EXPECT_FALSE(ActiveSelf(s.ui->ui_LevelComplete));

    SceneManager::LoadScene(1);
    ASSERT_GE(RunUntil([&] { return HubLoads() == 1; }), 0);
    world.RunFrames(1);  // the level manager starts and prepares the level
    EXPECT_TRUE(ActiveSelf(s.ui->loading));
    EXPECT_FALSE(ActiveSelf(s.ui->loading2));
    EXPECT_TRUE(ActiveSelf(s.ui->tapToPlay));
    EXPECT_TRUE(ActiveSelf(s.ui->settingsBtn));
    EXPECT_TRUE(ActiveSelf(s.ui->skipButton));
    EXPECT_FALSE(ActiveSelf(s.ui->ui_UpperPanel));

    // No remote configuration holder: the load waits 1 s once before it starts.
    const int toLevel = RunUntil([&] { return ActiveScene() == 2; });
    // Frames run at about 60 a second, so the 1 s wait is 60 frames; the range leaves room for the
    // frames spent on the scene swap itself.
    EXPECT_GE(toLevel, 58);
    EXPECT_LE(toLevel, 66);
    world.RunFrames(1);  // the load sequence sees the swap on the next frame
    EXPECT_FLOAT_EQ(s.ui->loadingBar->fillAmount, 1.f);
    EXPECT_TRUE(ActiveSelf(s.ui->ui_UpperPanel));
    EXPECT_EQ(FindObjectsOfType<SettingChecker>().size(), 1u);

    // The overlay outlives the swap by about half a second: 30 frames, give or take 2, counted
    // from the frame after the level appears.
    const int hidden = RunUntil([&] { return !ActiveSelf(s.ui->loading); });
    EXPECT_GE(hidden, 28);
    EXPECT_LE(hidden, 32);

    // Every later load shows the second overlay.
    s.ui->GoTONextLevel();
    EXPECT_TRUE(ActiveSelf(s.ui->loading2));
    ASSERT_GE(RunUntil([&] { return HubLoads() == 2; }), 0);
    world.RunFrames(1);
    EXPECT_FALSE(ActiveSelf(s.ui->loading));
    EXPECT_TRUE(ActiveSelf(s.ui->loading2));
}

TEST_F(UiFlowTest, ReadyRemoteValuesLoadTheLevelWithoutWaiting) {
    MakeRemote(true);
    BuildScreens();
    SceneManager::LoadScene(1);
    ASSERT_GE(RunUntil([&] { return HubLoads() == 1; }), 0);
    // With a ready holder the 1 s wait is skipped: at most 10 frames to the level, against at
    // least 58 in the test above.
    const int toLevel = RunUntil([&] { return ActiveScene() == 2; });
    EXPECT_GE(toLevel, 0);
    EXPECT_LE(toLevel, 10);
}

// The level pays 300. The stored balance and the one on screen part ways here: the tap credits the
// store at once, while the label climbs later from 1,000 to 1,300.
TEST_F(UiFlowTest, PlainPayoutCreditsAtOnceThenCountsUpAndLoadsTheHub) {
    Keys::CurrentCash.Set(1000);
    BuildScreens();
    EnterLevel();
    EndLevel(true);
    ASSERT_TRUE(Active(s.complete));
    EXPECT_EQ(s.ui->collectCoinsTxt->text, "+300");
    EXPECT_EQ(s.ui->btnTxt_3x->text, "+900");
    EXPECT_EQ(s.ui->mainCashText->text, "1,000");
    EXPECT_TRUE(Active(s.ui->mainCashText->gameObject()));  // the counter's frame is shown
    EXPECT_TRUE(s.ui->lockImage->gameObject()->activeSelf());
    EXPECT_EQ(Plays("levelComplete"), 1);

    const int hubLoads = HubLoads();
    // Taken before the tap, so the button's own pulse is part of the difference and is subtracted
    // again below.
    const size_t pulsesBefore = vibrator->pulses.size();
    Tap(s.reject);
    EXPECT_EQ(Keys::CurrentCash.Get(), 1300);  // before any animation
    EXPECT_TRUE(ActiveSelf(s.ui->cashParticles));

    std::vector<std::string> shown;
    // The condition doubles as a recorder: it stores the label on each check before testing the
    // dialogue, so an index into shown is a frame number, and the last entry is the text on the
    // frame the dialogue closed.
    ASSERT_GE(RunUntil([&] {
                  shown.push_back(s.ui->mainCashText->text);
                  return !Active(s.complete);
              }),
              0);
    // 0.5 s at the old balance, then 1 s of count-up, then 0.5 s on the new one.
    size_t firstMove = 0;
    while (firstMove < shown.size() && shown[firstMove] == "1,000") ++firstMove;
    EXPECT_GE(firstMove, 28u);
    EXPECT_LE(firstMove, 32u);
    size_t reached = firstMove;
    while (reached < shown.size() && shown[reached] != "1,300") ++reached;
    // Guards the subtractions below. If the label never left 1,000 or never reached 1,300, reached
    // runs to the end of the list and the test stops here.
    ASSERT_LT(reached, shown.size());
    EXPECT_GE(reached - firstMove, 57u);
    EXPECT_LE(reached - firstMove, 62u);
    // The label may repeat a value but must not fall or pass the new balance, which would show as
    // a count that jumps back at the end.
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(ParseN0(shown[i]), ParseN0(shown[i - 1])) << "frame " << i;
        EXPECT_LE(ParseN0(shown[i]), 1300) << "frame " << i;
    }
    EXPECT_GE(shown.size() - reached, 28u);  // the tail before routing on
    EXPECT_EQ(s.ui->mainCashText->text, "1,300");

    // A haptic pulse on one frame in three, a tick on one frame in two (plus the button's pulse).
    const int countUpPulses = static_cast<int>(vibrator->pulses.size() - pulsesBefore) - 1;
    // One second is 60 frames: one in three gives 20 pulses, one in two gives 30 ticks, each with
    // a margin of one.
    EXPECT_GE(countUpPulses, 19);
    EXPECT_LE(countUpPulses, 21);
    EXPECT_GE(Plays("cashCounter"), 29);
    EXPECT_LE(Plays("cashCounter"), 31);

    // No offer: the hub loads with no loading overlay.
    ASSERT_GE(RunUntil([&] { return HubLoads() == hubLoads + 1; }, 30), 0);
    EXPECT_FALSE(Active(s.acceleration));
    EXPECT_FALSE(ActiveSelf(s.ui->ui_RewardPanel));
}

TEST_F(UiFlowTest, PayoutPaysOnceEvenWhenAMultiplierRewardArrivesLate) {
    Keys::CurrentCash.Set(1000);
    BuildScreens();
    EnterLevel();
    EndLevel(true);
    Tap(s.reject);
    EXPECT_FALSE(s.reject->interactable);
    EXPECT_FALSE(s.multiplier->interactable);
    EXPECT_EQ(UiAutomation::Tap(s.reject->gameObject()).status, UiActionStatus::NotInteractable);
    EXPECT_EQ(UiAutomation::Tap(s.multiplier->gameObject()).status, UiActionStatus::NotInteractable);
    world.RunFrames(1);

    // A "coin3x" grant delivered after the plain payout started pays nothing more.
    S_Ads::rewardName = "coin3x";
    // Calling the reward handler directly goes round the locked button, as a late ad callback
    // would. If it still paid, the balance would pass 1,300.
    s.ads->OnRewardedAdRewarded(true);
    ASSERT_GE(RunUntil([&] { return !Active(s.complete); }), 0);
    world.RunFrames(60);
    EXPECT_EQ(Keys::CurrentCash.Get(), 1300);
    EXPECT_EQ(s.ui->mainCashText->text, "1,300");
}

// The instant win pays through the collect path at once; the end screen it opens afterwards
// must not pay the same level again, on the first level or any later one.
TEST_F(UiFlowTest, AnInstantWinPaysItsLevelOnce) {
    Keys::CurrentCash.Set(1000);
    BuildScreens();
    EnterLevel();
    // Two rounds, because a paid-already mark that survived into the next level would block its
    // payout: the balance must go 1,000, 1,300, 1,600.
    for (int level = 1; level <= 2; ++level) {
        const int before = Keys::CurrentCash.Get();
        s.game->Jadu();
        EXPECT_EQ(Keys::CurrentCash.Get(), before + 300) << "level " << level;
        ASSERT_GE(RunUntil([&] { return Active(s.complete); }), 0);
        // The tap's status is not checked. Whether the button takes the press or refuses it, the
        // balance has to stay at before + 300.
        UiAutomation::Tap(s.reject->gameObject());
        world.RunFrames(1);
        EXPECT_EQ(Keys::CurrentCash.Get(), before + 300) << "level " << level;
        EnterLevelFromHubLoad();
    }
}

// The plain payout and the multiplied one do not depend on the level number.
class Coin3xTest : public UiFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(Coin3xTest, VideoTriplesThePayout) {
    Keys::MainLevelNo.Set(GetParam());
    Keys::ListLevelNo.Set(GetParam());
    Keys::CurrentCash.Set(1000);
    BuildScreens();
    EnterLevel();
    EndLevel(true);
    EXPECT_EQ(s.ui->btnTxt_3x->text, "+900");

    ads->ready = true;
    Tap(s.multiplier);
    ASSERT_EQ(ads->placements.size(), 1u);
    EXPECT_EQ(S_Ads::rewardName, "coin3x");
    EXPECT_EQ(Keys::CurrentCash.Get(), 1000);  // nothing before the reward
    ads->EndVideos(true);
    // The reward is credited by the frame after the video ends: 1,000 + 3 x 300 = 1,900.
    world.RunFrames(1);
    EXPECT_EQ(s.ui->coinMultiplier, 3);
    EXPECT_EQ(Keys::CurrentCash.Get(), 1900);
    ASSERT_GE(RunUntil([&] { return !Active(s.complete); }), 0);
    EXPECT_EQ(s.ui->mainCashText->text, "1,900");
}

// Stored levels count from zero, so these are the label's level 1 and level 500.
INSTANTIATE_TEST_SUITE_P(Levels, Coin3xTest, ::testing::Values(0, 499));

// A level takes the hard panel when its id plus one is a multiple of the interval: with 5 that is
// 4, 9 and 14, while 3 and 5 miss. An interval of 0 gives no hard levels, and neither does the
// switch being off.
struct HardLevelCase {
    int levelId;
    int interval;
    bool enabled;
    bool hard;
};

class HardLevelTurnTest : public UiFlowTest, public ::testing::WithParamInterface<HardLevelCase> {};

TEST_P(HardLevelTurnTest, PanelReplacesTheCompleteDialogueOnItsTurn) {
    const HardLevelCase c = GetParam();
    settings->Enable_HardLevels = c.enabled;
    settings->HardLevelsInterval = c.interval;
    Keys::ListLevelNo.Set(c.levelId - 1);  // the plain order plays id = position + 1
    BuildScreens();
    EnterLevel();
    ASSERT_TRUE(LevelManager::instance);
    EXPECT_EQ(LevelManager::instance->currentLevelId, c.levelId);
    EndLevel(true);
    EXPECT_EQ(Active(s.hard), c.hard);
    EXPECT_EQ(Active(s.complete), !c.hard);
    EXPECT_FALSE(Active(s.fail));
}

INSTANTIATE_TEST_SUITE_P(Intervals, HardLevelTurnTest,
                         ::testing::Values(HardLevelCase{4, 5, true, true}, HardLevelCase{9, 5, true, true},
                                           HardLevelCase{14, 5, true, true}, HardLevelCase{3, 5, true, false},
                                           HardLevelCase{5, 5, true, false}, HardLevelCase{4, 0, true, false},
                                           HardLevelCase{9, 0, true, false},
                                           HardLevelCase{4, 5, false, false}));

class FinalGradingTest : public UiFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FinalGradingTest, GradingFollowsItsSwitchOnEveryWin) {
    const bool grading = GetParam();
    settings->LevelCompleteGrading = grading;
    BuildScreens();
    s.ui->ui_FinalGrading->SetActive(true);  // shown by the scene: the switch decides
    s.lives->Value = 3;
    EnterLevel();
    // The second win goes through a payout and a hub load, so it shows that the switch still holds
    // once the screen has been used.
    for (int win = 0; win < 2; ++win) {
        SCOPED_TRACE(win);
        if (win > 0) {
            Tap(s.reject);
            EnterLevelFromHubLoad();
        }
        EndLevel(true);
        EXPECT_EQ(ActiveSelf(s.ui->ui_FinalGrading), grading);
        EXPECT_EQ(s.ui->ui_FinalGrading->GetComponent<Text>()->text, grading ? "Perfect" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, FinalGradingTest, ::testing::Bool());

TEST_F(UiFlowTest, NoVideoNoticeShowsOnceUntilItExpires) {
    BuildScreens();
    EnterLevel();
    EndLevel(true);
    auto notices = [&] {
        int n = 0;
        // Copies are counted by name under the button. The template s.noad has no "(Clone)" suffix
        // and stays inactive, so it doesn't count.
        for (Transform* child : s.ui->rewardAdButton->children())
            n += child->gameObject()->name == "noad(Clone)";
        return n;
    };
    // Presses at frames 0, 20 and 40 all fall within the first notice's 2 s, so they must not add
    // another.
    for (int press = 0; press < 3; ++press) {
        Tap(s.multiplier);
        world.RunFrames(20);
    }
    EXPECT_EQ(notices(), 1);
    ASSERT_TRUE(s.ui->gb);
    EXPECT_TRUE(s.ui->gb->activeInHierarchy());
    EXPECT_FALSE(s.noad->activeSelf());
    const Vector3 at = s.ui->gb->transform()->position();
    const Vector3 want = s.noad->transform()->position();
    EXPECT_NEAR(at.x, want.x, 1e-3f);
    EXPECT_NEAR(at.y, want.y, 1e-3f);
    EXPECT_TRUE(s.reject->interactable);
    EXPECT_TRUE(s.multiplier->interactable);
    EXPECT_TRUE(ads->placements.empty());

    // By the end of this run 150 frames, 2.5 s, have passed since the first press but just 110
    // since the last: the notice counts from when it appeared, and later presses do not extend it.
    world.RunFrames(90);  // past the notice's 2 s
    EXPECT_EQ(notices(), 0);
    EXPECT_FALSE(s.ui->gb);
    Tap(s.multiplier);
    EXPECT_EQ(notices(), 1);
}

TEST_F(UiFlowTest, AccelerationOfferTakesOverTheRoutingAndItsDeclineLoadsTheHub) {
    settings->Enable_RVAcceleration = true;
    BuildScreens();
    EnterLevel();
    EndLevel(true);
    const int hubLoads = HubLoads();
    Tap(s.reject);
    ASSERT_GE(RunUntil([&] { return Active(s.acceleration); }), 0);
    EXPECT_FALSE(Active(s.complete));
    // A second with the offer open must not load the hub; the routing waits for the answer.
    world.RunFrames(60);
    EXPECT_EQ(HubLoads(), hubLoads);

    s.ui->OnCancelAcceleration();
    EXPECT_FALSE(Active(s.acceleration));
    EXPECT_EQ(s.game->gameState, GameStates::Ready);
    EXPECT_TRUE(ActiveSelf(s.ui->loading2));
    ASSERT_GE(RunUntil([&] { return HubLoads() == hubLoads + 1; }), 0);
}

TEST_F(UiFlowTest, DecliningTheRewardPanelGoesToTheNextLevel) {
    BuildScreens();
    world.RunFrames(1);
    // Panel and state are set by hand, so no level is played and the hub load counted below is the
    // first of this test.
    s.ui->ui_RewardPanel->SetActive(true);
    s.game->gameState = GameStates::LevelComplete;
    s.ui->OnCancleReward();
    EXPECT_FALSE(ActiveSelf(s.ui->ui_RewardPanel));
    EXPECT_EQ(s.game->gameState, GameStates::Ready);
    EXPECT_TRUE(ActiveSelf(s.ui->loading2));
    ASSERT_GE(RunUntil([&] { return HubLoads() == 1; }), 0);
}

struct BackgroundCase {
    bool useNewWinScreen;
    float index;
    // -1 matches no child index, so such a row expects every background off.
    int shown;  // -1: none
};

class WinScreenBackgroundTest : public UiFlowTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(WinScreenBackgroundTest, RemoteIndexPicksAWholeNumberedChild) {
    const BackgroundCase c = GetParam();
    // The remote values go in before the screens are built, because the children are checked
    // straight afterwards with no frame in between.
    ExampleRemoteConfigABtests* remote = MakeRemote(true);
    remote->UseNewWinScreen = c.useNewWinScreen;
    remote->IndexBackGroundWinScreen = c.index;
    BuildScreens();
    const Transform* backgrounds = s.ui->WinscreenBackground->transform();
    // A fractional index is not rounded: 1.5 shows neither child 1 nor child 2.
    for (int i = 0; i < backgrounds->childCount(); ++i) {
        EXPECT_EQ(backgrounds->GetChild(i)->gameObject()->activeSelf(), i == c.shown) << "child " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Indices, WinScreenBackgroundTest,
                         ::testing::Values(BackgroundCase{true, 2.f, 2}, BackgroundCase{true, 0.f, 0},
                                           BackgroundCase{true, 1.5f, -1}, BackgroundCase{true, 7.f, -1},
                                           BackgroundCase{true, -1.f, -1}, BackgroundCase{false, 2.f, -1}));

TEST_F(UiFlowTest, CashLabelsUseThousandsSeparatorsAndTheCounterFrameToggles) {
    Keys::CurrentCash.Set(1234567);
    BuildScreens();
    world.RunFrames(1);
    s.ui->UpdateCashUIBuyingTurbo();
    EXPECT_EQ(s.ui->mainCashText->text, "1,234,567");
    s.economy->cashToAdd = 1500.f;
    s.ui->UpdateCashUI();
    EXPECT_EQ(s.ui->collectCoinsTxt->text, "+1500");  // payout labels are plain decimals
    EXPECT_EQ(s.ui->btnTxt_3x->text, "+4500");
    EXPECT_EQ(s.ui->cashToAdd, 1500);

    GameObject* frame = s.ui->mainCashText->transform()->parent()->gameObject();
    s.ui->EnableCashCounterText(true);
    EXPECT_TRUE(frame->activeSelf());
    s.ui->EnableCashCounterText(false);
    EXPECT_FALSE(frame->activeSelf());
}

TEST_F(UiFlowTest, SettingCheckIsReplacedNotAccumulated) {
    BuildScreens();
    world.RunFrames(1);
    s.ui->CheckSetting();
    s.ui->CheckSetting();  // same frame: the first replacement is still listed
    world.RunFrames(1);
    s.ui->CheckSetting();
    world.RunFrames(1);
    // Passing true lists inactive objects too, so a checker merely switched off would still be
    // counted.
    EXPECT_EQ(FindObjectsOfType<SettingChecker>(true).size(), 1u);
}

}  // namespace
}  // namespace td::test
