// The car fill reward on the real scenes: what each opening offers, the declines, the extra
// videos, the claim and the loss, the stored values out of range, and a claim that arrives while
// the panel is hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "backends/sqlite/sqlite_store.h"
#include "game/flow/game_play.h"
#include "game/liveops/s_ads.h"
#include "tests/game/rewards/reward_fixture.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

// Wins levels on the real scenes until the reward panel opens, then checks the offered car, the
// visible buttons and the stored values. A test picks the layout and seeds the store before
// BootToLevel, taps a button, runs frames where a rewarded video has to pay, and waits for the
// next level. Progress and the reward index live in the preferences, which is how one panel's
// choice shapes the next offer. The reward cars are 8 to 11; in the progress layout the claim
// button appears at 90 %, and at 100 % the lose button replaces the decline.
class FillRewardTest : public RewardTest {};

TEST_F(FillRewardTest, AFreshInstallOffersTheFirstRewardCarAt15PercentWithExtraAndNoThanks) {
    UseProgressLayout();
    BootToLevel();
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_EQ(OfferedCar(), 8);
    EXPECT_EQ(TextOf("ProgressTxt"), "15%");
    EXPECT_TRUE(Shown("GetExtra"));
    EXPECT_TRUE(Shown("NothxBtn"));
    EXPECT_FALSE(Shown("claimBtn"));
    EXPECT_FALSE(Shown("loseBtn"));
    // The car's picture fills to its progress over a second.
    world->RunSeconds(1.1);
    EXPECT_NEAR(Panel()->rewardImage2->fillAmount, 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(Panel()->rewardImage->transform()->localScale().x, FillReward::kProgressScale);
}

TEST_F(FillRewardTest, FiveDeclinesThenTheClaimAtTheSixthAndTheClaimedCarDrivesTheNextLevel) {
    UseProgressLayout();
    BootToLevel();
    for (int decline = 0; decline < 5; ++decline) {
        SCOPED_TRACE(decline);
        ASSERT_TRUE(WinToRewardPanel());
        EXPECT_EQ(TextOf("ProgressTxt"), std::to_string(15 + 15 * decline) + "%");
        EXPECT_FALSE(Shown("claimBtn"));
        Tap("NothxBtn");
        // The decline stores the next step at once, before the next level loads. The panel still
        // shows the old value: on the last pass it reads 75% while 90 is already stored, which is
        // what makes the sixth panel a claim.
        EXPECT_EQ(Progress(), 30 + 15 * decline);
        ASSERT_TRUE(NextLevelLoads());
    }
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_EQ(TextOf("ProgressTxt"), "90%");
    EXPECT_TRUE(Shown("claimBtn"));
    EXPECT_TRUE(Shown("NothxBtn"));
    EXPECT_FALSE(Shown("GetExtra"));

    Tap("claimBtn");  // the rewarded video pays at the next poll
    world->RunFrames(2);
    EXPECT_EQ(Stored("CarClaimed8"), 1);
    EXPECT_EQ(Stored("Car8"), 1);
    EXPECT_EQ(Stored("ActivatedCar"), 8);
    EXPECT_EQ(Stored("currentCar_InUse"), 8);
    // The claim also starts progress over, so the next car does not inherit the 90 % that unlocked
    // this one.
    EXPECT_EQ(Progress(), 15);
    EXPECT_TRUE(Shown("glow"));
    EXPECT_TRUE(Shown("conffeti"));
    EXPECT_TRUE(Shown("unlockedTxt"));
    EXPECT_FALSE(Shown("claimBtn"));
    ASSERT_TRUE(NextLevelLoads());
    EXPECT_FALSE(Shown("ui_RewardPanel"));
    ASSERT_TRUE(GamePlay::instance);
    // Compares the objects themselves, which shows that the stored selection reached the newly
    // loaded level and not just the preferences.
    EXPECT_EQ(GamePlay::instance->ActiveCarObject(), GamePlay::instance->CarAt(8));

    // The next offer is the next car, from 15 %.
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_EQ(OfferedCar(), 9);
    EXPECT_EQ(TextOf("ProgressTxt"), "15%");
}

TEST_F(FillRewardTest, AnExtraVideoAddsAQuarterAndNeverPassesAHundred) {
    UseProgressLayout();
    Keys::ProgressImage.Set(40.f);
    BootToLevel();
    ASSERT_TRUE(WinToRewardPanel());
    Tap("GetExtra");
    world->RunFrames(2);
    // 40 + 25 = 65. The reward is stored within two frames, while the text and the picture need
    // the longer wait below to catch up.
    EXPECT_EQ(Progress(), 65);
    EXPECT_FALSE(Shown("GetExtra"));
    EXPECT_FALSE(Shown("NothxBtn"));
    world->RunSeconds(1.6);
    EXPECT_EQ(TextOf("ProgressTxt"), "65%");
    EXPECT_NEAR(Panel()->rewardImage2->fillAmount, 0.65f, 1e-4f);
    ASSERT_TRUE(NextLevelLoads());  // 3 s after the reward

    // At 90 % an extra reward (a mediation reporting one twice) stops at 100.
    Keys::ProgressImage.Set(90.f);
    ASSERT_TRUE(WinToRewardPanel());
    // The reward is requested straight from the ads service because the extra button is hidden at
    // 90 %. The sum would be 90 + 25 = 115, so this exercises the cap.
    S_Ads::instance()->ShowRewardedVideo(std::string(RewardNames::GetExtraAds));
    world->RunFrames(2);
    EXPECT_EQ(Progress(), 100);
    ASSERT_TRUE(NextLevelLoads());
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_TRUE(Shown("claimBtn"));
    EXPECT_TRUE(Shown("loseBtn"));
    EXPECT_FALSE(Shown("NothxBtn"));
    EXPECT_FALSE(Shown("ProgressTxt"));
}

TEST_F(FillRewardTest, WithTheSecondCarClaimedTheSecondPositionOffersTheThird) {
    UseProgressLayout();
    Keys::CarClaimed(9).Set(1);
    Keys::RawardCarIndex.Set(1);
    BootToLevel();
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_EQ(OfferedCar(), 10);
    // Claimed cars are left out before the index is applied: without 9 the list is 8, 10, 11, and
    // position 1 in it is car 10.
    EXPECT_EQ(Panel()->rewardItemsUsed.size(), 3u);
}

TEST_F(FillRewardTest, LosingTheCarAt100PercentOffersTheNextWrappingToTheFirst) {
    UseProgressLayout();
    Keys::ProgressImage.Set(100.f);
    Keys::RawardCarIndex.Set(3);  // the last of the four reward cars
    BootToLevel();
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_EQ(OfferedCar(), 11);
    Tap("loseBtn");
    // Index 3 is the last of four, so moving on by one wraps to 0, which is car 8. The lost car is
    // not marked as claimed and so stays available for a later offer.
    EXPECT_EQ(Stored("RawardCarIndex"), 0);
    EXPECT_EQ(Progress(), 15);
    EXPECT_EQ(Stored("CarClaimed11"), 0);
    ASSERT_TRUE(NextLevelLoads());
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_EQ(OfferedCar(), 8);
    EXPECT_EQ(TextOf("ProgressTxt"), "15%");
}

TEST_F(FillRewardTest, WithEveryRewardCarClaimedThePayoutGoesStraightToTheNextLevel) {
    for (int id : {8, 9, 10, 11}) Keys::CarClaimed(id).Set(1);
    BootToLevel();
    // The win and the payout still run here; the helper returns false because no panel opens. The
    // next level then has to load without a tap.
    EXPECT_FALSE(WinToRewardPanel());
    ASSERT_TRUE(NextLevelLoads());
    EXPECT_FALSE(Shown("ui_RewardPanel"));
}

// Leaving out UseProgressLayout selects this layout. Stored progress plays no part: even a fresh
// install can claim on the first panel, and the picture keeps its full scale of 1.
TEST_F(FillRewardTest, TheClassicLayoutOffersTheCarAtOnceWithoutProgress) {
    BootToLevel();
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_TRUE(Shown("claimBtn"));
    EXPECT_TRUE(Shown("loseBtn"));
    EXPECT_FALSE(Shown("GetExtra"));
    EXPECT_FALSE(Shown("NothxBtn"));
    EXPECT_FALSE(Shown("rewardImage2"));
    EXPECT_FALSE(Shown("ProgressFrame"));
    EXPECT_FLOAT_EQ(Panel()->rewardImage->transform()->localScale().x, 1.f);
    Tap("claimBtn");
    world->RunFrames(2);
    EXPECT_EQ(Stored("Car8"), 1);
}

// Stored values the game never writes: the offer and the controls still come out right.
struct StoredCase {
    const char* name;
    int index;
    float progress;
    int offered;
    bool claim, extra, noThanks, lose;
};

class FillRewardStoredValues : public RewardTest, public ::testing::WithParamInterface<StoredCase> {};

// An index out of range wraps around the four cars in both directions: -1 becomes 3 (car 11), 1001
// becomes 1 (car 9), and the lowest int, a multiple of 4, becomes 0 (car 8). That last value has
// no positive counterpart in an int, so a wrap that negates the index would overflow.
TEST_P(FillRewardStoredValues, AreBroughtIntoRange) {
    const StoredCase& c = GetParam();
    UseProgressLayout();
    Keys::RawardCarIndex.Set(c.index);
    Keys::ProgressImage.Set(c.progress);
    BootToLevel();
    ASSERT_TRUE(WinToRewardPanel());
    EXPECT_EQ(OfferedCar(), c.offered);
    EXPECT_EQ(Shown("claimBtn"), c.claim);
    EXPECT_EQ(Shown("GetExtra"), c.extra);
    EXPECT_EQ(Shown("NothxBtn"), c.noThanks);
    EXPECT_EQ(Shown("loseBtn"), c.lose);
}

// Progress of 150 gives the same buttons as 100, claim and lose. Both -20 and NaN give those of an
// early offer, extra and decline; NaN needs care because every ordered comparison with it is
// false.
INSTANTIATE_TEST_SUITE_P(
    Table, FillRewardStoredValues,
    ::testing::Values(StoredCase{"NegativeIndex", -1, 15.f, 11, false, true, true, false},
                      StoredCase{"IndexPastTheEnd", 1001, 15.f, 9, false, true, true, false},
                      StoredCase{"LowestIndex", std::numeric_limits<int>::min(), 15.f, 8, false, true, true,
                                 false},
                      StoredCase{"ProgressAboveAHundred", 0, 150.f, 8, true, false, false, true},
                      StoredCase{"ProgressBelowZero", 0, -20.f, 8, false, true, true, false},
                      StoredCase{"ProgressNotANumber", 0, std::nanf(""), 8, false, true, true, false}),
    [](const ::testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.name); });

// The claim's video ends after the panel was hidden: the car is claimed, unlocked and selected in
// one transaction, and after a restart of the game it is the car that drives.
TEST_F(FillRewardTest, AClaimGrantedWhileThePanelIsHiddenStillOwnsTheCarAfterARestart) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.db";
    std::string error;
    // A store on disk is needed because the restart below opens the same file again.
    PlayerPrefs::Install(SqliteStore::Open(file, &error));
    ASSERT_TRUE(error.empty()) << error;
    UseProgressLayout();
    Keys::ProgressImage.Set(90.f);
    BootToLevel();
    ASSERT_TRUE(WinToRewardPanel());
    // The longer video leaves time to hide the panel before the reward arrives; with the usual
    // payout at the next poll, the claim could land while the panel is still open.
    headless.ads->SetShowPolls(20);
    Tap("claimBtn");
    UiAutomation::Find("ui_RewardPanel")->SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return headless.ads->RewardsReported() == 1; }, 2));
    EXPECT_EQ(Stored("CarClaimed8"), 1);
    EXPECT_EQ(Stored("Car8"), 1);
    EXPECT_EQ(Stored("ActivatedCar"), 8);
    EXPECT_EQ(Progress(), 15);

    // A restart: a new game over the same file.
    world.reset();
    // The old world is gone before its store is replaced, and the new store is in place before the
    // new world boots. Nothing is seeded this time, so the car found below can only come from the
    // file.
    PlayerPrefs::Install(SqliteStore::Open(file, &error));
    world.emplace();
    content::RegisterContent();
    headless = FindHeadlessServices();
    BootToLevel();
    EXPECT_EQ(Stored("Car8"), 1);
    ASSERT_TRUE(GamePlay::instance);
    EXPECT_EQ(GamePlay::instance->ActiveCarObject(), GamePlay::instance->CarAt(8));
}

}  // namespace
}  // namespace td::test
