/*
 * Tests the global registry through which the game reaches its services. A service asked for
 * before anything is installed is replaced by a headless one, and Install puts another
 * implementation in its place. Callbacks collect inside the services until PollAll hands them out.
 * FindHeadlessServices gives the tests typed access to the headless services now installed, with
 * null for the rest. The registry is shared by the whole process, so it is emptied around each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/services/headless_services.h"
#include "platform/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td {
namespace {

using namespace std::chrono_literals;

// Resetting before as well as after a test also protects it from services left behind by code
// outside this fixture.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

// A test's own fake, installed the same way as any implementation.
class CountingVibrator final : public VibratorService {
public:
    bool HasVibrator() const override { return true; }
    void Vibrate(std::int64_t) override { ++count; }
    int count = 0;
};

TEST_F(RegistryTest, AccessBeforeInstallUsesTheHeadlessServiceOnce) {
    test::LogCapture log;
    Services::Vibrator().Vibrate(20);
    Services::Vibrator().Vibrate(40);
    // The first call installs the headless vibrator and logs it; the second finds it in place.
    // Both durations therefore land in the same recorder.
    EXPECT_EQ(log.Count(LogLevel::Info, "no vibrator service installed"), 1);
    const HeadlessServices headless = FindHeadlessServices();
    ASSERT_NE(headless.vibrator, nullptr);
    EXPECT_EQ(headless.vibrator->Durations(), (std::vector<std::int64_t>{20, 40}));
    EXPECT_EQ(headless.ads, nullptr);  // nothing else was touched
}

TEST_F(RegistryTest, InstallReplacesTheServiceAndReturnsIt) {
    Services::Vibrator().Vibrate(10);
    // The registry takes ownership and returns a reference of the concrete type, which is how the
    // test can read count. The reference holds only until the service is replaced or the registry
    // is reset.
    CountingVibrator& mine = Services::Install(std::make_unique<CountingVibrator>());
    Services::Vibrator().Vibrate(10);
    EXPECT_EQ(mine.count, 1);
    EXPECT_EQ(&Services::Vibrator(), &mine);
    // The headless vibrator from the first call is gone, and a service of another type is not
    // reported as headless.
    EXPECT_EQ(FindHeadlessServices().vibrator, nullptr);
}

TEST_F(RegistryTest, CallbacksArriveOnlyFromPollAll) {
    Services::InstallHeadlessDefaults();
    std::vector<std::string> arrived;
    Services::Ads().ShowRewardedVideo("default", [&](bool) { arrived.push_back("reward"); });
    Services::RemoteConfig().FetchAsync(0s, [&](TaskOutcome) {
        arrived.push_back("fetch");
        // A request made inside a callback completes on a later frame.
        Services::Web().Get("https://probe.example/", 5000ms,
                            [&](const WebResponse&) { arrived.push_back("web"); });
    });
    Services::Push().RequestToken([&](const PushTokenRequest&) { arrived.push_back("token"); });
    Services::Attribution().AddNewLevelListener([&] { arrived.push_back("level"); });
    Services::Attribution().NotifyNewLevel();
    EXPECT_TRUE(arrived.empty());
    Services::PollAll();
    // The order is that of PollAll, not that of the requests: the fetch comes first although the
    // video was requested before it. Code that relies on remote values in other callbacks of the
    // same frame depends on this.
    EXPECT_EQ(arrived, (std::vector<std::string>{"fetch", "reward", "token", "level"}));
    // The web request was made during the first PollAll, so it is answered in this second one.
    Services::PollAll();
    EXPECT_EQ(arrived.back(), "web");
    EXPECT_EQ(arrived.size(), 5u);
}

TEST_F(RegistryTest, HeadlessDefaultsUseTheDataFolder) {
    test::TempDir dir;
    const std::string remoteFile = dir.File("remote.json");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the services read it.
    std::ofstream(remoteFile) << R"({"use_new_winscreen": true})";
    HeadlessServiceOptions options;
    options.dataDir = dir.Str();
    options.advertisingId = "ad-id-1";
    options.remoteConfigFile = remoteFile;
    Services::InstallHeadlessDefaults(options);

    Services::Analytics().LogEvent("Cohort", Json::MakeObject({{"name", "A"}}));
    Services::Attribution().NotifyNewLevel();
    // The log is read while its recorder is still installed, so the record must already be in the
    // file.
    EXPECT_EQ(ReadJsonLines(dir.File(AnalyticsLogName)).size(), 1u);
    EXPECT_EQ(ReadJsonLines(dir.File(AttributionLogName)).size(), 1u);
    EXPECT_EQ(Services::AdvertisingId().GetAdvertisingId(), "ad-id-1");
    EXPECT_TRUE(FindHeadlessServices().remoteConfig->ServerValues().GetBool("use_new_winscreen"));

    // The token is copied into a string, because Reset destroys the provider it came from.
    const std::string token = FindHeadlessServices().push->CurrentToken();
    Services::Reset();
    Services::InstallHeadlessDefaults(options);
    EXPECT_EQ(FindHeadlessServices().push->CurrentToken(), token);  // same installation, same token

    options.writeEventLogs = false;
    // The log from the first part has to be removed, or the last check would find that old file
    // and fail even when nothing new is written.
    std::filesystem::remove(dir.File(AnalyticsLogName));
    Services::InstallHeadlessDefaults(options);
    Services::Analytics().LogEvent("Cohort", Json::MakeObject({{"name", "A"}}));
    EXPECT_FALSE(std::filesystem::exists(dir.File(AnalyticsLogName)));
}

TEST_F(RegistryTest, ResetRemovesEverything) {
    Services::InstallHeadlessDefaults();
    EXPECT_NE(FindHeadlessServices().web, nullptr);
    Services::Reset();
    const HeadlessServices none = FindHeadlessServices();
    EXPECT_EQ(none.web, nullptr);
    EXPECT_EQ(none.ads, nullptr);
    EXPECT_EQ(none.push, nullptr);
    // Unlike a direct access, polling must not install headless services, so the registry is still
    // empty afterwards.
    Services::PollAll();  // nothing installed: nothing to poll, nothing installed by polling
    EXPECT_EQ(FindHeadlessServices().remoteConfig, nullptr);
}

}  // namespace
}  // namespace td
