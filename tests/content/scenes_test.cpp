// The real scenes, headless from boot: boot to hub to level, the wiring of the screens, the remote
// fetch branches and the hub each one loads, and the level flows that cross scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/driving/ui_turbo_booster.h"
#include "game/flow/dont_reload.h"
#include "game/flow/game_play.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/liveops/s_ads.h"
#include "game/rewards/grading_text.h"
#include "game/rewards/grading_text_events.h"
#include "tests/content/content_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/refusing_store.h"

namespace td::test {
namespace {

using States = GameManager::GameStates;

class ScenesTest : public ContentTest {};

TEST_F(ScenesTest, BootLoadsTheHubWhichLoadsTheFirstLevel) {
    LogCapture log;
    SceneManager::LoadScene(0);
    world->RunFrames(1);
    EXPECT_EQ(ActiveScene(), 0);
    ASSERT_TRUE(ExampleRemoteConfigABtests::_instance);
    EXPECT_TRUE(S_Ads::_instance);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 1; }, 5));
    // The hub's level manager starts the level load at once: scene 2 follows within frames.
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 2; }, 2));
    ASSERT_TRUE(RunUntil([&] { return State() == States::Ready && !Shown("loading"); }, 2));

    EXPECT_EQ(FindObjectsOfType<DontReload>(true).size(), 1u);
    EXPECT_TRUE(GamePlay::instance);
    EXPECT_EQ(CurrentLevelId(), 1);
    EXPECT_EQ(TextOf("levelNo"), "LEVEL 1");
    EXPECT_EQ(TextOf("mainCashText"), "0");
    EXPECT_TRUE(Shown("ui_MainMenu"));
    EXPECT_TRUE(Shown("ui_UpperPanel"));
    EXPECT_TRUE(Shown("tapToPlay"));
    EXPECT_TRUE(Shown("skipButton"));
    EXPECT_FALSE(Shown("ui_LevelComplete"));
    // The remote holder and the ad facade came with the boot scene and stay for the run.
    EXPECT_EQ(FindObjectsOfType<ExampleRemoteConfigABtests>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<S_Ads>(true).size(), 1u);
    // The shipped data loaded cleanly.
    EXPECT_FALSE(log.ContainsError("Config/"));
}

TEST_F(ScenesTest, EveryScreenIsSetAndEveryControlIsBound) {
    BootToLevel();
    UiManager* ui = UiManager::instance;
    ASSERT_TRUE(ui);
    const std::vector<std::pair<const char*, bool>> references = {
        {"ui_MainMenu", bool(ui->ui_MainMenu)},
        {"ui_Gameplay", bool(ui->ui_Gameplay)},
        {"ui_UpperPanel", bool(ui->ui_UpperPanel)},
        {"ui_LevelComplete", bool(ui->ui_LevelComplete)},
        {"ui_FinalGrading", bool(ui->ui_FinalGrading)},
        {"ui_RewardPanel", bool(ui->ui_RewardPanel)},
        {"ui_AccelerationPanel", bool(ui->ui_AccelerationPanel)},
        {"WinscreenBackground", bool(ui->WinscreenBackground)},
        {"rateUsPanel", bool(ui->rateUsPanel)},
        {"NewrateUsPanel", bool(ui->NewrateUsPanel)},
        {"loading", bool(ui->loading)},
        {"loading2", bool(ui->loading2)},
        {"loadingBar", bool(ui->loadingBar)},
        {"tapToPlay", bool(ui->tapToPlay)},
        {"settingsBtn", bool(ui->settingsBtn)},
        {"skipButton", bool(ui->skipButton)},
        {"restartButton", bool(ui->restartButton)},
        {"cashParticles", bool(ui->cashParticles)},
        {"mainCashText", bool(ui->mainCashText)},
        {"collectCoinsTxt", bool(ui->collectCoinsTxt)},
        {"btnTxt_3x", bool(ui->btnTxt_3x)},
        {"levelNo", bool(ui->levelNo)},
        {"buttonMultiplier", bool(ui->buttonMultiplier)},
        {"rejectButton", bool(ui->rejectButton)},
        {"rewardAdButton", bool(ui->rewardAdButton)},
        {"btn_SkipLevel_fail", bool(ui->btn_SkipLevel_fail)},
        {"btn_Retry_fail", bool(ui->btn_Retry_fail)},
        {"_btnPlayHardLevel", bool(ui->_btnPlayHardLevel)},
        {"_btnSkipHardLevel", bool(ui->_btnSkipHardLevel)},
        {"fillImage", bool(ui->fillImage)},
        {"lockImage", bool(ui->lockImage)},
        {"_extraSettings", bool(ui->_extraSettings)},
    };
    for (const auto& [name, set] : references) EXPECT_TRUE(set) << name;

    // The named children the screen manager looks up.
    for (const char* child : {"CompleteDialogue", "FailDialogue", "HardLevelPanel", "AccelerationRVPanel"}) {
        EXPECT_TRUE(ui->ui_LevelComplete->transform()->Find(child)) << child;
    }
    EXPECT_TRUE(ui->rewardAdButton->Find("noad"));
    EXPECT_EQ(ui->btn_SkipLevel_fail->transform()->GetChild(0)->gameObject()->name, "AdHint");

    // Every control of the game's canvas and of the level's skip-ad panel calls something.
    std::vector<Button*> buttons = ui->gameObject()->GetComponentsInChildren<Button>(true);
    EXPECT_GE(buttons.size(), 20u);
    for (Button* b : UiAutomation::Find("LevelCanvas")->GetComponentsInChildren<Button>(true))
        buttons.push_back(b);
    for (Button* b : buttons)
        EXPECT_GT(b->onClick.PersistentCount(), 0u) << UiAutomation::PathOf(b->gameObject());
    for (Toggle* t : ui->gameObject()->GetComponentsInChildren<Toggle>(true)) {
        if (!t->interactable) continue;  // a picture only
        EXPECT_GT(t->onValueChanged.PersistentCount(), 0u) << UiAutomation::PathOf(t->gameObject());
    }
}

// Each dialogue, shown on its own, can be used with a finger: its controls are on the screen,
// interactable and not covered by anything.
TEST_F(ScenesTest, EveryDialogueCanBeTappedOnAPortraitPhone) {
    BootToLevel();
    UiManager* ui = UiManager::instance;
    struct Screen {
        std::vector<const char*> show;
        std::vector<const char*> controls;
    };
    const std::vector<Screen> screens = {
        {{"ui_LevelComplete", "CompleteDialogue"}, {"rejectButton", "buttonMultiplier"}},
        {{"ui_LevelComplete", "FailDialogue"}, {"btn_SkipLevel_fail", "btn_Retry_fail"}},
        {{"ui_LevelComplete", "HardLevelPanel"}, {"_btnPlayHardLevel", "_btnSkipHardLevel"}},
        {{"ui_LevelComplete", "AccelerationRVPanel"}, {"btn_ClaimAcceleration", "btn_NoAcceleration"}},
        {{"ui_RewardPanel"}, {"claimBtn", "loseBtn"}},
        {{"rateUsPanel"}, {"btn_RateNow", "btn_RateLater"}},
        {{"NewrateUsPanel"}, {"Star1", "Star3", "Star5", "BtnSure", "BtnLater"}},
        {{"SettingsPanel"}, {"SoundToggle", "VibrationToggle", "btn_CloseSettings"}},
        {{}, {"settingsBtn", "skipButton"}},
    };
    for (const Screen& s : screens) {
        std::vector<GameObject*> shown;
        for (const char* name : s.show) {
            GameObject* go = UiAutomation::Find(name);
            ASSERT_TRUE(go) << name;
            go->SetActive(true);
            shown.push_back(go);
        }
        for (const char* control : s.controls) {
            const UiActionResult r = UiAutomation::CanTap(UiAutomation::Find(control));
            EXPECT_TRUE(r.ok()) << control << ": " << r.message;
        }
        for (GameObject* go : shown) go->SetActive(false);
    }
    (void)ui;
}

struct FetchCase {
    const char* name;
    FetchScript outcome;
    bool newWinScreen;   // the server asks for the alternative win screen
    int hub;             // the hub scene that loads
    double notBefore;    // seconds from boot before which no hub may load
    const char* cohort;  // the cohort reported, or null for none
};

class RemoteBranchesTest : public ContentTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(RemoteBranchesTest, LoadsItsHub) {
    const FetchCase& c = GetParam();
    ASSERT_TRUE(headless.remoteConfig);
    headless.remoteConfig->SetServerValue("use_new_winscreen", Json(c.newWinScreen));
    headless.remoteConfig->SetServerValue("user_cohort", Json("B"));
    headless.remoteConfig->QueueFetchOutcome(c.outcome);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 1 || ActiveScene() == 3; }, 15)) << "no hub loaded";
    EXPECT_EQ(ActiveScene(), c.hub);
    EXPECT_GE(world->time.unscaledTime, c.notBefore);
    const auto& events = headless.analytics->Events();
    if (c.cohort) {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].parameters.GetString("name"), c.cohort);
    } else {
        EXPECT_TRUE(events.empty());
    }
    // Whatever the branch, the hub goes on to a playable level.
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 2 && State() == States::Ready; }, 5));
    EXPECT_EQ(UiManager::HubSceneIndex(), c.hub);
}

INSTANTIATE_TEST_SUITE_P(
    Fetch, RemoteBranchesTest,
    ::testing::Values(FetchCase{"SuccessNewWinScreen", FetchScript::Success, true, 3, 2.0, "B"},
                      FetchCase{"SuccessClassic", FetchScript::Success, false, 1, 2.0, "B"},
                      FetchCase{"Failure", FetchScript::Failure, true, 1, 2.0, nullptr},
                      FetchCase{"Throttled", FetchScript::Throttled, true, 1, 2.0, nullptr},
                      FetchCase{"Cancelled", FetchScript::Cancelled, true, 1, 2.0, nullptr},
                      FetchCase{"NeverAnswers", FetchScript::Pending, true, 1,
                                ExampleRemoteConfigABtests::ServiceTimeoutSeconds, nullptr}),
    [](const ::testing::TestParamInfo<FetchCase>& param) { return std::string(param.param.name); });

// Runs one call from its Update, as a trigger inside a frame would.
class CallInUpdate : public Behaviour {
public:
    std::function<void()> call;
    void Update() override {
        if (!call) return;
        auto once = std::move(call);
        call = nullptr;
        once();
    }
};

TEST_F(ScenesTest, AHubReloadBeforeTheLevelEndRunsCancelsItAndShowsTheMenu) {
    BootToLevel();
    GameManager::instance->GameStart();
    auto* caller = GameObject::Create("Caller")->AddComponent<CallInUpdate>();
    DontDestroyOnLoad(caller->gameObject());
    caller->call = [] {
        GameManager::instance->LevelComplete(2.f, true, true);
        SceneManager::LoadScene(1);  // carried out at the end of this frame, before the sequence resumes
    };
    world->RunFrames(1);
    ASSERT_EQ(ActiveScene(), 1);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 2; }, 3));
    world->RunSeconds(4);
    // The level end never ran: no counters, no outcome, no screen.
    EXPECT_EQ(Stored("main_levelno"), 0);
    EXPECT_EQ(headless.attribution->NewLevelNotifications(), 0);
    EXPECT_TRUE(headless.analytics->ProgressionEvents().size() == 1);  // the start only
    EXPECT_FALSE(Shown("ui_LevelComplete"));
    EXPECT_TRUE(Shown("ui_MainMenu"));
    EXPECT_EQ(FindObjectsOfType<DontReload>(true).size(), 1u);
    EXPECT_EQ(CurrentLevelId(), 1);
}

TEST_F(ScenesTest, ALostLevelReplaysTheSameIdAndASkipAfterTheLossAdvances) {
    BootToLevel();
    // Lost, retried: the same level again.
    PlayLevel(false);
    EXPECT_TRUE(Shown("FailDialogue"));
    Tap("btn_Retry_fail");
    WaitForNextLevel();
    EXPECT_EQ(CurrentLevelId(), 1);
    EXPECT_EQ(Stored("main_levelno"), 0);
    EXPECT_EQ(TextOf("levelNo"), "LEVEL 1");

    // Lost again, skipped through the video: the next level.
    PlayLevel(false);
    headless.ads->QueueRewardedOutcome(RewardedOutcome::Rewarded);
    Tap("btn_SkipLevel_fail");
    WaitForNextLevel();
    EXPECT_EQ(CurrentLevelId(), 2);
    EXPECT_EQ(Stored("main_levelno"), 1);
    EXPECT_EQ(Stored("list_levelno"), 1);
    EXPECT_EQ(TextOf("levelNo"), "LEVEL 2");

    // With no video ready the skip replays its hint and nothing is skipped.
    PlayLevel(false);
    headless.ads->SetRewardedReady(false);
    Tap("btn_SkipLevel_fail");
    world->RunSeconds(1);
    EXPECT_TRUE(Shown("FailDialogue"));
    EXPECT_EQ(Stored("main_levelno"), 1);
}

TEST_F(ScenesTest, WinsPayAtOnceAndTheRatePromptComesOnceAtTheThirdWin) {
    BootToLevel();
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE(win);
        PlayLevel(true);
        EXPECT_EQ(Shown("rateUsPanel"), win == 3);
        if (win == 3) Tap("btn_RateLater");
        const int before = Stored("currentCash");
        if (win == 4) {
            // Id 4 is a hard-level turn (interval 5): the panel pays nothing.
            ASSERT_TRUE(Shown("HardLevelPanel"));
            Tap("_btnPlayHardLevel");
            EXPECT_EQ(Stored("currentCash"), before);
        } else {
            const std::string shownBefore = TextOf("mainCashText");
            Tap("rejectButton");
            // Credited before the count-up has ended: leaving now loses nothing.
            EXPECT_EQ(Stored("currentCash"), before + 300);
            world->RunSeconds(0.4);
            EXPECT_EQ(TextOf("mainCashText"), shownBefore);
        }
        WaitForNextLevel();
        EXPECT_EQ(Stored("main_levelno"), win);
    }
    EXPECT_EQ(Stored("rateusDemo"), 1);
    EXPECT_EQ(Stored("currentCash"), 900);
    EXPECT_EQ(TextOf("mainCashText"), "900");
}

// A turbo bought with cash shows the new balance in the upper bar at once.
TEST_F(ScenesTest, TheCashCounterFollowsATurboPurchase) {
    BootToLevel();
    PlayerPrefs::SetInt("currentCash", 1234);
    UITurboBooster::OnActivateLevelTurbo.Invoke();
    EXPECT_EQ(TextOf("mainCashText"), "1,234");
    // One screen manager listens, however many hub loads brought a copy of it.
    PlayLevel(true);
    Tap("rejectButton");
    WaitForNextLevel();
    PlayerPrefs::SetInt("currentCash", 99);
    UITurboBooster::OnActivateLevelTurbo.Invoke();
    EXPECT_EQ(TextOf("mainCashText"), "99");
}

// Accepting the rate prompt opens the game's store page from the shipped settings.
TEST_F(ScenesTest, RatingOpensTheStorePage) {
    PlayerPrefs::SetInt("main_levelno", 2);
    PlayerPrefs::SetInt("list_levelno", 2);
    BootToLevel();
    PlayLevel(true);
    ASSERT_TRUE(Shown("rateUsPanel"));
    Tap("btn_RateNow");
    EXPECT_FALSE(Shown("rateUsPanel"));
    ASSERT_TRUE(headless.links);
    EXPECT_EQ(headless.links->Opened(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.tapdrive.game"});
    // The end screen is still there to collect from.
    Tap("rejectButton");
    EXPECT_EQ(Stored("currentCash"), 300);
}

// The verdict of a won level does not stay up over the next level's failure screen.
TEST_F(ScenesTest, TheVerdictShowsOnWinsOnly) {
    BootToLevel();
    PlayLevel(true);
    EXPECT_TRUE(Shown("ui_FinalGrading"));
    const std::string verdict = TextOf("ui_FinalGrading");
    EXPECT_TRUE(verdict == "FLAWLESS!" || verdict == "PERFECT RUN!" || verdict == "NOT A SCRATCH!")
        << verdict;
    Tap("rejectButton");
    WaitForNextLevel();
    PlayLevel(false);
    EXPECT_TRUE(Shown("FailDialogue"));
    EXPECT_FALSE(Shown("ui_FinalGrading"));
}

// The grading texts pop up styled and are removed by the end of their own animation.
TEST_F(ScenesTest, GradingTextsPopUpAndRemoveThemselves) {
    BootToLevel();
    auto* grading = FindObjectOfType<GradingText>();
    auto* chain = FindObjectOfType<GradingTextEvents>();
    ASSERT_TRUE(grading && chain);
    auto copies = [] {
        std::vector<Text*> shown;
        for (Text* t : FindObjectsOfType<Text>()) {
            if (t->gameObject()->name == "GradingTextTemplate(Clone)") shown.push_back(t);
        }
        return shown;
    };
    grading->DisplaySuccessMessage("GREAT!");
    world->RunFrames(1);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0]->text, "GREAT!");
    EXPECT_EQ(copies()[0]->colorGradientPreset->name, "Vertical_Golden");
    world->RunSeconds(1.3);  // the bouncy pop-up lasts 1.2 s
    EXPECT_TRUE(copies().empty());

    // A chain of three quick collections: the count replaces itself, then a praise word.
    for (int i = 0; i < 3; ++i) {
        chain->CallFriendCollected();
        world->RunSeconds(0.2);
    }
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0]->text, "+3");
    EXPECT_EQ(copies()[0]->font->name, "Outlined");
    world->RunSeconds(0.4);
    bool praised = false;
    for (Text* t : copies()) praised |= t->text == "Nice" || t->text == "Great" || t->text == "Perfect";
    EXPECT_TRUE(praised);
    world->RunSeconds(1.5);
    EXPECT_TRUE(copies().empty());
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

// A store that starts refusing writes mid-game (the disk filled): the player is told once that
// progress is not being saved, the notice goes after a few seconds, and play goes on.
TEST_F(ScenesTest, AStoreThatRefusesWritesIsToldToThePlayerOnce) {
    auto owned = std::make_unique<RefusingStore>();
    RefusingStore* store = owned.get();
    PlayerPrefs::Install(std::move(owned));
    BootToLevel();
    EXPECT_FALSE(Shown("SaveFailureNotice"));

    LogCapture log;
    store->refuseFlush = true;
    store->refusedKeys.insert("currentCash");
    PlayerPrefs::SetInt("currentCash", 5);  // refused
    PlayerPrefs::Save();                    // refused as well: still one notice
    EXPECT_TRUE(Shown("SaveFailureNotice"));
    EXPECT_EQ(log.Count(LogLevel::Error, "SaveFailureNotice:"), 1);
    EXPECT_TRUE(RunUntil([&] { return !Shown("SaveFailureNotice"); }, 6)) << "the notice goes by itself";

    PlayerPrefs::SetInt("currentCash", 6);
    world->RunFrames(2);
    EXPECT_FALSE(Shown("SaveFailureNotice")) << "once per run";
    EXPECT_EQ(State(), GameStates::Ready) << "play goes on";
}

}  // namespace
}  // namespace td::test
