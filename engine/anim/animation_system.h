#pragma once
// The world's animation players: animators, clip players and particle systems register when
// first enabled and are stepped in the animate step, after the tweens.
#include <vector>

#include "engine/core/world.h"
#include "platform/animation.h"

namespace td {

class AnimationSystem : public FrameSystem {
public:
    int Order() const override { return 10; }
    void Animate() override;

    void Add(Animator* a) { animators_.emplace_back(a); }
    void Add(Animation* a) { animations_.emplace_back(a); }
    void Add(ParticleSystem* p) { particles_.emplace_back(p); }

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace td
