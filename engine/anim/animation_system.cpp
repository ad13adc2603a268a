#include "engine/anim/animation_system.h"

namespace td {
namespace {

// Steps every player present when the walk begins; players added meanwhile join next frame.
template <class T>
void StepAll(std::vector<Ref<T>>& players) {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0, n = players.size(); i < n; ++i) {
        T* p = players[i].get();
        if (p && p->isActiveAndEnabled()) p->Step(p->unscaledTime ? unscaled : scaled);
    }
    std::erase_if(players, [](const Ref<T>& r) { return !r; });
}

}  // namespace

void AnimationSystem::Animate() {
    StepAll(animators_);
    StepAll(animations_);
    StepAll(particles_);
}

}  // namespace td
