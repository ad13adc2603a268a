// The daily reward with real frames: its 1.5 s delay, once per local calendar day, the date and
// the cash stored together in one transaction, an unreadable or later stored date, the
// saturating balance; and in the real scenes, the counter showing the game's number format.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/world.h"
#include "game/flow/player_keys.h"
#include "game/liveops/vip_manager.h"
#include "platform/local_time.h"
#include "platform/prefs.h"
#include "tests/content/content_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/refusing_store.h"

namespace td::test {
namespace {

constexpr LocalDateTime kNoon{2026, 12, 24, 12, 0, 0};

class DailyRewardTest : public ::testing::Test {
protected:
    DailyRewardTest() {
        auto owned = std::make_unique<RefusingStore>();
        store = owned.get();
        PlayerPrefs::Install(std::move(owned));
        LocalTime::Set(kNoon);
    }
    ~DailyRewardTest() override { PlayerPrefs::Install(nullptr); }

    // Loads "the scene": a fresh reward component, run until its check has been made.
    VipManager::Outcome Load() {
        if (vip) Destroy(vip->gameObject());
        vip = GameObject::Create("VipManager")->AddComponent<VipManager>();
        world.RunFrames(static_cast<int64_t>(VipManager::CheckDelaySeconds * 60) + 2);
        return vip->lastOutcome;
    }
    static int Cash() { return Keys::CurrentCash.Get(); }
    static std::string Stored() { return Keys::DateLastVipReward.Get(); }

    RefusingStore* store = nullptr;
    World world;
    VipManager* vip = nullptr;
};

TEST_F(DailyRewardTest, TheFirstLaunchPaysAfterOneAndAHalfSecondsAndStoresTheDate) {
    vip = GameObject::Create("VipManager")->AddComponent<VipManager>();
    world.RunFrames(89);  // Start runs in the first frame; 1.5 s later the check
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(Keys::DateLastVipReward.Has());
    world.RunFrames(2);
    EXPECT_EQ(vip->lastOutcome, VipManager::Outcome::Granted);
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(Stored(), "2026-12-24 12:00:00");
    EXPECT_EQ(VipManager::Instance.get(), vip);
}

TEST_F(DailyRewardTest, OneRewardPerCalendarDay) {
    EXPECT_EQ(Load(), VipManager::Outcome::Granted);
    LocalTime::Advance(std::chrono::hours(11));  // 23:00 the same day
    EXPECT_EQ(Load(), VipManager::Outcome::AlreadyToday);
    EXPECT_EQ(Cash(), 1000);
    LocalTime::Advance(std::chrono::hours(1));  // midnight: the next day
    EXPECT_EQ(Load(), VipManager::Outcome::Granted);
    EXPECT_EQ(Cash(), 2000);
    EXPECT_EQ(Stored(), "2026-12-25 00:00:00");
    LocalTime::Advance(std::chrono::hours(24 * 40));  // weeks away: one reward, not forty
    EXPECT_EQ(Load(), VipManager::Outcome::Granted);
    EXPECT_EQ(Cash(), 3000);
    EXPECT_EQ(Stored(), "2027-02-03 00:00:00");
}

struct StoredDate {
    const char* stored;
    VipManager::Outcome outcome;
    int cash;
    const char* after;
    bool unreadable = false;
};

class StoredDateTest : public DailyRewardTest, public ::testing::WithParamInterface<StoredDate> {};

TEST_P(StoredDateTest, TheStoredDateDecides) {
    const StoredDate c = GetParam();
    Keys::DateLastVipReward.Set(c.stored);
    LogCapture log;
    EXPECT_EQ(Load(), c.outcome) << c.stored;
    EXPECT_EQ(Cash(), c.cash) << c.stored;
    EXPECT_EQ(Stored(), c.after) << c.stored;
    EXPECT_EQ(log.ContainsError("is not a date"), c.unreadable) << c.stored;
}

using Outcome = VipManager::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Dates, StoredDateTest,
    ::testing::Values(StoredDate{"2026-12-24 00:00:01", Outcome::AlreadyToday, 0, "2026-12-24 00:00:01"},
                      StoredDate{"2026-12-23 23:59:59", Outcome::Granted, 1000, "2026-12-24 12:00:00"},
                      StoredDate{"2025-12-24 12:00:00", Outcome::Granted, 1000, "2026-12-24 12:00:00"},
                      // The clock was set back: no reward, today's date replaces the later one.
                      StoredDate{"2026-12-25 08:00:00", Outcome::ClockSetBack, 0, "2026-12-24 12:00:00"},
                      StoredDate{"2099-01-01 00:00:00", Outcome::ClockSetBack, 0, "2026-12-24 12:00:00"},
                      // Another device language's text, or garbage: paid once, replaced.
                      StoredDate{"12/24/2026 10:00:00", Outcome::Granted, 1000, "2026-12-24 12:00:00", true},
                      StoredDate{"24.12.2026 10:00", Outcome::Granted, 1000, "2026-12-24 12:00:00", true},
                      StoredDate{"2026-02-30 10:00:00", Outcome::Granted, 1000, "2026-12-24 12:00:00",
                                 true}));

TEST_F(DailyRewardTest, ASetBackClockPaysAgainOnlyOnTheNextRealDay) {
    LocalTime::Set({2026, 12, 26, 9, 0, 0});  // the clock ran two days ahead
    EXPECT_EQ(Load(), Outcome::Granted);
    LocalTime::Set(kNoon);  // corrected
    EXPECT_EQ(Load(), Outcome::ClockSetBack);
    EXPECT_EQ(Load(), Outcome::AlreadyToday);
    LocalTime::Advance(std::chrono::hours(24));
    EXPECT_EQ(Load(), Outcome::Granted);
    EXPECT_EQ(Cash(), 2000);
}

TEST_F(DailyRewardTest, TheBalanceSaturates) {
    Keys::CurrentCash.Set(INT_MAX - 10);
    EXPECT_EQ(Load(), Outcome::Granted);
    EXPECT_EQ(Cash(), INT_MAX);
}

TEST_F(DailyRewardTest, CashAndDateAreStoredTogetherOrNotAtAll) {
    Keys::CurrentCash.Set(500);
    store->refusedKeys.insert("date_last_vip_reward");
    LogCapture log;
    EXPECT_EQ(Load(), Outcome::NotStored);
    EXPECT_EQ(Cash(), 500);  // the credit was rolled back with the refused date
    EXPECT_FALSE(Keys::DateLastVipReward.Has());
    EXPECT_TRUE(log.ContainsError("could not be stored"));
    store->refusedKeys.clear();
    EXPECT_EQ(Load(), Outcome::Granted);  // paid at the next check, once
    EXPECT_EQ(Cash(), 1500);
}

// In the real scenes: the level scene pays on a fresh installation and the counter shows it.
class DailyRewardSceneTest : public ContentTest {};

TEST_F(DailyRewardSceneTest, AFreshInstallationGetsTheRewardShownInTheGameNumberFormat) {
    PlayerPrefs::DeleteKey("date_last_vip_reward");
    Keys::CurrentCash.Set(250);
    BootToLevel();
    EXPECT_EQ(TextOf("mainCashText"), "250");
    ASSERT_TRUE(RunUntil([&] { return Shown("DailyRewardNotice"); }, 2));
    EXPECT_EQ(Stored("currentCash"), 1250);
    EXPECT_EQ(TextOf("mainCashText"), "1,250");
    EXPECT_EQ(TextOf("DailyRewardNotice/Amount"), "+1,000");
    ASSERT_TRUE(RunUntil([&] { return !Shown("DailyRewardNotice"); }, 3));

    // The next level, the same day: nothing more.
    PlayLevel(true);
    Tap("rejectButton");
    WaitForNextLevel();
    world->RunFrames(120);
    EXPECT_EQ(Stored("currentCash"), 1550);
    EXPECT_FALSE(Shown("DailyRewardNotice"));
}

}  // namespace
}  // namespace td::test
