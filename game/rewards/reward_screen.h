#pragma once
// The level-up bar towards the next reward car. Every opening of its panel adds `perLevelReward`
// to the bar ("RewardProgression", 0..1) and fills it on screen; when it reaches 100 % the car's
// picture is revealed with a claim control and a lose-it control. When the player claims or
// loses it, the stored progress returns to 0 and the reward index ("RawardedCar") moves to the
// next car. Once the index reaches `maxRewardCars` only the level-up area shows.
//
// The claim unlocks the car the bar showed: `rewardCars` gives the garage id for each reward index,
// and the claim stores "Car" + id and "CarClaimed" + id (the reward shelf shows it), the empty bar
// and the next index in one store transaction; the index moves once.
//
// A reward car that is already claimed (through the car fill reward) is passed over when the bar
// opens: it fills towards the next car the player does not have.
//
// A full bar whose car was neither claimed nor lost (the game left during the last fill, or the
// dialogue closed over the reveal) keeps its car: the next opening reveals it at once instead of
// starting from empty.
//
// Reach it through RewardScreen::instance (the first one created). The panel is driven only by
// being shown (every opening counts) and by its two controls.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td {

class RewardScreen : public Behaviour {
public:
    static inline Ref<RewardScreen> instance;

    std::vector<SpriteHandle> bg_sprites, fillSprites, rewardSprites;
    Ref<Image> fill_bg, fill, rewardImage;
    Ref<Text> percentText;
    float perLevelReward = 0.1f;
    float startingDelay = 0.5f;
    Ref<GameObject> getRewardBtn, loseItBtn;
    Ref<GameObject> rewardPanel, levelUpInnerPanel, rewardTxt, levelUpText;
    int32_t firstRewardCar = 8;
    int32_t maxRewardCars = 0;
    // The garage car id of each reward index.
    std::vector<int32_t> rewardCars;

    // The stored reward index (property carIndex).
    static int32_t carIndex();
    static void setCarIndex(int32_t value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnWatchVideo();
    void LoseReward();
    void ShowReward();
    void UpdateUI_OnCancle();
    static float CalculatePercentage(float value, float target);

    // The reward index of the car on show after a completed fill (none before).
    std::optional<int32_t> revealed() const { return revealed_; }

private:
    Sequence Fill(float target);
    void SetPictures(int32_t index);
    void Reveal();
    // The player's answer to the revealed car: the bar empties and the index moves on, the car
    // owned when claimed; one store transaction.
    void Decide(bool claim);
    void ShowPercent(float fraction);

    std::optional<int32_t> revealed_;
};

}  // namespace td
