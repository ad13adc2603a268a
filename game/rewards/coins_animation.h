#pragma once
// A burst of coin icons on the overlay: AnimateCoins() spawns `totalCoins` copies of the `Coins`
// icon, one per frame, at the anchored position of `startposition` under `currencyParent`; each
// copy's Coins_animationScript then scatters it within `radius`, gathers it near `firstTarget`,
// swirls it past `secondTarget` with its pulse, and flies it into `TargetPosition` (the cash
// counter's icon), where it removes itself. Bursts started in quick succession run side by side.
//
// `instance` is the last one started. `coinObj` lists the icons spawned by the bursts still
// flying: icons that have arrived are dropped from it when the next burst starts, so the list does
// not grow level after level.
//
// Scene contract: `startposition`, `firstTarget` and `secondTarget` sit under `currencyParent`
// (their anchored positions are compared with the icons'); `TargetPosition` may be anywhere (the
// last stage flies in world space).
#include <vector>

#include "platform/engine.h"

namespace td {

class coinsAnimation : public Behaviour {
public:
    static inline Ref<coinsAnimation> instance;

    Ref<GameObject> Coins;
    int totalCoins = 10;
    std::vector<Ref<GameObject>> coinObj;
    Ref<RectTransform> startposition;
    Ref<RectTransform> firstTarget;
    Ref<RectTransform> secondTarget;
    Ref<Transform> TargetPosition;
    Ref<GameObject> currencyParent;
    float radius = 150.f;

    void Start() override;
    // Starts one burst.
    void AnimateCoins();
    // Icons of this component still flying.
    int FlyingCount() const;

private:
    Sequence Burst();
};

}  // namespace td
