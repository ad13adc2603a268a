/*
 * Checks that a group of preference writes is kept or undone as a whole. A Transaction lives as
 * long as its scope: Commit keeps its writes, leaving without it rolls them back, and nested ones
 * share the fate of the outermost. The first tests run on both stores and use Reopen to see what
 * reached the disk; the PrefsFacade tests put a RefusingStore underneath to make writes or the
 * begin fail and to count flushes. The installed store is shared static state, so the fixtures
 * install their own and remove it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tests/engine/prefs/prefs_fixture.h"
#include "tests/support/refusing_store.h"

namespace td::test {
namespace {

using TransactionOnEachStore = PrefsOnEachStore;

TEST_P(TransactionOnEachStore, CommitStoresEveryWriteAndReadsInsideSeeThem) {
    PlayerPrefs::SetInt("currentCash", 1000);
    {
        PlayerPrefs::Transaction purchase;
        PlayerPrefs::SetInt("currentCash", PlayerPrefs::GetInt("currentCash") - 300);
        PlayerPrefs::SetInt("Car3", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("currentCash"), 700);
        EXPECT_TRUE(PlayerPrefs::HasKey("Car3"));
        EXPECT_TRUE(purchase.Commit());
        // False here only says that there was nothing left to end: the writes of the first Commit
        // stay, as the reads after reopening show.
        EXPECT_FALSE(purchase.Commit());  // already ended
    }
    // The transaction's scope is closed before this, because Reopen swaps the store and a swap
    // inside a transaction lets that transaction go.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash"), 700);
    EXPECT_EQ(PlayerPrefs::GetInt("Car3"), 1);
}

TEST_P(TransactionOnEachStore, LeavingWithoutCommitRestoresEverything) {
    PlayerPrefs::SetInt("currentCash", 1000);
    PlayerPrefs::SetString("name", "old");
    PlayerPrefs::SetFloat("RewardProgression", 0.5f);
    {
        PlayerPrefs::Transaction abandoned;
        PlayerPrefs::SetInt("currentCash", 0);
        PlayerPrefs::SetFloat("name", 1.f);  // another type
        PlayerPrefs::DeleteKey("RewardProgression");
        PlayerPrefs::SetInt("Car3", 1);
        // This removes the old keys as well as Car3, and one more key is written after it. The
        // rollback therefore has to go back to the start of the transaction, across an overwrite,
        // a change of type and both kinds of delete.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("after delete all", 1);
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash"), 1000);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "old");
    EXPECT_EQ(PlayerPrefs::GetFloat("RewardProgression"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("after delete all"));
    // Single writes work again once the transaction is gone.
    PlayerPrefs::SetInt("Car3", 2);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Car3"), 2);
}

TEST_P(TransactionOnEachStore, NestedTransactionsJoinTheOuterOne) {
    {
        PlayerPrefs::Transaction outer;
        PlayerPrefs::SetInt("currentCash", 50);
        {
            PlayerPrefs::Transaction inner;
            PlayerPrefs::SetInt("Car3", 1);
            // True means that the inner part has joined the outer one, not that it is final: the
            // outer transaction can still undo it.
            EXPECT_TRUE(inner.Commit());
        }
        PlayerPrefs::SetInt("currentCar_InUse", 3);
        EXPECT_TRUE(outer.Commit());
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("Car3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("currentCar_InUse"), 3);
}

TEST_P(TransactionOnEachStore, AnInnerCommitIsUndoneWhenTheOuterRollsBack) {
    {
        PlayerPrefs::Transaction outer;
        {
            PlayerPrefs::Transaction inner;
            PlayerPrefs::SetInt("Car3", 1);
            EXPECT_TRUE(inner.Commit());
        }
        // The inner write stays visible to reads while the outer transaction is open; it goes only
        // when the outer one is left without a Commit.
        EXPECT_EQ(PlayerPrefs::GetInt("Car3"), 1);
    }
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("Car3"));
}

TEST_P(TransactionOnEachStore, AnAbandonedInnerTransactionDoomsTheOuterOne) {
    PlayerPrefs::SetInt("currentCash", 1000);
    {
        PlayerPrefs::Transaction outer;
        PlayerPrefs::SetInt("currentCash", 700);
        {
            PlayerPrefs::Transaction inner;
            PlayerPrefs::SetInt("Car3", 1);
        }
        PlayerPrefs::SetInt("late", 1);  // dropped: the outer one can only roll back now
        EXPECT_FALSE(PlayerPrefs::HasKey("late"));
        {
            // A new inner transaction cannot rescue the outer one: its Commit fails even though it
            // wrote nothing itself.
            PlayerPrefs::Transaction another;
            EXPECT_FALSE(another.Commit());
        }
        EXPECT_FALSE(outer.Commit());
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash"), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("late"));

    PlayerPrefs::Transaction next;  // the doom ended with the outer transaction
    PlayerPrefs::SetInt("Car4", 1);
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(PlayerPrefs::GetInt("Car4"), 1);
}

// TEST_P takes the suite name from the alias, so these tests need their own instantiation although
// they share the fixture class with PrefsOnEachStore.
INSTANTIATE_TEST_SUITE_P(Stores, TransactionOnEachStore,
                         ::testing::Values(StoreKind::Memory, StoreKind::Sqlite), StoreKindName);

// PlayerPrefs owns the store and the fixture keeps a plain pointer to it for setting refusals and
// reading counters. That pointer is valid only until another store is installed.
class PrefsFacade : public ::testing::Test {
protected:
    PrefsFacade() {
        auto owned = std::make_unique<RefusingStore>();
        store = owned.get();
        PlayerPrefs::Install(std::move(owned));
    }
    ~PrefsFacade() override { PlayerPrefs::Install(nullptr); }
    RefusingStore* store;
};

TEST_F(PrefsFacade, ARefusedWriteRollsBackTheWholePurchase) {
    PlayerPrefs::SetInt("currentCash", 1000);
    // The refusal is set after the first write of 1000. In the purchase the cash write to 700 is
    // accepted and only Car3 fails, so reading 1000 afterwards proves that the accepted write was
    // undone as well.
    store->refusedKeys.insert("Car3");
    LogCapture log;
    {
        PlayerPrefs::Transaction purchase;
        PlayerPrefs::SetInt("currentCash", 700);
        PlayerPrefs::SetInt("Car3", 1);
        EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash"), 1000);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Car3\""), 1);
    // The underlying store must not be left inside a transaction, or the single writes below would
    // become part of it.
    EXPECT_FALSE(store->inner.InTransaction());

    // Outside a transaction a refused write changes nothing else.
    PlayerPrefs::SetInt("Car3", 1);
    PlayerPrefs::SetInt("currentCash", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash"), 5);
}

TEST_F(PrefsFacade, ATransactionThatCannotBeginDropsItsWrites) {
    store->refuseBegin = true;
    LogCapture log;
    {
        PlayerPrefs::Transaction purchase;
        PlayerPrefs::SetInt("currentCash", 700);
        PlayerPrefs::DeleteKey("Car3");
        EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("currentCash"));  // not written as a single write either
    // A set, a delete and a failed Commit together give one error, not one for each dropped call.
    EXPECT_EQ(log.Count(LogLevel::Error, "PlayerPrefs"), 1);
}

TEST_F(PrefsFacade, SaveInsideATransactionWaitsForItsEnd) {
    PlayerPrefs::Save();
    EXPECT_EQ(store->inner.Flushes(), 1);
    {
        PlayerPrefs::Transaction reward;
        PlayerPrefs::SetString("date_last_vip_reward", "today");
        PlayerPrefs::Save();
        {
            PlayerPrefs::Transaction inner;
            PlayerPrefs::Save();
            EXPECT_TRUE(inner.Commit());
        }
        // Still 1: neither the Save in the outer transaction, nor the one in the inner, nor the
        // inner Commit has flushed. The two requests then become a single flush when the outer one
        // ends, which makes 2.
        EXPECT_EQ(store->inner.Flushes(), 1);
        EXPECT_TRUE(reward.Commit());
    }
    EXPECT_EQ(store->inner.Flushes(), 2);
    {
        PlayerPrefs::Transaction abandoned;
        PlayerPrefs::Save();
    }
    EXPECT_EQ(store->inner.Flushes(), 3);  // what was committed before is flushed all the same
}

TEST_F(PrefsFacade, ReplacingTheStoreInsideATransactionLetsTheTransactionGo) {
    LogCapture log;
    auto replacement = std::make_unique<MemoryStore>();
    MemoryStore* second = replacement.get();
    {
        PlayerPrefs::Transaction purchase;
        PlayerPrefs::SetInt("currentCash", 700);
        PlayerPrefs::Install(std::move(replacement));
        EXPECT_EQ(log.Count(LogLevel::Error, "replaced inside a transaction"), 1);
        PlayerPrefs::SetInt("written after", 1);  // an ordinary single write on the new store
        // The purchase outlives the store it began on. Its Commit fails, and its end must not roll
        // back the new store, where "written after" has to survive.
        EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_FALSE(second->InTransaction());
    EXPECT_FALSE(PlayerPrefs::HasKey("currentCash"));
    EXPECT_EQ(PlayerPrefs::GetInt("written after"), 1);

    PlayerPrefs::Transaction next;
    PlayerPrefs::SetInt("Car3", 1);
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(PlayerPrefs::GetInt("Car3"), 1);
}

TEST(PrefsFallback, WithoutAStoreTheFacadeKeepsValuesInMemoryAndSaysSoOnce) {
    PlayerPrefs::Install(nullptr);
    LogCapture log;
    PlayerPrefs::SetInt("main_levelno", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("main_levelno"), 3);
    PlayerPrefs::Transaction transaction;
    PlayerPrefs::SetInt("Car3", 1);
    EXPECT_TRUE(transaction.Commit());
    EXPECT_EQ(PlayerPrefs::GetInt("Car3"), 1);
    // Four facade calls that need a store and a transaction went by with one error in all; the
    // next check shows that it names PlayerPrefs.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "PlayerPrefs"), 1);
    PlayerPrefs::Install(nullptr);
}

}  // namespace
}  // namespace td::test
