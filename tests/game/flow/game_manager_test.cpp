// The game manager's level end in real frames: win, loss and skip orders, the one-frame real-time
// wait, the rate prompt, the once-only screen request, Init() cancelling a pending level end.
#include <gtest/gtest.h>

#include "engine/services/ad_simulator.h"
#include "game/flow/mini_games_data_script.h"
#include "game/flow/player_keys.h"
#include "game/liveops/s_ads.h"
#include "platform/rendering.h"
#include "tests/game/flow/flow_fixture.h"

namespace td::test {
namespace {

// The count covers the whole test so far, because SetUp() installs a new recorder, so a level end
// reported twice shows up as 2.
int CountProgression(const AnalyticsRecorder& analytics, ProgressionStatus status) {
    int n = 0;
    for (const auto& e : analytics.ProgressionEvents()) n += e.status == status ? 1 : 0;
    return n;
}

// The root is built in the test body or in StartDriving(), not in SetUp(), so a test can store
// counters or install an ad service before start-up runs.
class GameManagerTest : public FlowTest {
protected:
    // Root and level manager built, start-up run, the player's first touch made.
    void StartDriving() {
        m = BuildRoot();
        lm = BuildLevelManager();
        world->RunFrames(1);
        // A failed ASSERT leaves this helper but not the test that called it. The frame above is
        // what takes the manager from Loading to Ready.
        ASSERT_EQ(m.gm->gameState, GameStates::Ready);
        m.gm->GameStart();
    }
    // A gameplay controller with its skip-ad panel (active).
    GamePlay* BuildGamePlay() {
        // Tests that count on the controller hearing the skip event run a frame between this call
        // and the skip.
        BuildScope scope;
        GameObject* go = GameObject::Create("GamePlay");
        auto* play = go->AddComponent<GamePlay>();
        play->levelUpPanelForSkip = GameObject::CreateUI("levelUpPanelForSkip", go->transform());
        return play;
    }
    ManagerRoot m;
    LevelManager* lm = nullptr;
};

TEST_F(GameManagerTest, StartUpRegistersThenGoesFromLoadingToReadyWithTimeScaleOnly) {
    m = BuildRoot();
    EXPECT_EQ(GameManager::instance.get(), m.gm);
    EXPECT_EQ(m.gm->gameState, GameStates::Loading);
    // Both values are moved off their defaults so the frame shows which one start-up puts back:
    // 0.3 becomes 1, while 0.05 stays.
    Time::SetTimeScale(0.3f);
    Time::SetFixedDeltaTime(0.05f);
    world->RunFrames(1);
    EXPECT_EQ(m.gm->gameState, GameStates::Ready);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f);  // Init() resets the time scale only
    EXPECT_TRUE(m.mainMenu->activeSelf());           // the screen manager's main menu
}

// The first manager to register keeps the static instance, and a later one does not take it over,
// even after a frame has run.
TEST_F(GameManagerTest, SecondGameManagerStaysUnregistered) {
    m = BuildRoot(false);
    GameManager* second = nullptr;
    {
        BuildScope scope;
        second = GameObject::Create("Other")->AddComponent<GameManager>();
    }
    world->RunFrames(1);
    EXPECT_EQ(GameManager::instance.get(), m.gm);
    EXPECT_NE(second, nullptr);
}

TEST_F(GameManagerTest, GameStartRunsTheStartEventAndResetsThePayout) {
    m = BuildRoot();
    world->RunFrames(1);
    int raised = 0;
    m.gm->onStartEvent.AddListener([&] { ++raised; });
    // 999 plays the part of a payout left from before; starting a level must replace it with 300,
    // not add to it.
    EconomyManager::instance->cashToAdd = 999.f;
    m.gm->GameStart();
    EXPECT_EQ(m.gm->gameState, GameStates::Running);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(EconomyManager::instance->cashToAdd, 300.f);
    EXPECT_EQ(CountProgression(*analytics, ProgressionStatus::Start), 1);
}

// The first accepted call decides the level. It changes the state to LevelComplete at once, so the
// second call no longer finds Running and is dropped, but the counters and the attribution message
// wait for the next frame. That is why both read 0 right after the calls and 1 one frame later.
TEST_F(GameManagerTest, WonLevelEndsOnTheNextFrameAndTheLateLossIsIgnored) {
    StartDriving();
    m.gm->LevelComplete(2.f, true, true);
    m.gm->LevelComplete(0.5f, false, true);  // a fatal hit after the finish
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
    EXPECT_EQ(attribution->NewLevelNotifications(), 0);

    world->RunFrames(1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 1);
    EXPECT_EQ(attribution->NewLevelNotifications(), 1);
    EXPECT_FALSE(m.restartButton->activeSelf());
    EXPECT_FALSE(m.gm->onceCheck);  // the screen has been requested
    // The delay and the result kept for the screen are those of the win; had the late loss got
    // through, they would read 0.5 and false.
    EXPECT_FLOAT_EQ(m.gm->_delay, 2.f);
    EXPECT_TRUE(m.gm->_levelBool);
    EXPECT_FALSE(m.upperPanel->activeSelf());  // the screen manager took the request
    EXPECT_EQ(m.complete->enables, 0);

    // The screen opens 2 s after it was requested: at 1.9 s the counter must still be 0, and at
    // 2.1 s it must be 1.
    RunSeconds(1.9);
    EXPECT_EQ(m.complete->enables, 0);
    RunSeconds(0.2);
    EXPECT_EQ(m.complete->enables, 1);
    EXPECT_EQ(m.fail->enables, 0);
    // Opening the screen must not count the win again, so the number is checked a second time
    // here.
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(CountProgression(*analytics, ProgressionStatus::Complete), 1);
    EXPECT_EQ(CountProgression(*analytics, ProgressionStatus::Fail), 0);
}

// The same two calls in the opposite order. The loss wins because it came first, so neither
// counter moves, yet the attribution message is still sent: it marks the end of a level, not a
// win.
TEST_F(GameManagerTest, LossAcceptedFirstKeepsTheCountersAndShowsTheFailScreen) {
    StartDriving();
    m.gm->LevelComplete(0.5f, false, true);  // fatal trigger between the finish and the win request
    m.gm->LevelComplete(2.f, true, true);
    world->RunFrames(1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 0);
    EXPECT_EQ(attribution->NewLevelNotifications(), 1);
    EXPECT_FALSE(m.gm->_levelBool);
    EXPECT_FLOAT_EQ(m.gm->_delay, 0.5f);
    EXPECT_FALSE(m.rateUsPanel->activeSelf());
    // 0.6 s outlasts the 0.5 s of the loss but not the 2 s of the ignored win, so the wait also
    // shows whose delay is used.
    RunSeconds(0.6);
    EXPECT_EQ(m.fail->enables, 1);
    EXPECT_EQ(m.complete->enables, 0);
    EXPECT_EQ(CountProgression(*analytics, ProgressionStatus::Fail), 1);
    EXPECT_EQ(CountProgression(*analytics, ProgressionStatus::Complete), 0);
}

// The request comes before GameStart(), so it is dropped for good and not held back until the
// level runs. The 3 s outlast the requested 2 s, so a screen still on its way would have opened.
TEST_F(GameManagerTest, LevelEndOutsideRunningIsIgnored) {
    m = BuildRoot();
    world->RunFrames(1);  // Ready, no touch yet
    m.gm->LevelComplete(2.f, true, true);
    RunSeconds(3);
    EXPECT_EQ(m.gm->gameState, GameStates::Ready);
    EXPECT_EQ(attribution->NewLevelNotifications(), 0);
    EXPECT_EQ(m.complete->enables, 0);
}

class LevelEndUnderTimeScale : public GameManagerTest, public ::testing::WithParamInterface<float> {};

// The one-frame wait has to run on real time. At scale 0.05 a frame of 1/60 s moves game time by
// 1/1200 s, and at scale 0 not at all, so a wait on game time would come late or hang the level
// end.
TEST_P(LevelEndUnderTimeScale, ResumesAfterOneFrameAndRestoresNormalTime) {
    StartDriving();
    Time::SetTimeScale(GetParam());
    Time::SetFixedDeltaTime(0.05f);
    Application::SetTargetFrameRate(30);
    m.gm->LevelComplete(2.f, true, true);
    world->RunFrames(1);
    EXPECT_EQ(attribution->NewLevelNotifications(), 1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    // Unlike start-up, the level end also restores the fixed step (0.05 back to 0.02) and the
    // frame rate (30 back to 60).
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

INSTANTIATE_TEST_SUITE_P(SlowAndStopped, LevelEndUnderTimeScale, ::testing::Values(0.05f, 0.f));

// Five wins in a row. On the third the prompt comes up and the screen request is held back half a
// second of real time; on the others the screen is requested in the level-end frame. The stored
// flag turns to 1 at the third win and stays there, which keeps the prompt from returning at
// levels four and five.
TEST_F(GameManagerTest, RatePromptAtTheThirdWonLevelOnlyWithTheScreenHalfARealSecondLater) {
    StartDriving();
    for (int levelNo = 1; levelNo <= 5; ++levelNo) {
        SCOPED_TRACE(levelNo);
        if (levelNo > 1) m.gm->GameStart();
        m.gm->LevelComplete(2.f, true, true);
        world->RunFrames(1);
        const bool third = levelNo == 3;
        EXPECT_EQ(Keys::RateUsDemo.Get(), levelNo >= 3 ? 1 : 0);
        EXPECT_EQ(m.rateUsPanel->activeSelf(), third);
        EXPECT_EQ(m.gm->onceCheck, third);  // the third level's screen waits for the hand-over
        if (third) {
            Time::SetTimeScale(0.f);  // the hand-over counts real time
            // With game time stopped, 0.45 s leaves the request owed and 0.55 s in total sees it
            // made, which brackets the half second.
            RunSeconds(0.45);
            EXPECT_TRUE(m.gm->onceCheck);
            RunSeconds(0.1);
            EXPECT_FALSE(m.gm->onceCheck);
            Time::SetTimeScale(1.f);
            // The panel is closed by hand; left open, it would look like a new prompt in the next
            // round of the loop.
            m.rateUsPanel->SetActive(false);
        }
        RunSeconds(3);
        // One opening per level, the delayed third included: a lost request would leave the count
        // behind levelNo, and a doubled one would put it ahead.
        EXPECT_EQ(m.complete->enables, levelNo);
    }
}

// mainBefore and rateusBefore are stored before start-up. The end is then played once, and prompt
// tells whether the panel must be showing afterwards.
struct RateCase {
    const char* name;
    int mainBefore;
    int rateusBefore;
    enum { Win, Loss, Skip } end;
    bool prompt;
};

// The test framework finds this overload by argument-dependent lookup and prints the case's name
// in failure messages instead of its raw bytes.
void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.name;
}

class RatePromptRule : public GameManagerTest, public ::testing::WithParamInterface<RateCase> {};

// The prompt depends on the count a win has just reached, not on the count alone. From 2, a win
// gives 3 and prompts, while a skip also gives 3 and does not.
TEST_P(RatePromptRule, OfferedOnlyWhenAWinBringsTheCountToThree) {
    const RateCase& c = GetParam();
    Keys::MainLevelNo.Set(c.mainBefore);
    Keys::RateUsDemo.Set(c.rateusBefore);
    StartDriving();
    if (c.end == RateCase::Skip) {
        m.gm->SkipLevel();
    } else {
        m.gm->LevelComplete(c.end == RateCase::Win ? 2.f : 0.5f, c.end == RateCase::Win, true);
    }
    world->RunFrames(2);
    // Without a prompt the flag must keep its former value, so the case that starts at 1 still
    // expects 1.
    EXPECT_EQ(Keys::RateUsDemo.Get(), c.prompt ? 1 : c.rateusBefore);
    EXPECT_EQ(m.rateUsPanel->activeSelf(), c.prompt);
}

// LossAtThree starts on 3 and a loss adds nothing, so no prompt comes. WinToFourAfterSkip shows
// that an offer passed over by a skip is not made up for later, since 4 is not 3. The names become
// part of the test names, so they must hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RatePromptRule,
                         ::testing::Values(RateCase{"WinToThree", 2, 0, RateCase::Win, true},
                                           RateCase{"SkipToThree", 2, 0, RateCase::Skip, false},
                                           RateCase{"LossAtThree", 3, 0, RateCase::Loss, false},
                                           RateCase{"WinToFourAfterSkip", 3, 0, RateCase::Win, false},
                                           RateCase{"WinToTwo", 1, 0, RateCase::Win, false},
                                           RateCase{"AlreadyOffered", 2, 1, RateCase::Win, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// A skip does its work inside the call: state, counters, skip event and screen request are all
// checked before another frame runs. It uses a delay of 0 instead of the 2 s of a win.
TEST_F(GameManagerTest, SkipWhileDrivingRequestsTheWonScreenAtOnceWithoutTheLevelEndSteps) {
    StartDriving();
    GamePlay* play = BuildGamePlay();
    Keys::LevelId.Set(5);
    world->RunFrames(1);
    // A slow time scale is set so the test can tell at the end that the skip left it alone; a
    // normal level end would have put it back to 1.
    Time::SetTimeScale(0.05f);
    m.gm->SkipLevel();
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
    EXPECT_EQ(Keys::LevelId.Get(), 6);  // the gameplay controller heard the skip event
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 1);
    EXPECT_FALSE(m.gm->onceCheck);
    EXPECT_TRUE(m.gm->_levelBool);
    EXPECT_FLOAT_EQ(m.gm->_delay, 0.f);
    EXPECT_FALSE(m.restartButton->activeSelf());
    EXPECT_FALSE(play->levelUpPanelForSkip->activeSelf());
    EXPECT_FALSE(m.upperPanel->activeSelf());

    // A finish or a hit later in the same level changes nothing.
    m.gm->LevelComplete(2.f, true, true);
    m.gm->LevelComplete(0.5f, false, true);
    world->RunFrames(3);
    // Still one opening and one counted level: the skip left the state at LevelComplete, so both
    // later calls are dropped.
    EXPECT_EQ(m.complete->enables, 1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(attribution->NewLevelNotifications(), 0);  // no attribution for skips
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);           // and no ResetTime()
    // Analytics does count a skip as a completed level, although attribution hears nothing of it.
    EXPECT_EQ(CountProgression(*analytics, ProgressionStatus::Complete), 1);
}

// LevelId runs from 0 to 21, so 21 + 1 wraps to 0. Both kinds of skip advance it through the
// gameplay controller: the first takes 21 to 0, the second 0 to 1. With the controller disabled a
// third skip leaves it at 1.
TEST_F(GameManagerTest, SkipAdvancesLevelIdLikeAWinWrappingAfterTheLastLevel) {
    StartDriving();
    GamePlay* play = BuildGamePlay();
    play->coinCanvas = GameObject::CreateUI("coinCanvas");
    Keys::LevelId.Set(21);
    world->RunFrames(1);
    m.gm->SkipLevel();
    EXPECT_EQ(Keys::LevelId.Get(), 0);
    EXPECT_FALSE(play->coinCanvas->activeSelf());
    m.gm->SkipLevelAfterFail();
    EXPECT_EQ(Keys::LevelId.Get(), 1);
    play->gameObject()->SetActive(false);  // disabled: no longer subscribed
    m.gm->SkipLevel();
    EXPECT_EQ(Keys::LevelId.Get(), 1);
}

// The reward's name alone links the ad to the skip: the test never calls SkipLevel() itself. The
// frames give the simulator time to report the reward and the screen, with its delay of 0, time to
// open.
TEST_F(GameManagerTest, SkipRewardOfTheAdFacadeSkipsTheLevel) {
    auto& ads = Services::Install(std::make_unique<AdSimulator>());
    StartDriving();
    S_Ads::instance()->ShowRewardedVideo(std::string(RewardNames::gameplay_skip_level));
    world->RunFrames(3);
    EXPECT_EQ(ads.RewardsReported(), 1);
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(m.complete->enables, 1);
}

// After a loss the fail screen is already up, so this skip counts the level as won and goes
// straight to a retry. The counters move from 0 to 1 and analytics records a completion, but no
// won screen opens and the hub scene is loaded once.
TEST_F(GameManagerTest, SkipAfterFailAdvancesAndRetriesWithoutAScreen) {
    int hubBuilds = 0;
    SceneManager::Register(1, "Hub", [&] { ++hubBuilds; });
    StartDriving();
    m.gm->LevelComplete(0.5f, false, true);
    // One second is enough for the 0.5 s delay, so the skip starts from an open fail screen.
    RunSeconds(1);
    ASSERT_EQ(m.fail->enables, 1);
    ASSERT_EQ(Keys::MainLevelNo.Get(), 0);

    m.gm->SkipLevelAfterFail();
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(Keys::ListLevelNo.Get(), 1);
    EXPECT_TRUE(m.gm->onceCheck);  // no level-complete screen is requested
    EXPECT_TRUE(m.gm->_levelBool);
    EXPECT_EQ(m.gm->gameState, GameStates::Ready);  // the screen manager's retry path
    RunSeconds(1);
    EXPECT_EQ(hubBuilds, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(m.complete->enables, 0);
    EXPECT_EQ(CountProgression(*analytics, ProgressionStatus::Complete), 1);
    EXPECT_EQ(attribution->NewLevelNotifications(), 1);  // the loss only
    EXPECT_EQ(GameManager::instance.get(), m.gm);        // the root survived the load
}

// Two paths can hand over the same screen after a rate prompt: the half-second timer and the
// skip-ad button. onceCheck is true while the request is owed, and whichever comes first clears
// it, so the later one does nothing. Starting from 2 makes this win the third and opens that
// window.
TEST_F(GameManagerTest, SkipAdButtonAndTimerRequestTheScreenOnce) {
    Keys::MainLevelNo.Set(2);
    StartDriving();
    GamePlay* play = BuildGamePlay();
    world->RunFrames(1);
    m.gm->LevelComplete(2.f, true, true);
    world->RunFrames(1);  // third won level: delayed hand-over
    EXPECT_FALSE(play->levelUpPanelForSkip->activeSelf());
    // The level end has hidden the panel, so it is switched on again to show that the button's
    // call hides it too.
    play->levelUpPanelForSkip->SetActive(true);
    play->OnSkipAdCall();
    EXPECT_FALSE(m.gm->onceCheck);
    EXPECT_FALSE(play->levelUpPanelForSkip->activeSelf());
    RunSeconds(3);  // the timer's call finds nothing owed
    EXPECT_EQ(m.complete->enables, 1);
    // A direct call long after the hand-over finds the flag cleared as well, and no second screen
    // opens.
    m.gm->LevelCompleteAfterAd();
    RunSeconds(3);
    EXPECT_EQ(m.complete->enables, 1);
}

// Init() comes before the frame in which the level end would resume, so nothing of it happens: no
// counter, no attribution message, no screen. The flag stays false because the cancelled steps
// never marked a screen as owed.
TEST_F(GameManagerTest, InitCancelsAPendingLevelEnd) {
    StartDriving();
    m.gm->LevelComplete(2.f, true, true);
    m.gm->Init();
    RunSeconds(3);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 0);
    EXPECT_EQ(attribution->NewLevelNotifications(), 0);
    EXPECT_EQ(m.complete->enables, 0);
    EXPECT_FALSE(m.gm->onceCheck);
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);  // Init() leaves the state alone
}

// Here the cancel comes one frame later, inside the half second after the prompt. The flag has
// been raised by then and Init() does not clear it, but the timer that would have acted on it is
// gone.
TEST_F(GameManagerTest, InitCancelsThePendingHandOverOfTheRatePrompt) {
    Keys::MainLevelNo.Set(2);
    StartDriving();
    m.gm->LevelComplete(2.f, true, true);
    world->RunFrames(1);
    ASSERT_TRUE(m.rateUsPanel->activeSelf());
    m.gm->Init();
    RunSeconds(3);
    EXPECT_TRUE(m.gm->onceCheck);  // still owed, never requested for this level end
    EXPECT_EQ(m.complete->enables, 0);
}

// Jadu() is called in Ready, where LevelComplete() alone would be ignored, and still ends the
// level as won. The counters follow one frame later, as for any win.
TEST_F(GameManagerTest, JaduWinsTheLevelAtOnce) {
    m = BuildRoot();
    lm = BuildLevelManager();
    world->RunFrames(1);
    m.gm->Jadu();
    EXPECT_EQ(m.gm->gameState, GameStates::LevelComplete);
    world->RunFrames(1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_EQ(attribution->NewLevelNotifications(), 1);
}

TEST_F(GameManagerTest, DisplayAdShowsTheSkipPanelAndAnInterstitial) {
    auto& ads = Services::Install(std::make_unique<AdSimulator>());
    StartDriving();
    GamePlay* play = BuildGamePlay();
    // The panel starts active, so it is switched off first; otherwise the check below would pass
    // without DisplayAd() doing anything.
    play->levelUpPanelForSkip->SetActive(false);
    m.gm->DisplayAd();
    EXPECT_TRUE(play->levelUpPanelForSkip->activeSelf());
    ASSERT_EQ(ads.Requests().size(), 1u);
    EXPECT_EQ(ads.Requests()[0].kind, AdKind::Interstitial);
}

// The win and the two skips make 3, so the counters need no screen manager, economy or analytics.
// SkipLevel() also counts although the level has already ended, as it does not ask for the Running
// state that LevelComplete() needs.
TEST_F(GameManagerTest, WorksWithoutAnyOtherManager) {
    m = BuildRoot(false);
    lm = BuildLevelManager();
    world->RunFrames(1);
    m.gm->GameStart();
    m.gm->LevelComplete(2.f, true, true);
    world->RunFrames(1);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);
    EXPECT_FALSE(m.gm->onceCheck);
    m.gm->SkipLevel();
    m.gm->SkipLevelAfterFail();
    m.gm->DisplayAd();
    EXPECT_EQ(Keys::MainLevelNo.Get(), 3);
}

struct ShadowCase {
    int index;
    float expected;
};

void PrintTo(const ShadowCase& c, std::ostream* out) {
    *out << "index " << c.index;
}

class MiniGameShadow : public GameManagerTest, public ::testing::WithParamInterface<ShadowCase> {};

// 150 is none of the presets' distances, so finding it afterwards proves the setting was left
// alone. With three presets the valid indices are 0 to 2: index 2 gives 30, while -1, 3 and 1000
// are refused.
TEST_P(MiniGameShadow, AppliesOnlyAPresetThatExists) {
    m = BuildRoot(false);
    m.gm->miniGamesData = std::make_shared<MiniGamesDataScript>();
    m.gm->miniGamesData->_GraphicsData = {{"Low", 10.f}, {"Mid", 20.f}, {"High", 30.f}};
    QualitySettings::SetShadowDistance(150.f);
    m.gm->SetMiniGameShadow(GetParam().index);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Bounds, MiniGameShadow,
                         ::testing::Values(ShadowCase{-1, 150.f}, ShadowCase{0, 10.f}, ShadowCase{2, 30.f},
                                           ShadowCase{3, 150.f}, ShadowCase{1000, 150.f}));

// With no preset data attached even index 0 has nothing to apply; the call logs an error and keeps
// the distance at 42.
TEST_F(GameManagerTest, MiniGameShadowWithoutPresetsChangesNothing) {
    LogCapture log;
    m = BuildRoot(false);
    QualitySettings::SetShadowDistance(42.f);
    m.gm->SetMiniGameShadow(0);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 42.f);
    EXPECT_TRUE(log.ContainsError("GameManager: SetMiniGameShadow"));
}

}  // namespace
}  // namespace td::test
