/*
 * Moves a database file out of the way with MoveAside and checks where it ends up. The new name is
 * the old one plus ".corrupt-" and the local time, with a counter when that name is taken, and the
 * -wal and -shm companions follow it. The result is the new path, or an empty path on failure.
 */
#include "backends/sqlite/move_aside.h"
#include "tests/support/env_override.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace td::test {
namespace {

using std::chrono::system_clock;

class MoveAsideTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from `dir`, so it has to stay declared after it.
    const std::filesystem::path file = dir.File("prefs.db");
    // One fixed time per test, so repeated moves compete for the same name.
    const system_clock::time_point when = system_clock::now();
};

TEST_F(MoveAsideTest, CompanionsMoveWithTheFileUnderTheSameName) {
    WriteFile(file, "main");
    WriteFile(file.string() + "-wal", "wal");
    WriteFile(file.string() + "-shm", "shm");
    std::string error;
    const std::filesystem::path aside = MoveAside(file, when, &error);
    ASSERT_FALSE(aside.empty()) << error;
    EXPECT_EQ(ReadFile(aside), "main");
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), "wal");
    EXPECT_EQ(ReadFile(aside.string() + "-shm"), "shm");
    const std::string name = aside.filename().string();
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{name, name + "-shm", name + "-wal"}));
}

TEST_F(MoveAsideTest, ATakenNameGetsACounterAndIsNeverOverwritten) {
    WriteFile(file, "first");
    const std::filesystem::path first = MoveAside(file, when, nullptr);
    ASSERT_FALSE(first.empty());

    WriteFile(file, "second");
    const std::filesystem::path second = MoveAside(file, when, nullptr);
    EXPECT_EQ(second, std::filesystem::path(first.string() + "-2"));

    // A companion's name counts as taken too.
    WriteFile(first.string() + "-3-wal", "someone else's");
    WriteFile(file, "third");
    const std::filesystem::path third = MoveAside(file, when, nullptr);
    // The name ending in -3 is free itself, but taking it would pair this file with a stranger's
    // WAL, so the counter goes on to 4.
    EXPECT_EQ(third, std::filesystem::path(first.string() + "-4"));

    EXPECT_EQ(ReadFile(first), "first");
    EXPECT_EQ(ReadFile(second), "second");
    EXPECT_EQ(ReadFile(third), "third");
    EXPECT_EQ(ReadFile(first.string() + "-3-wal"), "someone else's");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(MoveAsideTest, TheNameCarriesTheLocalDateAndTime) {
    EnvOverride env;
    env.Set("TZ", "UTC0");
    WriteFile(file, "x");
    const system_clock::time_point at = system_clock::from_time_t(1797995700);  // 2026-12-23 03:15:00 UTC
    EXPECT_EQ(MoveAside(file, at, nullptr), dir.File("prefs.db.corrupt-20261223-031500"));
    // The sign in a POSIX TZ value is what gets added to local time to reach UTC, so UTC-2 turns
    // 03:15 into 05:15.
    env.Set("TZ", "UTC-2");  // two hours east of UTC
    WriteFile(file, "y");
    EXPECT_EQ(MoveAside(file, at, nullptr), dir.File("prefs.db.corrupt-20261223-051500"));
}

TEST_F(MoveAsideTest, AMissingFileIsAFailureWithAReason) {
    std::string error;
    EXPECT_TRUE(MoveAside(file, when, &error).empty());
    EXPECT_NE(error.find("prefs.db"), std::string::npos) << error;
}

}  // namespace
}  // namespace td::test
