/*
 * Prepares two coin effects, a particle burst and a scale punch, and leaves both switched off so
 * that nothing plays until other code starts them.
 */
#include "content/levels/coin_effects.h"

#include "platform/animation.h"
#include "platform/tween.h"

namespace td::content {

GameObject* BuildCoinBurstTemplate(Transform* parent) {
    GameObject* burst = GameObject::Create("CoinBurst", parent);
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.7f;
    ps->startSpeed = 5.f;
    ps->startSize = 0.22f;
    ps->startColor = Color::FromBytes(255, 210, 40);
    ps->gravityModifier = 1.2f;
    // With no steady rate, the one burst entry at time 0 emits everything: 24 sparks at once, each
    // living 0.7 seconds.
    ps->rateOverTime = 0.f;
    ps->bursts.push_back({0.f, 24});
    ps->shapeAngle = 70.f;
    // Sparks thrown upwards.
    burst->transform()->SetLocalEulerAngles({-90, 0, 0});
    burst->SetActive(false);
    return burst;
}

void AddCounterPulse(GameObject* target) {
    if (!target) return;
    auto* pulse = target->AddComponent<TweenAnimation>();
    pulse->kind = TweenAnimation::Kind::PunchScale;
    pulse->to = {0.3f, 0.3f, 0.f, 0.f};
    pulse->duration = 0.3f;
    pulse->vibrato = 4;
    pulse->SetEnabled(false);
}

}  // namespace td::content
