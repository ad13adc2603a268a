/*
 * Exercises the fake web service, which answers requests from scripts instead of a network. Get
 * records a request, and callbacks run only inside Poll, where delays, timeouts and cancellations
 * are settled. Most of the tests set the time by hand through a shared clock value; the last one
 * uses the fake's built-in clock, which moves on with each poll.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/services/web_fake.h"

namespace td {
namespace {

using namespace std::chrono_literals;

class WebFakeTest : public ::testing::Test {
protected:
    // Starts a request and returns the slot its callback fills. The deque keeps earlier slots in
    // place, so a test can hold several of these references at once.
    std::optional<WebResponse>& Get(const std::string& url, std::chrono::milliseconds timeout = 5000ms) {
        responses.emplace_back();
        std::optional<WebResponse>* slot = &responses.back();
        web.Get(url, timeout, [slot](const WebResponse& r) { *slot = r; });
        return *slot;
    }
    // Sets the clock to an absolute time, not a step, and then polls once.
    void PollAt(double seconds) {
        now = seconds;
        web.Poll();
    }

    double now = 0;
    // The clock function reads `now` through the fixture, so a change to that member is seen at
    // the next poll.
    WebFake web{[this] { return now; }};
    std::deque<std::optional<WebResponse>> responses;
};

TEST_F(WebFakeTest, ScriptedResponsesPerAddress) {
    // The third value counts polls: this answer comes at the second poll, the 404 below at the
    // first.
    web.SetResponse("https://a.example/config", {200, R"({"k":1})", 2, 0, false, false});
    web.SetResponse("https://a.example/missing", {404, "nope", 1, 0, false, false});
    auto& config = Get("https://a.example/config");
    auto& missing = Get("https://a.example/missing");
    auto& unscripted = Get("https://a.example/other");
    EXPECT_FALSE(config || missing || unscripted);  // never inside Get
    PollAt(0.1);
    EXPECT_FALSE(config);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->succeeded);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "nope");
    EXPECT_NE(missing->error.find("404"), std::string::npos);
    ASSERT_TRUE(unscripted);
    EXPECT_TRUE(unscripted->succeeded);  // the headless world is online by default
    PollAt(0.2);
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->succeeded);
    EXPECT_EQ(config->body, R"({"k":1})");
    // Requests are recorded in call order, whether or not their address has a script.
    ASSERT_EQ(web.Requests().size(), 3u);
    EXPECT_EQ(web.Requests()[0].timeout, 5000ms);
}

TEST_F(WebFakeTest, TimeOutEndsAHangingOrSlowRequest) {
    ScriptedWebResponse hang;
    hang.hang = true;
    ScriptedWebResponse slow;
    slow.delaySeconds = 8;
    web.SetResponse("http://probe.example/hang", hang);
    web.SetResponse("http://probe.example/slow", slow);
    auto& hanging = Get("http://probe.example/hang", 5000ms);
    auto& slowOne = Get("http://probe.example/slow", 5000ms);
    // The same slow address with a longer limit: its 8 s delay fits into 10 s but not into 5 s.
    auto& fastEnough = Get("http://probe.example/slow", 10000ms);
    PollAt(4.9);
    EXPECT_FALSE(hanging || slowOne);
    // The limit is inclusive: a request with a 5000 ms timeout ends at exactly 5.0 s.
    PollAt(5.0);
    ASSERT_TRUE(hanging && slowOne);
    EXPECT_TRUE(hanging->timedOut);
    EXPECT_TRUE(slowOne->timedOut);
    EXPECT_FALSE(slowOne->succeeded);
    EXPECT_EQ(slowOne->status, 0);
    EXPECT_FALSE(fastEnough);
    PollAt(8.0);
    ASSERT_TRUE(fastEnough);
    EXPECT_TRUE(fastEnough->succeeded);
}

TEST_F(WebFakeTest, OfflineQueuedAndRefusedAddresses) {
    ScriptedWebResponse down;
    down.unreachable = true;
    web.QueueResponse("http://probe.example/", down);  // one failure, then the default again
    auto& first = Get("http://probe.example/");
    auto& second = Get("http://probe.example/");
    // An unsupported scheme is refused through the callback at the next poll, like any other
    // failure.
    auto& refused = Get("file:///etc/hosts");
    PollAt(0.1);
    ASSERT_TRUE(first && second && refused);
    EXPECT_FALSE(first->succeeded);
    EXPECT_FALSE(first->timedOut);
    EXPECT_TRUE(second->succeeded);
    EXPECT_FALSE(refused->succeeded);
    EXPECT_NE(refused->error.find("unsupported"), std::string::npos);

    web.SetOnline(false);
    auto& offline = Get("http://probe.example/");
    PollAt(0.2);
    ASSERT_TRUE(offline);
    EXPECT_FALSE(offline->succeeded);
}

TEST_F(WebFakeTest, CancelAndRequestsFromCallbacks) {
    std::vector<int> order;
    // Captured by reference and assigned further down; the first callback runs only during Poll,
    // by which time it holds the real id.
    WebService::RequestId second = 0;
    web.Get("http://a.example/1", 5000ms, [&](const WebResponse&) {
        order.push_back(1);
        web.Cancel(second);  // ended at the same poll, but cancelled first: never reported
        web.Get("http://a.example/3", 5000ms, [&](const WebResponse&) { order.push_back(3); });
    });
    second = web.Get("http://a.example/2", 5000ms, [&](const WebResponse&) { order.push_back(2); });
    const auto dropped =
        web.Get("http://a.example/4", 5000ms, [&](const WebResponse&) { order.push_back(4); });
    web.Cancel(dropped);
    PollAt(0.1);
    // The third request was made during this poll, so it has to wait for the next one.
    EXPECT_EQ(order, std::vector<int>{1});
    PollAt(0.2);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(web.InFlight(), 0u);
}

TEST(WebFakeOwnClock, AdvancesOneFramePerPoll) {
    WebFake web;
    ScriptedWebResponse hang;
    hang.hang = true;
    web.SetDefaultResponse(hang);
    std::optional<WebResponse> response;
    web.Get("http://a.example/", 1000ms, [&](const WebResponse& r) { response = r; });
    // 55 polls are about 0.92 s, under the 1 s limit; the ten further polls allowed below reach
    // about 1.08 s, so the timeout must fall among them.
    for (int i = 0; i < 55 && !response; ++i) web.Poll();
    EXPECT_FALSE(response);  // well short of one second at 60 polls per second
    for (int i = 0; i < 10 && !response; ++i) web.Poll();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->timedOut);
}

}  // namespace
}  // namespace td
