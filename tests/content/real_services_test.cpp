// The services a player meets, for real: the remote switches fetched over HTTP from a server on
// 127.0.0.1 into the boot scene, and the analytics and attribution records written as JSON lines
// into the data directory.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "backends/curl/curl_web_client.h"
#include "engine/services/headless_services.h"
#include "engine/services/web_remote_config.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "tests/content/content_fixture.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

using namespace std::chrono_literals;

// A remote-configuration server on a free port of 127.0.0.1, answering one document.
class RemoteServer {
public:
    explicit RemoteServer(std::string document) {
        server.Get("/remote.json", [document](const httplib::Request&, httplib::Response& res) {
            res.set_content(document, "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~RemoteServer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/remote.json"; }
    bool Started() const { return port > 0; }

private:
    httplib::Server server;
    int port = -1;
    std::thread thread;
};

class RealFetchTest : public ContentTest {
protected:
    void InstallServices() override {
        Services::InstallHeadlessDefaults();
        Services::Install(
            std::make_unique<WebRemoteConfig>(server.Url(), std::make_unique<CurlWebClient>(), 3000ms));
    }
    RemoteServer server{
        R"({"use_new_winscreen": true, "user_cohort": "B", "index_background_winscreen": 2})"};
};

TEST_F(RealFetchTest, TheFetchedSwitchesChooseTheHubTheBootSceneLoads) {
    ASSERT_TRUE(server.Started());
    LogCapture log;
    SceneManager::LoadScene(0);
    world->RunFrames(1);
    ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance;
    ASSERT_TRUE(remote);
    // The transfer runs in wall-clock time while the virtual clock runs fast: give it real time
    // (well inside the holder's 10 s service time-out of game time).
    for (int frame = 0; frame < 550 && !remote->ValuesApplied(); ++frame) {
        world->RunFrames(1);
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(remote->ValuesApplied()) << "the fetch from " << server.Url() << " was not applied";
    EXPECT_TRUE(remote->UseNewWinScreen);
    EXPECT_EQ(remote->GamePlaySceneIndex, 3);
    EXPECT_EQ(remote->user_cohort, "B");
    EXPECT_TRUE(remote->use_force_internet);  // not in the document: the shipped default
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 3; }, 3));
    // The alternative hub with the chosen win-screen background, then the first level.
    EXPECT_TRUE(UiAutomation::Find("WinscreenBackground/Background2")->activeSelf());
    EXPECT_EQ(TextOf("CompleteDialogue/Title"), "AWESOME!");
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 2 && State() == GameStates::Ready; }, 5));
    EXPECT_FALSE(log.ContainsError("RemoteConfig"));
}

class EventLogTest : public ContentTest {
protected:
    void InstallServices() override {
        HeadlessServiceOptions options;
        options.dataDir = dataDir.string();
        Services::InstallHeadlessDefaults(options);
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    TempDir folder;
    const std::filesystem::path& dataDir = folder.Path();
};

TEST_F(EventLogTest, AnalyticsAndAttributionAreWrittenAsJsonLinesInTheDataDirectory) {
    BootToLevel();
    PlayLevel(true);
    const std::string analytics = Read(dataDir / AnalyticsLogName);
    const std::string attribution = Read(dataDir / AttributionLogName);
    EXPECT_NE(analytics.find(R"("type":"event","name":"Cohort")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("level":"1")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("status":"start")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("status":"complete")"), std::string::npos) << analytics;
    EXPECT_FALSE(attribution.empty());
    // One line per record, each a JSON object.
    ASSERT_TRUE(headless.analytics);
    std::istringstream in(analytics);
    size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        const auto record = Json::Parse(line);
        EXPECT_TRUE(record && record->IsObject()) << line;
    }
    EXPECT_EQ(lines, headless.analytics->Records().size());
    EXPECT_EQ(lines, 4u);  // the cohort, the push token's user property, the level's start and its completion
}

}  // namespace
}  // namespace td::test
