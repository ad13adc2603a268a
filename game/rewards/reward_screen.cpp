/*
 * Runs the reward bar from stored progress, with the picture following behind. OnEnable passes
 * over claimed cars, stores the raised progress and starts Fill; a full bar, whether just filled
 * or found full in the store, leads to Reveal, which records the car in `revealed_`. Both controls
 * pass their answer to Decide, which works from `revealed_` and clears it once the store has
 * accepted the change, and then UpdateUI_OnCancle puts the bar's elements back.
 */
#include "game/rewards/reward_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/player_keys.h"
#include "game/ui/sound_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void SetActive(Graphic* graphic, bool value) {
    if (graphic) graphic->gameObject()->SetActive(value);
}

void Click() {
    if (SoundManager::instance) SoundManager::instance->PlayGameSound(SoundManager::NameOfSounds::click);
}

// An index without a sprite leaves the current picture in place.
void SetSprite(Image* image, const std::vector<SpriteHandle>& sprites, int32_t index) {
    if (!image || index < 0 || static_cast<size_t>(index) >= sprites.size()) return;
    image->sprite = sprites[static_cast<size_t>(index)];
}

// The stored progress, read as 0 when it is not a number or below 0.
float StoredProgress() {
    const float p = Keys::RewardProgression.Get();
    return std::isnan(p) || p < 0.f ? 0.f : p;
}

}  // namespace

int32_t RewardScreen::carIndex() {
    return Keys::RawardedCar.Get();
}
void RewardScreen::setCarIndex(int32_t value) {
    Keys::RawardedCar.Set(value);
}

float RewardScreen::CalculatePercentage(float value, float target) {
    return value / target * 100.f;
}

void RewardScreen::Awake() {
    if (!instance) instance = this;
}

void RewardScreen::OnEnable() {
    // A reveal from an earlier opening must not be claimable until Reveal has shown the car again.
    revealed_.reset();
    int32_t index = carIndex();
    if (index < 0) {
        Log::Error("RewardScreen: stored reward index ", index, " is below 0; the first reward car is used");
        index = 0;
        setCarIndex(0);
    }
    // A car already claimed (through the car fill reward) is passed over: the bar fills towards
    // a car the player does not have.
    const int32_t claimedFrom = index;
    // With `rewardCars` {8, 9, 10}, `maxRewardCars` 3 and cars 8 and 9 claimed, index 0 moves to
    // 2. The size check has to come before the lookup, as `maxRewardCars` can be larger than the
    // list.
    while (index < maxRewardCars && static_cast<size_t>(index) < rewardCars.size() &&
           Keys::CarClaimed(rewardCars[static_cast<size_t>(index)]).Get() == 1) {
        ++index;
    }
    if (index != claimedFrom) setCarIndex(index);
    if (index >= maxRewardCars) {
        SetActive(levelUpInnerPanel, true);  // every reward car has been offered
        return;
    }
    SetPictures(index);
    SetActive(rewardPanel, true);
    SetActive(getRewardBtn, false);
    SetActive(loseItBtn, false);

    const float p = StoredProgress();
    if (p >= 1.f) {
        // The last opening's fill reached the end but its reveal was never seen.
        if (fill) fill->fillAmount = 1.f;
        ShowPercent(1.f);
        Reveal();
        return;
    }
    if (fill) fill->fillAmount = p;
    if (percentText) percentText->text = std::to_string(static_cast<int>(p * 100.f)) + "%";
    const float target = p + perLevelReward;
    // Stored before the animation starts, so the opening counts even if the panel closes during
    // the fill. From 0.5 with a reward of 0.1 the store holds 0.6 at once while the bar still
    // shows 50%. A sum above 1 is stored as it is and read as full next time.
    Keys::RewardProgression.Set(target);
    StartSequence(Fill(target));
}

void RewardScreen::OnDisable() {
    SetActive(levelUpInnerPanel, false);
}

void RewardScreen::SetPictures(int32_t index) {
    SetSprite(fill_bg, bg_sprites, index);
    SetSprite(fill, fillSprites, index);
    SetSprite(rewardImage, rewardSprites, index);
}

// Rounds to the nearest whole percent: 0.456 shows as 46%.
void RewardScreen::ShowPercent(float fraction) {
    if (percentText) percentText->text = std::to_string(std::lround(fraction * 100.f)) + "%";
}

Sequence RewardScreen::Fill(float target) {
    co_await Wait::Seconds(startingDelay);
    Image* bar = fill;
    if (!bar) co_return;
    const float end = std::clamp(target, 0.f, 1.f);
    // The bar moves by this amount per frame: a fixed step of 0.02 s gives 0.01, so a gain of 0.1
    // takes about 10 frames.
    const float step = 0.5f * Time::fixedDeltaTime();
    while (bar->fillAmount < end) {
        // The cap is 1, not `end`, so the last step may pass the target; the assignment after the
        // loop sets the exact value.
        bar->fillAmount = std::min(bar->fillAmount + step, 1.f);
        if (bar->fillAmount < 1.f) ShowPercent(bar->fillAmount);
        co_await Wait::NextFrame();
        // The image may have been destroyed during the wait, and `bar` is a plain pointer that
        // would not show it.
        if (!fill) co_return;
    }
    bar->fillAmount = end;
    SetActive(levelUpInnerPanel, true);
    ShowPercent(bar->fillAmount);
    // The cast drops the fraction, so 99.9 counts as 99 and does not reveal the car.
    if (static_cast<int>(CalculatePercentage(bar->fillAmount, 1.f)) >= 100) Reveal();
}

void RewardScreen::Reveal() {
    ShowReward();
    // The bar stays full in the store until the player claims or loses the car: a reveal closed
    // under the player (the game left, the dialogue gone) comes back at the next opening.
    Keys::RewardProgression.Set(1.f);
    // Decide uses this copy, so the answer applies to the car on show even if the stored index
    // changes meanwhile.
    revealed_ = carIndex();
}

// Needs `revealed_` to hold a value; both callers check that first. A claim whose index names no
// car still empties the bar and moves the index on, but marks no car as owned.
void RewardScreen::Decide(bool claim) {
    const int32_t index = *revealed_;
    const bool hasCar = index >= 0 && static_cast<size_t>(index) < rewardCars.size();
    if (claim && !hasCar) {
        Log::Error("RewardScreen: reward index ", index, " names no car of the ", rewardCars.size(),
                   " reward cars; nothing claimed");
    }
    {
        // The bar empties and the next car comes up, with the car owned when it is claimed.
        PlayerPrefs::Transaction decision;
        Keys::RewardProgression.Set(0.f);
        // Counted from the revealed index: deciding on index 2 stores 3.
        setCarIndex(index + 1);
        if (claim && hasCar) {
            const int32_t id = rewardCars[static_cast<size_t>(index)];
            Keys::CarOwned(id).Set(1);
            Keys::CarClaimed(id).Set(1);
        }
        if (!decision.Commit()) {
            Log::Error("RewardScreen: the reward decision could not be stored; the car stays on offer");
            // Leaves `revealed_` set, since the decision has not been stored.
            return;
        }
    }
    PlayerPrefs::Save();
    if (claim && hasCar)
        Log::Info("RewardScreen: level-up reward car ", rewardCars[static_cast<size_t>(index)], " claimed");
    // With this cleared, a second press of either control changes nothing in the store and cannot
    // skip a car.
    revealed_.reset();
}

void RewardScreen::ShowReward() {
    SetActive(percentText.get(), false);
    SetActive(fill_bg.get(), false);
    SetActive(fill.get(), false);
    SetActive(levelUpInnerPanel, false);
    SetActive(levelUpText, false);
    SetActive(rewardImage.get(), true);
    SetActive(getRewardBtn, true);
    SetActive(loseItBtn, true);
    SetActive(rewardTxt, true);
}

// Reverses ShowReward and closes the panel. The two buttons are not switched off here; OnEnable
// hides them when it sets up the next car.
void RewardScreen::UpdateUI_OnCancle() {
    SetActive(rewardImage.get(), false);
    SetActive(rewardPanel, false);
    SetActive(rewardTxt, false);
    SetActive(percentText.get(), true);
    SetActive(fill_bg.get(), true);
    SetActive(fill.get(), true);
    SetActive(levelUpInnerPanel, true);
    SetActive(levelUpText, true);
}

void RewardScreen::OnWatchVideo() {
    if (!revealed_) {
        Log::Error("RewardScreen: no reward car is on show; nothing to claim");
        return;
    }
    Decide(true);
    UpdateUI_OnCancle();
    Click();
}

void RewardScreen::LoseReward() {
    // Without a revealed car the store stays untouched and only the screen is put back.
    if (revealed_) Decide(false);
    UpdateUI_OnCancle();
    Click();
}

}  // namespace td
