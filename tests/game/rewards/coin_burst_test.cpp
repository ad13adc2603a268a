// The payout's coin burst on the real hub: the count-up sets it off, one icon a frame, each icon
// flies its four stages into the cash counter and removes itself; and the burst's edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "game/rewards/coins_animation.h"
#include "game/rewards/coins_animation_script.h"
#include "tests/game/rewards/reward_fixture.h"

namespace td::test {
namespace {

class CoinBurstTest : public RewardTest {
protected:
    coinsAnimation* Burst() const { return FindObjectOfType<coinsAnimation>(true); }
    int IconsUnderTheLayer() const {
        int n = 0;
        for (Coins_animationScript* icon : FindObjectsOfType<Coins_animationScript>(false)) {
            n += icon->transform()->parent() == Burst()->currencyParent->transform() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(CoinBurstTest, ThePayoutSetsOffABurstThatFliesIntoTheCashCounter) {
    BootToLevel();
    PlayLevel(true);
    ASSERT_TRUE(Burst());
    EXPECT_EQ(IconsUnderTheLayer(), 0);
    Tap("rejectButton");
    world->RunFrames(3);
    const int early = IconsUnderTheLayer();
    EXPECT_GE(early, 2);
    EXPECT_LT(early, Burst()->totalCoins) << "one icon a frame";
    // Each icon goes through its stages; every one has reached the counter's height and gone
    // well before the payout ends (0.5 + 1 + 0.5 s).
    int reachedSwirl = 0;
    for (int frame = 0; frame < 120 && (IconsUnderTheLayer() > 0 || reachedSwirl == 0); ++frame) {
        for (Coins_animationScript* icon : FindObjectsOfType<Coins_animationScript>(false)) {
            reachedSwirl += icon->stage() >= 3 ? 1 : 0;
        }
        world->RunFrames(1);
    }
    EXPECT_GT(reachedSwirl, 0);
    EXPECT_EQ(IconsUnderTheLayer(), 0);
    EXPECT_EQ(Burst()->FlyingCount(), 0);
    EXPECT_TRUE(Shown("CashFrame")) << "the counter they fly into is on the end screen";
}

TEST_F(CoinBurstTest, NoIconsNoBurstAndAScatterRadiusOfZeroEndsTheScatterAtOnce) {
    BootToLevel();
    coinsAnimation* burst = Burst();
    burst->totalCoins = 0;
    burst->AnimateCoins();
    world->RunFrames(3);
    EXPECT_EQ(IconsUnderTheLayer(), 0);

    burst->totalCoins = 2;
    burst->radius = 0.f;
    burst->AnimateCoins();
    burst->AnimateCoins();  // a second burst right after runs beside the first
    EXPECT_EQ(burst->FlyingCount(), 2) << "each burst's first icon at once";
    world->RunFrames(1);
    EXPECT_EQ(burst->FlyingCount(), 4) << "the second at the end of the frame";
    world->RunFrames(3);
    for (Coins_animationScript* icon : FindObjectsOfType<Coins_animationScript>(false)) {
        EXPECT_GE(icon->stage(), 2) << "the scatter point is the start point";
        EXPECT_EQ(icon->startingPos.x, burst->startposition->anchoredPosition.x);
    }
    ASSERT_TRUE(RunUntil([&] { return burst->FlyingCount() == 0; }, 3));
}

}  // namespace
}  // namespace td::test
