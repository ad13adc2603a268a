// The screen manager's fail, retry, skip, hard-level and rate-prompt handlers.
#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "game/liveops/s_ads.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/tween.h"

namespace td {

namespace {

// The level counter at which the rate prompt may show.
constexpr int kRatePromptLevel = 3;

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void SetInteractable(const Ref<Button>& button, bool value) {
    if (button) button->interactable = value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fail dialogue

void UiManager::ResetLevelFailScreen() {
    SetInteractable(btn_SkipLevel_fail, true);
    SetInteractable(btn_Retry_fail, true);
}

void UiManager::Retry() {
    PlayButtonHaptic();
    CheckSetting();
    if (!IsRetry) {
        IsRetry = true;
        if (GameManager::instance) GameManager::instance->SetGameState(GameStates::Ready, "retry");
    }
    // The level counters are unchanged, so the hub plays the same level again; a skip advances
    // them before it comes here.
    SetActive(loading2, true);
    LoadHubScene();
}

void UiManager::SkipLevel_fail() {
    if (LevelManager::instance && LevelManager::instance->isTest_UnlockAllCars) {
        if (GameManager::instance) GameManager::instance->SkipLevelAfterFail();
        return;
    }
    if (SoundManager::instance) SoundManager::instance->PlayGameSound(SoundManager::NameOfSounds::click);

    S_Ads* ads = S_Ads::instance();
    if (ads && ads->is_RewardedVideoAvalaible()) {
        // The reward skips the level through GameManager::SkipLevelAfterFail and the retry path.
        ads->ShowRewardedVideo(std::string(RewardNames::onfail_skip_level));
        return;
    }
    ReplaySkipHint();
}

void UiManager::ReplaySkipHint() {
    if (!btn_SkipLevel_fail) return;
    Transform* button = btn_SkipLevel_fail->transform();
    if (button->childCount() == 0) return;
    GameObject* hint = button->GetChild(0)->gameObject();
    if (Tween::IsTweening(hint)) return;  // still playing: let it finish
    hint->SetActive(false);
    hint->SetActive(true);  // enabling it again replays its animation
}

// ---------------------------------------------------------------------------------------------
// Hard-level panel

void UiManager::CloseHardLevelPanel() {
    SetInteractable(_btnPlayHardLevel, false);
    SetInteractable(_btnSkipHardLevel, false);
    UpdateTextUI();
    SetChildActive("HardLevelPanel", false);
}

void UiManager::PlayHardLevel() {
    PlayButtonHaptic();
    CheckSetting();
    CloseHardLevelPanel();
    RouteAfterPayout();
}

void UiManager::SkipHardLevel() {
    PlayButtonHaptic();
    // One more level completed, so the upcoming hard level is passed over.
    if (LevelManager::instance) {
        LevelManager::instance->LevelComplete();
    } else {
        Log::Error("UiManager: no level manager; the hard level cannot be skipped and is played");
    }
    CheckSetting();
    CloseHardLevelPanel();
    RouteAfterPayout();
}

// ---------------------------------------------------------------------------------------------
// Rate prompt

void UiManager::EnableRateus() {
    if (Keys::MainLevelNo.Get() == kRatePromptLevel) SetActive(rateUsPanel, true);
}

void UiManager::OnYesRateus() {
    PlayButtonHaptic();
    DisableRateus();
    const std::string page = storePageAddress + applicationIdentifier;
    if (!Services::Links().OpenUrl(page))
        Log::Error("UiManager: the store page ", page, " could not be opened");
}

void UiManager::DisableRateus() {
    Time::SetTimeScale(1.f);
    PlayButtonHaptic();
    SetActive(rateUsPanel, false);
}

}  // namespace td
