/*
 * Drives the level life cycle as a small state machine and hands each result to the interface. A
 * driven end goes through LevelComplete(), its sequence and LevelCompleteAfterAd(); a skip does
 * its bookkeeping at once, without a sequence. _delay and _levelBool carry the result to the last
 * step, and onceCheck limits the screen request to one per arming. The interface, analytics and
 * level managers are looked up at each use and may be absent.
 */
#include "game/flow/game_manager.h"

#include "game/flow/game_play.h"
#include "game/flow/level_manager.h"
#include "game/flow/mini_games_data_script.h"
#include "game/flow/player_keys.h"
#include "game/liveops/analytics_controller.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/liveops/s_ads.h"
#include "game/rewards/economy_manager.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/services.h"

namespace td {

namespace {

// The in-level restart button is hidden and the sound pitch returns to normal whenever a level
// ends, whichever way.
void HideRestartAndResetPitch() {
    if (UiManager* ui = UiManager::instance) {
        if (GameObject* button = ui->restartButton) button->SetActive(false);
    }
    if (SoundManager* sound = SoundManager::instance) sound->ResetPitch();
}

void ReportLevelComplete() {
    if (AnalyticsController* analytics = AnalyticsController::instance) analytics->LevelCompleteAnalytics();
}

void AdvanceLevelCounters() {
    if (LevelManager* levels = LevelManager::instance) {
        levels->LevelComplete();
    } else {
        Log::Error("GameManager: no level manager; the level counters stay as they are");
    }
}

}  // namespace

const char* GameManager::StateName(GameStates state) {
    switch (state) {
        case GameStates::Loading:
            return "Loading";
        case GameStates::Ready:
            return "Ready";
        case GameStates::Running:
            return "Running";
        case GameStates::LevelComplete:
            return "LevelComplete";
        case GameStates::LevelFailed:
            return "LevelFailed";
    }
    return "?";
}

void GameManager::SetGameState(GameStates state, const char* why) {
    if (state == gameState) return;
    Log::Info("game state: ", StateName(gameState), " -> ", StateName(state), " (", why, ")");
    gameState = state;
}

void GameManager::Awake() {
    // The first live manager stays registered; a later copy does not replace it.
    if (!instance) instance = this;
}

void GameManager::Start() {
    SetGameState(GameStates::Loading, "start-up");
    Init();
    SetGameState(GameStates::Ready, "start-up");
}

void GameManager::Init() {
    // Also stops a level-end sequence that is still waiting, so it cannot open its screen over the
    // next level. gameState is left alone; GameStart() moves it to Running.
    StopAllSequences();
    Time::SetTimeScale(1.f);
    if (UiManager* ui = UiManager::instance) ui->Init();
}

void GameManager::GameStart() {
    SetGameState(GameStates::Running, "first touch");
    if (UiManager* ui = UiManager::instance) ui->GameStart();
    onStartEvent.Invoke();
    if (EconomyManager* economy = EconomyManager::instance) economy->ResetCash();
}

void GameManager::LevelComplete(float delay, bool levelBool, bool /*ads*/) {
    // Only the first end of a run counts: the state changes here at once, so a second call, even
    // in the same frame, returns. A loss also sets the LevelComplete state; levelBool alone tells
    // the two apart.
    if (gameState != GameStates::Running) return;
    SetGameState(GameStates::LevelComplete, levelBool ? "level won" : "level lost");
    StartSequence(LevelCompleteSequence(delay, levelBool));
}

Sequence GameManager::LevelCompleteSequence(float delay, bool levelBool) {
    // Resumes on the next frame whatever the time scale.
    co_await Wait::Realtime(0.f);
    HideRestartAndResetPitch();
    // A skip in between has taken over the level end.
    if (gameState != GameStates::LevelComplete) co_return;
    Services::Attribution().NotifyNewLevel();
    ResetTime();
    // Arms the one request LevelCompleteAfterAd() may make; the result is stored with it because
    // the rating path gets there only after a wait.
    onceCheck = true;
    _delay = delay;
    _levelBool = levelBool;
    if (levelBool) {
        ReportLevelComplete();
        AdvanceLevelCounters();
    } else if (AnalyticsController* analytics = AnalyticsController::instance) {
        analytics->LevelFailedAnalytics();
    }
    // Offered once per installation, at the level end that brings the count to exactly 3 by
    // driving; "main_levelno" is read after the increment above.
    if (Keys::RateUsDemo.Get() == 0 && levelBool && Keys::MainLevelNo.Get() == kRatePromptLevel) {
        // The flag is set before the prompt opens, so the offer is spent even if the player
        // ignores it. The test is for equality, so a win that brings the count to 4 offers
        // nothing.
        Keys::RateUsDemo.Set(1);
        if (UiManager* ui = UiManager::instance) ui->EnableRateus();
        StartSequence(LevelCompleteAfterDelay(kRatePromptHandOver));
    } else {
        LevelCompleteAfterAd();
    }
}

Sequence GameManager::LevelCompleteAfterDelay(float duration) {
    if (GamePlay* play = GamePlay::instance) play->EnableSkipAdButton(false);
    // Real time, so a time scale of 0 cannot hold back the end screen.
    co_await Wait::Realtime(duration);
    LevelCompleteAfterAd();
}

void GameManager::LevelCompleteAfterAd() {
    if (GamePlay* play = GamePlay::instance) {
        if (GameObject* panel = play->levelUpPanelForSkip) panel->SetActive(false);
    }
    // The panel is hidden on every call, but the screen is requested only while armed; the flag is
    // cleared first, so a repeated or nested call stops here.
    if (!onceCheck) return;
    onceCheck = false;
    if (UiManager* ui = UiManager::instance) ui->LevelComplete(_delay, _levelBool);
}

void GameManager::SkipLevel() {
    // Unlike LevelComplete() there is no Running check, so a skip works from any state.
    SetGameState(GameStates::LevelComplete, "level skipped");
    onceCheck = true;
    OnSkipLevelEvent.Invoke();
    AdvanceLevelCounters();
    ReportLevelComplete();
    HideRestartAndResetPitch();
    // Both must be set before LevelCompleteAfterAd(), which passes them on: a skip counts as a win
    // with no delay.
    _levelBool = true;
    _delay = 0.f;
    LevelCompleteAfterAd();
}

void GameManager::SkipLevelAfterFail() {
    SetGameState(GameStates::LevelComplete, "skip after a failure");
    onceCheck = true;
    OnSkipLevelEvent.Invoke();
    ReportLevelComplete();
    HideRestartAndResetPitch();
    _delay = 0.f;
    _levelBool = true;
    AdvanceLevelCounters();
    // The retry path loads the hub again, which starts the following level; no level-complete
    // screen is requested and onceCheck stays set.
    if (UiManager* ui = UiManager::instance) ui->_OnRestart(false);
}

void GameManager::ResetTime() {
    // Init() restores only the time scale; a level end also restores the physics step and the
    // frame rate.
    Time::SetTimeScale(1.f);
    Time::SetFixedDeltaTime(kFixedStep);
    Application::SetTargetFrameRate(kFrameRate);
}

void GameManager::OnRestart() {
    // Without a remote configuration holder the hub is the default scene 1.
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance;
    SceneManager::LoadScene(remote ? remote->GamePlaySceneIndex
                                   : ExampleRemoteConfigABtests::DefaultHubSceneIndex);
}

void GameManager::DisplayAd() {
    if (GamePlay* play = GamePlay::instance) {
        if (GameObject* panel = play->levelUpPanelForSkip) panel->SetActive(true);
    }
    S_Ads::instance()->Show_Interstitial();
}

void GameManager::Jadu() {
    // Forced, because LevelComplete() returns at once in any other state.
    SetGameState(GameStates::Running, "instant win");
    LevelComplete(0.f, true, false);
    if (UiManager* ui = UiManager::instance) ui->_OnRestart(true);
}

void GameManager::SetMiniGameShadow(int index) {
    if (!miniGamesData) {
        Log::Error("GameManager: SetMiniGameShadow(", index, ") without shadow presets; nothing changes");
        return;
    }
    const auto& presets = miniGamesData->_GraphicsData;
    // With three presets, 0 to 2 apply; -1 and 3 change nothing and are not logged.
    if (index < 0 || static_cast<size_t>(index) >= presets.size()) return;
    QualitySettings::SetShadowDistance(presets[static_cast<size_t>(index)].ShadowDistance);
}

}  // namespace td
