// The libcurl backends against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "backends/curl/curl_web_client.h"
#include "engine/services/web_remote_config.h"
#include "tests/backends/curl/loopback_http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/poll_until.h"
#include "tests/support/temp_dir.h"

namespace td {
namespace {

using namespace std::chrono_literals;

// Gives each test its own server and client, so routes, hit counts and running requests do not
// carry over from one test to the next.
class CurlWebClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // server without a port.
    void SetUp() override { ASSERT_TRUE(server.Started()); }

    // Starts a GET and polls until it reports (bounded); the callback must not run inside Get.
    std::optional<WebResponse> Fetch(const std::string& url, std::chrono::milliseconds timeout = 3000ms) {
        std::optional<WebResponse> response;
        web.Get(url, timeout, [&](const WebResponse& r) { response = r; });
        EXPECT_FALSE(response) << "reported from inside Get";
        EXPECT_TRUE(test::PollUntil([&] { web.Poll(); }, [&] { return response.has_value(); }));
        return response;
    }

    // Declared before the client and so destroyed after it: the server is still running while the
    // client goes away.
    test::LoopbackHttpServer server;
    CurlWebClient web;
};

TEST_F(CurlWebClientTest, SuccessfulGet) {
    server.Route("/config", {200, R"({"use_new_shop":true})", 0ms});
    const auto response = Fetch(server.Url("/config"));
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"({"use_new_shop":true})");
    EXPECT_TRUE(response->error.empty());
    // One hit shows that a single Get sent a single request.
    EXPECT_EQ(server.Hits("/config"), 1);
    EXPECT_EQ(web.InFlight(), 0u);
}

// No route is set, so the server's built-in 404 answers. An error status counts as a failure, yet
// the status and body still reach the callback, unlike the failures below where no answer arrives
// and the status is 0.
TEST_F(CurlWebClientTest, ErrorStatusFailsButKeepsTheBody) {
    const auto response = Fetch(server.Url("/nothing-here"));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->status, 404);
    EXPECT_EQ(response->body, "not found");
    EXPECT_FALSE(response->timedOut);
    EXPECT_NE(response->error.find("404"), std::string::npos);
}

TEST_F(CurlWebClientTest, TimeOutEndsASlowAnswer) {
    server.Route("/slow", {200, "late", 3000ms});  // the server gives up sleeping when it stops
    const auto response = Fetch(server.Url("/slow"), 200ms);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_TRUE(response->timedOut) << response->error;
    // The time-out strikes before the server has sent anything, so there is no status to report.
    EXPECT_EQ(response->status, 0);
}

TEST_F(CurlWebClientTest, RefusedConnectionAndAddressesFailOnAPoll) {
    std::string closedUrl;
    {
        // The inner scope destroys this server and closes its listening socket, which leaves an
        // address with a port that was in use a moment ago and now refuses connections.
        test::LoopbackHttpServer gone;
        closedUrl = gone.Url("/");
    }
    const auto refused = Fetch(closedUrl);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->succeeded);
    // A refusal must be told apart from a time-out, although both have status 0.
    EXPECT_FALSE(refused->timedOut);
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->error.empty());

    for (const char* url : {"ftp://127.0.0.1/", "file:///etc/hosts", "not a url"}) {
        std::optional<WebResponse> response;
        web.Get(url, 1000ms, [&](const WebResponse& r) { response = r; });
        EXPECT_FALSE(response);
        // One Poll has to be enough, hence no PollUntil: an address the client does not support
        // fails without waiting for a server, but still through the callback and not from inside
        // Get.
        web.Poll();
        ASSERT_TRUE(response) << url;
        EXPECT_FALSE(response->succeeded);
        EXPECT_NE(response->error.find("unsupported"), std::string::npos) << url;
    }
}

TEST_F(CurlWebClientTest, CancelledRequestNeverReports) {
    // The cancelled answer would be due after 300 ms and the other one comes after 500 ms, so the
    // client is still being polled for about 200 ms after a late report could have shown up.
    server.Route("/slow", {200, "late", 300ms});
    // The other request keeps the client busy past the point where the first would have ended.
    server.Route("/fast", {200, "fast", 500ms});
    bool cancelledReported = false;
    const auto id =
        web.Get(server.Url("/slow"), 2000ms, [&](const WebResponse&) { cancelledReported = true; });
    // Polling once before the cancel means that Cancel meets a request that has already had a
    // turn, not one that was just queued.
    web.Poll();
    web.Cancel(id);
    const auto other = Fetch(server.Url("/fast"));
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->succeeded);
    EXPECT_FALSE(cancelledReported);
    // The cancelled request must leave the count as well, not just stay silent.
    EXPECT_EQ(web.InFlight(), 0u);
}

// --- Remote configuration on curl ---

class WebRemoteConfigOnCurlTest : public ::testing::Test {
protected:
    // The defaults differ from what the served documents say, so a value read back shows where it
    // came from: "non_configured" is the default cohort, "B" or "local" a fetched one.
    static Json Defaults() {
        return Json::MakeObject(
            {{"use_new_winscreen", false}, {"user_cohort", "non_configured"}, {"use_force_internet", true}});
    }
    // Registers the defaults, fetches, and polls until the fetch reports.
    static std::optional<TaskOutcome> FetchOnce(WebRemoteConfig& remote) {
        remote.SetDefaultsAsync(Defaults(), {});
        std::optional<TaskOutcome> outcome;
        remote.FetchAsync(0s, [&](TaskOutcome o) { outcome = o; });
        EXPECT_FALSE(outcome) << "reported from inside FetchAsync";
        // The status turns to Pending in the call itself, before the first Poll.
        EXPECT_EQ(remote.Info().lastFetchStatus, FetchStatus::Pending);
        EXPECT_TRUE(test::PollUntil([&] { remote.Poll(); }, [&] { return outcome.has_value(); }));
        return outcome;
    }
    // Activation also reports through Poll, and one Poll must do. Tests call this before they read
    // fetched values, since a fetch alone does not change what the getters return.
    static void ActivateNow(WebRemoteConfig& remote) {
        bool done = false;
        remote.ActivateAsync([&](bool) { done = true; });
        remote.Poll();
        EXPECT_TRUE(done);
    }
};

TEST_F(WebRemoteConfigOnCurlTest, FetchesADocumentFromTheServer) {
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.Started());
    // The 50 ms delay keeps the answer from being ready at once, so the fetch has to stay pending
    // over several polls.
    server.Route("/remote.json", {200, R"({"use_new_winscreen": true, "user_cohort": "B"})", 50ms});
    WebRemoteConfig remote(server.Url("/remote.json"), std::make_unique<CurlWebClient>(), 2000ms);
    EXPECT_EQ(FetchOnce(remote), TaskOutcome::Completed);
    EXPECT_EQ(remote.Info().lastFetchStatus, FetchStatus::Success);
    EXPECT_FALSE(remote.GetBool("use_new_winscreen"));  // not yet active
    ActivateNow(remote);
    EXPECT_TRUE(remote.GetBool("use_new_winscreen"));
    EXPECT_EQ(remote.GetString("user_cohort"), "B");
    EXPECT_TRUE(remote.GetBool("use_force_internet"));  // not in the document: the default
}

// Runs each kind of bad answer through a fresh configuration and client, then activates anyway to
// show that nothing of the failed document gets through and the defaults stay.
TEST_F(WebRemoteConfigOnCurlTest, BadAnswersFailTheFetchAndKeepTheValues) {
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.Started());
    // The text breaks off inside "true" and has no closing brace. A parser that kept what it had
    // read so far could switch the value on, which the GetBool check below would notice.
    server.Route("/malformed", {200, R"({"use_new_winscreen": tru)", 0ms});
    server.Route("/list", {200, "[1,2]", 0ms});
    server.Route("/busy", {429, "slow down", 0ms});
    // Ten times the 300 ms the client is given. The server stops waiting when it is destroyed, so
    // the test does not last the full 3 seconds.
    server.Route("/slow", {200, "{}", 3000ms});
    // The padding alone fills the limit and the 11 characters around it go over. The document is
    // otherwise valid JSON, so its size is the only ground for refusing it.
    server.Route("/huge", {200, "{\"pad\": \"" + std::string(MaxRemoteDocumentBytes, 'x') + "\"}", 0ms});
    struct Case {
        const char* path;
        FetchFailureReason reason;
        const char* logged;
    };
    // "/missing" has no route and gets the server's 404. Status 429 is the one case here that is
    // reported as Throttled.
    const Case cases[] = {
        {"/malformed", FetchFailureReason::Error, "malformed document"},
        {"/list", FetchFailureReason::Error, "not a JSON object"},
        {"/missing", FetchFailureReason::Error, "404"},
        {"/busy", FetchFailureReason::Throttled, "429"},
        {"/slow", FetchFailureReason::Error, "RemoteConfig: fetch from"},
        {"/huge", FetchFailureReason::Error, "a remote document may have"},
    };
    for (const Case& c : cases) {
        WebRemoteConfig remote(server.Url(c.path), std::make_unique<CurlWebClient>(), 300ms);
        // A new capture per case, so the count of 1 below covers this fetch alone.
        test::LogCapture log;
        EXPECT_EQ(FetchOnce(remote), TaskOutcome::Faulted) << c.path;
        EXPECT_EQ(remote.Info().lastFetchStatus, FetchStatus::Failure) << c.path;
        EXPECT_EQ(remote.Info().lastFetchFailureReason, c.reason) << c.path;
        EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1) << c.path;
        ActivateNow(remote);
        EXPECT_FALSE(remote.GetBool("use_new_winscreen")) << c.path;
        EXPECT_EQ(remote.GetString("user_cohort"), "non_configured") << c.path;
    }
}

TEST_F(WebRemoteConfigOnCurlTest, AFailedFetchLogsTheAddressWithoutCredentialsOrQuery) {
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.Started());
    const std::string plain = server.Url("/missing");
    const std::string withSecrets = "http://qa:hunter2@" + plain.substr(7) + "?token=s3cret#frag";
    WebRemoteConfig remote(withSecrets, std::make_unique<CurlWebClient>(), 300ms);
    test::LogCapture log;
    EXPECT_EQ(FetchOnce(remote), TaskOutcome::Faulted);
    // The address must be followed directly by " failed", which leaves no room for a query or
    // fragment after the path.
    EXPECT_EQ(log.Count(LogLevel::Error, plain + " failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "hunter2"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "s3cret"), 0);
}

TEST(AddressForLog, KeepsSchemeHostPortAndPathOnly) {
    // An @ ends the credentials only when it comes before the path: in "/p@q" it belongs to the
    // path and stays. Text without a scheme is kept as it is up to the query.
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.com/remote.json", "https://example.com/remote.json"},
        {"https://user:pw@example.com:8443/a/b?k=v#f", "https://example.com:8443/a/b"},
        {"http://user@host", "http://host"},
        {"http://host/p@q?x", "http://host/p@q"},
        {"/a/file.json?x=1", "/a/file.json"},
    };
    for (const auto& [given, logged] : cases) EXPECT_EQ(AddressForLog(given), logged) << given;
}

// With an empty address there is nothing to wait for: the fetch fails on a single Poll, logs that
// it is offline, and leaves the defaults readable.
TEST_F(WebRemoteConfigOnCurlTest, NoAddressFailsFastOnTheNextPoll) {
    WebRemoteConfig remote("", std::make_unique<CurlWebClient>());
    remote.SetDefaultsAsync(Defaults(), {});
    std::optional<TaskOutcome> outcome;
    test::LogCapture log;
    remote.FetchAsync(0s, [&](TaskOutcome o) { outcome = o; });
    EXPECT_FALSE(outcome);
    remote.Poll();
    EXPECT_EQ(outcome, TaskOutcome::Faulted);
    EXPECT_EQ(remote.Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(log.Count(LogLevel::Error, "offline"), 1);
    EXPECT_TRUE(remote.GetBool("use_force_internet"));

    WebRemoteConfig other("ftp://127.0.0.1/remote.json", std::make_unique<CurlWebClient>());
    other.FetchAsync(0s, [&](TaskOutcome o) { outcome = o; });
    // The outcome still holds Faulted from the first configuration. Clearing it after FetchAsync
    // makes the last check depend on this Poll alone.
    outcome.reset();
    other.Poll();
    EXPECT_EQ(outcome, TaskOutcome::Faulted);
}

TEST_F(WebRemoteConfigOnCurlTest, ReadsALocalFile) {
    test::TempDir dir;
    const std::string path = dir.File("remote.json");
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before the fetch reads it.
    std::ofstream(path) << R"({"user_cohort": "local"})";
    for (const std::string& source : {path, "file://" + path}) {
        WebRemoteConfig remote(source, std::make_unique<CurlWebClient>());
        EXPECT_EQ(FetchOnce(remote), TaskOutcome::Completed) << source;
        ActivateNow(remote);
        EXPECT_EQ(remote.GetString("user_cohort"), "local") << source;
    }
    WebRemoteConfig missing(dir.File("absent.json"), std::make_unique<CurlWebClient>());
    test::LogCapture log;
    EXPECT_EQ(FetchOnce(missing), TaskOutcome::Faulted);
    EXPECT_EQ(log.Count(LogLevel::Error, "absent.json"), 1);
}

}  // namespace
}  // namespace td
