// The world: objects, scenes, the clock and the frame loop (the frame's order is written above
// World::Tick).
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <csignal>

#include "platform/log.h"
#include "platform/services.h"

namespace td {
namespace {
World* current = nullptr;
volatile std::sig_atomic_t stopSignal = 0;
}  // namespace

void World::NoteStopSignal(int signal) noexcept {
    stopSignal = signal;
}
int World::StopSignal() noexcept {
    return stopSignal;
}

World::World(Options options) : options_(options), previous_(current) {
    static uint64_t worldsMade = 0;
    serial_ = ++worldsMade;
    current = this;
    active_ = std::make_unique<Scene>();
    active_->name = "Untitled";
    active_->isLoaded = true;
    dontDestroy_.name = "DontDestroyOnLoad";
    dontDestroy_.isLoaded = true;
    prefabStore_.name = "Prefabs";
}

World::~World() {
    // Destroy everything while the world is still current, so hooks can run.
    phase_ = FramePhase::Destroy;
    auto destroyRoots = [this](Scene& s) {
        while (!s.roots_.empty()) DestroyObjectNow(s.roots_.back());
    };
    destroyRoots(*active_);
    destroyRoots(dontDestroy_);
    destroyRoots(prefabStore_);
    sequences_.clear();
    invokes_.clear();
    systems_.clear();
    systemIndex_.clear();
    objects_.clear();
    current = previous_;
}

World& World::Current() {
    assert(current && "no World exists");
    return *current;
}

World* World::CurrentOrNull() {
    return current;
}

void World::AddSystem(std::type_index type, std::unique_ptr<FrameSystem> system) {
    systemIndex_[type] = system.get();
    systems_.push_back(std::move(system));
    // A system created while the frame walks the list joins at its end; the list is put in
    // order between frames, never under a walk.
    if (phase_ == FramePhase::Idle)
        SortSystems();
    else
        systemsUnsorted_ = true;
}

void World::SortSystems() {
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    systemsUnsorted_ = false;
}

void World::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !quitRequested_; ++i) {
        Tick(1.0 / std::max(1, time.targetFrameRate));
    }
}

void World::RunSeconds(double seconds) {
    const double end = time.unscaledTime + seconds - 1e-9;
    while (time.unscaledTime < end && !quitRequested_) Tick(1.0 / std::max(1, time.targetFrameRate));
}

// One frame, in this order (tests/engine/core/frame_order_test.cpp pins it):
//
//   1. pending Starts      RunPendingStarts: Start() for every behaviour enabled since the last
//                          frame, before its first Update (also those enabled by another Start)
//   2. fixed steps         RunFixedSteps: as many as the accumulated scaled time allows (at most
//                          maxFixedStepsPerFrame), each FixedUpdate, then FrameSystem::FixedStep
//                          (the physics step with its trigger and contact callbacks), then
//                          ResumeSequences(Fixed) (fixed-step waits)
//   3. input               FrameSystem::Input: input latched for this frame; the canvases laid
//                          out (UiSystem::EnsureLayout: the frame's one layout, which animation
//                          and drawing share); pointer events dispatched to the interface
//   4. services            Services::PollAll: service callbacks (fetches, rewards, web responses)
//   5. Update              DispatchUpdate
//   6. sequences           ResumeSequences(Sequences): timed sequences (seconds, real time, next
//                          frame, until/while) resume; then RunInvokes: due delayed calls run
//   7. animate             FrameSystem::Animate: tweens, animators and particles advance
//   8. LateUpdate          the LateUpdate list
//   9. render              FrameSystem::Render: the frame's draw list (scene and interface) built
//                          once and handed to the render backend, which draws it; the window
//                          shows it (nothing is built or drawn without a backend, headless)
//  10. end of frame        ResumeSequences(EndOfFrame): end-of-frame waits resume; then
//                          FrameSystem::EndOfFrame
//  11. deferred destroys   RunDeferredDestroys: Destroy() calls of this frame (and delayed ones
//                          now due) take effect
//  12. scene load          AdvanceSceneLoad: a requested load is carried out: the old scene is
//                          destroyed, the new one built, its Awake/OnEnable run; its Starts come
//                          at step 1 of the next frame
//
// Lists are walked by index over the entries present when a step begins; entries removed during
// a walk are nulled and compacted at the end of the frame (CompactLive, SweepSequences).
void World::Tick(double realDelta) {
    if (const int signal = stopSignal; signal != 0 && !quitRequested_) {
        Log::Info("stopping: signal ", signal, " received");
        RequestQuit(128 + signal);
    }
    TimeState& t = time;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    t.unscaledTime += realDelta;
    const double clipped = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
    const double scaled = clipped * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;

    phase_ = FramePhase::Starts;
    RunPendingStarts();

    phase_ = FramePhase::Fixed;
    RunFixedSteps();

    phase_ = FramePhase::Input;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Input();

    phase_ = FramePhase::Services;
    Services::PollAll();

    phase_ = FramePhase::Update;
    DispatchUpdate();

    phase_ = FramePhase::Sequences;
    ResumeSequences(FramePhase::Sequences);
    RunInvokes();

    phase_ = FramePhase::Animate;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate();

    phase_ = FramePhase::LateUpdate;
    {
        const std::vector<Behaviour*>& late = live_[kLateList].list;
        for (size_t i = 0, n = late.size(); i < n; ++i) {
            Behaviour* b = late[i];
            if (b && b->lifecycle.started) b->LateUpdate();
        }
    }

    phase_ = FramePhase::Render;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    phase_ = FramePhase::EndOfFrame;
    ResumeSequences(FramePhase::EndOfFrame);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();

    phase_ = FramePhase::Destroy;
    RunDeferredDestroys();

    phase_ = FramePhase::SceneLoad;
    AdvanceSceneLoad();

    CompactLive();
    SweepSequences();
    if (systemsUnsorted_) SortSystems();
    phase_ = FramePhase::Idle;
}

void World::DispatchUpdate() {
    const std::vector<Behaviour*>& update = live_[kUpdateList].list;
    Behaviour* const* live = update.data();
    for (size_t i = 0, n = update.size(); i < n; ++i) {
        Behaviour* b = live[i];
        if (b && b->lifecycle.started) b->Update();
        live = update.data();  // an Update may have grown the list
    }
}

void World::RunPendingStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        pendingStart_[i] = nullptr;
        b->lifecycle.startQueued = false;
        b->lifecycle.startSlot = -1;
        if (b->lifecycle.started || !b->lifecycle.enabledNotified) continue;
        b->lifecycle.started = true;
        b->Start();
    }
    pendingStart_.clear();
}

void World::RunFixedSteps() {
    TimeState& t = time;
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    const double step = t.fixedDeltaTime;
    while (step > 0 && t.fixedAccumulator + 1e-7 >= step) {
        if (steps == t.maxFixedStepsPerFrame) {
            t.fixedAccumulator = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        t.fixedAccumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        const std::vector<Behaviour*>& fixed = live_[kFixedList].list;
        for (size_t i = 0, n = fixed.size(); i < n; ++i) {
            Behaviour* b = fixed[i];
            if (b && b->lifecycle.started) b->FixedUpdate();
        }
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(t.fixedDeltaTime);
        ++t.fixedStepCount;
        t.inFixedStep = false;
        ResumeSequences(FramePhase::Fixed);
        ++steps;
    }
}

void World::CompactLive() {
    for (int k = 0; k < kHookLists; ++k) {
        HookList& h = live_[k];
        if (h.holes == 0) continue;
        size_t out = 0;
        for (size_t i = 0; i < h.list.size(); ++i) {
            Behaviour* b = h.list[i];
            if (!b) continue;
            b->lifecycle.liveIndex[k] = static_cast<int32_t>(out);
            h.list[out++] = b;
        }
        h.list.resize(out);
        h.holes = 0;
    }
}

namespace {
constexpr uint8_t kHookOfList[] = {Behaviour::kUpdateHook, Behaviour::kFixedUpdateHook,
                                   Behaviour::kLateUpdateHook};
}  // namespace

void World::AddLive(Behaviour* b) {
    const uint8_t hooks = b->frameHooks();
    for (int k = 0; k < kHookLists; ++k) {
        if (!(hooks & kHookOfList[k]) || b->lifecycle.liveIndex[k] >= 0) continue;
        b->lifecycle.liveIndex[k] = static_cast<int32_t>(live_[k].list.size());
        live_[k].list.push_back(b);
    }
}

void World::RemoveLive(Behaviour* b) {
    for (int k = 0; k < kHookLists; ++k) {
        const int32_t i = b->lifecycle.liveIndex[k];
        if (i < 0) continue;
        live_[k].list[static_cast<size_t>(i)] = nullptr;
        b->lifecycle.liveIndex[k] = -1;
        ++live_[k].holes;
    }
}

GameObject* World::BuildPrefab(const std::function<GameObject*()>& builder) {
    Scene* saved = buildTarget_;
    buildTarget_ = &prefabStore_;
    GameObject* root = nullptr;
    {
        BuildScope scope;
        root = builder();
    }
    buildTarget_ = saved;
    return root;
}

bool World::IsPrefab(const GameObject* go) const {
    return go && go->scene_ == &prefabStore_;
}

}  // namespace td
