/*
 * Runs a reward offer whose request and grant are separate paths. ClaimReward() only asks for the
 * video and leaves the buttons alone; the reward arrives through the static GrantBoost(), which
 * finds the panel through instance.
 */
#include "game/driving/rv_acceleration.h"

#include <string>

#include "game/flow/player_keys.h"
#include "game/liveops/s_ads.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"

namespace td {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void Click() {
    if (SoundManager::instance) SoundManager::instance->PlayGameSound(SoundManager::NameOfSounds::click);
}

}  // namespace

void RVAcceleration::Awake() {
    if (!instance) instance = this;
}

void RVAcceleration::OnEnable() {
    SetActive(_claimButton, true);
    SetActive(_loseButton, true);
    SetActive(noAdTxt, false);
}

void RVAcceleration::ClaimReward() {
    Click();
    S_Ads* ads = S_Ads::instance();
    if (ads && ads->is_RewardedVideoAvalaible()) {
        ads->ShowRewardedVideo(std::string(RewardNames::rv_acceleration));
        return;
    }
    SetActive(noAdTxt, true);
}

void RVAcceleration::LoseItAcceleration() {
    Click();
    SetActive(_claimButton, false);
    SetActive(_loseButton, false);
}

void RVAcceleration::OnVideoWatched() {
    SetActive(_claimButton, false);
    SetActive(_loseButton, false);
}

void RVAcceleration::GrantBoost() {
    // Stored before the panel is looked up, so a grant that arrives with the panel closed or
    // destroyed still counts.
    Keys::AccelerationBoost.Set(1);
    RVAcceleration* panel = instance.get();
    // An inactive panel is treated like a missing one, so a late grant does not push the player on
    // to the next level.
    if (!panel || !panel->gameObject()->activeInHierarchy()) {
        Log::Info("RVAcceleration: the boost is stored for the next level; no offer panel is open");
        return;
    }
    panel->OnVideoWatched();
    if (UiManager* ui = UiManager::instance.get()) ui->OnCancelAcceleration();
}

}  // namespace td
