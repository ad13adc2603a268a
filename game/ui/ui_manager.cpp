// The screen manager: creation, the menu and loading screens, the end-of-level screen, the
// payout count-up and the routing after it. The fail, skip, hard-level and rate handlers are in
// ui_manager_flows.cpp.
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/driving/ui_turbo_booster.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "game/liveops/analytics_controller.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/rewards/economy_manager.h"
#include "game/rewards/fill_reward.h"
#include "game/rewards/final_grading_text.h"
#include "game/ui/number_format.h"
#include "game/ui/setting_checker.h"
#include "game/ui/sound_manager.h"
#include "game/ui/zk_haptic_feed_back.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

namespace {

using Sounds = SoundManager::NameOfSounds;

constexpr float kEndScreenSettle = 0.5f;     // after the end screen opens
constexpr float kRemoteConfigWait = 1.f;     // once, when the remote values are not ready
constexpr float kLoadingOverlayHold = 0.5f;  // after the level scene is in
constexpr float kPayoutLead = 0.5f;          // before the count-up starts
constexpr float kPayoutDuration = 1.f;       // the count-up itself
constexpr float kPayoutTail = 0.5f;          // after the count-up, before routing on
constexpr float kNoVideoNoticeLife = 2.f;
constexpr float kLoadProgressDone = 0.9f;  // an asynchronous load reports 0.9 before the swap

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void SetInteractable(const Ref<Button>& button, bool value) {
    if (button) button->interactable = value;
}

void SetText(const Ref<Text>& label, std::string value) {
    if (label) label->text = std::move(value);
}

void SetGameState(GameStates state, const char* why) {
    if (GameManager::instance) GameManager::instance->SetGameState(state, why);
}

void PlaySound(Sounds id) {
    if (SoundManager::instance) SoundManager::instance->PlayGameSound(id);
}

// A balance after a credit, kept inside the stored 32-bit range (an overflow would otherwise wrap
// the balance negative).
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and enable

void UiManager::Awake() {
    if (!instance) instance = this;

    ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    if (!remote) return;  // no remote switches: the scene's own panels and backgrounds stay
    if (remote->NewPanelRate) rateUsPanel = NewrateUsPanel;
    if (remote->UseNewWinScreen) ApplyWinScreenBackground();
}

void UiManager::ApplyWinScreenBackground() {
    const float value = ExampleRemoteConfigABtests::_instance->IndexBackGroundWinScreen;
    // The value's text form read as a whole number: a value with a fraction (or not a number)
    // names no background, and neither does a position the container does not hold.
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 1e9f) {
        Log::Error("UiManager: win-screen background index ", value, " is not a whole number; none shown");
        return;
    }
    const int index = static_cast<int>(value);
    if (!WinscreenBackground) return;
    Transform* container = WinscreenBackground->transform();
    if (index < 0 || index >= container->childCount()) {
        Log::Error("UiManager: no win-screen background at index ", index, "; none shown");
        return;
    }
    container->GetChild(index)->gameObject()->SetActive(true);
}

void UiManager::OnEnable() {
    UITurboBooster::OnActivateLevelTurbo.Subscribe(this, &UiManager::UpdateCashUIBuyingTurbo);
    UpdateTextUI();
}

void UiManager::OnDisable() {
    UITurboBooster::OnActivateLevelTurbo.Unsubscribe(this, &UiManager::UpdateCashUIBuyingTurbo);
}

// ---------------------------------------------------------------------------------------------
// Menu and loading

void UiManager::Init() {
    SetActive(ui_MainMenu, true);
    SetActive(ui_Gameplay, false);
    // Hidden when the last level ended; the level being prepared has its own.
    SetActive(restartButton, true);
    SetActive(ui_LevelComplete, false);
    UpdateTextUI();
}

void UiManager::PlayButtonMethod() {
    SetActive(ui_UpperPanel, false);
    SetActive(ui_MainMenu, true);
    SetActive(skipButton, true);
    SetActive(tapToPlay, true);
    SetActive(settingsBtn, true);
    Loading(false);
    if (GameManager::instance) GameManager::instance->ResetTime();
    StartSequence(LoadScene());
    UpdateCashUI();
    ResetLevelFailScreen();
    payoutStarted_ = false;  // a new level: its payout has not been made yet
}

void UiManager::Loading(bool value) {
    SetActive(loading, false);
    SetActive(loading2, false);
    if (!value) return;
    SetActive(onceloading ? loading : loading2, true);
    onceloading = false;
}

Sequence UiManager::LoadScene() {
    Loading(true);
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    if (!remote || !remote->isRemoteConfigReady) {
        co_await Wait::Seconds(kRemoteConfigWait);  // once; the load goes on with the values at hand
    }
    SetActive(ui_UpperPanel, false);

    int sceneIndex = LevelManager::kLevelSceneIndex;
    if (LevelManager::instance) {
        sceneIndex = LevelManager::instance->GetSceneToLoad();
    } else {
        Log::Error("UiManager: no level manager; loading the level scene ", sceneIndex, " as it stands");
    }
    if (!SceneManager::IsRegistered(sceneIndex)) {
        Log::Error("UiManager: level scene ", sceneIndex, " is not registered; the load is dropped");
        co_return;
    }
    const std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(sceneIndex);
    while (!operation->isDone) {
        if (loadingBar) loadingBar->fillAmount = Mathf::Clamp01(operation->progress / kLoadProgressDone);
        co_await Wait::NextFrame();
    }
    SetActive(ui_UpperPanel, true);
    CheckSetting();
    co_await Wait::Seconds(kLoadingOverlayHold);
    Loading(false);
}

void UiManager::GameStart() {
    if (AnalyticsController::instance) AnalyticsController::instance->OnPlayAnalytics();
}

// ---------------------------------------------------------------------------------------------
// Labels

void UiManager::UpdateTextUI() {
    // Level numbers far beyond any real progress are shown as they come; the +1 cannot overflow.
    const long long shown = static_cast<long long>(Keys::MainLevelNo.Get()) + 1;
    SetText(levelNo, "LEVEL " + std::to_string(shown));
}

void UiManager::UpdateCashUI() {
    if (EconomyManager::instance) {
        cashToAdd = EconomyManager::instance->GetCashToAddEachLevel();
    } else {
        Log::Error("UiManager: no economy manager; the payout stays at ", cashToAdd);
    }
    SetText(mainCashText, FormatN0(Keys::CurrentCash.Get()));
    SetText(collectCoinsTxt, "+" + std::to_string(cashToAdd));
    SetText(btnTxt_3x, "+" + std::to_string(3LL * cashToAdd));
}

void UiManager::UpdateCashUIBuyingTurbo() {
    SetText(mainCashText, FormatN0(Keys::CurrentCash.Get()));
}

void UiManager::EnableCashCounterText(bool value) {
    if (!mainCashText) return;
    if (Transform* frame = mainCashText->transform()->parent()) frame->gameObject()->SetActive(value);
}

// ---------------------------------------------------------------------------------------------
// End of level

void UiManager::LevelComplete(float delay, bool levelBool) {
    StartSequence(LevelCompleteDelay(delay, levelBool));
}

GameObject* UiManager::LevelCompleteChild(const char* childName) const {
    if (!ui_LevelComplete) return nullptr;
    Transform* child = ui_LevelComplete->transform()->Find(childName);
    if (!child) {
        Log::Error("UiManager: the end screen has no child \"", childName, "\"");
        return nullptr;
    }
    return child->gameObject();
}

void UiManager::SetChildActive(const char* childName, bool value) const {
    if (GameObject* child = LevelCompleteChild(childName)) child->SetActive(value);
}

bool UiManager::IsHardLevelTurn() const {
    const SOBrunexExtraSettings* settings = _extraSettings.get();
    if (!settings || !settings->Enable_HardLevels) return false;
    // The interval must be positive; zero or less never selects the hard-level panel.
    if (settings->HardLevelsInterval <= 0) return false;
    if (!LevelManager::instance) return false;  // no level id to test: the plain dialogue
    const long long next = static_cast<long long>(LevelManager::instance->currentLevelId) + 1;
    return next % settings->HardLevelsInterval == 0;
}

Sequence UiManager::LevelCompleteDelay(float delay, bool levelBool) {
    SetActive(ui_UpperPanel, false);
    SetActive(skipButton, false);
    co_await Wait::Seconds(delay);

    EnableCashCounterText(true);
    if (fillImage) fillImage->fillAmount = 0.f;
    if (lockImage) lockImage->gameObject()->SetActive(true);
    isLevelFail = levelBool;
    SetChildActive("FailDialogue", false);
    SetChildActive("CompleteDialogue", false);
    SetActive(cashParticles, false);
    SetInteractable(rejectButton, true);
    SetInteractable(buttonMultiplier, true);
    SetInteractable(_btnPlayHardLevel, true);
    SetInteractable(_btnSkipHardLevel, true);
    coinMultiplier = 1;

    if (levelBool) {
        IsRetry = false;
        UpdateCashUI();
        PlaySound(Sounds::levelComplete);
        SetActive(ui_LevelComplete, true);
        SetChildActive(IsHardLevelTurn() ? "HardLevelPanel" : "CompleteDialogue", true);
        if (_extraSettings && _extraSettings->LevelCompleteGrading) {
            if (ui_FinalGrading) {
                if (auto* grading = ui_FinalGrading->GetComponent<FinalGradingText>())
                    grading->SetTextBasedOnLives();
            }
            SetActive(ui_FinalGrading, true);
        } else {
            SetActive(ui_FinalGrading, false);
        }
    } else {
        PlaySound(Sounds::levelFail);
        // The verdict belongs to a won level: the last win's must not stay up over the failure.
        SetActive(ui_FinalGrading, false);
        SetChildActive("FailDialogue", true);
    }
    SetActive(ui_LevelComplete, true);
    co_await Wait::Seconds(kEndScreenSettle);
}

// ---------------------------------------------------------------------------------------------
// Payout

void UiManager::_OnRestart(bool isComplete) {
    if (isComplete) {
        Payout();
    } else {
        Retry();
    }
}

void UiManager::ChangeCoinMuliplier(int multiplier) {
    // Kept inside the int range: repeated grants saturate instead of wrapping.
    coinMultiplier = ClampToInt(static_cast<long long>(coinMultiplier) * multiplier);
}

void UiManager::Payout() {
    PlayButtonHaptic();
    CheckSetting();
    SetInteractable(rejectButton, false);
    SetInteractable(buttonMultiplier, false);
    if (payoutStarted_) {
        Log::Error("UiManager: this level's payout has already started; a second one is refused");
        return;
    }
    payoutStarted_ = true;
    UpdateTextUI();
    SetActive(cashParticles, true);
    StartSequence(WaitBeforeClearScreen(cashToAdd, kPayoutDuration));
}

Sequence UiManager::WaitBeforeClearScreen(int noOfCoins, float duration) {
    counter = 0;
    float elapsed = 0.f;
    const long long amount = static_cast<long long>(noOfCoins) * coinMultiplier;
    const int start = Keys::CurrentCash.Get();
    const int target = ClampToInt(start + amount);
    Keys::CurrentCash.Set(target);  // credited before any animation: leaving now loses nothing
    PlayerPrefs::Save();            // and a power cut neither

    co_await Wait::Seconds(kPayoutLead);

    while (elapsed < duration) {
        if (counter % 3 == 0) ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
        if (counter % 2 == 0 && SoundManager::instance) {
            SoundManager* sounds = SoundManager::instance.get();
            sounds->Pitch(sounds->ClipOf(Sounds::cashCounter));
        }
        const double shown = start + (static_cast<double>(target) - start) * elapsed / duration;
        SetText(mainCashText, FormatN0(shown));
        elapsed += Time::deltaTime();
        ++counter;
        co_await Wait::NextFrame();
    }
    SetText(mainCashText, FormatN0(target));
    SetText(mainCashText, FormatN0(Keys::CurrentCash.Get()));

    co_await Wait::Seconds(kPayoutTail);

    SetChildActive("CompleteDialogue", false);
    RouteAfterPayout();
}

bool UiManager::RewardCarUnclaimed() const {
    if (!ui_RewardPanel) return false;
    const FillReward* reward = ui_RewardPanel->GetComponent<FillReward>();
    return reward && reward->CheckAllCarUnlocked();
}

void UiManager::RouteAfterPayout() {
    if (_extraSettings && _extraSettings->Enable_RVAcceleration) {
        if (GameObject* offer = LevelCompleteChild("AccelerationRVPanel")) {
            offer->SetActive(true);
            return;
        }
        // Without the offer panel the player would be stuck here: go on to the next level.
    }
    if (RewardCarUnclaimed()) {
        ui_RewardPanel->SetActive(true);
        return;
    }
    LoadHubScene();
}

// ---------------------------------------------------------------------------------------------
// Leaving the end screen

void UiManager::OnAdAvailableOnButton() {
    PlayButtonHaptic();
    if (gb) return;  // the notice is still up
    if (!rewardAdButton) return;
    Transform* notice = rewardAdButton->Find("noad");
    if (!notice) {
        Log::Error("UiManager: the multiplier button has no \"noad\" notice");
        return;
    }
    GameObject* copy = Instantiate(notice->gameObject(), rewardAdButton.get());
    if (!copy) return;
    copy->transform()->SetPosition(notice->position());
    gb = copy;
    copy->SetActive(true);
    Destroy(copy, kNoVideoNoticeLife);
}

void UiManager::OnCancleReward() {
    SetActive(ui_RewardPanel, false);
    SetGameState(GameStates::Ready, "reward declined");
    GoTONextLevel();
}

void UiManager::OnCancelAcceleration() {
    SetActive(ui_AccelerationPanel, false);
    SetGameState(GameStates::Ready, "acceleration declined");
    SetActive(loading2, true);
    LoadHubScene();
}

void UiManager::GoTONextLevel() {
    SetActive(loading2, true);
    LoadHubScene();
}

int UiManager::HubSceneIndex() {
    if (const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get()) {
        return remote->GamePlaySceneIndex;
    }
    return ExampleRemoteConfigABtests::DefaultHubSceneIndex;
}

void UiManager::LoadHubScene() {
    SceneManager::LoadSceneAsync(HubSceneIndex());
}

// ---------------------------------------------------------------------------------------------
// Feedback and settings

void UiManager::PlayButtonHaptic() {
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
    PlaySound(Sounds::click);
}

void UiManager::CheckSetting() {
    if (SoundManager::instance) SoundManager::instance->CheckSound();
    // Every checker found goes, not only the first: one destroyed earlier in this frame is still
    // listed until the frame ends, and must not shadow the one made after it.
    for (SettingChecker* old : FindObjectsOfType<SettingChecker>(true)) Destroy(old->gameObject());
    GameObject* checker = GameObject::Create("SettingChecker");
    checker->AddComponent<SettingChecker>();
}

}  // namespace td
