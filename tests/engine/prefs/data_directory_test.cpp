/*
 * Checks where the game's data folder is placed, how it is created and how one copy claims it. The
 * path tests steer DefaultDataDirectory through XDG_DATA_HOME and HOME, with a new EnvOverride for
 * each case, and fall back on the account's entry from getpwuid. The folder and lock tests work
 * inside a TempDir and read failures from a false or empty result plus the error text.
 */
#include "engine/prefs/data_directory.h"
#include "tests/support/env_override.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace td::test {
namespace {

// A nullopt stands for a variable that is not set at all, which is a different case from one set
// to an empty string; the table expects both to fall through to HOME.
struct DirectoryCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

TEST(DataDirectory, XdgDataHomeWinsWhenAbsoluteElseHome) {
    const std::vector<DirectoryCase> cases = {
        {"both set", "/var/xdg", "/home/player", "/var/xdg/tapdrive"},
        {"xdg only", "/var/xdg", std::nullopt, "/var/xdg/tapdrive"},
        {"xdg with a trailing slash", "/var/xdg/", "/home/player", "/var/xdg/tapdrive"},
        {"xdg unset", std::nullopt, "/home/player", "/home/player/.local/share/tapdrive"},
        {"xdg empty", "", "/home/player", "/home/player/.local/share/tapdrive"},
        {"xdg relative", "data/xdg", "/home/player", "/home/player/.local/share/tapdrive"},
    };
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride env;
        env.Set("XDG_DATA_HOME", c.xdgDataHome);
        env.Set("HOME", c.home);
        // Both sides are normalised, so a doubled or trailing separator does not matter. The
        // comparison is purely lexical: /home/player need not exist.
        EXPECT_EQ(DefaultDataDirectory().lexically_normal(),
                  std::filesystem::path(c.expected).lexically_normal());
    }
}

TEST(DataDirectory, WithoutAUsableHomeTheAccountsHomeIsUsed) {
    // getpwuid returns a pointer to storage that a later call may overwrite, so the home is copied
    // into a string before the code under test runs.
    const passwd* account = getpwuid(getuid());
    const std::string accountHome = account && account->pw_dir ? account->pw_dir : "";
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>("rel")}) {
        EnvOverride env;
        env.Set("XDG_DATA_HOME", std::nullopt);
        env.Set("HOME", home);
        LogCapture log;
        const std::filesystem::path directory = DefaultDataDirectory();
        if (accountHome.empty() || accountHome[0] != '/') {  // an account without a home: nowhere to go
            EXPECT_TRUE(directory.empty()) << directory;
            EXPECT_EQ(log.Count(LogLevel::Error, "DataDirectory"), 1);
        } else {
            EXPECT_EQ(directory, std::filesystem::path(accountHome) / ".local" / "share" / "tapdrive");
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

TEST(DataDirectory, EnsureDirectoryCreatesParentsAndRefusesAFileInTheWay) {
    TempDir dir;
    std::string error;
    const std::filesystem::path nested = dir.File("a") / "b" / "tapdrive";
    EXPECT_TRUE(EnsureDirectory(nested, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(EnsureDirectory(nested, &error)) << error;  // already there

    WriteFile(dir.File("file"), "x");
    EXPECT_FALSE(EnsureDirectory(dir.File("file"), &error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
    error.clear();
    // The text was cleared above, so a non-empty one must come from this call. A folder cannot be
    // made below a regular file.
    EXPECT_FALSE(EnsureDirectory(dir.File("file") / "below", &error));
    EXPECT_FALSE(error.empty());
    // An empty path is refused too, and the null pointer shows that the error text is optional.
    EXPECT_FALSE(EnsureDirectory({}, nullptr));
}

TEST(DataDirectory, OneCopyOfTheGameHoldsTheFolderUntilItLetsGo) {
    TempDir dir;
    std::string error;
    bool heldElsewhere = false;
    auto first = DataDirectoryLock::Acquire(dir.Path(), &error, &heldElsewhere);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(heldElsewhere);

    // A second copy (its own descriptor, as another process has) is refused, and told why.
    EXPECT_FALSE(DataDirectoryLock::Acquire(dir.Path(), &error, &heldElsewhere));
    // This flag tells a folder held by another copy from other reasons for a failed Acquire.
    EXPECT_TRUE(heldElsewhere);
    EXPECT_NE(error.find("another copy of the game is using"), std::string::npos) << error;

    // Destroying the first lock gives the folder up, so the same call that was just refused now
    // succeeds.
    first.reset();
    EXPECT_TRUE(DataDirectoryLock::Acquire(dir.Path(), &error, &heldElsewhere)) << error;
}

}  // namespace
}  // namespace td::test
