// The level-up bar of the complete dialogue on the real scenes: the share per won level, the
// reveal at 100 %, the claim of the car the bar showed, a fill cut short by leaving the game, and
// the end of the reward cars.
#include <gtest/gtest.h>

#include "game/rewards/reward_screen.h"
#include "tests/game/rewards/reward_fixture.h"

namespace td::test {
namespace {

class LevelUpTest : public RewardTest {
protected:
    RewardScreen* Bar() const { return FindObjectOfType<RewardScreen>(true); }
    // Wins the level in play and waits until the bar has stopped (its fill sequence is over).
    void WinAndFill() {
        PlayLevel(true);
        if (Shown("rateUsPanel")) Tap("btn_RateLater");
        world->RunSeconds(Bar()->startingDelay + 2.2);  // a whole bar takes 100 frames
    }
    // Takes the payout and goes on to the next level.
    void MoveOn() {
        Tap("rejectButton");
        WaitForNextLevel();
    }
    float StoredProgress() const { return Keys::RewardProgression.Get(); }
};

TEST_F(LevelUpTest, FourQuartersRevealTheFirstRewardCarAndTheClaimUnlocksThatCar) {
    BootToLevelId(5);  // ids 5 to 8 end on the complete dialogue (9 is a hard-level turn)
    Bar()->perLevelReward = 0.25f;
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        WinAndFill();
        EXPECT_EQ(TextOf("percentText"), std::to_string(25 * opening) + "%");
        EXPECT_FLOAT_EQ(StoredProgress(), 0.25f * opening);
        EXPECT_TRUE(Shown("levelUpInnerPanel"));
        EXPECT_FALSE(Shown("getRewardBtn"));
        MoveOn();
    }
    WinAndFill();
    EXPECT_TRUE(Shown("getRewardBtn"));
    EXPECT_TRUE(Shown("loseItBtn"));
    EXPECT_TRUE(Shown("rewardTxt"));
    EXPECT_FALSE(Shown("percentText"));
    EXPECT_FLOAT_EQ(StoredProgress(), 1.f) << "full until the player answers";
    EXPECT_EQ(Stored("RawardedCar"), 0);
    ASSERT_TRUE(Bar()->revealed());
    EXPECT_EQ(*Bar()->revealed(), 0);

    Tap("getRewardBtn");
    EXPECT_EQ(Stored("Car8"), 1) << "the car the bar showed";
    EXPECT_EQ(Stored("CarClaimed8"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car81"));
    EXPECT_FLOAT_EQ(StoredProgress(), 0.f);
    EXPECT_EQ(Stored("RawardedCar"), 1) << "the index moves once";
    EXPECT_FALSE(Shown("rewardTxt"));
    EXPECT_TRUE(Shown("percentText"));
    MoveOn();

    // The next bar (after the hard-level turn of id 9) fills towards the next car from empty.
    PlayLevel(true);
    ASSERT_TRUE(Shown("HardLevelPanel"));
    Tap("_btnPlayHardLevel");
    WaitForNextLevel();
    WinAndFill();
    EXPECT_EQ(TextOf("percentText"), "25%");
    EXPECT_EQ(Stored("RawardedCar"), 1);
}

TEST_F(LevelUpTest, AnOverfullLastShareStopsAt100AndLosingTheCarKeepsTheIndexAdvanced) {
    Keys::RewardProgression.Set(0.9f);
    BootToLevel();
    Bar()->perLevelReward = 0.3f;
    WinAndFill();
    EXPECT_FLOAT_EQ(Bar()->fill->fillAmount, 1.f);
    EXPECT_TRUE(Shown("getRewardBtn"));
    EXPECT_FLOAT_EQ(StoredProgress(), 1.f);
    Tap("loseItBtn");
    EXPECT_EQ(Stored("Car8"), 0);
    EXPECT_EQ(Stored("RawardedCar"), 1);
    EXPECT_FLOAT_EQ(StoredProgress(), 0.f);
    EXPECT_FALSE(Shown("getRewardBtn"));
}

// The game was left while the bar made its last fill: the stored target reached 100 %, the reveal
// was never seen. The next opening reveals the same car instead of starting from empty.
TEST_F(LevelUpTest, LeavingDuringTheFinalFillKeepsTheCar) {
    Keys::RewardProgression.Set(1.f);
    BootToLevel();
    PlayLevel(true);
    world->RunFrames(2);
    EXPECT_TRUE(Shown("getRewardBtn"));
    EXPECT_EQ(TextOf("percentText"), "100%");
    Tap("getRewardBtn");
    EXPECT_EQ(Stored("Car8"), 1);
    EXPECT_EQ(Stored("RawardedCar"), 1);
    EXPECT_FLOAT_EQ(StoredProgress(), 0.f);
}

// The payout taken before the bar ended: the car is revealed during the count-up and the dialogue
// closes over it. Unanswered, it is offered again at the next win.
TEST_F(LevelUpTest, ARevealClosedUnansweredComesBackAtTheNextWin) {
    Keys::RewardProgression.Set(0.8f);
    BootToLevel();
    PlayLevel(true);
    Tap("rejectButton");
    ASSERT_TRUE(RunUntil([&] { return Shown("getRewardBtn"); }, 2));
    WaitForNextLevel();
    EXPECT_EQ(Stored("RawardedCar"), 0);
    EXPECT_EQ(Stored("Car8"), 0);
    PlayLevel(true);
    world->RunFrames(2);
    EXPECT_TRUE(Shown("getRewardBtn"));
    Tap("getRewardBtn");
    EXPECT_EQ(Stored("Car8"), 1);
}

TEST_F(LevelUpTest, ACarClaimedThroughTheFillRewardIsPassedOver) {
    Keys::CarClaimed(8).Set(1);
    BootToLevel();
    Bar()->perLevelReward = 1.f;
    WinAndFill();
    ASSERT_TRUE(Bar()->revealed());
    EXPECT_EQ(*Bar()->revealed(), 1);
    Tap("getRewardBtn");
    EXPECT_EQ(Stored("Car9"), 1);
    EXPECT_EQ(Stored("RawardedCar"), 2);
}

TEST_F(LevelUpTest, AfterTheLastRewardCarOnlyTheLevelUpAreaShowsAndNothingIsStored) {
    Keys::RawardedCar.Set(4);  // four level-up reward cars in the catalogue
    Keys::RewardProgression.Set(0.4f);
    BootToLevel();
    WinAndFill();
    EXPECT_TRUE(Shown("levelUpInnerPanel"));
    EXPECT_FALSE(Shown("getRewardBtn"));
    EXPECT_FLOAT_EQ(StoredProgress(), 0.4f);
    EXPECT_EQ(Stored("RawardedCar"), 4);
}

}  // namespace
}  // namespace td::test
