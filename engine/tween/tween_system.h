#pragma once
// The world's tweens: every live tween with its settings and clock, advanced once per frame in
// the animate step. Tween handles (platform/tween.h) find their tween here by id.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "platform/tween.h"

namespace td {

struct TweenCore {
    uint64_t id = 0;
    Ref<Object> target;  // what the tween moves; its death kills the tween
    Ref<Object> host;    // the game object of the target (the target itself for a game object)
    bool hasTarget = false;
    TweenDriver driver;

    float duration = 0;
    float delay = 0;
    EaseType ease = EaseType::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    bool relative = false;

    double delayElapsed = 0;
    double elapsed = 0;  // since the delay ended
    int completedLoops = 0;
    bool started = false;
    bool paused = false;
    bool ended = false;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    bool TargetAlive() const { return !hasTarget || target.GetObject() != nullptr; }
    bool Matches(const Object* o) const;
};

class TweenSystem : public FrameSystem {
public:
    int Order() const override { return 0; }  // before animators and particles
    void Animate() override;

    uint64_t Add(const Object* target, TweenDriver driver, float duration);
    TweenCore* Find(uint64_t id);
    // Ends a tween; see Tween::Kill.
    void Kill(TweenCore& core, bool complete);
    int KillMatching(const Object* target, bool complete);  // null target: all
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

    EaseType defaultEase = EaseType::OutQuad;

private:
    void Step(TweenCore& core, double dt);
    void Finish(TweenCore& core, bool complete);
    void End(TweenCore& core);
    void Compact();

    std::vector<std::unique_ptr<TweenCore>> tweens_;
    std::unordered_map<uint64_t, TweenCore*> byId_;  // live tweens only
    int walking_ = 0;
};

}  // namespace td
