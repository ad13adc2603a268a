/*
 * These tests pin down how remote configuration values are converted, staged, activated and
 * fetched. The first group drives RemoteConfigValues directly: defaults and a fetched document go
 * in, Activate makes the staged document current, and the typed getters read it with a fallback to
 * the defaults. The second group runs RemoteConfigSimulator, where a request only registers work
 * and a later Poll delivers its callback. Fetched values therefore need a fetch, a poll, an
 * activation and another poll before a getter sees them. Queued scripts choose how the fetches
 * end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/services/remote_config_simulator.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td {
namespace {

using namespace std::chrono_literals;

// --- The shared value rules ---

struct Conversion {
    Json value;
    bool asBool;
    std::int64_t asLong;
    double asDouble;
    // The text form is kept even where the other conversions fail, but arrays, objects and null
    // have none.
    const char* asString;
};

// Each row is read through all four getters, so one value can convert for one type and not for
// another. Json(3) is a valid long and double but not a bool, while Json(1) is also true.
TEST(RemoteConfigValues, ConversionsFromEachKindOfValue) {
    // No defaults: a value that does not convert reads as the neutral value.
    const Conversion table[] = {
        {Json(true), true, 0, 0.0, "true"},
        {Json(false), false, 0, 0.0, "false"},
        {Json("TRUE"), true, 0, 0.0, "TRUE"},
        {Json("0"), false, 0, 0.0, "0"},
        {Json(1), true, 1, 1.0, "1"},
        {Json(3), false, 3, 3.0, "3"},
        {Json(2.5), false, 0, 2.5, "2.5"},
        {Json("42"), false, 42, 42.0, "42"},
        {Json("-7.25"), false, 0, -7.25, "-7.25"},
        {Json(" 42"), false, 0, 0.0, " 42"},
        {Json("abc"), false, 0, 0.0, "abc"},
        {Json("99999999999999999999"), false, 0, 1e20, "99999999999999999999"},
        {Json(1e300), false, 0, 1e300, "1e+300"},
        {Json::MakeArray({"a", "b"}), false, 0, 0.0, ""},
        {Json::MakeObject({{"a", 1}}), false, 0, 0.0, ""},
        {Json(nullptr), false, 0, 0.0, ""},
    };
    for (const Conversion& row : table) {
        // A fresh object for each row keeps the previous row's active document from affecting this
        // one.
        RemoteConfigValues values;
        values.SetFetched(Json::MakeObject({{"k", row.value}}));
        values.Activate();
        test::LogCapture quiet;
        EXPECT_EQ(values.GetBool("k"), row.asBool) << row.value.Dump();
        // Only whole numbers that fit 64 bits convert: 2.5 gives 0 rather than 2, and the
        // twenty-digit text exceeds the range, about 9.2e18, so it gives 0 here although GetDouble
        // reads it as 1e20.
        EXPECT_EQ(values.GetLong("k"), row.asLong) << row.value.Dump();
        // Exact comparison works because both sides hold the same double; 2.5 and -7.25 have exact
        // binary forms. The leading space in " 42" is enough to stop the conversion.
        EXPECT_EQ(values.GetDouble("k"), row.asDouble) << row.value.Dump();
        EXPECT_EQ(values.GetString("k"), row.asString) << row.value.Dump();
    }
}

// A value that is present but unusable is treated in two steps: the getter reports it and tries
// the default, then reports the default too if that also fails.
TEST(RemoteConfigValues, MismatchIsLoggedAndFallsBackToTheDefault) {
    RemoteConfigValues values;
    values.SetDefaults(Json::MakeObject({{"use_force_internet", true}, {"index", 2}, {"bad_default", "x"}}));
    values.SetFetched(
        Json::MakeObject({{"use_force_internet", "maybe"}, {"index", "two"}, {"bad_default", "y"}}));
    values.Activate();
    test::LogCapture log;
    EXPECT_TRUE(values.GetBool("use_force_internet"));
    EXPECT_EQ(values.GetLong("index"), 2);
    // The search text includes the quotes around the key, so the message has to name the key in
    // that form, once per failed read.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"use_force_internet\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"index\""), 1);
    // Neither the value nor the default converts: neutral, and both are reported.
    EXPECT_FALSE(values.GetBool("bad_default"));
    // One GetBool call makes both reports, first for the fetched "y" and then for the default "x".
    EXPECT_EQ(log.Count(LogLevel::Error, "\"bad_default\""), 2);
}

TEST(RemoteConfigValues, ATextKeyGivenAnObjectOrArrayReadsItsDefault) {
    RemoteConfigValues values;
    values.SetDefaults(Json::MakeObject({{"qa_ids", ""}, {"user_cohort", "non_configured"}}));
    values.SetFetched(Json::MakeObject(
        {{"qa_ids", Json::MakeArray({"a"})}, {"user_cohort", Json::MakeObject({{"x", 1}})}}));
    values.Activate();
    test::LogCapture log;
    EXPECT_EQ(values.GetString("qa_ids"), "");
    EXPECT_EQ(values.GetString("user_cohort"), "non_configured");
    // One report for the array and one for the object, matched by wording the two messages share.
    EXPECT_EQ(log.Count(LogLevel::Error, "not a "), 2);
}

// Follows one object through several documents to show that a staged set replaces the active one
// whole instead of merging into it.
TEST(RemoteConfigValues, MissingKeysUseDefaultsAndActivationReplacesTheWholeSet) {
    RemoteConfigValues values;
    values.SetDefaults(Json::MakeObject({{"user_cohort", "non_configured"}, {"use_new_shop", false}}));
    EXPECT_EQ(values.GetString("user_cohort"), "non_configured");
    EXPECT_FALSE(values.GetBool("test_build"));  // no default: the neutral value
    EXPECT_EQ(values.GetString("test_build"), "");

    values.SetFetched(Json::MakeObject({{"use_new_shop", true}, {"user_cohort", "B"}}));
    EXPECT_FALSE(values.GetBool("use_new_shop"));  // staged, not yet active
    // Activate returns true because the newly active values differ from those before, not merely
    // because it ran.
    EXPECT_TRUE(values.Activate());
    EXPECT_TRUE(values.GetBool("use_new_shop"));
    EXPECT_EQ(values.GetString("user_cohort"), "B");

    // This document leaves out user_cohort, so the "B" of the earlier one must not survive the
    // activation.
    values.SetFetched(Json::MakeObject({{"use_new_shop", true}}));
    EXPECT_TRUE(values.Activate());
    EXPECT_EQ(values.GetString("user_cohort"), "non_configured");  // dropped by the new document
    EXPECT_FALSE(values.Activate());                               // nothing staged
    values.SetFetched(Json::MakeObject({{"use_new_shop", true}}));
    EXPECT_FALSE(values.Activate());  // same values: nothing changed
}

TEST(RemoteConfigValues, DefaultsThatAreNotAnObjectAreRefused) {
    RemoteConfigValues values;
    values.SetDefaults(Json::MakeObject({{"a", 1}}));
    test::LogCapture log;
    values.SetDefaults(Json::MakeArray({1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error, "defaults must be a JSON object"), 1);
    // The refused array does not leave the earlier defaults in place: "a" reads as the neutral 0,
    // not as the 1 set before.
    EXPECT_EQ(values.GetLong("a"), 0);
}

// --- The simulator's fetch branches ---

struct FetchResult {
    // Empty until the callback runs, which lets a test tell a fetch still under way from one that
    // has ended.
    std::optional<TaskOutcome> outcome;
};

// Keeps the simulator and the result slots together for one test. Fetch only starts a request and
// leaves polling to the test, while Activate polls by itself and so also delivers whatever else is
// waiting.
class RemoteConfigSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback is not run here; defaultsDone stays false until the first Poll, though the
        // defaults can be read straight away.
        sim.SetDefaultsAsync(Json::MakeObject({{"use_new_winscreen", false},
                                               {"user_cohort", "non_configured"},
                                               {"use_force_internet", true},
                                               {"index_background_loading", 0}}),
                             [this] { defaultsDone = true; });
    }
    // Starts a fetch with zero expiration, so an earlier success is not reused, and returns the
    // slot that a later Poll fills.
    FetchResult& Fetch() {
        results.emplace_back();
        // Adding to the end of a deque leaves references to its elements valid, so earlier slots
        // stay usable when a test starts more fetches. A vector could move them.
        FetchResult* slot = &results.back();
        sim.FetchAsync(0s, [slot](TaskOutcome outcome) { slot->outcome = outcome; });
        return *slot;
    }
    bool Activate() {
        std::optional<bool> changed;
        sim.ActivateAsync([&](bool c) { changed = c; });
        // Tests whether the optional is set, not the bool inside it: the callback must not run
        // before Poll. The check after Poll works the same way.
        EXPECT_FALSE(changed);
        sim.Poll();
        EXPECT_TRUE(changed);
        return changed.value_or(false);
    }

    RemoteConfigSimulator sim;
    bool defaultsDone = false;
    std::deque<FetchResult> results;
};

TEST_F(RemoteConfigSimulatorTest, SuccessDeliversServerValuesOnlyAfterPollAndActivation) {
    sim.SetServerValue("use_new_winscreen", true);
    sim.SetServerValue("user_cohort", "B");
    EXPECT_FALSE(defaultsDone);
    EXPECT_EQ(sim.GetString("user_cohort"), "non_configured");  // defaults readable at once

    FetchResult& fetch = Fetch();
    EXPECT_FALSE(fetch.outcome);
    EXPECT_EQ(sim.Info().lastFetchStatus, FetchStatus::Pending);
    sim.Poll();
    EXPECT_TRUE(defaultsDone);
    EXPECT_EQ(fetch.outcome, TaskOutcome::Completed);
    EXPECT_EQ(sim.Info().lastFetchStatus, FetchStatus::Success);
    // A default time_point is the clock's epoch, so this shows that the fetch time was filled in.
    EXPECT_NE(sim.Info().fetchTime, std::chrono::system_clock::time_point{});
    // The fetch has succeeded, but its document is only staged, so the default still answers.
    EXPECT_FALSE(sim.GetBool("use_new_winscreen"));

    EXPECT_TRUE(Activate());
    EXPECT_TRUE(sim.GetBool("use_new_winscreen"));
    EXPECT_EQ(sim.GetString("user_cohort"), "B");
    EXPECT_TRUE(sim.GetBool("use_force_internet"));  // not on the server: the default
    EXPECT_EQ(sim.ActivationCount(), 1);
}

// The cases share one simulator and run in order. The cancelled fetch follows the throttled one
// and still meets its own script, so the 600 s throttle does not block it here.
TEST_F(RemoteConfigSimulatorTest, FailureBranchesLeaveValuesAlone) {
    struct Case {
        FetchScript script;
        TaskOutcome outcome;
        FetchFailureReason reason;
    };
    const Case cases[] = {
        {FetchScript::Failure, TaskOutcome::Faulted, FetchFailureReason::Error},
        {FetchScript::Throttled, TaskOutcome::Faulted, FetchFailureReason::Throttled},
        {FetchScript::Cancelled, TaskOutcome::Cancelled, FetchFailureReason::None},
    };
    sim.SetServerValue("user_cohort", "B");
    sim.SetThrottleDuration(600s);
    for (const Case& c : cases) {
        sim.QueueFetchOutcome(c.script);
        FetchResult& fetch = Fetch();
        // Taken before Poll so that the end of the throttle can be bracketed: it must lie between
        // this time plus 600 s and the time after the poll plus 600 s.
        const auto before = std::chrono::system_clock::now();
        sim.Poll();
        EXPECT_EQ(fetch.outcome, c.outcome);
        const FetchInfo info = sim.Info();
        // A cancelled fetch also has the status Failure; only its task outcome and the reason None
        // set it apart.
        EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        if (c.script == FetchScript::Throttled) {
            EXPECT_GE(info.throttledEndTime, before + 600s);
            EXPECT_LE(info.throttledEndTime, std::chrono::system_clock::now() + 600s);
        }
        EXPECT_FALSE(Activate());  // nothing was staged
        EXPECT_EQ(sim.GetString("user_cohort"), "non_configured");
    }
}

TEST_F(RemoteConfigSimulatorTest, PendingNeverCompletesUntilReleased) {
    sim.SetServerValue("user_cohort", "B");
    // One script is used up by each fetch, so both fetches below hang.
    sim.QueueFetchOutcome(FetchScript::Pending);
    sim.QueueFetchOutcome(FetchScript::Pending);
    FetchResult& first = Fetch();
    for (int i = 0; i < 100; ++i) sim.Poll();
    EXPECT_FALSE(first.outcome);
    EXPECT_EQ(sim.PendingFetches(), 1u);
    EXPECT_EQ(sim.Info().lastFetchStatus, FetchStatus::Pending);

    // Released as still pending: the task ends, the service still reports the fetch under way.
    EXPECT_TRUE(sim.ReleasePendingFetch());
    // Releasing does not call back at once; the outcome arrives with the next Poll.
    EXPECT_FALSE(first.outcome);
    sim.Poll();
    EXPECT_EQ(first.outcome, TaskOutcome::Completed);
    EXPECT_EQ(sim.Info().lastFetchStatus, FetchStatus::Pending);

    FetchResult& second = Fetch();
    sim.Poll();
    EXPECT_TRUE(sim.ReleasePendingFetch(FetchScript::Success));
    // The only held fetch has just been released, so there is nothing left to release.
    EXPECT_FALSE(sim.ReleasePendingFetch());
    sim.Poll();
    EXPECT_EQ(second.outcome, TaskOutcome::Completed);
    EXPECT_EQ(sim.Info().lastFetchStatus, FetchStatus::Success);
    Activate();
    EXPECT_EQ(sim.GetString("user_cohort"), "B");
}

TEST_F(RemoteConfigSimulatorTest, ServerDocumentFromTextAndFile) {
    EXPECT_TRUE(sim.LoadServerDocument(R"({"use_new_winscreen": true, "index_background_loading": 2})"));
    {
        test::LogCapture log;
        EXPECT_FALSE(sim.LoadServerDocument(R"({"use_new_winscreen": tru)"));
        EXPECT_FALSE(sim.LoadServerDocument("[1, 2]"));
        EXPECT_EQ(log.Count(LogLevel::Error, "RemoteConfig:"), 2);
        // Both documents are refused, but only the broken JSON is reported with a position; "[1,
        // 2]" parses and fails for not being an object.
        EXPECT_EQ(log.Count(LogLevel::Error, "line 1"), 1);
    }
    EXPECT_TRUE(sim.ServerValues().GetBool("use_new_winscreen"));  // the bad documents changed nothing

    test::TempDir dir;
    const std::string path = dir.File("remote.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << R"({"user_cohort": "from_file"})";
    EXPECT_TRUE(sim.LoadServerDocumentFile(path));
    {
        test::LogCapture log;
        EXPECT_FALSE(sim.LoadServerDocumentFile(dir.File("missing.json")));
        EXPECT_EQ(log.Count(LogLevel::Error, "missing.json"), 1);
    }
    Fetch();
    sim.Poll();
    Activate();
    EXPECT_EQ(sim.GetString("user_cohort"), "from_file");
    EXPECT_FALSE(sim.GetBool("use_new_winscreen"));  // the file replaced the whole document
}

TEST_F(RemoteConfigSimulatorTest, CacheExpirationReusesARecentSuccess) {
    sim.QueueFetchOutcome(FetchScript::Success);
    sim.QueueFetchOutcome(FetchScript::Failure);
    Fetch();
    sim.Poll();
    std::optional<TaskOutcome> cached;
    // The success just before is younger than 3600 s, so this request completes from the cache and
    // leaves the queued failure for the next fetch.
    sim.FetchAsync(3600s, [&](TaskOutcome o) { cached = o; });
    sim.Poll();
    EXPECT_EQ(cached, TaskOutcome::Completed);
    EXPECT_EQ(sim.Info().lastFetchStatus, FetchStatus::Success);
    // A zero expiration goes to the server and meets the queued failure.
    FetchResult& fresh = Fetch();
    sim.Poll();
    EXPECT_EQ(fresh.outcome, TaskOutcome::Faulted);
    // The list also holds the request answered from the cache. The extra parentheses keep the
    // macro from splitting its argument at the commas.
    EXPECT_EQ(sim.FetchExpirations(), (std::vector<std::chrono::seconds>{0s, 3600s, 0s}));
}

}  // namespace
}  // namespace td
