/*
 * Runs the reward panel from stored state: each opening rebuilds the list of unclaimed cars, picks
 * the offered one and chooses the controls from the stored percentage. Asking and granting are
 * separate steps: ClaimReward() and GetExtraAds() only request a video, while OnVideoWatched() and
 * GetExtraCallBack() write the result. Grants are stored before any animation starts, so the
 * coroutines handle only what is seen and the move to the next level. The car picked at the
 * opening is remembered, so a later grant refers to the car the player saw.
 */
#include "game/rewards/fill_reward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/player_keys.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/liveops/s_ads.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace td {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void Click() {
    if (SoundManager::instance) SoundManager::instance->PlayGameSound(SoundManager::NameOfSounds::click);
}

// A position wrapped into 0..count-1, negative values included; count must be positive.
int32_t Wrap(int64_t position, int64_t count) {
    // The remainder of a negative number is negative in C++, hence the added count and second
    // modulo: with count 3, position -1 gives -1, then 2, then 2, while position 4 gives 1, then
    // 4, then 1.
    return static_cast<int32_t>(((position % count) + count) % count);
}

std::string PercentText(float percent) {
    return std::to_string(std::lround(percent)) + "%";
}

void SetPicture(Image* image, const SpriteHandle& sprite) {
    if (!image) return;
    // The sprite goes in first because the native size is taken from it.
    image->sprite = sprite;
    image->SetNativeSize();
}

// Next level: the screen manager hides the panel, sets the game ready and loads the hub.
void GoToNextLevel() {
    if (UiManager* ui = UiManager::instance.get()) {
        ui->OnCancleReward();
    } else {
        Log::Error("FillReward: no screen manager to move on to the next level");
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Stored state

int32_t FillReward::carIndex() {
    return Keys::RawardCarIndex.Get();
}
void FillReward::setCarIndex(int32_t value) {
    Keys::RawardCarIndex.Set(value);
}

float FillReward::StoredProgress() {
    const float stored = Keys::ProgressImage.Get();
    // Tested before the clamp: comparisons with a NaN are false, so std::clamp would hand it back
    // unchanged.
    if (std::isnan(stored)) return kStartProgress;
    return std::clamp(stored, 0.f, kFull);
}

bool FillReward::ProgressLayout() {
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    // Without a live remote configuration the classic layout is used.
    return remote && remote->NewWinScreen;
}

// Keeps the order of `rewardItems`, and the stored position counts within this shrinking list.
// With cars A, B, C and position 1, claiming B makes the same position mean C.
std::vector<FillReward::RewardItem> FillReward::Unclaimed() const {
    std::vector<RewardItem> unclaimed;
    for (const RewardItem& item : rewardItems) {
        if (Keys::CarClaimed(item.index).Get() != 1) unclaimed.push_back(item);
    }
    return unclaimed;
}

// Also false when `rewardItems` is empty, as there is nothing to offer then either.
bool FillReward::CheckAllCarUnlocked() const {
    return std::any_of(rewardItems.begin(), rewardItems.end(),
                       [](const RewardItem& item) { return Keys::CarClaimed(item.index).Get() != 1; });
}

std::optional<FillReward::RewardItem> FillReward::OfferedItem() const {
    const std::vector<RewardItem> unclaimed = Unclaimed();
    // Must come before Wrap(), which would divide by zero on an empty list.
    if (unclaimed.empty()) return std::nullopt;
    return unclaimed[static_cast<size_t>(Wrap(carIndex(), static_cast<int64_t>(unclaimed.size())))];
}

// ---------------------------------------------------------------------------------------------
// Opening

void FillReward::Awake() {
    if (!ins) ins = this;
}

void FillReward::OnEnable() {
    rewardItemsUsed = Unclaimed();
    // Cleared first, so an opening with nothing to offer does not leave the previous car behind
    // for OnVideoWatched().
    offered_.reset();
    if (rewardItemsUsed.empty()) {
        // Nothing left to offer (the screen manager does not open the panel then).
        Log::Info("FillReward: every reward car is claimed; nothing to offer");
        ShowControls(false, false, false, false);
        return;
    }
    const int32_t position = Wrap(carIndex(), static_cast<int64_t>(rewardItemsUsed.size()));
    // The wrapped value is written back when a claim has shortened the list: position 2 with two
    // cars left becomes 0.
    if (position != carIndex()) setCarIndex(position);
    offered_ = rewardItemsUsed[static_cast<size_t>(position)];

    // The classic look is set up for both layouts; the progress layout then overrides the scale
    // and the picture below.
    if (Image* locked = rewardImage) {
        locked->transform()->SetLocalScale(Vector3::one());
        SetPicture(locked, offered_->Oldimage);
    }
    SetActive(availableTxt, true);
    SetActive(unlockedTxt, false);
    SetActive(noAdTxt, false);
    SetActive(NoAdsTxt2, false);

    if (!ProgressLayout()) {
        ShowControls(true, false, false, true);
        ShowProgressFrame(false);
        return;
    }

    ProgressImage = StoredProgress();
    if (Image* locked = rewardImage) locked->transform()->SetLocalScale(Vector3::one() * kProgressScale);
    // Below 80 the choice is an extra video or declining, from 80 claiming or declining, and at
    // 100 claiming or losing. Declining from the start value gives 30, 45, 60, 75 and then 90,
    // which is the first offer that can be claimed.
    if (ProgressImage < kClaimFrom) {
        ShowControls(false, true, true, false);
    } else if (ProgressImage < kFull) {
        ShowControls(true, false, true, false);
    } else {
        ShowControls(true, false, false, true);
    }
    if (ProgressTxt) ProgressTxt->gameObject()->SetActive(ProgressImage < kFull);

    ShowProgressFrame(true);
    SetPicture(rewardImage, offered_->LockedImage);
    SetPicture(rewardImage2, offered_->image);
    if (Image* filling = rewardImage2) {
        // An earlier fill tween is ended first, otherwise two tweens would write the same fill
        // amount.
        fill_.Kill();
        fill_ = Tween::Fill(filling, ProgressImage / kFull, kOpenFillTime);
    }
    ShowProgressText(ProgressImage);
}

void FillReward::ShowControls(bool claim, bool extra, bool noThanks, bool lose) {
    SetActive(claimBtn, claim);
    SetActive(GetExtra, extra);
    SetActive(NothxBtn, noThanks);
    SetActive(loseBtn, lose);
}

void FillReward::ShowProgressText(float percent) {
    if (ProgressTxt) ProgressTxt->text = PercentText(percent);
}

void FillReward::ShowProgressFrame(bool value) {
    if (!rewardImage) return;
    Transform* picture = rewardImage->transform();
    // The child count is checked as well, so a picture with fewer than two children is accepted.
    for (int i = 0; i < 2 && i < picture->childCount(); ++i)
        picture->GetChild(i)->gameObject()->SetActive(value);
}

void FillReward::HidePanel() {
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Claiming

void FillReward::ClaimReward() {
    // Grants nothing itself: it asks for a video under the claim's reward name, or shows the no-ad
    // text when none is ready.
    Click();
    S_Ads* ads = S_Ads::instance();
    if (ads && ads->is_RewardedVideoAvalaible()) {
        ads->ShowRewardedVideo(std::string(RewardNames::reward_vehicle_claimed));
        return;
    }
    SetActive(noAdTxt, true);
}

void FillReward::OnVideoWatched() {
    // The car offered at the opening, unless it has been claimed since (or the panel has not
    // opened in this run): then the one the stored position offers now.
    std::optional<RewardItem> item = offered_;
    // A second reward for the same car would otherwise grant nothing new, so it moves on to the
    // next unclaimed car.
    if (!item || Keys::CarClaimed(item->index).Get() == 1) item = OfferedItem();
    if (!item) {
        Log::Error("FillReward: a claim arrived but every reward car is claimed; nothing granted");
        return;
    }
    const int32_t id = item->index;
    {
        PlayerPrefs::Transaction claim;
        Keys::CarClaimed(id).Set(1);
        Keys::CarOwned(id).Set(1);
        Keys::ActivatedCar.Set(id);
        Keys::CurrentCarInUse.Set(id);
        // The garage hub's shown car (SelectionUI.current_Car), which it puts into "ActivatedCar"
        // at every level start: the claimed car drives from the next level on.
        Keys::CarToShowInStart.Set(id);
        Keys::ProgressImage.Set(kStartProgress);
        // On failure the method leaves before the fields below change, so the panel's own progress
        // and offer stay as they were.
        if (!claim.Commit()) {
            Log::Error("FillReward: the claim of car ", id, " could not be stored; nothing granted");
            return;
        }
    }
    PlayerPrefs::Save();
    Log::Info("FillReward: reward car ", id, " claimed, unlocked and selected");
    ProgressImage = kStartProgress;
    offered_ = item;

    if (!gameObject()->activeInHierarchy()) return;  // the celebration belongs to a shown panel
    // A celebration still running is stopped, since both would otherwise reach GoToNextLevel() and
    // move on twice.
    if (cor) StopSequence(cor);
    cor = StartSequence(PostClaim());
    SetActive(unlockedTxt, true);
    SetActive(availableTxt, false);
    SetActive(claimBtn, false);
    SetActive(loseBtn, false);
}

Sequence FillReward::PostClaim() {
    SetActive(glow, true);
    SetActive(conffeti, true);
    if (SoundManager::instance) SoundManager::instance->PlayGameSound(SoundManager::NameOfSounds::confetti);
    co_await Wait::Seconds(kCelebration);
    // Ended before the fill amount is zeroed; a tween still running would overwrite the 0.
    fill_.Kill();
    if (rewardImage2) rewardImage2->fillAmount = 0.f;
    SetActive(glow, false);
    SetActive(conffeti, false);
    GoToNextLevel();
    HidePanel();
}

// ---------------------------------------------------------------------------------------------
// Extra progress

void FillReward::GetExtraAds() {
    S_Ads* ads = S_Ads::instance();
    if (ads && ads->is_RewardedVideoAvalaible()) {
        ads->ShowRewardedVideo(std::string(RewardNames::GetExtraAds));
        return;
    }
    SetActive(NoAdsTxt2, true);
}

void FillReward::GetExtraCallBack() {
    // Starts from the stored value, not the field, and is capped: 40 becomes 65, while 80 would
    // become 105 and is held at 100.
    const float target = std::min(StoredProgress() + kExtraStep, kFull);
    Keys::ProgressImage.Set(target);
    ProgressImage = target;
    if (!gameObject()->activeInHierarchy()) return;  // stored; the next opening shows it
    // Both controls go away for the length of the hold, so the offer cannot be declined or
    // extended again while the new progress is shown.
    SetActive(GetExtra, false);
    SetActive(NothxBtn, false);
    StartSequence(ExtraProgress(target));
}

Sequence FillReward::ExtraProgress(float target) {
    if (Image* filling = rewardImage2) {
        fill_.Kill();
        fill_ = Tween::Fill(filling, target / kFull, kExtraFillTime);
    }
    if (Text* label = ProgressTxt) {
        // Counts up from the value before the step: a target of 65 runs from 40 to 65.
        const long long from = std::lround(std::max(target - kExtraStep, 0.f));
        Tween::CountText(label, from, std::lround(target), kExtraTextTime,
                         [](long long v) { return std::to_string(v) + "%"; });
    }
    // The hold of 3 s must outlast the 1.5 s fill and the 1 s count, or the panel would close
    // before they finish.
    co_await Wait::Seconds(kExtraHold);
    HidePanel();
    GoToNextLevel();
}

// ---------------------------------------------------------------------------------------------
// Declining

void FillReward::NoThanks() {
    Click();
    SetActive(claimBtn, false);
    SetActive(loseBtn, false);
    // The step is stored before the panel hides, ready for the next opening: 75 becomes 90, and 90
    // is capped at 100.
    ProgressImage = std::min(StoredProgress() + kDeclineStep, kFull);
    Keys::ProgressImage.Set(ProgressImage);
    HidePanel();
}

void FillReward::LoseReward() {
    Click();
    const std::vector<RewardItem> unclaimed = Unclaimed();
    {
        // The next car and a fresh start, together.
        PlayerPrefs::Transaction lose;
        if (!unclaimed.empty()) {
            // Widened to 64 bits so that adding 1 cannot overflow. With three cars left, position
            // 2 becomes 3 and wraps to 0; with one car left the same car is offered again.
            setCarIndex(Wrap(static_cast<int64_t>(carIndex()) + 1, static_cast<int64_t>(unclaimed.size())));
        }
        Keys::ProgressImage.Set(kStartProgress);
        lose.Commit();
    }
    ProgressImage = kStartProgress;
    // As after a celebration, the tween must end before the picture is emptied.
    fill_.Kill();
    if (rewardImage2) rewardImage2->fillAmount = 0.f;
    SetActive(claimBtn, false);
    SetActive(loseBtn, false);
}

}  // namespace td
