// The configuration loaders: the shipped documents read cleanly, and bad values are logged with
// the file and the entry and replaced by safe defaults (a bad play order is refused whole).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/config/game_settings_config.h"
#include "content/config/level_config.h"
#include "content/config/remote_defaults_config.h"
#include "content/config/tuning_config.h"
#include "game/liveops/remote_config_keys.h"
#include "tests/content/content_fixture.h"
#include "tests/support/json_text.h"

namespace td::test {
namespace {

// Level ids start at 1, so PlainOrder(3) is {1, 2, 3}. The tests use it both for the shipped order
// and for the fallback after a refused one.
std::vector<int32_t> PlainOrder(int32_t n) {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= n; ++id) ids.push_back(id);
    return ids;
}

class ConfigTest : public ::testing::Test {
protected:
    World world;  // resources are cached per World
};

TEST_F(ConfigTest, ShippedDocumentsLoadWithoutAnError) {
    // The capture has to exist before the loaders run, or their errors would not be seen by the
    // check below.
    LogCapture log;
    const auto tuning = content::LoadTuning();
    const content::LevelConfig levels = content::LoadLevelConfig();
    const content::GameSettings settings = content::LoadGameSettings();
    const Json remote = content::LoadRemoteDefaults();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The level order: 22 levels in their plain order, none excluded (an exclusion with
    // "fix_level" off steps the player back onto the same level after every win).
    EXPECT_EQ(levels.maxLevels, 22);
    EXPECT_EQ(levels.levelSequence, PlainOrder(22));
    EXPECT_TRUE(levels.excludeLevels.empty());
    EXPECT_TRUE(levels.sequenceAccepted);

    // Hard levels every fifth level (after ids 4, 9, 14, 19), no acceleration offer.
    EXPECT_TRUE(tuning->Enable_HardLevels);
    EXPECT_EQ(tuning->HardLevelsInterval, 5);
    EXPECT_FALSE(tuning->Enable_RVAcceleration);
    EXPECT_TRUE(tuning->LevelCompleteGrading);

    // The shipped remote defaults restate the key table exactly.
    EXPECT_EQ(remote, content::BuiltInRemoteDefaults());
    // The comparison above would also hold if both sides lacked the same key. The count ties them
    // to the key table itself.
    EXPECT_EQ(remote.Size(), RemoteDefaults.size());
    EXPECT_TRUE(remote.GetBool("use_force_internet"));
    EXPECT_EQ(remote.GetString("user_cohort"), "non_configured");

    // The page address has to end right where the identifier begins, since the two are joined with
    // nothing between them.
    EXPECT_EQ(settings.storePageAddress + settings.applicationIdentifier,
              "https://play.google.com/store/apps/details?id=com.tapdrive.game");
}

// Each case has one fault in the order, and the order is dropped whole instead of being repaired,
// while a valid maxLevels from the same document is kept.
TEST_F(ConfigTest, BadPlayOrdersAreRefusedWithTheFileAndTheEntryNamed) {
    struct Case {
        const char* document;
        const char* logged;  // part of the error line
        int32_t maxLevels;
    };
    // Entries are counted from 0 in the messages and level ids from 1: in [1, 2, 0, 4, 5] the bad
    // 0 is levelSequence[2]. The last case leaves out maxLevels, so the default of 22 sets both
    // the allowed range and the length of the fallback order.
    const Case cases[] = {
        {R"({"maxLevels": 5, "levelSequence": [1, 2, 0, 4, 5]})",
         "levels.json: levelSequence[2]: 0 names no level 1..5", 5},
        {R"({"maxLevels": 5, "levelSequence": [1, 2, 3, 4, 6]})", "levelSequence[4]: 6 names no level 1..5",
         5},
        {R"({"maxLevels": 5, "levelSequence": [1, 2.5, 3, 4, 5]})",
         "levelSequence[1]: 2.5 is not a whole number", 5},
        {R"({"maxLevels": 5, "levelSequence": [1, "2", 3, 4, 5]})",
         "levelSequence[1]: \"2\" is not a whole number", 5},
        {R"({"maxLevels": 5, "levelSequence": [-1, 2, 3, 4, 5]})", "levelSequence[0]: -1 names no level", 5},
        {R"({"maxLevels": 5, "levelSequence": [1, 2, 3]})", "levelSequence: holds 3 entries for 5 positions",
         5},
        {R"({"maxLevels": 5, "levelSequence": "1-5"})", "levelSequence: \"1-5\" is not a list of level ids",
         5},
        // A multiple of maxLevels above it would wrap to 0, which names no level.
        {R"({"levelSequence": [44, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22]})",
         "levelSequence[0]: 44 names no level 1..22", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // A new capture for each case, so that an earlier case's lines cannot satisfy the checks
        // of this one.
        LogCapture log;
        const Json doc = ParseJson(c.document);
        const content::LevelConfig config = content::ReadLevelConfig(&doc, "Config/levels.json");
        // This check can fail with nothing logged at all, so the message tests for an empty list
        // before it calls front().
        EXPECT_TRUE(log.ContainsError(c.logged))
            << (log.Errors().empty() ? "no error" : log.Errors().front());
        // The text stops before the upper bound so that it fits both 1..5 and 1..22.
        EXPECT_TRUE(log.ContainsError("playing the default level order 1.."));
        // The fallback can equal an order the file gave: the shipped file and the case with 44
        // both end at 1..22. Only this flag tells them apart.
        EXPECT_FALSE(config.sequenceAccepted);
        EXPECT_EQ(config.maxLevels, c.maxLevels);
        EXPECT_EQ(config.levelSequence, PlainOrder(c.maxLevels));
    }
}

// The order differs from 1, 2, 3, 4 on purpose, so a silent fallback would fail the test. Level 3
// is excluded and yet stays in levelSequence: the reader keeps the two lists apart and does not
// filter one by the other.
TEST_F(ConfigTest, AGoodPlayOrderIsTakenAsWritten) {
    LogCapture log;
    const Json doc = ParseJson(R"({"maxLevels": 4, "levelSequence": [2, 1, 4, 3], "excludeLevels": [3]})");
    const content::LevelConfig config = content::ReadLevelConfig(&doc, "levels.json");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(config.levelSequence, (std::vector<int32_t>{2, 1, 4, 3}));
    EXPECT_EQ(config.excludeLevels, (std::vector<int32_t>{3}));
}

TEST_F(ConfigTest, BadLevelCountsAndExclusionsFallBackToSafeValues) {
    struct Case {
        const char* document;
        const char* logged;
        int32_t maxLevels;
    };
    // A bad count falls back to 22, and the default order grows with it. A bad exclusion leaves
    // the count alone: with maxLevels 3 and [2, 9] the order is still 1, 2, 3. An unknown key such
    // as "levels" is logged, but the settings beside it are still read.
    const Case cases[] = {
        {R"({"maxLevels": 0})", "maxLevels: 0 is outside 1..10000; using 22", 22},
        {R"({"maxLevels": 7.5})", "maxLevels: 7.5 is not a whole number; using 22", 22},
        {R"({"maxLevels": 3, "excludeLevels": [2, 9]})", "excludeLevels[1]: 9 names no level 1..3", 3},
        {R"({"maxLevels": 3, "excludeLevels": 2})", "excludeLevels: 2 is not a list", 3},
        {R"({"maxLevels": 3, "levels": [1, 2, 3]})", "levels: is not a setting of this file", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        LogCapture log;
        const Json doc = ParseJson(c.document);
        const content::LevelConfig config = content::ReadLevelConfig(&doc, "levels.json");
        EXPECT_TRUE(log.ContainsError(c.logged))
            << (log.Errors().empty() ? "no error" : log.Errors().front());
        EXPECT_EQ(config.maxLevels, c.maxLevels);
        EXPECT_EQ(config.levelSequence, PlainOrder(c.maxLevels));
        // The exclusions are dropped as a whole: in [2, 9] the valid 2 goes together with the 9.
        EXPECT_TRUE(config.excludeLevels.empty());
    }
}

TEST_F(ConfigTest, BadTuningValuesKeepTheNewAssetValues) {
    LogCapture log;
    // Five entries are bad, four by their value and one by its name. LevelTurboMultiplier and
    // LevelCompleteGrading are good and show that a bad neighbour does not cost them their values.
    // The whole number 2 is accepted for a float setting.
    const Json doc = ParseJson(R"({"Enable_HardLevels": "yes", "HardLevelsInterval": 0, "SpeedMultiplier": -2,
                               "LevelTurboMultiplier": 2, "AccelerationMultiplier": "fast", "LevelCompleteGrading": true,
                               "Enable_Turbo": true})");
    const SOBrunexExtraSettings t = content::ReadTuning(&doc, "tuning.json");
    EXPECT_TRUE(
        log.ContainsError("tuning.json: Enable_HardLevels: \"yes\" is not true or false; using false"));
    EXPECT_TRUE(log.ContainsError("tuning.json: HardLevelsInterval: 0 is outside 1..1000; using 5"));
    EXPECT_TRUE(log.ContainsError("tuning.json: SpeedMultiplier: -2 is outside"));
    EXPECT_TRUE(log.ContainsError("tuning.json: AccelerationMultiplier: \"fast\" is not a number"));
    EXPECT_TRUE(log.ContainsError("tuning.json: Enable_Turbo: is not a setting of this file"));
    // The exact count shows that each bad entry is logged once and that the two good ones are not
    // logged.
    EXPECT_EQ(log.Errors().size(), 5u);
    // A bad value falls back to the default of the type, not to the shipped document:
    // Enable_HardLevels becomes false here, although the shipped tuning turns it on.
    const SOBrunexExtraSettings fresh;
    EXPECT_EQ(t.Enable_HardLevels, fresh.Enable_HardLevels);
    EXPECT_EQ(t.HardLevelsInterval, 5);
    // Comparing floats exactly is sound here, because 1 and 2 have exact float values.
    EXPECT_EQ(t.SpeedMultiplier, 1.f);
    EXPECT_EQ(t.AccelerationMultiplier, 1.f);
    EXPECT_EQ(t.LevelTurboMultiplier, 2.f);  // good values are taken
    EXPECT_TRUE(t.LevelCompleteGrading);
}

TEST_F(ConfigTest, RemoteDefaultsMayRestateADefaultButNeitherAddAKeyNorChangeItsKind) {
    LogCapture log;
    // The entries cover the outcomes in turn: a restated value of the right kind is taken, a value
    // of another kind gives way to the built-in default, and a key outside the table is left out.
    // For a whole-number key, 1.5 counts as the wrong kind.
    const Json doc = ParseJson(R"({"use_force_internet": false, "user_cohort": 7, "fix_level": "on",
                               "index_background_loading": 2, "index_background_winscreen": 1.5,
                               "use_turbo": true, "test_build": true})");
    const Json table = content::ReadRemoteDefaults(&doc, "remote_defaults.json");
    EXPECT_TRUE(
        log.ContainsError("remote_defaults.json: user_cohort: 7 is not a text; using \"non_configured\""));
    EXPECT_TRUE(log.ContainsError("remote_defaults.json: fix_level: \"on\" is not true or false"));
    EXPECT_TRUE(log.ContainsError("index_background_winscreen: 1.5 is not a whole number"));
    EXPECT_TRUE(log.ContainsError("remote_defaults.json: use_turbo: is not a remote key; ignored"));
    // test_build gets a message of its own, unlike use_turbo, but the result is the same: neither
    // key enters the table.
    EXPECT_TRUE(log.ContainsError("remote_defaults.json: test_build: is read without a registered default"));
    EXPECT_FALSE(table.GetBool("use_force_internet"));  // restated: taken
    EXPECT_EQ(table.GetInt("index_background_loading"), 2);
    EXPECT_EQ(table.GetString("user_cohort"), "non_configured");
    EXPECT_FALSE(table.GetBool("fix_level"));
    EXPECT_EQ(table.GetNumber("index_background_winscreen"), 0);
    EXPECT_FALSE(table.Contains("use_turbo"));
    EXPECT_FALSE(table.Contains("test_build"));
    // Every key of the table, in its registration order.
    ASSERT_EQ(table.Size(), RemoteDefaults.size());
    // The order comes from the key table and not from the document, which names only some of the
    // keys.
    for (size_t i = 0; i < RemoteDefaults.size(); ++i)
        EXPECT_EQ(table.Members()[i].first, RemoteDefaults[i].key);
}

TEST_F(ConfigTest, SettingsRefuseAddressesAndIdentifiersThatCannotWork) {
    struct Case {
        const char* document;
        const char* logged;
    };
    // The addresses fail by having a scheme other than http, an empty host or a space. The
    // identifiers fail by having no dot, an empty part between two dots, a part that starts with a
    // digit, or a number in place of text.
    const Case cases[] = {
        {R"({"storePageAddress": "market://details?id="})",
         "storePageAddress: \"market://details?id=\" is not an http"},
        {R"({"storePageAddress": "https:///details"})", "storePageAddress"},
        {R"({"connectivityProbeAddress": "http://example.com/a b"})", "connectivityProbeAddress"},
        {R"({"applicationIdentifier": "tapdrive"})",
         "applicationIdentifier: \"tapdrive\" is not an application"},
        {R"({"applicationIdentifier": "com..tapdrive"})", "applicationIdentifier"},
        {R"({"applicationIdentifier": "com.1tapdrive"})", "applicationIdentifier"},
        {R"({"applicationIdentifier": 12})", "applicationIdentifier: 12 is not a text"},
    };
    // Each document sets one field, yet all three are compared with the defaults, so a bad value
    // must fall back without disturbing the other two.
    const content::GameSettings fresh;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        LogCapture log;
        const Json doc = ParseJson(c.document);
        const content::GameSettings s = content::ReadGameSettings(&doc, "settings.json");
        // The std::string is needed because two C strings cannot be joined with +.
        EXPECT_TRUE(log.ContainsError(std::string("settings.json: ") + c.logged))
            << (log.Errors().empty() ? "no error" : log.Errors().front());
        EXPECT_EQ(s.storePageAddress, fresh.storePageAddress);
        EXPECT_EQ(s.applicationIdentifier, fresh.applicationIdentifier);
        EXPECT_EQ(s.connectivityProbeAddress, fresh.connectivityProbeAddress);
    }
    LogCapture log;
    // The accepted identifier has an underscore and a digit at the end of a part, which marks the
    // limit of the rule above: a digit is refused only where a part begins.
    const Json good = ParseJson(
        R"({"applicationIdentifier": "com.example.my_game2", "storePageAddress": "https://s.example/a?id="})");
    const content::GameSettings s = content::ReadGameSettings(&good, "settings.json");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(s.applicationIdentifier, "com.example.my_game2");
    EXPECT_EQ(s.storePageAddress, "https://s.example/a?id=");
}

TEST_F(ConfigTest, AMissingDocumentGivesEveryDefault) {
    LogCapture log;
    // A null document means that there is no file. It gives the defaults without an error, whereas
    // a document with bad values is logged.
    const content::LevelConfig levels = content::ReadLevelConfig(nullptr, "levels.json");
    const SOBrunexExtraSettings tuning = content::ReadTuning(nullptr, "tuning.json");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(levels.levelSequence, PlainOrder(22));
    EXPECT_FALSE(tuning.Enable_HardLevels);
    EXPECT_EQ(content::ReadRemoteDefaults(nullptr, {}), content::BuiltInRemoteDefaults());
}

}  // namespace
}  // namespace td::test
