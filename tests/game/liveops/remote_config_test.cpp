// The remote configuration holder: defaults, the fetch branches, the copy into the fields, the
// hub scene load 2 s after the fetch, the time-out when the service never answers, and the
// fallbacks for bad remote values.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/liveops/remote_config_keys.h"
#include "tests/support/liveops_services.h"

namespace td {
namespace {

using Holder = ExampleRemoteConfigABtests;

// "MM/dd/yyyy HH:mm:ss" and nothing else.
bool IsDateTime(std::string_view text) {
    // A '0' in the shape stands for any digit, and every other character must match exactly. Only
    // the form is checked, so a month of 13 would pass.
    constexpr std::string_view shape = "00/00/0000 00:00:00";
    // Equal lengths are required first, which keeps text[i] within range in the loop and rules out
    // trailing text.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Where the shape has '0' the test fails on a non-digit, elsewhere on a differing
        // character.
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

// Plays a launch on a simulated service: a test sets the server values and the flags, calls
// Boot(), then runs frames and checks which hub came up. The boot scene is index 0, the usual hub
// 1 and the alternative hub 3.
class RemoteConfigBoot : public ::testing::Test {
protected:
    // Declared before the World, so the services are there when it is built and are destroyed
    // after it.
    test::LiveopsServices services;
    World world;
    // This flag and the next are read while scenes are registered and built, so a test must change
    // them before calling Boot().
    bool initializeOnStart = true;
    bool registerAlternativeHub = true;
    // Builds counted by scene index. A second load of the same hub leaves the active index
    // unchanged, and only these counts reveal it.
    int hubBuilds[4] = {0, 0, 0, 0};

    void RegisterScenes() {
        // The builder runs on every load of scene 0, so loading it again creates a second holder.
        SceneManager::Register(0, "boot", [this] {
            GameObject* go = GameObject::Create("RemoteConfig");
            go->AddComponent<Holder>()->initializeOnStart = initializeOnStart;
        });
        SceneManager::Register(1, "hub", [this] {
            ++hubBuilds[1];
            GameObject::Create("Hub1");
        });
        // Leaving index 3 unregistered is how a test makes the alternative hub impossible to load.
        if (registerAlternativeHub) {
            SceneManager::Register(3, "hub_new", [this] {
                ++hubBuilds[3];
                GameObject::Create("Hub3");
            });
        }
    }

    // Loads the boot scene; the holder wakes at the end of the first frame.
    Holder* Boot() {
        RegisterScenes();
        SceneManager::LoadScene(0);
        world.RunFrames(1);
        return Holder::_instance.get();
    }

    static int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex; }

    // Runs frames until `done` holds; false when it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is checked before each frame, so one that already holds costs no frame.
        // The check after the loop covers the last frame run.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.RunFrames(1);
        }
        return done();
    }

    // Frames of 1/60 s in `seconds`.
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

    // From the end of the fetch: the boot scene stays for 2 s, then `expectedHub` is loaded.
    void ExpectHubLoadedTwoSecondsAfterFetch(Holder* holder, int expectedHub) {
        // A failed ASSERT here leaves only this helper, and the calling test carries on with its
        // own checks.
        ASSERT_TRUE(RunUntil([&] { return holder->FetchEnded(); }));
        // Two seconds are 120 frames. After 118 the boot scene must still be active, and four
        // more, 122 in all, must have brought the hub. The margin of two frames on each side
        // absorbs rounding and the frame in which the load takes effect.
        world.RunFrames(Frames(Holder::HubLoadDelaySeconds) - 2);
        EXPECT_EQ(ActiveIndex(), 0) << "the hub scene must wait 2 s after the fetch";
        world.RunFrames(4);
        EXPECT_EQ(ActiveIndex(), expectedHub);
    }
};

TEST_F(RemoteConfigBoot, RegistersTheDefaultsTableInOrderAndFetchesOnceWithoutCache) {
    // An unanswered fetch holds the launch at the point where the defaults are registered but no
    // values have arrived.
    services.remote->QueueFetchOutcome(FetchScript::Pending);
    Holder* holder = Boot();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(RunUntil([&] { return services.remote->FetchCount() == 1; }));

    const Json& defaults = services.remote->Values().Defaults();
    ASSERT_EQ(defaults.Size(), RemoteDefaults.size());
    // Compared by position, so reordering the table fails here as surely as a missing key.
    for (std::size_t i = 0; i < RemoteDefaults.size(); ++i) {
        EXPECT_EQ(defaults.Members()[i].first, RemoteDefaults[i].key) << "position " << i;
    }
    // This key has no registered default, so when the server does not send it the service's own
    // false applies.
    EXPECT_FALSE(defaults.Contains(RemoteKeys::test_build));
    // The registered type is checked as well as the value: a switch has to be a boolean and an
    // index an integer.
    EXPECT_TRUE(defaults.Find(RemoteKeys::use_force_internet)->IsBool());
    EXPECT_TRUE(defaults.GetBool(RemoteKeys::use_force_internet));
    EXPECT_TRUE(defaults.Find(RemoteKeys::index_background_loading)->IsInteger());
    EXPECT_EQ(defaults.GetString(RemoteKeys::user_cohort), "non_configured");
    EXPECT_EQ(defaults.GetString(RemoteKeys::NewVersion), "23.03.21");
    EXPECT_EQ(defaults.GetString(RemoteKeys::qa_ids, "x"), "");

    // One fetch with an expiry of zero seconds, which means that cached values are never fresh
    // enough to be used instead.
    EXPECT_EQ(services.remote->FetchExpirations(),
              std::vector<std::chrono::seconds>{std::chrono::seconds(0)});
    // Ready once the defaults are registered, even while the fetch is still out.
    EXPECT_TRUE(holder->isRemoteConfigReady);
    EXPECT_FALSE(holder->FetchEnded());

    // Asking again while the first fetch is still out must not start another. The three frames
    // give a second one time to show up.
    holder->InitializeRemoteConfig();
    world.RunFrames(3);
    EXPECT_EQ(services.remote->FetchCount(), 1) << "one fetch per launch";
}

TEST_F(RemoteConfigBoot, SuccessfulFetchCopiesEveryKeyAndLoadsTheAlternativeHub) {
    RemoteConfigSimulator& server = *services.remote;
    server.SetServerValue("use_new_winscreen", true);
    server.SetServerValue("use_new_background", true);
    server.SetServerValue("use_halloween", true);
    server.SetServerValue("use_new_panel_rate", true);
    server.SetServerValue("fix_level", true);
    server.SetServerValue("use_car_fill_reward", true);
    server.SetServerValue("use_new_loading", true);
    // One index is sent as a number and the other as text. Both must arrive as floats, 2 and 3.
    server.SetServerValue("index_background_loading", 2);
    server.SetServerValue("index_background_winscreen", "3");
    server.SetServerValue("use_new_shop", true);
    server.SetServerValue("user_cohort", "groupB");
    server.SetServerValue("qa_ids", R"(["dev-1","dev-2"])");  // a list goes as the text of its JSON
    server.SetServerValue("app_version", "1.2.10");
    server.SetServerValue("use_force_update", true);
    server.SetServerValue("test_build", true);
    server.SetServerValue("UseForceUpdate", true);  // registered, never copied
    server.SetServerValue("NewVersion", "99.0");    // registered, never copied
    // "use_force_internet" is not sent: its registered default (true) applies.
    test::LogCapture log;

    Holder* holder = Boot();
    ASSERT_NE(holder, nullptr);
    ExpectHubLoadedTwoSecondsAfterFetch(holder, 3);

    EXPECT_TRUE(holder->ValuesApplied());
    EXPECT_TRUE(holder->UseNewWinScreen);
    // The use_new_winscreen switch also moves the hub index from 1 to 3, which is why hub 3 is
    // expected above.
    EXPECT_EQ(holder->GamePlaySceneIndex, 3);
    EXPECT_TRUE(holder->NewGround);
    EXPECT_TRUE(holder->UseHalloween);
    EXPECT_TRUE(holder->NewPanelRate);
    EXPECT_TRUE(holder->FixLevel);
    EXPECT_TRUE(holder->NewWinScreen);
    EXPECT_TRUE(holder->NewLoading);
    EXPECT_FLOAT_EQ(holder->IndexBackGround, 2.f);
    EXPECT_FLOAT_EQ(holder->IndexBackGroundWinScreen, 3.f);
    EXPECT_TRUE(holder->NewShop);
    EXPECT_EQ(holder->user_cohort, "groupB");
    EXPECT_EQ(holder->qa_ids, R"(["dev-1","dev-2"])");
    EXPECT_EQ(holder->app_version, "1.2.10");
    EXPECT_TRUE(holder->use_force_update);
    EXPECT_TRUE(holder->use_force_internet);
    EXPECT_TRUE(holder->test_build);
    EXPECT_FALSE(holder->UseForceUpdate);
    EXPECT_EQ(holder->NewVersion, "");
    EXPECT_TRUE(holder->isRemoteConfigReady);

    // The cohort event, once, with its one text parameter.
    const auto& events = services.analytics->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Cohort");
    EXPECT_EQ(events[0].parameters, Json::MakeObject({{"name", "groupB"}}));

    EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    // The text after the prefix is split at 19 characters, the length of "MM/dd/yyyy HH:mm:ss".
    // The rest must be exactly the closing bracket and full stop.
    const std::string loaded = log.After("Remote data loaded and ready (last fetch time ");
    EXPECT_TRUE(IsDateTime(loaded.substr(0, 19))) << loaded;
    EXPECT_EQ(loaded.substr(19), ").");

    // The holder survives the hub load; the boot scene's other objects do not.
    EXPECT_EQ(Holder::_instance.get(), holder);
    // The alternative hub is built once and the usual one not at all, so there was no passing
    // visit to hub 1 first.
    EXPECT_EQ(hubBuilds[3], 1);
    EXPECT_EQ(hubBuilds[1], 0);
}

// A successful fetch with nothing in it still activates. The registered defaults then replace the
// fields' starting values, which is visible in use_force_internet turning true, and the cohort
// event is sent as usual.
TEST_F(RemoteConfigBoot, EmptyServerGivesTheRegisteredDefaultsAfterActivation) {
    Holder* holder = Boot();
    ExpectHubLoadedTwoSecondsAfterFetch(holder, 1);
    ASSERT_TRUE(holder->ValuesApplied());
    EXPECT_EQ(holder->user_cohort, "non_configured");
    EXPECT_TRUE(holder->use_force_internet) << "registered default true";
    EXPECT_FALSE(holder->test_build) << "no default registered: the service's false";
    EXPECT_EQ(holder->GamePlaySceneIndex, 1);
    ASSERT_EQ(services.analytics->Events().size(), 1u);
    EXPECT_EQ(services.analytics->Events()[0].parameters.GetString("name"), "non_configured");
}

struct FetchBranch {
    const char* label;
    FetchScript script;
    // Lines that must appear, while the next list holds lines that must not. Together they
    // separate branches that share a message.
    std::vector<std::string> logged;
    std::vector<std::string> notLogged;
    // The text the branch itself writes into user_cohort, in place of the server's "groupB".
    std::string cohort;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter, so a
// failure shows the label instead of raw bytes.
void PrintTo(const FetchBranch& branch, std::ostream* out) {
    *out << branch.label;
}

class RemoteConfigFetchBranches : public RemoteConfigBoot,
                                  public ::testing::WithParamInterface<FetchBranch> {};

TEST_P(RemoteConfigFetchBranches, KeepThePreActivationValuesAndStillLoadTheHubAfterTwoSeconds) {
    const FetchBranch& branch = GetParam();
    // The server does hold values that differ from the fields' starting ones, so a branch that
    // activated by mistake would be caught by the checks below.
    services.remote->SetServerValue("use_new_winscreen", true);
    services.remote->SetServerValue("use_force_internet", true);
    services.remote->SetServerValue("user_cohort", "groupB");
    const bool pending = branch.script == FetchScript::Pending;
    services.remote->QueueFetchOutcome(pending ? FetchScript::Pending : branch.script);
    test::LogCapture log;

    Holder* holder = Boot();
    ASSERT_NE(holder, nullptr);
    // This case takes two steps: the fetch is first held open, then released with the status still
    // pending. The other outcomes end without help from the test.
    if (pending) {
        ASSERT_TRUE(RunUntil([&] { return services.remote->PendingFetches() == 1; }));
        // The task ends while the service still reports the fetch under way.
        ASSERT_TRUE(services.remote->ReleasePendingFetch(FetchScript::Pending));
    }
    ExpectHubLoadedTwoSecondsAfterFetch(holder, 1);

    EXPECT_EQ(holder->user_cohort, branch.cohort);
    // Ready means only that the launch may go on. ValuesApplied() is what tells whether the
    // server's values arrived.
    EXPECT_TRUE(holder->isRemoteConfigReady);
    EXPECT_FALSE(holder->ValuesApplied());
    EXPECT_EQ(services.remote->ActivationCount(), 0);
    // Not the registered defaults: the values from before any activation.
    EXPECT_FALSE(holder->use_force_internet);
    EXPECT_FALSE(holder->UseNewWinScreen);
    EXPECT_EQ(holder->GamePlaySceneIndex, 1);
    EXPECT_TRUE(services.analytics->Events().empty()) << "no cohort event without a successful fetch";
    for (const std::string& line : branch.logged) EXPECT_TRUE(log.Contains(line)) << line;
    for (const std::string& line : branch.notLogged) EXPECT_FALSE(log.Contains(line)) << line;
}

// Failure and Throttled share the error line and differ in the second one, while Cancelled logs
// only its own. Pending logs a completed fetch as well, because the task ended without an error
// and only the reported status says it is still under way. It therefore gets its own cohort,
// "non_participant_pending", where the other three get "non_participant_failed".
INSTANTIATE_TEST_SUITE_P(
    Branches, RemoteConfigFetchBranches,
    ::testing::Values(FetchBranch{"Failure",
                                  FetchScript::Failure,
                                  {"Fetch encountered an error.", "Fetch failed for unknown reason"},
                                  {"Fetch throttled until", "Fetch completed successfully!"},
                                  "non_participant_failed"},
                      FetchBranch{"Throttled",
                                  FetchScript::Throttled,
                                  {"Fetch encountered an error.", "Fetch throttled until "},
                                  {"Fetch failed for unknown reason"},
                                  "non_participant_failed"},
                      FetchBranch{"Cancelled",
                                  FetchScript::Cancelled,
                                  {"Fetch canceled."},
                                  {"Fetch encountered an error.", "Fetch throttled until",
                                   "Fetch failed for unknown reason"},
                                  "non_participant_failed"},
                      FetchBranch{"Pending",
                                  FetchScript::Pending,
                                  {"Fetch completed successfully!", "Latest Fetch call still pending."},
                                  {"Fetch encountered an error."},
                                  "non_participant_pending"}),
    [](const ::testing::TestParamInfo<FetchBranch>& param) { return std::string(param.param.label); });

TEST_F(RemoteConfigBoot, ThrottledLogNamesTheEndTimeAsADateTime) {
    services.remote->QueueFetchOutcome(FetchScript::Throttled);
    test::LogCapture log;
    Holder* holder = Boot();
    ASSERT_TRUE(RunUntil([&] { return holder->FetchEnded(); }));
    // Everything after the prefix has to be the date and time, so one more character on the line
    // would fail the check.
    const std::string until = log.After("Fetch throttled until ");
    EXPECT_TRUE(IsDateTime(until)) << until;
}

// A service whose activation finishes only when the test says so.
class HeldActivation final : public RemoteConfigService {
public:
    // Does the real work. Server values are set on it directly, and every call except activation
    // passes straight through.
    RemoteConfigSimulator inner;
    std::vector<ActivateCallback> held;

    // Activation itself starts only now, with the callbacks held so far, and the test then runs
    // frames until the values are applied. Clearing the list keeps a second call from passing on
    // callbacks that were already moved away.
    void Release() {
        for (ActivateCallback& callback : held) inner.ActivateAsync(std::move(callback));
        held.clear();
    }
    void SetDefaultsAsync(const Json& defaults, DoneCallback onDone) override {
        inner.SetDefaultsAsync(defaults, std::move(onDone));
    }
    void FetchAsync(std::chrono::seconds expiry, FetchCallback onDone) override {
        inner.FetchAsync(expiry, std::move(onDone));
    }
    // The inner service is not told, so it stays unactivated and its getters keep answering with
    // the values from before activation.
    void ActivateAsync(ActivateCallback onDone) override { held.push_back(std::move(onDone)); }
    FetchInfo Info() const override { return inner.Info(); }
    bool GetBool(std::string_view key) const override { return inner.GetBool(key); }
    std::int64_t GetLong(std::string_view key) const override { return inner.GetLong(key); }
    double GetDouble(std::string_view key) const override { return inner.GetDouble(key); }
    std::string GetString(std::string_view key) const override { return inner.GetString(key); }
    void Poll() override { inner.Poll(); }
};

TEST_F(RemoteConfigBoot, ActivationLaterThanTwoSecondsLoadsTheUsualHubAndDoesNotReload) {
    // Takes the place of the fixture's simulator, so this test sets its server values on
    // service.inner and not on services.remote.
    HeldActivation& service = Services::Install(std::make_unique<HeldActivation>());
    service.inner.SetServerValue("use_new_winscreen", true);
    service.inner.SetServerValue("user_cohort", "late");
    Holder* holder = Boot();
    // The 2 s run from the end of the fetch, not from activation, so the hub is chosen while the
    // index is still 1.
    ExpectHubLoadedTwoSecondsAfterFetch(holder, 1);
    EXPECT_FALSE(holder->UseNewWinScreen);
    EXPECT_EQ(holder->user_cohort, "") << "no branch wrote the cohort yet";

    service.Release();
    ASSERT_TRUE(RunUntil([&] { return holder->ValuesApplied(); }, 10));
    EXPECT_TRUE(holder->UseNewWinScreen);
    EXPECT_EQ(holder->GamePlaySceneIndex, 3) << "later hub loads use the alternative hub";
    EXPECT_EQ(holder->user_cohort, "late");
    // Three seconds outlast the 2 s delay, so a second load started by the late activation would
    // show in the counts below.
    world.RunFrames(Frames(3.f));
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(hubBuilds[1], 1);
    EXPECT_EQ(hubBuilds[3], 0);
}

TEST_F(RemoteConfigBoot, ServiceNeverAvailableLoadsTheHubWithDefaultsAfterTheTimeOut) {
    initializeOnStart = false;  // nothing ever reports the service available
    test::LogCapture log;
    Holder* holder = Boot();
    ASSERT_NE(holder, nullptr);
    // Real time: a stopped clock does not hold the time-out back.
    Time::SetTimeScale(0.f);
    // The time-out is 10 s, or 600 frames. The check at 595 must still find the boot scene and the
    // one ten frames later the hub. The count starts after the frame that Boot() ran, hence the
    // wider margins.
    world.RunFrames(Frames(Holder::ServiceTimeoutSeconds) - 5);
    EXPECT_EQ(ActiveIndex(), 0);
    world.RunFrames(10);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(services.remote->FetchCount(), 0);
    EXPECT_EQ(holder->GamePlaySceneIndex, 1);
    // The registered default is true, so false shows that the field kept its starting value.
    EXPECT_FALSE(holder->use_force_internet);
    EXPECT_FALSE(holder->isRemoteConfigReady) << "neither defaults registered nor a fetch ended";
    EXPECT_TRUE(log.ContainsError("did not answer within 10 s"));
    // The clock was stopped for this test only and is started again before it ends.
    Time::SetTimeScale(1.f);
}

TEST_F(RemoteConfigBoot, FetchThatNeverEndsTimesOutAndALateAnswerDoesNotReloadTheHub) {
    services.remote->QueueFetchOutcome(FetchScript::Pending);
    services.remote->SetServerValue("use_new_winscreen", true);
    services.remote->SetServerValue("user_cohort", "late");
    test::LogCapture log;
    Holder* holder = Boot();
    // The limit is the time-out plus ten frames, 610 in all. The next check guards the other side,
    // that the hub did not come early.
    ASSERT_TRUE(RunUntil([&] { return ActiveIndex() == 1; }, Frames(Holder::ServiceTimeoutSeconds) + 10));
    EXPECT_GE(Time::unscaledTime(), Holder::ServiceTimeoutSeconds);
    // The fetch is still out, so it was the time-out that loaded the hub.
    EXPECT_FALSE(holder->FetchEnded());
    EXPECT_EQ(hubBuilds[1], 1);

    // The server answers at last: the values are applied, the hub is not loaded again.
    ASSERT_TRUE(services.remote->ReleasePendingFetch(FetchScript::Success));
    ASSERT_TRUE(RunUntil([&] { return holder->ValuesApplied(); }, 10));
    EXPECT_EQ(holder->user_cohort, "late");
    // Long enough for the usual 2 s delay to pass, had the late answer started another load.
    world.RunFrames(Frames(3.f));
    EXPECT_EQ(hubBuilds[1], 1);
    EXPECT_EQ(hubBuilds[3], 0);
    EXPECT_TRUE(log.Contains("the hub scene was loaded already"));
}

// NaN is unequal to everything, itself included, so the test has to recognise it with isnan rather
// than compare with it.
constexpr float kNoVariant = std::numeric_limits<float>::quiet_NaN();

struct IndexCase {
    const char* label;
    Json server;
    // The float both fields should hold, with kNoVariant where the value is to be refused.
    float expected;
    bool errorLogged;  // an error line names the key
};

void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.label;
}

class RemoteConfigIndexValues : public RemoteConfigBoot, public ::testing::WithParamInterface<IndexCase> {};

// A value that is no variant index is kept as NaN, which every reader refuses (so no variant
// shows), rather than replaced by the default 0, which would show variant 0.
TEST_P(RemoteConfigIndexValues, WholeNumbersInRangeAreKeptAnythingElseNamesNoVariant) {
    const IndexCase& c = GetParam();
    // The same value goes to both indexes, so one table covers both fields and both error lines.
    services.remote->SetServerValue("index_background_loading", c.server);
    services.remote->SetServerValue("index_background_winscreen", c.server);
    test::LogCapture log;
    Holder* holder = Boot();
    ASSERT_TRUE(RunUntil([&] { return holder->ValuesApplied(); }));
    for (float value : {holder->IndexBackGround, holder->IndexBackGroundWinScreen}) {
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << value;
        } else {
            EXPECT_FLOAT_EQ(value, c.expected);
        }
    }
    EXPECT_EQ(log.ContainsError("index_background_loading"), c.errorLogged);
    EXPECT_EQ(log.ContainsError("index_background_winscreen"), c.errorLogged);
}

// 2 and the text "4" are whole numbers and are kept. 2.5, -1 and 1e9 are numbers but no usable
// index, so they become NaN with an error. "abc" never gets that far: the service cannot read it
// as a number and answers with the default, so the field holds 0 and an error is still logged.
INSTANTIATE_TEST_SUITE_P(Values, RemoteConfigIndexValues,
                         ::testing::Values(IndexCase{"Number", Json(2), 2.f, false},
                                           IndexCase{"Text", Json("4"), 4.f, false},
                                           IndexCase{"Fraction", Json(2.5), kNoVariant, true},
                                           IndexCase{"Negative", Json(-1), kNoVariant, true},
                                           IndexCase{"TooLarge", Json(1e9), kNoVariant, true},
                                           // The service itself logs and reads the default.
                                           IndexCase{"NotANumber", Json("abc"), 0.f, true}),
                         [](const ::testing::TestParamInfo<IndexCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a label must have no spaces and must be unique.
                             return std::string(param.param.label);
                         });

TEST_F(RemoteConfigBoot, AlternativeHubThatIsNotLoadableFallsBackToTheUsualHub) {
    // Must come before Boot(), which registers the scenes.
    registerAlternativeHub = false;
    services.remote->SetServerValue("use_new_winscreen", true);
    test::LogCapture log;
    Holder* holder = Boot();
    ExpectHubLoadedTwoSecondsAfterFetch(holder, 1);
    // The switch itself stays on. Only the scene index falls back.
    EXPECT_TRUE(holder->UseNewWinScreen);
    EXPECT_EQ(holder->GamePlaySceneIndex, 1) << "written back so later hub loads work";
    EXPECT_TRUE(log.ContainsError("GamePlaySceneIndex 3 is not a loadable hub scene"));
}

TEST_F(RemoteConfigBoot, IndexThatIsNoHubFallsBackToTheUsualHub) {
    // A failed fetch applies no values, so nothing overwrites the index set by hand below.
    services.remote->QueueFetchOutcome(FetchScript::Failure);
    test::LogCapture log;
    Holder* holder = Boot();
    // Set after the boot but before the 2 s are over, because the index is checked when the hub is
    // about to load.
    holder->GamePlaySceneIndex = 2;  // the level scene: registered, but no hub
    // Registering the scene makes it loadable, so it can be refused only for not being a hub.
    SceneManager::Register(2, "level", [] {});
    ExpectHubLoadedTwoSecondsAfterFetch(holder, 1);
    EXPECT_EQ(holder->GamePlaySceneIndex, 1);
    EXPECT_TRUE(log.ContainsError("GamePlaySceneIndex 2 is not a loadable hub scene"));
}

TEST_F(RemoteConfigBoot, ASecondHolderFromABootReloadRemovesItselfAndTheFirstKeepsItsValues) {
    services.remote->SetServerValue("user_cohort", "groupB");
    Holder* holder = Boot();
    // The first launch has to finish, values applied and hub loaded, before the boot scene is
    // loaded again.
    ExpectHubLoadedTwoSecondsAfterFetch(holder, 1);
    ASSERT_EQ(holder->user_cohort, "groupB");

    // A changed answer on the server would show up in user_cohort if the second holder caused
    // another fetch.
    services.remote->SetServerValue("user_cohort", "other");
    SceneManager::LoadScene(0);
    // Time for the new holder to wake, find that an instance exists and remove itself.
    world.RunFrames(3);
    EXPECT_EQ(Holder::_instance.get(), holder);
    EXPECT_EQ(holder->user_cohort, "groupB");
    EXPECT_EQ(FindObjectsOfType<Holder>().size(), 1u);
    // The newcomer's object stays; only its component goes.
    int objects = 0;
    // The first holder's object has the same name but outlives scene loads apart from the active
    // scene, so the one counted here is the newcomer's.
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
        objects += root->name == "RemoteConfig";
    EXPECT_EQ(objects, 1);
    // Again longer than the 2 s delay, so a fetch or hub load set off by the second boot would
    // have happened by now.
    world.RunFrames(Frames(3.f));
    EXPECT_EQ(services.remote->FetchCount(), 1);
    EXPECT_EQ(ActiveIndex(), 0) << "the holder loads the hub once per launch";
}

}  // namespace
}  // namespace td
