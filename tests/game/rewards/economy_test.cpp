// The cash economy's rules and the shared cash number format.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/rewards/economy_manager.h"
#include "game/ui/number_format.h"
#include "platform/prefs.h"

namespace td::test {
namespace {

// Checks the cash balance, the level payout, the bonus-level payout and the shared number format.
// Each fixture test gets its own in-memory store, installed before the manager is created, so the
// balance starts at 0 and nothing carries over between tests. The balance lives in that store,
// while the payout is a field of the manager that tests set directly and read back as a whole
// number. TearDown removes the store before the world member is destroyed.
class EconomyTest : public ::testing::Test {
protected:
    World world;
    EconomyManager* economy = nullptr;

    void SetUp() override {
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        economy = GameObject::Create("EconomyManager")->AddComponent<EconomyManager>();
    }
    void TearDown() override { PlayerPrefs::Install(nullptr); }
};

TEST_F(EconomyTest, BalanceReadsTheStoreAndDeductionIsUnchecked) {
    EXPECT_EQ(EconomyManager::instance.get(), economy);
    EXPECT_EQ(economy->GetCurrentCash(), 0);  // fresh install
    Keys::CurrentCash.Set(200);
    EXPECT_EQ(economy->GetCurrentCash(), 200);  // no copy is kept
    // Neither a floor nor a sign check applies: 200 - 500 gives -300, and deducting -50 then adds
    // 50 to reach -250.
    economy->DeductCurrentCash(500);
    EXPECT_EQ(Keys::CurrentCash.Get(), -300);
    economy->DeductCurrentCash(-50);
    EXPECT_EQ(economy->GetCurrentCash(), -250);
}

TEST_F(EconomyTest, SecondManagerDoesNotTakeTheRegistration) {
    auto* second = GameObject::Create("Second")->AddComponent<EconomyManager>();
    EXPECT_EQ(EconomyManager::instance.get(), economy);
    DestroyImmediate(economy->gameObject());
    EXPECT_FALSE(EconomyManager::instance);
    // Destroying the registered manager left the slot empty instead of handing it to this one; the
    // second manager registers only when it is enabled again.
    second->SetEnabled(false);
    second->SetEnabled(true);
    EXPECT_EQ(EconomyManager::instance.get(), second);
}

TEST_F(EconomyTest, PayoutResetsTo300AndTruncatesTowardZero) {
    economy->cashToAdd = 1234.f;
    economy->ResetCash();
    EXPECT_EQ(economy->GetCashToAddEachLevel(), 300);
    struct Case {
        float payout;
        int paid;
    };
    // The fraction is dropped, so -2.5 pays -2 and not -3. NaN and 1e20 have no int value, and a
    // plain cast of either is undefined in C++, so they have to map to 0 and to the largest int.
    for (const Case c : {Case{325.9f, 325}, Case{-2.5f, -2}, Case{0.f, 0},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{1e20f, 2147483647}}) {
        economy->cashToAdd = c.payout;
        EXPECT_EQ(economy->GetCashToAddEachLevel(), c.paid) << c.payout;
    }
}

struct BonusCase {
    GameStates state;
    bool gameplay;
    bool bonus;
    int payout;
};

class BonusPayoutTest : public EconomyTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusPayoutTest, OnlyAWonBonusLevelRecomputesThePayout) {
    const BonusCase c = GetParam();
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    world.RunFrames(1);
    game->gameState = c.state;
    if (c.gameplay) GameObject::Create("GamePlay")->AddComponent<GamePlay>()->isBonusLevel = c.bonus;
    // 123 differs from the base 300, so an untouched payout can be told from a recomputed one.
    economy->cashToAdd = 123.f;
    economy->UpdateCashForBonusLevel();
    EXPECT_EQ(economy->GetCashToAddEachLevel(), c.payout);
}

// No coins are counted yet, so a won bonus level pays the base 300.
INSTANTIATE_TEST_SUITE_P(States, BonusPayoutTest,
                         ::testing::Values(BonusCase{GameStates::LevelComplete, true, true, 300},
                                           BonusCase{GameStates::Running, true, true, 123},
                                           BonusCase{GameStates::LevelComplete, true, false, 123},
                                           BonusCase{GameStates::LevelComplete, false, false, 123},
                                           BonusCase{GameStates::Ready, true, true, 123}));

TEST(NumberFormatTest, ThousandsSeparatorsAndNoDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    // Halves round away from zero here, unlike the payout: 1299.5 gives 1,300 and -2.5 gives -3.
    // NaN prints as 0, and 1e300 stops at the largest signed 64-bit integer.
    for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1300, "1,300"},
                         Case{1234567, "1,234,567"}, Case{-1234567, "-1,234,567"}, Case{1299.5, "1,300"},
                         Case{1000.49, "1,000"}, Case{-2.5, "-3"}, Case{std::nan(""), "0"},
                         Case{1e300, "9,223,372,036,854,775,807"}}) {
        EXPECT_EQ(FormatN0(c.value), c.text) << c.value;
    }
    EXPECT_EQ(FormatN0(2147483647), "2,147,483,647");
    EXPECT_EQ(FormatN0(-2147483647 - 1), "-2,147,483,648");
}

}  // namespace
}  // namespace td::test
