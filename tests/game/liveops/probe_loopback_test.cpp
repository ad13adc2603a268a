// The connectivity probe for real: GET requests through the libcurl web client to servers on
// 127.0.0.1 that answer, refuse, answer too late, or flap between failing and answering. The
// game's clock runs headless (the 5 s recheck passes in frames) while the transfers take real
// time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/curl/curl_web_client.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "game/liveops/vt_veltro_object.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace td::test {
namespace {

using namespace std::chrono_literals;

struct Answer {
    int status = 204;
    std::chrono::milliseconds delay{0};
};

// A probe target on a free port of 127.0.0.1: request n gets answers[n] (the last one repeats).
class ProbeServer {
public:
    explicit ProbeServer(std::vector<Answer> script) : answers(std::move(script)) {
        server.Get("/generate_204", [this](const httplib::Request&, httplib::Response& res) {
            const int concurrent = ++inFlight;
            int seen = mostInFlight.load();
            while (concurrent > seen && !mostInFlight.compare_exchange_weak(seen, concurrent)) {
            }
            Answer answer;
            {
                std::lock_guard<std::mutex> lock(mutex);
                answer = answers[std::min(served, answers.size() - 1)];
                ++served;
            }
            std::this_thread::sleep_for(answer.delay);
            res.status = answer.status;
            --inFlight;
        });
        server.set_keep_alive_max_count(1);  // each probe on a fresh connection; stops at once
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(2ms);
    }
    ~ProbeServer() { Stop(); }
    ProbeServer(const ProbeServer&) = delete;
    ProbeServer& operator=(const ProbeServer&) = delete;

    void Stop() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/generate_204"; }
    size_t Served() {
        std::lock_guard<std::mutex> lock(mutex);
        return served;
    }
    int port = -1;
    std::atomic<int> mostInFlight{0};

private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::vector<Answer> answers;
    size_t served = 0;
    std::atomic<int> inFlight{0};
};

class LoopbackProbeTest : public ::testing::Test {
protected:
    LoopbackProbeTest() {
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        Services::Reset();
        Services::InstallHeadlessDefaults();
        Services::Install(std::make_unique<CurlWebClient>());
        world.emplace();
        BuildScope scope;
        GameObject* root = GameObject::CreateUI("VT_VeltroObject");
        overlay = root->AddComponent<VT_VeltroObject>();
        overlay->_mainCanvas = root->AddComponent<Canvas>();
        overlay->_mainCanvas->SetEnabled(false);
        overlay->_forceInternet = GameObject::CreateUI("ForceInternetPanel", root->transform());
        overlay->_forceInternet->SetActive(false);
        overlay->probeTimeoutSeconds = 0.5f;  // the transfers run in real time: keep the test short
    }
    ~LoopbackProbeTest() override {
        world.reset();
        Services::Reset();
        PlayerPrefs::Install(nullptr);
    }

    bool PanelUp() const { return VT_VeltroObject::PanelShown(overlay->_forceInternet.get()); }
    // Runs frames, giving the transfers real time, until `done` holds or `seconds` of wall time
    // pass; `watch` runs after every frame.
    bool RunUntil(const std::function<bool()>& done, double seconds,
                  const std::function<void()>& watch = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world->RunFrames(1);
            if (watch) watch();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Starts a probe and runs until it has ended, noting whether the panel was ever up.
    bool ProbeOnce(bool& panelSeen) {
        overlay->CheckInternetConnection();
        EXPECT_TRUE(overlay->ProbeUnderWay());
        return RunUntil([&] { return !overlay->ProbeUnderWay(); }, 10,
                        [&] { panelSeen = panelSeen || PanelUp(); });
    }
    void Init(const std::string& address) {
        overlay->probeAddress = address;
        world->RunFrames(1);
        overlay->Init(true, false, "");
    }

    std::optional<World> world;
    VT_VeltroObject* overlay = nullptr;
};

TEST_F(LoopbackProbeTest, OnlineTheOneProbeGetsThroughAndNoPanelShows) {
    ProbeServer server(std::vector<Answer>{{204}});
    ASSERT_GT(server.port, 0);
    Init(server.Url());
    ASSERT_TRUE(RunUntil([&] { return !overlay->ProbeUnderWay(); }, 10));
    EXPECT_EQ(server.Served(), 1u);
    EXPECT_FALSE(PanelUp());
    EXPECT_FALSE(overlay->_mainCanvas->enabled());
}

TEST_F(LoopbackProbeTest, OfflineARefusedAddressOpensThePanelAfterTheRecheck) {
    int port = -1;
    {
        ProbeServer closed(std::vector<Answer>{{204}});
        port = closed.port;
    }  // nothing listens there any more
    Init("http://127.0.0.1:" + std::to_string(port) + "/generate_204");
    const double start = world->time.unscaledTime;
    ASSERT_TRUE(RunUntil([&] { return PanelUp(); }, 10));
    EXPECT_GE(world->time.unscaledTime - start, VT_VeltroObject::RecheckSeconds);
    EXPECT_TRUE(overlay->_mainCanvas->enabled());
}

TEST_F(LoopbackProbeTest, AnAnswerLaterThanTheTimeOutCountsAsOffline) {
    ProbeServer server({{204, 1200ms}});
    Init(server.Url());
    ASSERT_TRUE(RunUntil([&] { return PanelUp(); }, 15));
    EXPECT_EQ(server.Served(), 2u);  // both timed out while the server was still sleeping
    server.Stop();
}

TEST_F(LoopbackProbeTest, AFlappingConnectionOpensOnlyAfterTwoFailuresInARowAndClosesOnTheNextAnswer) {
    ProbeServer server({{503}, {503}, {204}, {503}, {204}, {500}, {204}});
    Init(server.Url());
    ASSERT_TRUE(RunUntil([&] { return PanelUp(); }, 10)) << "503 then 503 opens it";
    EXPECT_EQ(server.Served(), 2u);

    bool seen = true;
    ASSERT_TRUE(ProbeOnce(seen));
    EXPECT_FALSE(PanelUp()) << "204 closes it";
    EXPECT_EQ(server.Served(), 3u);

    seen = false;
    ASSERT_TRUE(ProbeOnce(seen));
    EXPECT_FALSE(seen) << "503 then 204 never opens it";
    EXPECT_EQ(server.Served(), 5u);

    seen = false;
    ASSERT_TRUE(ProbeOnce(seen));
    EXPECT_FALSE(seen) << "500 then 204";
    EXPECT_EQ(server.Served(), 7u);
    EXPECT_EQ(server.mostInFlight.load(), 1);
}

TEST_F(LoopbackProbeTest, ProbesAskedForWhileOneIsUnderWayAreSkipped) {
    ProbeServer server({{204, 300ms}});
    Init(server.Url());
    for (int i = 0; i < 5; ++i) {
        overlay->CheckInternetConnection();  // the level ends, the retry button, the 5 s routine...
        world->RunFrames(1);
    }
    ASSERT_TRUE(RunUntil([&] { return !overlay->ProbeUnderWay(); }, 10));
    EXPECT_EQ(server.Served(), 1u);
    EXPECT_EQ(server.mostInFlight.load(), 1);
}

}  // namespace
}  // namespace td::test
