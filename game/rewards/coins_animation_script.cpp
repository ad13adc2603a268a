/*
 * Flies one icon through a single coroutine launched by Start(): each stage is a loop that moves
 * the icon one step per wait and ends on a truncated comparison. The targets are references filled
 * in by the spawner and checked only when their stage begins, so losing a later target does not
 * disturb the stage in progress.
 */
#include "game/rewards/coins_animation_script.h"

#include <cmath>

#include "game/rewards/coin_burst_random.h"
#include "platform/tween.h"

namespace td {

namespace {

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

// Works in Vector3 with z at 0 on both ends, so depth never adds to the distance.
Vector2 StepTowards(Vector2 from, Vector2 to, float step) {
    const Vector3 next = Vector3::MoveTowards({from.x, from.y, 0.f}, {to.x, to.y, 0.f}, step);
    return {next.x, next.y};
}

bool SameHeight(float a, float b) {
    return std::trunc(a) == std::trunc(b);
}

}  // namespace

void Coins_animationScript::Start() {
    StartSequence(Fly());
}

Sequence Coins_animationScript::Fly() {
    RectTransform* icon = gameObject()->rectTransform();
    if (!icon) co_return;

    // 1. Scatter.
    stage_ = 1;
    co_await Wait::FixedStep();
    const Vector2 scatter = Flat(startingPos);
    while (std::trunc(Vector2::Distance(icon->anchoredPosition, scatter)) > 0.f) {
        icon->anchoredPosition = StepTowards(icon->anchoredPosition, scatter, speed);
        co_await Wait::NextFrame();
    }

    // 2. Gather.
    stage_ = 2;
    co_await Wait::Seconds(kGatherDelay);
    if (!firstTarget) {
        Destroy(gameObject());
        co_return;
    }
    // Drawn once before the loop; a fresh draw on each step would keep moving the goal.
    const Vector2 gather =
        firstTarget->anchoredPosition + Flat(CoinBurstRandom::InsideUnitSphere() * kGatherSpread);
    while (!SameHeight(icon->anchoredPosition.y, gather.y)) {
        const float step = 2.f * static_cast<float>(CoinBurstRandom::Range(50, 100));
        icon->anchoredPosition = StepTowards(icon->anchoredPosition, gather, step);
        co_await Wait::FixedStep();
    }

    // 3. Swirl, with the pulse.
    stage_ = 3;
    for (TweenAnimation* pulse : GetComponents<TweenAnimation>()) pulse->SetEnabled(true);
    if (!target2) {
        Destroy(gameObject());
        co_return;
    }
    const Vector2 swirl =
        target2->anchoredPosition + Flat(CoinBurstRandom::InsideUnitSphere() * kSwirlSpread);
    while (!SameHeight(icon->anchoredPosition.y, swirl.y)) {
        icon->anchoredPosition = StepTowards(icon->anchoredPosition, swirl, kSwirlStep);
        co_await Wait::FixedStep();
    }

    // 4. Arrive.
    stage_ = 4;
    for (;;) {
        // Read again on each step, so a moving destination is followed, and one that disappears
        // ends the flight just as an arrival does.
        Transform* destination = target;
        if (!destination || SameHeight(transform()->position().y, destination->position().y)) break;
        transform()->SetPosition(
            Vector3::MoveTowards(transform()->position(), destination->position(), kArriveStep));
        co_await Wait::FixedStep();
    }
    Destroy(gameObject());
}

}  // namespace td
