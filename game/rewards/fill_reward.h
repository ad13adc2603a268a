#pragma once
// The car fill reward: the panel after a won level's payout that offers a reward car not yet
// claimed. In the progress layout (remote switch "use_car_fill_reward", NewWinScreen) the car's
// picture fills up over its locked silhouette a little more at every level: declined offers add
// 15 points, an extra rewarded video 25, capped at 100; from 80 % the car can be claimed through
// a rewarded video, and at 100 % the player must claim it or lose it (the next car is offered).
// In the classic layout the car is offered for a video at once, with no progress. The screen
// manager shows the panel only while CheckAllCarUnlocked() is true.
//
// Stored: "RawardCarIndex" (the offered position among the unclaimed cars, wrapped into range
// whatever is stored, negative values included), "ProgressImage" (percent; a stored value outside
// 0..100 is brought into it, one that is not a number reads as the start value 15),
// "CarClaimed" + id, "Car" + id, "ActivatedCar", "currentCar_InUse" and "CarToShowInStart" (the
// garage hub's shown car, SelectionUI.current_Car).
//
// A claim is one store transaction: claimed, unlocked, selected and the progress back to 15, all
// or nothing. It is finished when the reward arrives, whatever the panel's state: the panel's
// glow, confetti and the move to the next level follow only while the panel is shown. An extra
// video's progress is stored the same way.
//
// Reach it through FillReward::ins (the first one created). Scene contract: `rewardImage` holds
// two children, the filling picture `rewardImage2` first and the progress frame second (hidden in
// the classic layout); the no-thanks and lose-it controls are also bound to the screen manager's
// OnCancleReward(), which moves on to the next level.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace td {

class FillReward : public Behaviour {
public:
    // One reward car.
    struct RewardItem {
        SpriteHandle image;        // the car in full colour: the filling layer
        SpriteHandle Oldimage;     // the car for the classic layout
        SpriteHandle LockedImage;  // the car's locked silhouette, under the filling layer
        int32_t index = 0;         // the car's id in the garage
    };

    static constexpr float kStartProgress = 15.f;
    static constexpr float kDeclineStep = 15.f;
    static constexpr float kExtraStep = 25.f;
    static constexpr float kClaimFrom = 80.f;
    static constexpr float kFull = 100.f;
    static constexpr float kProgressScale = 0.7f;  // the picture's scale in the progress layout
    static constexpr float kOpenFillTime = 1.f;
    static constexpr float kExtraFillTime = 1.5f;
    static constexpr float kExtraTextTime = 1.f;
    static constexpr float kExtraHold = 3.f;    // scaled seconds before the next level
    static constexpr float kCelebration = 2.f;  // scaled seconds of glow and confetti

    static inline Ref<FillReward> ins;

    std::vector<RewardItem> rewardItems;
    std::vector<RewardItem> rewardItemsUsed;  // the unclaimed ones, rebuilt at each opening
    Ref<Image> rewardImage;
    Ref<Image> rewardImage2;
    Ref<Text> ProgressTxt;
    Ref<GameObject> availableTxt, unlockedTxt;
    Ref<GameObject> noAdTxt, NoAdsTxt2;
    Ref<GameObject> claimBtn, GetExtra, loseBtn, NothxBtn;
    Ref<GameObject> glow, conffeti;
    float ProgressImage = kStartProgress;
    SequenceHandle cor;

    // The stored offered position (property carIndex).
    static int32_t carIndex();
    static void setCarIndex(int32_t value);
    // The stored progress, brought into 0..100.
    static float StoredProgress();

    void Awake() override;
    void OnEnable() override;

    // True while at least one reward car has no "CarClaimed" mark.
    bool CheckAllCarUnlocked() const;
    // The car offered now: the stored position among the unclaimed cars; none when all are
    // claimed.
    std::optional<RewardItem> OfferedItem() const;

    void ClaimReward();
    void OnVideoWatched();
    void GetExtraAds();
    void GetExtraCallBack();
    void NoThanks();
    void LoseReward();

    // The progress layout is in use (the remote switch NewWinScreen).
    static bool ProgressLayout();

private:
    std::vector<RewardItem> Unclaimed() const;
    void ShowControls(bool claim, bool extra, bool noThanks, bool lose);
    void ShowProgressText(float percent);
    void ShowProgressFrame(bool value);
    void HidePanel();
    Sequence PostClaim();
    Sequence ExtraProgress(float target);

    std::optional<RewardItem> offered_;  // taken at the opening
    Tween fill_;
};

}  // namespace td
