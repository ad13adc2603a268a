// Every grant outside the garage hub that writes more than one key (the vehicle shop's cars for
// cash and by their last video, the car fill reward's claim and loss, the level-up bar's claim
// and loss, the daily reward), played on the real scenes over the SQLite store in a child
// process that is killed at the grant's last write: a fresh open of the store then finds none
// of it written, and without the kill all of it. The garage hub's purchases have their own
// table (tests/game/garage/purchase_kill_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/automation/shop_commands.h"
#include "engine/services/ad_simulator.h"
#include "game/flow/player_keys.h"
#include "tests/game/rewards/reward_fixture.h"
#include "tests/support/kill_child.h"
#include "tests/support/killing_store.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

struct KeyChange {
    std::string key;
    std::optional<StoredValue> before, after;  // nullopt: missing
};

class GrantKillTest;

struct Grant {
    const char* name;
    std::vector<std::pair<std::string, StoredValue>> given;  // stored before the game starts
    // Boots, plays up to the grant, arms the kill (Arm) and makes the grant; false when a step
    // of the way fails.
    std::function<bool(GrantKillTest&)> play;
    std::string lastWrite;
    std::vector<KeyChange> keys;
};
void PrintTo(const Grant& g, std::ostream* out) {
    *out << g.name;
}

class GrantKillTest : public RewardTest, public ::testing::WithParamInterface<Grant> {
public:
    // What the cases' play steps use of the fixtures.
    using ContentTest::RunUntil;
    using ContentTest::Shown;
    using RewardTest::UseProgressLayout;
    using RewardTest::WinToRewardPanel;

    // In the child: the game over the SQLite store at `file`, the case's values given, played.
    bool Play(const Grant& g, const std::filesystem::path& file, bool kill) {
        store_ = InstallKillingStore(file);
        if (!store_) return false;
        killAt_ = kill ? g.lastWrite : "";
        store_->Set(Keys::DateLastVipReward.name, LocalTime::Format(kToday));  // paid today
        for (const auto& [key, value] : g.given) store_->Set(key, value);
        return g.play(*this);
    }

    bool Boot(GarageStyle garage = GarageStyle::Hub) {
        if (garage != GarageStyle::Hub) content::RegisterContent({garage});
        BootToLevel();
        return ActiveScene() == 2 && State() == GameStates::Ready;
    }
    // From here on the next write of the case's last key kills the game.
    bool Arm() {
        store_->killAt = killAt_;
        return true;
    }
    bool Tapped(const std::string& name, int frames = 1) {
        const UiActionResult result = UiAutomation::Tap(name);
        if (!result.ok()) std::fprintf(stderr, "%s: %s\n", name.c_str(), result.message.c_str());
        world->RunFrames(frames);
        return result.ok();
    }
    // A vehicle shop command as QA's scripts run it (docs/scripts.md).
    bool Shop(const std::vector<std::string>& command) {
        std::string failure;
        const bool ok = automation::RunShopCommand(
            command, [&] { world->RunFrames(1); }, failure);
        if (!ok) std::fprintf(stderr, "shop %s: %s\n", command.front().c_str(), failure.c_str());
        world->RunFrames(2);
        return ok;
    }
    // Wins the level in play; the complete dialogue opens with its level-up bar.
    bool WinOnTheCard() {
        PlayLevel(true);
        world->RunFrames(2);
        return Shown("CompleteDialogue");
    }
    bool Run(int frames) {
        world->RunFrames(frames);
        return true;
    }
    // The next rewarded video plays to its reward.
    bool VideoRewards() {
        headless.ads->SetRewardedReady(true);
        headless.ads->QueueRewardedOutcome(RewardedOutcome::Rewarded);
        return true;
    }

    TempDir dir;

private:
    KillingStore* store_ = nullptr;
    std::string killAt_;
};

TEST_P(GrantKillTest, AKillAtTheLastWriteLeavesNoneOfItAndNoKillAllOfIt) {
    const Grant& g = GetParam();
    const std::filesystem::path killed = dir.File("killed.db"), granted = dir.File("granted.db");
    ASSERT_TRUE(RunAndKill([&] {
        Play(g, killed, true);
        return false;
    })) << "the child was not killed at the last write";
    for (const KeyChange& k : g.keys) EXPECT_EQ(Reopened(killed, k.key), k.before) << "killed: " << k.key;
    ASSERT_TRUE(RunAndKill([&] { return Play(g, granted, false); })) << "the grant did not go through";
    for (const KeyChange& k : g.keys) EXPECT_EQ(Reopened(granted, k.key), k.after) << "granted: " << k.key;
}

const std::string kYesterday = "2026-05-31 10:00:00", kNow = "2026-06-01 10:00:00";

INSTANTIATE_TEST_SUITE_P(
    Grants, GrantKillTest,
    ::testing::Values(
        // The vehicle shop: the Sedan for 1,000 cash, the Taxi (three videos) by its last one; the
        // car bought is equipped (vehicle 4 before).
        Grant{"ShopCarForCash",
              {{Keys::CurrentCash.name, 5000}},
              [](GrantKillTest& game) {
                  return game.Boot(GarageStyle::VehicleShop) && game.Shop({"open"}) &&
                         game.Shop({"tab", "shop"}) && game.Shop({"select", "VehicleSedan"}) && game.Arm() &&
                         game.Shop({"action"});
              },
              Keys::CarsPurchased.name,
              {{Keys::CurrentCash.name, 5000, 4000},
               {Keys::VehicleOwned("VehicleSedan").name, std::nullopt, 1},
               {Keys::CarsPurchased.name, std::nullopt, 1},
               {Keys::ActivatedCar.name, 4, 1}}},
        Grant{"ShopCarByItsLastVideo",
              {{Keys::WatchedAdds.name, 2}},
              [](GrantKillTest& game) {
                  return game.Boot(GarageStyle::VehicleShop) && game.Shop({"open"}) &&
                         game.Shop({"tab", "shop"}) && game.Shop({"select", "VehicleTaxi"}) &&
                         game.VideoRewards() && game.Arm() && game.Shop({"action"}) && game.Run(10);
              },
              Keys::CarsPurchased.name,
              {{Keys::WatchedAdds.name, 2, 0},
               {Keys::VehicleOwned("VehicleTaxi").name, std::nullopt, 1},
               {Keys::CarsPurchased.name, std::nullopt, 1},
               {Keys::ActivatedCar.name, 4, 2}}},
        // The car fill reward at 90 %: claimed by its video (car 8 owned, driven and shown at the
        // level start); at 100 %: lost, the offer moving on to the next car.
        Grant{"FillRewardClaim",
              {{Keys::ProgressImage.name, 90.f}},
              [](GrantKillTest& game) {
                  game.UseProgressLayout();
                  return game.Boot() && game.WinToRewardPanel() && game.Arm() && game.Tapped("claimBtn", 5);
              },
              Keys::ProgressImage.name,
              {{Keys::CarClaimed(8).name, std::nullopt, 1},
               {Keys::CarOwned(8).name, std::nullopt, 1},
               {Keys::ActivatedCar.name, 0, 8},
               {Keys::CurrentCarInUse.name, 0, 8},
               {Keys::CarToShowInStart.name, 0, 8},
               {Keys::ProgressImage.name, 90.f, 15.f}}},
        Grant{"FillRewardLoss",
              {{Keys::ProgressImage.name, 100.f}},
              [](GrantKillTest& game) {
                  game.UseProgressLayout();
                  return game.Boot() && game.WinToRewardPanel() && game.Arm() && game.Tapped("loseBtn");
              },
              Keys::ProgressImage.name,
              {{Keys::RawardCarIndex.name, std::nullopt, 1}, {Keys::ProgressImage.name, 100.f, 15.f}}},
        // The level-up bar full on the win card (its last fill was left unanswered): the car
        // claimed, or lost; either way the bar empties and the next car comes up.
        Grant{"LevelUpClaim",
              {{Keys::RewardProgression.name, 1.f}},
              [](GrantKillTest& game) {
                  return game.Boot() && game.WinOnTheCard() && game.Arm() && game.Tapped("getRewardBtn");
              },
              Keys::CarClaimed(8).name,
              {{Keys::RewardProgression.name, 1.f, 0.f},
               {Keys::RawardedCar.name, std::nullopt, 1},
               {Keys::CarOwned(8).name, std::nullopt, 1},
               {Keys::CarClaimed(8).name, std::nullopt, 1}}},
        Grant{"LevelUpLoss",
              {{Keys::RewardProgression.name, 1.f}},
              [](GrantKillTest& game) {
                  return game.Boot() && game.WinOnTheCard() && game.Arm() && game.Tapped("loseItBtn");
              },
              Keys::RawardedCar.name,
              {{Keys::RewardProgression.name, 1.f, 0.f}, {Keys::RawardedCar.name, std::nullopt, 1}}},
        // The daily reward, last paid yesterday: 1,000 cash and today's date.
        Grant{"DailyReward",
              {{Keys::CurrentCash.name, 250}, {Keys::DateLastVipReward.name, kYesterday}},
              [](GrantKillTest& game) {
                  return game.Boot() && game.Arm() &&
                         game.RunUntil([&] { return game.Shown("DailyRewardNotice"); }, 3);
              },
              Keys::DateLastVipReward.name,
              {{Keys::CurrentCash.name, 250, 1250}, {Keys::DateLastVipReward.name, kYesterday, kNow}}}),
    [](const ::testing::TestParamInfo<Grant>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace td::test
