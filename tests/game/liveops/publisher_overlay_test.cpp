// The publisher overlay in the real scenes, from boot: the forced-connectivity panel following
// the probes (offline at start, then online), the forced-update panel and its malformed
// versions, the end-of-level probe, one probe at a time, and the QA device check with the push
// token it leads to.
#include <gtest/gtest.h>

#include "engine/core/build_info.h"
#include "game/liveops/veltro_fcm.h"
#include "game/liveops/vt_qa_tracker.h"
#include "game/liveops/vt_veltro_object.h"
#include "tests/content/content_fixture.h"

namespace td::test {
namespace {

class OverlayTest : public ContentTest {
protected:
    void InstallServices() override {
        HeadlessServiceOptions options;
        options.advertisingId = advertisingId;
        Services::InstallHeadlessDefaults(options);
    }
    void SetUp() override {
        ContentTest::SetUp();
        world->System<BuildInfo>().developmentBuild = false;  // a player's build unless a test says so
    }

    VT_VeltroObject* Overlay() const { return VT_VeltroObject::instance.get(); }
    bool InternetPanelUp() const {
        return Overlay() && VT_VeltroObject::PanelShown(Overlay()->_forceInternet.get()) &&
               Overlay()->_mainCanvas->enabled();
    }
    bool UpdatePanelUp() const {
        return Overlay() && VT_VeltroObject::PanelShown(Overlay()->_forceUpdate.get());
    }
    // Boots until the overlay has had its Init (the remote values were applied).
    void BootToInit() {
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([&] { return Overlay() && Overlay()->init_done; }, 5)) << "Init never ran";
    }
    int ProbeRequests() const {
        int n = 0;
        for (const auto& r : headless.web->Requests()) n += r.url == Overlay()->probeAddress ? 1 : 0;
        return n;
    }
    double Now() const { return world->time.unscaledTime; }

    std::string advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
};

TEST_F(OverlayTest, OfflineAtStartThePanelOpensAfterTwoProbesAndClosesWhenALaterOneGetsThrough) {
    headless.web->SetOnline(false);
    LogCapture log;
    BootToInit();
    const double initAt = Now();
    ASSERT_TRUE(RunUntil([&] { return InternetPanelUp(); }, 10));
    // Two probes 5 s apart; the fake fails each on its next poll.
    EXPECT_NEAR(Now() - initAt, VT_VeltroObject::RecheckSeconds, 0.1);
    EXPECT_EQ(ProbeRequests(), 2);
    EXPECT_EQ(headless.web->Requests().back().timeout, std::chrono::milliseconds(5000));
    world->RunFrames(120);
    EXPECT_TRUE(InternetPanelUp());  // it stays while nothing probes
    EXPECT_TRUE(UiAutomation::CanTap(UiAutomation::Find("btn_RetryInternet")).ok());
    EXPECT_FALSE(UiAutomation::CanTap(UiAutomation::Find("SteeringControl")).ok())
        << "the game is blocked behind it";

    // Back online: the retry button probes once and the panel goes.
    headless.web->SetOnline(true);
    Tap("btn_RetryInternet");
    ASSERT_TRUE(RunUntil([&] { return !Shown("ForceInternetPanel"); }, 2));
    EXPECT_EQ(ProbeRequests(), 3);
    EXPECT_FALSE(log.ContainsError("VT_"));
}

TEST_F(OverlayTest, ACompletedLevelProbesAgainAndOpensThePanelWhenTheConnectionWentAway) {
    BootToLevel();
    ASSERT_TRUE(Overlay()->init_done);
    EXPECT_EQ(ProbeRequests(), 1);  // the one at start-up, online
    EXPECT_FALSE(InternetPanelUp());

    headless.web->SetOnline(false);
    LogCapture log;
    PlayLevel(true);
    ASSERT_TRUE(RunUntil([&] { return InternetPanelUp(); }, 10));
    EXPECT_EQ(ProbeRequests(), 3);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const LogCapture::Line& line) { return line.text == "EOL"; }));

    // Online again: the next completed level closes it.
    headless.web->SetOnline(true);
    GameManager::instance->gameState = GameManager::GameStates::Running;
    GameManager::instance->LevelComplete(2.f, true, true);
    ASSERT_TRUE(RunUntil([&] { return !Shown("ForceInternetPanel"); }, 3));
}

TEST_F(OverlayTest, AFailedFetchStartsNoProbeEvenOffline) {
    headless.remoteConfig->SetDefaultFetchOutcome(FetchScript::Failure);
    headless.web->SetOnline(false);
    BootToLevel();
    world->RunFrames(60 * 12);
    EXPECT_FALSE(Overlay()->init_done);
    EXPECT_EQ(ProbeRequests(), 0);
    EXPECT_FALSE(Shown("ForceInternetPanel"));
}

TEST_F(OverlayTest, OneProbeAtATimeWhenProbingEveryFiveSeconds) {
    headless.web->SetOnline(true);
    ScriptedWebResponse never;
    never.hang = true;  // every probe ends by its time-out
    headless.web->SetDefaultResponse(never);
    SceneManager::LoadScene(0);
    world->RunFrames(1);
    Overlay()->check_internet_each_5sc = true;
    ASSERT_TRUE(RunUntil([&] { return Overlay()->init_done; }, 5));
    size_t most = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        world->RunFrames(1);
        most = std::max(most, headless.web->InFlight());
    }
    EXPECT_EQ(most, 1u);
    EXPECT_TRUE(InternetPanelUp());
    // 40 s: each probe is two 5 s time-outs with 5 s between; the routine asks every 5 s and
    // starts one only when none is under way.
    EXPECT_GE(ProbeRequests(), 4);
    EXPECT_LE(ProbeRequests(), 6);
}

TEST_F(OverlayTest, APanelOnItsWayOutOpensAgain) {
    BootToInit();
    VT_VeltroObject* overlay = Overlay();
    overlay->Open_Force_Internet();
    world->RunFrames(30);
    overlay->Close_Force_Internet();
    world->RunFrames(2);
    EXPECT_FALSE(InternetPanelUp());  // closing
    overlay->Open_Force_Internet();
    world->RunFrames(60);
    EXPECT_TRUE(InternetPanelUp());
    EXPECT_TRUE(Shown("ForceInternetPanel"));
}

struct VersionCase {
    const char* required;
    bool panel;
    bool malformed = false;
};

class ForcedUpdateTest : public OverlayTest, public ::testing::WithParamInterface<VersionCase> {};

// The installed version is the build's (0.1.0).
TEST_P(ForcedUpdateTest, TheUpdatePanelOpensOnlyForANewerWellFormedVersion) {
    const VersionCase c = GetParam();
    headless.remoteConfig->SetServerValue("use_force_update", Json(true));
    headless.remoteConfig->SetServerValue("app_version", Json(c.required));
    LogCapture log;
    BootToInit();
    world->RunFrames(30);
    EXPECT_EQ(UpdatePanelUp(), c.panel) << c.required;
    EXPECT_EQ(Overlay()->_mainCanvas->enabled(), c.panel);
    EXPECT_EQ(log.ContainsError("VT_Version"), c.malformed) << c.required;
    if (c.panel) {
        Tap("btn_Update");
        ASSERT_EQ(headless.links->Opened().size(), 1u);
        EXPECT_EQ(headless.links->Opened()[0],
                  "https://play.google.com/store/apps/details?id=com.tapdrive.game");
        world->RunFrames(600);
        EXPECT_TRUE(UpdatePanelUp()) << "nothing closes the update panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, ForcedUpdateTest,
                         ::testing::Values(VersionCase{"0.2.0", true}, VersionCase{"0.1.1", true},
                                           VersionCase{"1", true}, VersionCase{"0.1.0", false},
                                           VersionCase{"0.1", false}, VersionCase{"0.0.9", false},
                                           VersionCase{"abc", false, true}, VersionCase{"", false, true},
                                           VersionCase{"1..0", false, true}, VersionCase{"2.0.", false, true},
                                           VersionCase{"-1.0", false, true}, VersionCase{" 1.0", false, true},
                                           VersionCase{"99999999999.0", false, true}));

// ---- QA devices and the push token ----

struct QaCase {
    const char* qaIds;
    bool isQa;
    bool parseError;
};

class QaDeviceTest : public OverlayTest, public ::testing::WithParamInterface<QaCase> {};

TEST_P(QaDeviceTest, OnlyAListedDeviceGetsTheTokenOnItsClipboard) {
    const QaCase c = GetParam();
    headless.remoteConfig->SetServerValue("qa_ids", Json(c.qaIds));
    LogCapture log;
    BootToInit();
    ASSERT_TRUE(VT_QATracker::instance);
    EXPECT_EQ(VT_QATracker::instance->is_QA, c.isQa) << c.qaIds;
    EXPECT_EQ(log.ContainsError("VT_CheckQAIDS : failed to parse JSON"), c.parseError);
    // Push messaging starts for everyone: the token is published as the user property.
    ASSERT_TRUE(RunUntil([&] { return headless.analytics->UserProperty("installation_id").has_value(); }, 2));
    const std::string token = headless.push->CurrentToken();
    EXPECT_EQ(*headless.analytics->UserProperty("installation_id"), token);
    EXPECT_EQ(headless.clipboard->History(),
              c.isQa ? std::vector<std::string>{token} : std::vector<std::string>{});
    for (const LogCapture::Line& line : log.lines)
        EXPECT_EQ(line.text.find(token), std::string::npos) << "token logged: " << line.text;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, QaDeviceTest,
    ::testing::Values(QaCase{R"(["0000", "38400000-8cf0-11bd-b23e-10b96e40000d"])", true, false},
                      QaCase{R"({"anna": "38400000-8cf0-11bd-b23e-10b96e40000d"})", true, false},
                      QaCase{R"([384, 11])", false, false}, QaCase{R"(["someone-else"])", false, false},
                      QaCase{"", false, false}, QaCase{"not json [", false, true}));

TEST_F(OverlayTest, ADevelopmentBuildCopiesTheTokenOnceAndTapsDoNotRewriteIt) {
    world->System<BuildInfo>().developmentBuild = true;
    BootToLevel();
    const std::string token = headless.push->CurrentToken();
    ASSERT_EQ(headless.clipboard->History(), std::vector<std::string>{token});
    const int requests = headless.push->RequestCount();
    for (int i = 0; i < 5; ++i) {
        Tap("settingsBtn");
        Tap("btn_CloseSettings");
    }
    EXPECT_EQ(headless.clipboard->History().size(), 1u);
    EXPECT_EQ(headless.push->RequestCount(), requests);  // a known token needs no request

    // A new token announced by the service is published at the next tap, once.
    headless.push->RotateToken();
    world->RunFrames(2);
    Tap("settingsBtn");
    Tap("btn_CloseSettings");
    EXPECT_EQ(headless.clipboard->History(),
              (std::vector<std::string>{token, headless.push->CurrentToken()}));
    EXPECT_EQ(*headless.analytics->UserProperty("installation_id"), headless.push->CurrentToken());
}

}  // namespace
}  // namespace td::test
