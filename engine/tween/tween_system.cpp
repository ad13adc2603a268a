#include "engine/tween/tween_system.h"

#include <atomic>
#include <cmath>

namespace td {
namespace {

// Ids are unique across worlds, so a handle kept from an earlier world never finds a new tween.
std::atomic<uint64_t> nextTweenId{1};

// Clock sums of float frame times: a tween of d seconds ends when its clock is within this of d.
constexpr double kEndSlack = 1e-6;

// The fraction through the current pass, and the pass index, at `elapsed` seconds.
struct Position {
    double fraction = 0;
    int64_t pass = 0;
    bool finished = false;
};

Position Locate(const TweenCore& c) {
    Position p;
    if (c.duration <= 0) {
        p.fraction = 1;
        p.pass = c.loops < 0 ? 0 : c.loops - 1;
        p.finished = c.loops >= 0;
        return p;
    }
    const double d = c.duration;
    if (c.loops >= 0 && c.elapsed + kEndSlack >= d * c.loops) {
        p.finished = true;
        p.pass = c.loops - 1;
        p.fraction = 1;
        return p;
    }
    p.pass = static_cast<int64_t>(std::floor((c.elapsed + kEndSlack) / d));
    p.fraction = std::max(0.0, c.elapsed - static_cast<double>(p.pass) * d) / d;
    return p;
}

float EasedAt(const TweenCore& c, double fraction, int64_t pass) {
    const bool backwards = c.loopType == LoopType::Yoyo && (pass % 2) == 1;
    const double t = backwards ? 1.0 - fraction : fraction;
    return Ease::Evaluate(c.ease, static_cast<float>(t));
}

void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

bool TweenCore::Matches(const Object* o) const {
    if (!o) return false;
    const ObjectSlot* slot = o->Slot().get();
    return target.Identity() == slot || host.Identity() == slot;
}

uint64_t TweenSystem::Add(const Object* target, TweenDriver driver, float duration) {
    auto core = std::make_unique<TweenCore>();
    core->id = nextTweenId++;
    core->hasTarget = target != nullptr;
    if (target) {
        core->target = Ref<Object>(const_cast<Object*>(target));
        if (const auto* c = dynamic_cast<const Component*>(target)) {
            core->host = Ref<Object>(c->gameObject());
        }
    }
    core->driver = std::move(driver);
    core->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
    core->ease = defaultEase;
    const uint64_t id = core->id;
    byId_[id] = core.get();
    tweens_.push_back(std::move(core));
    return id;
}

TweenCore* TweenSystem::Find(uint64_t id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void TweenSystem::Animate() {
    const double dt = Time::deltaTime();
    const double udt = Time::unscaledDeltaTime();
    ++walking_;
    // Tweens made by callbacks during the walk join on the next frame.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        TweenCore& c = *tweens_[i];
        if (!c.ended) Step(c, c.unscaledTime ? udt : dt);
    }
    --walking_;
    Compact();
}

void TweenSystem::Step(TweenCore& c, double dt) {
    if (!c.TargetAlive()) {
        End(c);  // the target died: no callbacks, never touch it
        return;
    }
    if (c.paused) return;
    if (!c.started) {
        c.delayElapsed += dt;
        if (c.delayElapsed + kEndSlack < c.delay) return;
        dt = std::max(0.0, c.delayElapsed - c.delay);  // what is left of this frame after the delay
        c.started = true;
        if (c.driver.capture) c.driver.capture(c.relative);
        Call(c.onStart);
        if (c.ended || !c.TargetAlive() || c.paused) {
            if (!c.ended && !c.TargetAlive()) End(c);
            return;
        }
    }
    c.elapsed += dt;
    const Position at = Locate(c);
    if (c.driver.apply) c.driver.apply(EasedAt(c, at.fraction, at.pass));
    const int64_t passes = at.finished ? c.loops : at.pass;
    while (c.completedLoops < passes && !c.ended) {
        ++c.completedLoops;
        Call(c.onStepComplete);
    }
    if (c.ended || !c.TargetAlive()) return;
    Call(c.onUpdate);
    if (at.finished && !c.ended && c.TargetAlive()) {
        End(c);
        Call(c.onComplete);
        Call(c.onKill);
    }
}

void TweenSystem::Kill(TweenCore& core, bool complete) {
    if (core.ended) return;
    ++walking_;  // `core` stays in storage until the callbacks are done
    Finish(core, complete);
    --walking_;
    Compact();
}

void TweenSystem::Finish(TweenCore& c, bool complete) {
    if (!c.TargetAlive()) {
        End(c);
        return;
    }
    if (complete) {
        if (!c.started) {
            c.started = true;
            if (c.driver.capture) c.driver.capture(c.relative);
            Call(c.onStart);
            if (c.ended || !c.TargetAlive()) return;
        }
        // The end of the last pass, or of the current one when the loops never end.
        int64_t pass = c.loops > 0 ? c.loops - 1 : 0;
        if (c.loops < 0) pass = Locate(c).pass;
        if (c.driver.apply) c.driver.apply(EasedAt(c, 1.0, pass));
        End(c);
        Call(c.onComplete);
        Call(c.onKill);
        return;
    }
    End(c);
    Call(c.onKill);
}

void TweenSystem::End(TweenCore& c) {
    c.ended = true;
    byId_.erase(c.id);
    if (!walking_) Compact();
}

int TweenSystem::KillMatching(const Object* target, bool complete) {
    std::vector<uint64_t> ids;
    for (const auto& c : tweens_) {
        if (!c->ended && (!target || c->Matches(target))) ids.push_back(c->id);
    }
    int killed = 0;
    ++walking_;  // callbacks may add or end tweens; keep the storage still
    for (uint64_t id : ids) {
        if (TweenCore* c = Find(id)) {
            Kill(*c, complete);
            ++killed;
        }
    }
    --walking_;
    Compact();
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto& c : tweens_) {
        if (!c->ended && c->TargetAlive() && c->Matches(target)) return true;
    }
    return false;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const auto& c : tweens_) n += (!c->ended && c->TargetAlive()) ? 1 : 0;
    return n;
}

void TweenSystem::Compact() {
    if (walking_) return;
    std::erase_if(tweens_, [](const std::unique_ptr<TweenCore>& c) { return c->ended; });
}

}  // namespace td
