/*
 * Checks the services that record what a game sends out, plus the JSON lines files and the push
 * token behind them. Analytics and attribution records go to memory and, when a path is given, to
 * a file with one JSON object per line, which ReadJsonLines turns back into values. Attribution
 * listeners, push token listeners and token requests are served from Poll, so the tests poll by
 * hand to show when something arrives. Persistence is tested by making a second object on the same
 * file or folder. The device recorders answer at once and keep what they accepted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/analytics_recorder.h"
#include "engine/services/attribution_recorder.h"
#include "engine/services/device_recorders.h"
#include "engine/services/json_lines.h"
#include "engine/services/push_token_provider.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td {
namespace {

TEST(AnalyticsRecorder, WritesJsonLinesThatReadBackAsRecorded) {
    test::TempDir dir;
    const std::string path = dir.File("logs/analytics.jsonl");  // the folder is created on demand
    {
        AnalyticsRecorder analytics(path);
        analytics.LogEvent("Cohort", Json::MakeObject({{"name", "B"}}));
        analytics.SetUserProperty("installation_id", "tok");
        analytics.LogProgressionEvent(ProgressionStatus::Start, "0", "", -1);
        analytics.LogDesignEvent("VehicleMetaUnlock", Json::MakeObject({{"name", "Car2_Wheel"}}), 0);
        // The recorder is still alive here, so records must reach the file as they are logged and
        // not when the recorder is destroyed.
        const std::vector<Json> lines = ReadJsonLines(path);
        EXPECT_EQ(lines, analytics.Records());
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].Dump(), R"({"type":"event","name":"Cohort","params":{"name":"B"}})");
        // The whole text is compared, so the order of the keys counts, and an empty sub_level and
        // a score of -1 are written out, not left away.
        EXPECT_EQ(lines[2].Dump(),
                  R"({"type":"progression","status":"start","level":"0","sub_level":"","score":-1})");
        EXPECT_EQ(
            lines[3].Dump(),
            R"({"type":"design","event_id":"VehicleMetaUnlock","fields":{"name":"Car2_Wheel"},"value":0})");
    }
    // A later run appends to the same file.
    AnalyticsRecorder second(path);
    second.LogProgressionEvent(ProgressionStatus::Fail, "12", "", -1);
    const std::vector<Json> lines = ReadJsonLines(path);
    // Four lines from the first recorder and one from the second make 5, so opening the file again
    // did not empty it.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].GetString("status"), "fail");
    EXPECT_EQ(lines[4].GetString("level"), "12");

    std::ifstream raw(path);
    std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // Five newlines for five records mean that each record ends its line, the last one included,
    // and that no blank lines slip in.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
}

TEST(AnalyticsRecorder, KeepsTypedRecordsAndRefusesNonObjectParameters) {
    AnalyticsRecorder analytics;
    test::LogCapture log;
    // The event is kept even though its parameters are refused; an empty object takes their place,
    // so readers of Events can rely on finding an object.
    analytics.LogEvent("Cohort", Json("not an object"));
    analytics.LogEvent("Plain", Json());
    EXPECT_EQ(log.Count(LogLevel::Error, "Analytics:"), 1);  // null is simply "no parameters"
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_TRUE(analytics.Events()[0].parameters.IsObject());
    EXPECT_EQ(analytics.Events()[0].parameters.Size(), 0u);

    // An empty string is a value like any other and gets its own entry in the history, which
    // therefore has 2 entries while the lookup gives the later one.
    analytics.SetUserProperty("installation_id", "");
    analytics.SetUserProperty("installation_id", "abc");
    EXPECT_EQ(analytics.UserProperty("installation_id"), "abc");
    EXPECT_EQ(analytics.UserPropertyHistory().size(), 2u);
    // A property that was not set gives a result that tests false, so callers can check for it.
    EXPECT_FALSE(analytics.UserProperty("other"));

    analytics.LogProgressionEvent(ProgressionStatus::Complete, "3", "", -1);
    ASSERT_EQ(analytics.ProgressionEvents().size(), 1u);
    EXPECT_EQ(analytics.ProgressionEvents()[0].status, ProgressionStatus::Complete);
    EXPECT_EQ(analytics.ProgressionEvents()[0].score, -1);
}

TEST(AnalyticsRecorder, ALongRunKeepsABoundedWindowAndEveryPropertysLatestValue) {
    AnalyticsRecorder analytics;
    // One property and 100 events make 101 records for a window of 8, so the property's own record
    // is long gone by the end. Its latest value must therefore be kept apart from the window.
    analytics.capacity = 8;
    analytics.SetUserProperty("installation_id", "token-1");
    for (int i = 0; i < 100; ++i) analytics.LogEvent("level_" + std::to_string(i), Json::MakeObject());
    // The bound is an upper limit: the window may hold fewer than 8 after old entries are dropped,
    // but the newest entry has to be there.
    EXPECT_LE(analytics.Events().size(), 8u);
    EXPECT_LE(analytics.Records().size(), 8u);
    EXPECT_EQ(analytics.Events().back().name, "level_99");
    EXPECT_GT(analytics.dropped, 0u);
    EXPECT_EQ(analytics.UserProperty("installation_id"), "token-1") << "set long ago, still the latest";
}

TEST(JsonLines, BadLinesAreSkippedAndLogged) {
    test::TempDir dir;
    const std::string path = dir.File("mixed.jsonl");
    std::ofstream(path) << "{\"a\":1}\nnot json\n\n{\"b\":2}\n";
    test::LogCapture log;
    const std::vector<Json> lines = ReadJsonLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].GetInt("b"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "line 2"), 1);
    // A file that does not exist reads as an empty list.
    EXPECT_TRUE(ReadJsonLines(dir.File("absent.jsonl")).empty());
}

TEST(JsonLines, ARecordAfterALineCutByAnEarlierRunStartsALineOfItsOwn) {
    test::TempDir dir;
    const std::string path = dir.File("analytics.jsonl");
    // The text has no newline at its end, as after a write that broke off.
    std::ofstream(path) << "{\"event\":\"level_start\"}\n{\"event\":\"lev";  // the disk filled mid-line
    {
        JsonLinesWriter writer(path);
        // The writer must first end the cut line. Otherwise this record would be glued to the
        // broken tail and be lost with it. The file then has four lines, of which the second
        // cannot be read, so three records come back.
        writer.Write(Json::MakeObject({{"event", "level_complete"}}));
        writer.Write(Json::MakeObject({{"event", "play"}}));
    }
    test::LogCapture log;
    const std::vector<Json> lines = ReadJsonLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].GetString("event"), "level_complete");
    EXPECT_EQ(lines[2].GetString("event"), "play");
    EXPECT_EQ(log.Count(LogLevel::Error, "line 2"), 1) << "only the cut line is lost";
}

TEST(JsonLines, AFullDiskIsLoggedOnceAndNothingElseHappens) {
    // On Linux this device can be opened, but writes to it fail as if the disk were full.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    test::LogCapture log;
    JsonLinesWriter writer("/dev/full");
    for (int i = 0; i < 3; ++i) writer.Write(Json::MakeObject({{"n", i}}));
    // Three failed writes give one log line, so a full disk does not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot write to /dev/full"), 1);
}

TEST(AttributionRecorder, ListenersHearEachReportOnTheNextPoll) {
    test::TempDir dir;
    AttributionRecorder attribution(dir.File("attribution.jsonl"));
    int first = 0;
    int second = 0;
    // The id is declared ahead of the first listener, which captures it by reference; the real
    // value is filled in when the second listener is added.
    AttributionService::ListenerId secondId = 0;
    attribution.AddNewLevelListener([&] {
        ++first;
        attribution.RemoveNewLevelListener(secondId);  // removed mid-delivery: not called
    });
    secondId = attribution.AddNewLevelListener([&] { ++second; });
    attribution.NotifyNewLevel();
    attribution.NotifyNewLevel();
    EXPECT_EQ(first, 0);
    attribution.Poll();
    // The two reports are delivered one by one, so the first listener runs twice. It runs before
    // the second listener and removes it during the first delivery, which leaves that count at
    // zero.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(attribution.NewLevelNotifications(), 2);
    EXPECT_EQ(ReadJsonLines(dir.File("attribution.jsonl")).size(), 2u);
}

// --- Push token ---

TEST(PushTokenProvider, TokenIsPersistedPerDataFolder) {
    test::TempDir dir;
    test::TempDir other;
    std::string token;
    {
        // The provider lives only in this block, so the later ones have to get the token from the
        // folder.
        PushTokenProvider push(dir.Str());
        token = push.CurrentToken();
        EXPECT_EQ(token.size(), 64u);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File(PushTokenProvider::TokenFileName)));
    EXPECT_EQ(PushTokenProvider(dir.Str()).CurrentToken(), token);
    EXPECT_NE(PushTokenProvider(other.Str()).CurrentToken(), token);

    PushTokenProvider rotating(dir.Str());
    // A fresh provider on the same folder must see the rotated token while this one is still
    // alive, so rotating has to write the file at once.
    rotating.RotateToken();
    EXPECT_NE(rotating.CurrentToken(), token);
    EXPECT_EQ(PushTokenProvider(dir.Str()).CurrentToken(), rotating.CurrentToken());
}

TEST(PushTokenProvider, DamagedTokenFileIsReplaced) {
    test::TempDir dir;
    // The content is far from the 64 characters of a token, so it is rejected with one error and a
    // new token is made.
    std::ofstream(dir.File(PushTokenProvider::TokenFileName)) << "half a tok";
    test::LogCapture log;
    PushTokenProvider push(dir.Str());
    EXPECT_EQ(push.CurrentToken().size(), 64u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Push:"), 1);
    // The new token also has to replace the damaged file; if it were kept in memory alone, the
    // next provider would come up with a different one.
    EXPECT_EQ(PushTokenProvider(dir.Str()).CurrentToken(), push.CurrentToken());
}

TEST(PushTokenProvider, AnnouncementComesOnAPollAfterTheFirstListener) {
    PushTokenProvider push;
    push.Poll();  // nobody listens yet: nothing is announced and nothing is lost
    std::vector<std::string> heard;
    push.AddTokenReceivedListener([&](const std::string& token) { heard.push_back(token); });
    EXPECT_TRUE(heard.empty());
    push.Poll();
    EXPECT_EQ(heard, std::vector<std::string>{push.CurrentToken()});
    push.AddTokenReceivedListener([&](const std::string&) { heard.push_back("second"); });
    push.Poll();
    EXPECT_EQ(heard.size(), 1u);  // announced once; later listeners wait for a new token
    // An explicit announcement goes to both listeners, which takes the count from 1 to 3.
    push.AnnounceToken();
    push.Poll();
    EXPECT_EQ(heard.size(), 3u);
}

TEST(PushTokenProvider, RequestsCompleteOnALaterPoll) {
    PushTokenProvider push;
    push.SetRequestPolls(2);
    // The failure applies to the first request made after this; the second one succeeds.
    push.FailNextRequests(1);
    std::vector<bool> callbacks;
    auto failing = push.RequestToken([&](const PushTokenRequest& r) { callbacks.push_back(r.Succeeded()); });
    // No callback is given here; the returned request can be asked for its state instead.
    auto working = push.RequestToken();
    push.Poll();
    EXPECT_FALSE(failing->IsDone());
    EXPECT_FALSE(working->IsDone());
    push.Poll();
    ASSERT_TRUE(failing->IsDone());
    EXPECT_FALSE(failing->Succeeded());
    // A failed request has an error text and no token, so the two cannot be confused.
    EXPECT_TRUE(failing->Token().empty());
    EXPECT_FALSE(failing->Error().empty());
    EXPECT_EQ(callbacks, std::vector<bool>{false});
    ASSERT_TRUE(working->Succeeded());
    EXPECT_EQ(working->Token(), push.CurrentToken());
    // Failed requests count as well.
    EXPECT_EQ(push.RequestCount(), 2);
}

// --- Device services ---

TEST(LinkRecorder, OnlyHttpAndHttpsLeaveTheGame) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/path", true},
        {"http://user@example.com:8080/x", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.example.game", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"mailto:someone@example.com", false},
        {"//example.com", false},
        {"example.com", false},
        {"", false},
        {"http://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"http:/example.com", false},
        {" http://example.com", false},
        {"http://exa mple.com", false},
        {"http://example.com/\nSet-Cookie: x", false},
        {"httpx://example.com", false},
    };
    LinkRecorder links;
    test::LogCapture log;
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableLink(c.url), c.opens) << c.url;
        // The recorder must agree with the free function for every case, and each address ends up
        // in either Opened or Refused, as the two size checks below confirm.
        EXPECT_EQ(links.OpenUrl(c.url), c.opens) << c.url;
        if (!c.opens) ++refused;
    }
    EXPECT_EQ(static_cast<int>(links.Refused().size()), refused);
    EXPECT_EQ(links.Opened().size(), std::size(cases) - static_cast<std::size_t>(refused));
    EXPECT_EQ(links.Opened().front(), cases[0].url);
    EXPECT_EQ(log.Count(LogLevel::Error, "Links: refused"), refused);
    // A refused address is logged on one line, its control characters escaped.
    EXPECT_EQ(log.Count(LogLevel::Error, "\\x0aSet-Cookie"), 1);
}

TEST(DeviceRecorders, RememberWhatTheyWereGiven) {
    MemoryClipboard clipboard;
    EXPECT_EQ(clipboard.GetText(), "");
    clipboard.SetText("token-1");
    clipboard.SetText("token-2");
    EXPECT_EQ(clipboard.GetText(), "token-2");
    EXPECT_EQ(clipboard.History(), (std::vector<std::string>{"token-1", "token-2"}));

    VibratorRecorder vibrator;
    test::LogCapture log;
    vibrator.Vibrate(10);
    // Zero and negative durations are logged and not recorded, so the two bad calls leave 10 and
    // 40 and two errors.
    vibrator.Vibrate(0);
    vibrator.Vibrate(-5);
    vibrator.Vibrate(40);
    EXPECT_EQ(vibrator.Durations(), (std::vector<std::int64_t>{10, 40}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Vibrator:"), 2);

    // Passing false stands for a device without a vibrator: the call is accepted, but no duration
    // is recorded.
    VibratorRecorder none(false);
    none.Vibrate(20);
    EXPECT_FALSE(none.HasVibrator());
    EXPECT_TRUE(none.Durations().empty());

    EXPECT_EQ(SettingAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d").GetAdvertisingId(),
              "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(SettingAdvertisingId().GetAdvertisingId(), "");
}

}  // namespace
}  // namespace td
