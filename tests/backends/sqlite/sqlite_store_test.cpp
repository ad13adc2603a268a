/*
 * Runs SqliteStore on real files in a temporary folder, directly or installed behind PlayerPrefs.
 * The durability tests write, then close the store or kill the writing process, and open the file
 * again to see what remained. Others let two connections compete for one file or call the
 * transaction methods out of turn. The last ones put unusable, foreign or empty files at the path
 * and check whether Open moves them aside. Scopes and reset() decide when a connection closes, and
 * closing changes what is on disk, so their order is part of the tests.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backends/sqlite/sqlite_store.h"
#include "platform/prefs.h"
#include "tests/support/files.h"
#include "tests/support/kill_child.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed open
// therefore still returns null, and the caller has to check before using the store.
std::unique_ptr<SqliteStore> OpenStore(const std::filesystem::path& file,
                                       const SqliteStoreOptions& options = {}) {
    std::string error;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, &error, options);
    EXPECT_TRUE(store) << error;
    return store;
}

// Gives `missing` both for an absent key and for a value stored as another type, so a wrong type
// cannot pass for a number.
int ReadInt(KeyValueStore& store, std::string_view key, int missing = -999) {
    StoredValue value;
    if (!store.Get(key, value)) return missing;
    const std::int32_t* number = std::get_if<std::int32_t>(&value);
    return number ? *number : missing;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the installed store is let go
    // while its folder still exists.
    ~SqliteStoreTest() override { PlayerPrefs::Install(nullptr); }
    TempDir dir;
    const std::filesystem::path file = dir.File("prefs.db");
};

TEST_F(SqliteStoreTest, ValuesAndTheirTypesSurviveReopening) {
    {
        auto store = OpenStore(file);
        ASSERT_TRUE(store);
        // The int 3, the float 3 and the text "3" look alike, so a store that lost the type would
        // be caught when they are read back.
        EXPECT_TRUE(store->Set("int", std::int32_t{3}));
        EXPECT_TRUE(store->Set("float", 3.0f));
        EXPECT_TRUE(store->Set("text", std::string("3")));
        EXPECT_TRUE(store->Set("gone", std::int32_t{1}));
        EXPECT_TRUE(store->Delete("gone"));
    }
    auto store = OpenStore(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->MovedAside().empty());
    StoredValue value;
    ASSERT_TRUE(store->Get("int", value));
    EXPECT_EQ(value, StoredValue(std::int32_t{3}));
    ASSERT_TRUE(store->Get("float", value));
    EXPECT_EQ(value, StoredValue(3.0f));
    ASSERT_TRUE(store->Get("text", value));
    EXPECT_EQ(value, StoredValue(std::string("3")));
    EXPECT_FALSE(store->Has("gone"));
}

TEST_F(SqliteStoreTest, AWriteSurvivesAKilledProcessWithoutSave) {
    // The lambda reports through its result, since a failed gtest check in the child would not
    // reach this process. Being killed, the child runs no destructors and closes nothing, so what
    // is found later was on file as soon as the Set calls returned.
    ASSERT_TRUE(RunAndKill([&] {
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, nullptr);
        if (!store) return false;
        PlayerPrefs::Install(std::move(store));
        PlayerPrefs::SetInt("main_levelno", 7);
        PlayerPrefs::SetFloat("RewardProgression", 0.75f);
        return true;
    }));
    auto store = OpenStore(file);
    ASSERT_TRUE(store);
    PlayerPrefs::Install(std::move(store));
    EXPECT_EQ(PlayerPrefs::GetInt("main_levelno"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("RewardProgression"), 0.75f);
}

TEST_F(SqliteStoreTest, APurchaseInterruptedByAKilledProcessLeavesNeitherWrite) {
    {
        // The scope closes this connection before the child starts, as SQLite connections must not
        // be carried across a fork.
        auto store = OpenStore(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set("currentCash", std::int32_t{1000}));
    }
    ASSERT_TRUE(RunAndKill([&] {
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, nullptr);
        if (!store) return false;
        PlayerPrefs::Install(std::move(store));
        // Still open when the child dies. The reads in the return below see the transaction's own
        // writes, which proves that both were made; finding 1000 and no Car3 afterwards is then a
        // rollback and not a failed write.
        PlayerPrefs::Transaction purchase;
        PlayerPrefs::SetInt("currentCash", 700);
        PlayerPrefs::SetInt("Car3", 1);
        return PlayerPrefs::GetInt("currentCash") == 700 && PlayerPrefs::GetInt("Car3") == 1;
    }));
    auto store = OpenStore(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(ReadInt(*store, "currentCash"), 1000);
    EXPECT_FALSE(store->Has("Car3"));
    // The dead process's write lock is gone with it.
    EXPECT_TRUE(store->Begin());
    EXPECT_TRUE(store->Set("Car3", std::int32_t{1}));
    EXPECT_TRUE(store->Commit());
}

TEST_F(SqliteStoreTest, FlushWritesCommittedValuesIntoTheDatabaseFileItself) {
    // Stays open until the end of the test, because closing the last connection would copy the WAL
    // back and put the value in the main file without Flush.
    auto store = OpenStore(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set("date_last_vip_reward", std::string("12/23/2026 03:15:00")));

    // The main file alone, as a power cut would leave it if the WAL had not reached the disk.
    const auto mainFileAlone = [&](const std::string& name) {
        // SQLite looks for a WAL named after the database file, so under a new name the copy
        // cannot pick up the one still in use.
        const std::filesystem::path copy = dir.File(name);
        std::filesystem::copy_file(file, copy);
        auto reopened = OpenStore(copy);
        return reopened && reopened->Has("date_last_vip_reward");
    };
    EXPECT_FALSE(mainFileAlone("before.db"));  // committed, but only in the WAL so far
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(mainFileAlone("after.db"));

    // SQLite cannot checkpoint from a connection that is inside a write transaction, so Flush has
    // to fail here. It must leave the transaction open, or the Rollback below would fail.
    ASSERT_TRUE(store->Begin());
    LogCapture log;
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(log.Count(LogLevel::Error, "SqliteStore"), 1);
    EXPECT_TRUE(store->Rollback());
}

TEST_F(SqliteStoreTest, TransactionCallsOutOfTurnFail) {
    auto store = OpenStore(file);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->Rollback());
    ASSERT_TRUE(store->Begin());
    {
        LogCapture log;
        EXPECT_FALSE(store->Begin());
        EXPECT_EQ(log.Count(LogLevel::Error, "already open"), 1);
    }
    // The refused second Begin leaves the first transaction in force: this write belongs to it and
    // goes away with its rollback.
    EXPECT_TRUE(store->Set("a", std::int32_t{1}));
    EXPECT_TRUE(store->Rollback());
    EXPECT_FALSE(store->Has("a"));
}

TEST_F(SqliteStoreTest, AWriterHeldUpByAnotherConnectionFailsAfterTheBusyTimeout) {
    auto holder = OpenStore(file);
    // The short timeout keeps the test quick, as each blocked call waits for it to run out.
    auto other = OpenStore(file, SqliteStoreOptions{std::chrono::milliseconds(20)});
    ASSERT_TRUE(holder && other);
    ASSERT_TRUE(holder->Begin());
    ASSERT_TRUE(holder->Set("currentCash", std::int32_t{5}));
    {
        LogCapture log;
        EXPECT_FALSE(other->Set("Car3", std::int32_t{1}));
        // Begin fails at once instead of at the first write, so it asks for the write lock up
        // front. A plain deferred BEGIN in SQLite takes no lock and would succeed here.
        EXPECT_FALSE(other->Begin());
        EXPECT_EQ(log.Count(LogLevel::Error, "SqliteStore"), 2);
        EXPECT_FALSE(other->Has("currentCash"));  // readers do not wait and see only committed data
        // Still the two errors from Set and Begin: the read of a key that is not yet committed is
        // an ordinary miss and logs nothing.
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    ASSERT_TRUE(holder->Commit());
    EXPECT_EQ(ReadInt(*other, "currentCash"), 5);
    EXPECT_TRUE(other->Set("Car3", std::int32_t{1}));
    EXPECT_EQ(ReadInt(*holder, "Car3"), 1);
}

TEST_F(SqliteStoreTest, AFolderThatDoesNotExistFailsWithoutCreatingAnything) {
    std::string error;
    // SQLite can create a database file but not the folder it belongs in.
    EXPECT_FALSE(SqliteStore::Open(dir.File("missing") / "prefs.db", &error));
    EXPECT_NE(error.find("SqliteStore"), std::string::npos) << error;
    std::filesystem::create_directory(file);  // a folder where the file should be
    // Cleared so that the check below cannot pass on the first failure's text.
    error.clear();
    EXPECT_FALSE(SqliteStore::Open(file, &error));
    EXPECT_FALSE(error.empty());
    // The folder keeps its name, so it was not moved aside like an unusable file, and "missing"
    // was not created.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.db"});
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// A valid 1 KiB SQLite database (512-byte pages, made with the sqlite3 shell) whose only table
// is `<table>(name text, score integer)`; `table` has five letters.
std::string ForeignDatabase(const std::string& table) {
    std::string bytes(1024, '\0');
    // Replaces as many bytes as it inserts, so the size stays 1024 and later offsets do not shift.
    // Data with zero bytes inside needs an explicit length, or the string would end at the first
    // zero.
    const auto put = [&](size_t at, const std::string& data) { bytes.replace(at, data.size(), data); };
    // File header: magic, page size 512, format versions 1/1, payload fractions 64/32/32.
    put(0, std::string("SQLite format 3\0\x02\x00\x01\x01\x00\x40\x20\x20", 24));
    bytes[27] = 1;  // change counter
    bytes[31] = 2;  // pages in the file
    bytes[43] = 1;  // schema cookie
    bytes[47] = 4;  // schema format
    bytes[59] = 1;  // UTF-8
    bytes[95] = 1;  // version-valid-for, then the writer's version 3040001
    put(97, "\x2e\x63\x01");
    // Page 1: a leaf table page with one cell at 444, the schema row of the table.
    put(100, std::string("\x0d\x00\x00\x00\x01\x01\xbc\x00\x01\xbc", 10));
    std::string schemaRow("\x42\x01\x06\x17\x17\x17\x01\x65", 8);  // cell and record header
    schemaRow += "table" + table + table;
    schemaRow += '\x02';  // the table's root page
    schemaRow += "CREATE TABLE " + table + "(name text, score integer)";
    // With a five-letter name the row is 8 + 15 + 1 + 44 = 68 bytes and ends exactly at 512, where
    // page 2 begins. Another length would break this fit and disagree with the fixed lengths in
    // the row's header.
    put(444, schemaRow);
    // Page 2: the table's empty leaf page.
    bytes[512] = 0x0d;
    bytes[517] = 2;
    return bytes;
}

// prefs.db.corrupt-YYYYMMDD-HHMMSS
bool IsAsideName(const std::string& name) {
    const std::string prefix = "prefs.db.corrupt-";
    // The 15 characters are eight digits, a dash and six digits. A name with a counter such as
    // "-2" is refused, which suits the caller: each case has its own folder, so no name is taken
    // yet.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const bool dash = i == prefix.size() + 8;
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold.
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

// Writes an unusable file (and maybe a leftover WAL) and opens the store on it.
struct UnusableCase {
    std::string name;
    // Takes the path as an argument because the folder is made later, one for each case.
    std::function<void(const std::filesystem::path& file)> make;
    std::string reason;  // part of the logged reason
};

TEST_F(SqliteStoreTest, AnUnusableFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    std::string garbage(4096, '\0');
    // A fixed pattern, the same on each run. It starts 7, 138, 18, so it cannot match SQLite's
    // file header.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);

    // The last two cases are readable SQLite files, so opening without an error is not enough: the
    // store also has to look at the tables and their columns.
    const std::vector<UnusableCase> cases = {
        {"garbage", [&](const auto& f) { WriteFile(f, garbage); }, "not a database"},
        {"garbage with a WAL",
         [&](const auto& f) {
             WriteFile(f, garbage);
             WriteFile(f.string() + "-wal", "leftover wal");
         },
         "not a database"},
        {"truncated",
         [&](const auto& f) {
             {
                 // The store is closed before the file is cut, so all rows are in the main file.
                 // 400 values of 100 bytes make at least 40000 bytes, well over the 16384 asked
                 // for below; half of that keeps the header but loses pages.
                 auto store = OpenStore(f);
                 for (int i = 0; i < 400; ++i) store->Set("key" + std::to_string(i), std::string(100, 'v'));
             }
             ASSERT_FALSE(std::filesystem::exists(f.string() + "-wal"));  // closing wrote it all back
             ASSERT_GT(std::filesystem::file_size(f), 4 * 4096u);
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         },
         "malformed"},
        {"wrong columns", [](const auto& f) { WriteFile(f, ForeignDatabase("prefs")); }, "other columns"},
        {"another program's tables", [](const auto& f) { WriteFile(f, ForeignDatabase("other")); },
         "no prefs table"},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::filesystem::path target = caseDir.File("prefs.db");
        c.make(target);
        // Read before the open, which moves the file away from this path.
        const std::string original = ReadFile(target);
        const bool hadWal = std::filesystem::exists(target.string() + "-wal");

        // Starts after the file is made, so that what the setup logs is not counted with the one
        // error expected from the open.
        LogCapture log;
        std::unique_ptr<SqliteStore> store = OpenStore(target);
        ASSERT_TRUE(store);
        const std::filesystem::path aside = store->MovedAside();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), caseDir.Path());
        EXPECT_TRUE(IsAsideName(aside.filename().string())) << aside;
        EXPECT_EQ(ReadFile(aside), original);
        if (hadWal) {
            EXPECT_EQ(ReadFile(aside.string() + "-wal"), "leftover wal");
        }

        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.lines.front().text;
        EXPECT_NE(line.find(target.string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;

        // The truncated file held this key, so its absence shows that the new store starts empty
        // and takes over no rows.
        EXPECT_FALSE(store->Has("key0"));
        EXPECT_TRUE(store->Set("main_levelno", std::int32_t{1}));
        // Closes the old connection first. Assignment alone would open the new store while the old
        // one still had the file.
        store.reset();
        store = OpenStore(target);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->MovedAside().empty());
        EXPECT_EQ(ReadInt(*store, "main_levelno"), 1);
    }
}

TEST_F(SqliteStoreTest, AnEmptyFileIsTakenAsANewStore) {
    // To SQLite a file of zero length is an empty database, not a damaged one, so there is nothing
    // to move aside.
    WriteFile(file, "");
    auto store = OpenStore(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->MovedAside().empty());
    EXPECT_TRUE(store->Set("a", std::int32_t{1}));
}

}  // namespace
}  // namespace td::test
