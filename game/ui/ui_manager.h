#pragma once
// The screen manager: switches the overlay screens (menu, loading overlays, upper bar with the
// cash counter, the end-of-level screen with its dialogues, the panels after the payout) and runs
// the timed sequences of a level's end: opening the end screen, the payout count-up that credits
// the level's cash and routes the player on. The fail, retry, skip, hard-level and rate-prompt
// handlers live here too (their bodies are in ui_manager_flows.cpp).
//
// Reach it through UiManager::instance (null when none is alive). It sits under the persistent
// root, so its sequences go on while the level scene replaces the hub scene.
//
// Scene contract: `ui_LevelComplete` holds the children "CompleteDialogue", "FailDialogue",
// "HardLevelPanel" and "AccelerationRVPanel"; `rewardAdButton` holds the no-video notice "noad";
// the first child of `btn_SkipLevel_fail` is the hint replayed when no video is ready.
// Every reference may be missing: a missing one is skipped.
#include <memory>
#include <string>

#include "game/flow/so_brunex_extra_settings.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class UiManager : public Behaviour {
public:
    // --- screens and controls (set in the scene) ---
    Ref<GameObject> ui_MainMenu;
    Ref<GameObject> ui_Gameplay;
    Ref<GameObject> ui_UpperPanel;
    Ref<GameObject> ui_LevelComplete;
    Ref<GameObject> ui_FinalGrading;
    Ref<GameObject> ui_RewardPanel;
    Ref<GameObject> ui_AccelerationPanel;
    Ref<GameObject> WinscreenBackground;  // one child per win-screen background
    Ref<GameObject> rateUsPanel;
    Ref<GameObject> NewrateUsPanel;
    Ref<GameObject> loading;   // the first load after the app starts
    Ref<GameObject> loading2;  // every later load
    Ref<Image> loadingBar;
    Ref<GameObject> tapToPlay;
    Ref<GameObject> settingsBtn;
    Ref<GameObject> skipButton;
    Ref<GameObject> restartButton;
    Ref<GameObject> cashParticles;
    Ref<Text> mainCashText;  // its parent object is the counter's frame
    Ref<Text> collectCoinsTxt;
    Ref<Text> btnTxt_3x;
    Ref<Text> levelNo;
    Ref<Button> buttonMultiplier;
    Ref<Button> rejectButton;
    Ref<Transform> rewardAdButton;
    Ref<Button> btn_SkipLevel_fail;
    Ref<Button> btn_Retry_fail;
    Ref<Button> _btnPlayHardLevel;
    Ref<Button> _btnSkipHardLevel;
    Ref<Image> fillImage;
    Ref<Image> lockImage;
    std::shared_ptr<SOBrunexExtraSettings> _extraSettings;

    // --- settings ---
    // The app store page prefix; the application identifier is appended to it.
    std::string storePageAddress = "https://play.google.com/store/apps/details?id=";
    std::string applicationIdentifier = "com.tapdrive.game";

    // --- run-time state ---
    bool isLevelFail = false;  // the outcome handed to the end screen: true = won
    int coinMultiplier = 1;
    int cashToAdd = 0;
    int counter = 0;
    bool IsRetry = false;
    Ref<GameObject> gb;  // the live copy of the no-video notice

    static inline Ref<UiManager> instance;
    // True until the first loading overlay of the run has been shown.
    static inline bool onceloading = true;

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- screen operations ---
    void Init();
    void PlayButtonMethod();
    void Loading(bool value);
    void GameStart();
    void LevelComplete(float delay, bool levelBool);
    void UpdateTextUI();
    void UpdateCashUI();
    void UpdateCashUIBuyingTurbo();
    void EnableCashCounterText(bool value);
    void _OnRestart(bool isComplete);
    void ChangeCoinMuliplier(int multiplier);
    void OnAdAvailableOnButton();
    void OnCancleReward();
    void OnCancelAcceleration();
    void GoTONextLevel();
    void PlayButtonHaptic();
    void CheckSetting();

    // --- fail, skip, hard-level and rate flows ---
    void ResetLevelFailScreen();
    void SkipLevel_fail();
    void PlayHardLevel();
    void SkipHardLevel();
    void EnableRateus();
    void OnYesRateus();
    void DisableRateus();

    // --- timed sequences ---
    Sequence LoadScene();
    Sequence LevelCompleteDelay(float delay, bool levelBool);
    Sequence WaitBeforeClearScreen(int noOfCoins, float duration);

    // The build index of the hub scene (the remote configuration's, 1 without one).
    static int HubSceneIndex();

private:
    void Retry();
    void Payout();
    void CloseHardLevelPanel();
    // After the payout or the hard-level choice: the acceleration offer, the reward panel, or the
    // next level.
    void RouteAfterPayout();
    bool RewardCarUnclaimed() const;
    void LoadHubScene();
    GameObject* LevelCompleteChild(const char* childName) const;
    void SetChildActive(const char* childName, bool value) const;
    void ApplyWinScreenBackground();
    bool IsHardLevelTurn() const;
    void ReplaySkipHint();

    // True from the start of a level's payout until the next level is prepared: a second payout
    // for the same level (a late multiplier reward, or the end screen's collect after an instant
    // win already paid) is refused.
    bool payoutStarted_ = false;
};

}  // namespace td
