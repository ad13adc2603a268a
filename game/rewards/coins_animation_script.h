#pragma once
// The flight of one coin icon of a burst (coinsAnimation), in four stages, each starting the next.
// Movement is stepwise (a fixed distance per frame or per physics step), so the speed on screen
// follows the frame and physics rates:
// 1. scatter: after one physics step, every frame towards `startingPos` by at most `speed`, until
//    the distance, truncated, is 0;
// 2. gather: after 0.2 s, every physics step towards a point within 400 of `firstTarget` by a
//    random even step of 100 to 198, until the whole parts of the two heights match;
// 3. swirl: the icon's pulse (its TweenAnimation components) is switched on; every physics step
//    towards a point within 50 of `target2` by 50, until the heights match;
// 4. arrive: every physics step, in world space, towards `target` by 100; when the heights match
//    the icon is destroyed.
// The stage tests compare heights only: an icon ends a stage at the target's height wherever it
// is sideways. A missing target ends the flight (the icon is removed).
#include "platform/engine.h"

namespace td {

class Coins_animationScript : public Behaviour {
public:
    static constexpr float kGatherDelay = 0.2f;
    static constexpr float kGatherSpread = 400.f;
    static constexpr float kSwirlSpread = 50.f;
    static constexpr float kSwirlStep = 50.f;
    static constexpr float kArriveStep = 100.f;

    Vector3 startingPos;
    Ref<RectTransform> firstTarget;
    Ref<RectTransform> target2;
    Ref<Transform> target;
    float speed = 100.f;

    void Start() override;
    // 1 to 4 while flying (0 before the start).
    int stage() const { return stage_; }

private:
    Sequence Fly();
    int stage_ = 0;
};

}  // namespace td
