#pragma once
// The acceleration offer on the end screen's acceleration panel: watch a rewarded video and the
// next level starts with a turbo, or pass. The video is requested under its own reward name
// ("rv_acceleration"); its grant stores the boost for the next level ("accelerationBoost" = 1,
// which LevelTurboEffects spends when that level's play starts), hides the two buttons and moves
// on to the next level. With no video ready the notice shows and the buttons stay, so the player
// can try again or pass.
//
// Each opening of the panel shows the two buttons again and hides the notice: the panel lives
// under the persistent root and is opened once per level.
//
// Scene contract: the pass button is also bound to the screen manager's OnCancelAcceleration(),
// which leaves for the next level.
#include "platform/engine.h"

namespace td {

class RVAcceleration : public Behaviour {
public:
    static inline Ref<RVAcceleration> instance;

    Ref<GameObject> _claimButton;
    Ref<GameObject> _loseButton;
    Ref<GameObject> noAdTxt;

    void Awake() override;
    void OnEnable() override;

    // The claim button.
    void ClaimReward();
    // The pass button: a click and the two buttons hidden.
    void LoseItAcceleration();
    // Hides the two buttons.
    void OnVideoWatched();

    // The grant of "rv_acceleration": the boost is stored whether or not a panel is alive; a live
    // panel then hides its buttons and the game moves on to the next level.
    static void GrantBoost();
};

}  // namespace td
