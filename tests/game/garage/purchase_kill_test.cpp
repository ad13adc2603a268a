// A garage purchase is one store transaction: a process killed between the cash and the
// ownership (the moment the car's key is written) leaves the SQLite store as it was before the
// purchase, and a process killed right after the purchase keeps all of it; so for a car by its
// last video and the colours, wheel sets, spoilers and steering wheels, for cash or by video,
// killed at their last write. Each game runs in a child process that dies by SIGKILL (no
// destructor, flush or close runs); the kill is armed right before the purchase's tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/garage/customisation_panels.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "tests/game/garage/garage_fixture.h"
#include "tests/support/kill_child.h"
#include "tests/support/killing_store.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

class PurchaseKillTest : public GarageTest {
protected:
    // In the child: the game on the SQLite store, 5,000 in cash, car 1 (1,000) bought with a tap.
    bool BuyCarOne(const std::string& killAt) {
        KillingStore* store = InstallKillingStore(file);
        if (!store) return false;
        Keys::CurrentCash.Set(5000);
        if (!BootToLevel(1)) return false;
        // With 5,000 in cash the shop nudge's button stands in for CARS.
        if (!UiAutomation::Tap(content::kShopEmphasisName).ok()) return false;
        world->RunFrames(30);
        if (!UiAutomation::Tap(content::CarTileName(1)).ok()) return false;
        world->RunFrames(1);
        store->killAt = killAt;
        if (!UiAutomation::Tap(content::kUnlockCoinsButtonName).ok()) return false;
        world->RunFrames(1);
        return true;
    }
    // What the store holds after the child died: -1 when missing, -2 when not an integer.
    int32_t Reopened(const Keys::IntKey& key) {
        const std::optional<StoredValue> value = test::Reopened(file, key.name);
        if (!value) return -1;
        const int32_t* number = std::get_if<int32_t>(&*value);
        return number ? *number : -2;
    }

    TempDir dir;
    const std::filesystem::path file = dir.File("prefs.db");
};

TEST_F(PurchaseKillTest, AKillBetweenTheCashAndTheCarLosesNothingAndGrantsNothing) {
    // The child only dies if the purchase reaches the car's key.
    ASSERT_TRUE(RunAndKill([&] {
        BuyCarOne("Car1");
        return false;
    })) << "the child was not killed at the write";
    EXPECT_EQ(Reopened(Keys::CurrentCash), 5000) << "the cash written before the kill is rolled back";
    EXPECT_EQ(Reopened(Keys::CarOwned(1)), -1);
    EXPECT_EQ(Reopened(Keys::CarClaimed(1)), -1);
    EXPECT_EQ(Reopened(Keys::CurrentCarInUse), 0) << "still the starter car";
}

TEST_F(PurchaseKillTest, AKillAfterThePurchaseKeepsAllOfIt) {
    ASSERT_TRUE(RunAndKill([&] { return BuyCarOne(""); }));
    EXPECT_EQ(Reopened(Keys::CurrentCash), 4000);
    EXPECT_EQ(Reopened(Keys::CarOwned(1)), 1);
    EXPECT_EQ(Reopened(Keys::CarClaimed(1)), 1);
    EXPECT_EQ(Reopened(Keys::CurrentCarInUse), 1);
    EXPECT_EQ(Reopened(Keys::CarToShowInStart), 1);
}

// Every other purchase of the garage, killed at its last write (so everything else it writes is
// already written), and not killed: all of it, or none of it, is in the store after the kill.
struct KeyChange {
    Keys::IntKey key;
    int32_t before, after;  // -1: missing
};
struct Purchase {
    const char* what;
    int32_t cash;
    std::vector<std::pair<Keys::IntKey, int32_t>> given;  // stored before the game starts
    bool newShop;                                         // the remote switch: items for cash
    SelectionUI::Tab tab;
    int slot;    // the car's id on the car tab
    bool video;  // the video button with a video that rewards, else the coin button
    Keys::IntKey lastWrite;
    std::vector<KeyChange> keys;  // before and after the purchase (the in-use keys are stored as
                                  // the panels open)
};

class EveryPurchaseKillTest : public PurchaseKillTest {
protected:
    bool Buy(const Purchase& p, const std::string& killAt) {
        KillingStore* store = InstallKillingStore(file);
        if (!store) return false;
        Keys::CurrentCash.Set(p.cash);
        for (const auto& [key, value] : p.given) key.Set(value);
        if (!BootToLevel(1)) return false;
        ExampleRemoteConfigABtests::_instance->NewShop = p.newShop;
        GameObject* nudge = UiAutomation::Find(content::kShopEmphasisName);
        const bool nudged = nudge && nudge->activeInHierarchy();
        auto tap = [&](const std::string& name, int frames) {
            if (!UiAutomation::Tap(name).ok()) return false;
            world->RunFrames(frames);
            return true;
        };
        if (!tap(nudged ? content::kShopEmphasisName : "CarSelectionButton", 30)) return false;
        if (!tap(content::GarageTabName(p.tab), 5)) return false;
        const std::string tile = p.tab == SelectionUI::CarsTab
                                     ? content::CarTileName(p.slot)
                                     : content::CustomisationTileName(p.tab, p.slot);
        if (!tap(tile, 1)) return false;
        if (p.video) {
            Ads()->SetRewardedReady(true);
            Ads()->QueueRewardedOutcome(RewardedOutcome::Rewarded);
        }
        store->killAt = killAt;
        return tap(p.video ? content::kUnlockVideoButtonName : content::kUnlockCoinsButtonName, 10);
    }
};

TEST_F(EveryPurchaseKillTest, AKillAtTheLastWriteLeavesNoneOfItAndNoKillAllOfIt) {
    using Tab = SelectionUI::Tab;
    const Purchase purchases[] = {
        {"colour 2 for 300 cash",
         5000,
         {},
         true,
         Tab::ColorsTab,
         2,
         false,
         Keys::ColorInUse(0),
         {{Keys::CurrentCash, 5000, 4700}, {Keys::ColorOwned(0, 2), -1, 1}, {Keys::ColorInUse(0), 0, 2}}},
        {"wheel set 4 for 800 cash",
         5000,
         {},
         true,
         Tab::WheelsTab,
         4,
         false,
         Keys::WheelInUse(0),
         {{Keys::CurrentCash, 5000, 4200}, {Keys::WheelOwned(0, 4), -1, 1}, {Keys::WheelInUse(0), 0, 4}}},
        {"spoiler 4 by one video",
         5000,
         {},
         false,
         Tab::SpoilersTab,
         4,
         true,
         Keys::SpoilerInUse(0),
         {{Keys::CurrentCash, 5000, 5000}, {Keys::SpoilerOwned(0, 4), -1, 1}, {Keys::SpoilerInUse(0), 0, 4}}},
        {"steering wheel 1 for 1,500 cash",
         5000,
         {},
         false,
         Tab::SteersTab,
         1,
         false,
         Keys::CurrentSteerInUse,
         {{Keys::CurrentCash, 5000, 3500}, {Keys::SteerOwned(1), -1, 1}, {Keys::CurrentSteerInUse, 0, 1}}},
        {"car 2 by its last video",
         0,
         {{Keys::CarVideosWatched(2), 2}},
         false,
         Tab::CarsTab,
         2,
         true,
         Keys::CarToShowInStart,
         {{Keys::CarVideosWatched(2), 2, 3},
          {Keys::CarOwned(2), -1, 1},
          {Keys::CarClaimed(2), -1, 1},
          {Keys::CurrentCarInUse, 0, 2},
          {Keys::CarToShowInStart, 0, 2}}},
        {"steering wheel 2 by its second video",
         0,
         {{Keys::SteerVideosWatched(2), 1}},
         false,
         Tab::SteersTab,
         2,
         true,
         Keys::CurrentSteerInUse,
         {{Keys::SteerVideosWatched(2), 1, 2},
          {Keys::SteerOwned(2), -1, 1},
          {Keys::CurrentSteerInUse, 0, 2}}},
    };
    for (const Purchase& p : purchases) {
        SCOPED_TRACE(p.what);
        std::filesystem::remove(file);
        ASSERT_TRUE(RunAndKill([&] {
            Buy(p, p.lastWrite.name);
            return false;
        })) << "the child was not killed at the last write";
        for (const KeyChange& k : p.keys) EXPECT_EQ(Reopened(k.key), k.before) << "killed: " << k.key.name;
        std::filesystem::remove(file);
        ASSERT_TRUE(RunAndKill([&] { return Buy(p, ""); })) << "the purchase did not go through";
        for (const KeyChange& k : p.keys) EXPECT_EQ(Reopened(k.key), k.after) << "bought: " << k.key.name;
    }
}

}  // namespace
}  // namespace td::test
