// A garage purchase is one store transaction: a process killed between the cash and the
// ownership (the moment the car's key is written) leaves the SQLite store as it was before the
// purchase, and a process killed right after the purchase keeps all of it. Each game runs in a
// child process that dies by SIGKILL (no destructor, flush or close runs).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "backends/sqlite/sqlite_store.h"
#include "content/garage/customisation_panels.h"
#include "tests/game/garage/garage_fixture.h"
#include "tests/support/kill_child.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

// The SQLite store, and a kill as the game writes `killAt` (empty: never).
class KillingStore final : public KeyValueStore {
public:
    KillingStore(std::unique_ptr<KeyValueStore> inner, std::string killAt)
        : inner_(std::move(inner)), killAt_(std::move(killAt)) {}
    bool Get(std::string_view key, StoredValue& value) override { return inner_->Get(key, value); }
    bool Set(std::string_view key, const StoredValue& value) override {
        if (!killAt_.empty() && key == killAt_) raise(SIGKILL);
        return inner_->Set(key, value);
    }
    bool Has(std::string_view key) override { return inner_->Has(key); }
    bool Delete(std::string_view key) override { return inner_->Delete(key); }
    bool DeleteAll() override { return inner_->DeleteAll(); }
    bool Flush() override { return inner_->Flush(); }
    bool Begin() override { return inner_->Begin(); }
    bool Commit() override { return inner_->Commit(); }
    bool Rollback() override { return inner_->Rollback(); }

private:
    std::unique_ptr<KeyValueStore> inner_;
    std::string killAt_;
};

class PurchaseKillTest : public GarageTest {
protected:
    // In the child: the game on the SQLite store, 5,000 in cash, car 1 (1,000) bought with a tap.
    bool BuyCarOne(const std::string& killAt) {
        std::string error;
        auto sqlite = SqliteStore::Open(file, &error);
        if (!sqlite) return false;
        PlayerPrefs::Install(std::make_unique<KillingStore>(std::move(sqlite), killAt));
        Keys::CurrentCash.Set(5000);
        if (!BootToLevel(1)) return false;
        // With 5,000 in cash the shop nudge's button stands in for CARS.
        if (!UiAutomation::Tap(content::kShopEmphasisName).ok()) return false;
        world->RunFrames(30);
        if (!UiAutomation::Tap(content::CarTileName(1)).ok()) return false;
        world->RunFrames(1);
        if (!UiAutomation::Tap(content::kUnlockCoinsButtonName).ok()) return false;
        world->RunFrames(1);
        return true;
    }
    // What the store holds after the child died.
    int32_t Reopened(const Keys::IntKey& key) {
        std::string error;
        auto store = SqliteStore::Open(file, &error);
        EXPECT_NE(store, nullptr) << error;
        StoredValue value;
        if (!store || !store->Get(key.name, value)) return -1;  // missing
        const int32_t* number = std::get_if<int32_t>(&value);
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

}  // namespace
}  // namespace td::test
