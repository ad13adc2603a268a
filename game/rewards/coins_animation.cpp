/*
 * Starts coroutines that each spawn one icon per frame and fill in the targets its flight script
 * steers by; from then on the icon moves and removes itself with no further calls from here.
 * Overlapping bursts share one list: each appends its own icons, AnimateCoins() prunes dead
 * references before a new burst adds more, and the count skips references that have died since.
 */
#include "game/rewards/coins_animation.h"

#include <algorithm>

#include "game/rewards/coin_burst_random.h"
#include "game/rewards/coins_animation_script.h"
#include "platform/log.h"

namespace td {

void coinsAnimation::Start() {
    instance = this;
}

void coinsAnimation::AnimateCoins() {
    std::erase_if(coinObj, [](const Ref<GameObject>& icon) { return !icon; });
    StartSequence(Burst());
}

int coinsAnimation::FlyingCount() const {
    return static_cast<int>(std::count_if(coinObj.begin(), coinObj.end(),
                                          [](const Ref<GameObject>& icon) { return bool(icon); }));
}

Sequence coinsAnimation::Burst() {
    if (!Coins || !startposition || !currencyParent) {
        Log::Error("coinsAnimation: no icon, start point or parent set; no burst");
        co_return;
    }
    for (int i = 0; i < totalCoins; ++i) {
        // The parent may have gone with a scene change between two spawns.
        if (!startposition || !currencyParent || !Coins) co_return;
        // Read again for every spawn, so later icons follow a start point that moves during the
        // burst.
        const Vector2 start = startposition->anchoredPosition;
        const Vector3 scatter = CoinBurstRandom::InsideUnitSphere();
        GameObject* icon = Instantiate(Coins.get(), Vector3::zero(), Quaternion::identity());
        if (!icon) co_return;
        icon->transform()->SetParent(currencyParent->transform(), false);
        if (RectTransform* rect = icon->rectTransform()) rect->anchoredPosition = start;
        if (auto* flight = icon->GetComponent<Coins_animationScript>()) {
            // The random offset is scaled by the radius: start (100, 50), offset (0.5, -0.2) and
            // radius 150 give the scatter point (175, 20).
            flight->startingPos = Vector3{start.x, start.y, 0.f} + scatter * radius;
            flight->firstTarget = firstTarget;
            flight->target2 = secondTarget;
            flight->target = TargetPosition;
        }
        icon->SetActive(true);
        coinObj.push_back(icon);
        co_await Wait::EndOfFrame();
    }
}

}  // namespace td
