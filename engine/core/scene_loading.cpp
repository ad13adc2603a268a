// Scenes by build index: registration, synchronous and asynchronous loads.
#include "engine/core/build_info.h"
#include "engine/core/world.h"
#include "platform/log.h"

namespace td {

// Registering an index again replaces its earlier entry.
void SceneManager::Register(int buildIndex, const std::string& name, Builder builder) {
    World::Current().sceneRegistry[buildIndex] = World::SceneEntry{name, std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) {
    return World::Current().sceneRegistry.count(buildIndex) > 0;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::Current().sceneRegistry.size());
}

// Only queues the load: the caller carries on in the old scene until AdvanceSceneLoad makes the
// swap.
void SceneManager::LoadScene(int buildIndex) {
    World::Current().RequestLoad(buildIndex, nullptr);
}

// With an unregistered index the caller still receives an operation, but it is never queued and so
// makes no progress.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    World::Current().RequestLoad(buildIndex, op);
    return op;
}

Scene& SceneManager::GetActiveScene() {
    return World::Current().ActiveScene();
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return World::Current().sceneLoaded;
}

Event<Scene&>& SceneManager::sceneUnloaded() {
    return World::Current().sceneUnloaded;
}

// An asynchronous load takes this many frames to reach 0.9, then swaps at the end of the next.
namespace {
constexpr int kAsyncFrames = 3;
}

void World::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    if (!sceneRegistry.count(buildIndex)) {
        Log::Error("SceneManager: no scene with build index ", buildIndex, " is registered");
        return;
    }
    // The latest request wins. Only a waiting asynchronous load is reported as replaced; a waiting
    // synchronous one gives way silently.
    if (pendingLoad_.op && pendingLoad_.op != op) {
        Log::Error("SceneManager: load of scene ", pendingLoad_.buildIndex, " replaced by scene ",
                   buildIndex);
    }
    pendingLoad_ = PendingLoad{buildIndex, std::move(op), 0};
    if (pendingLoad_.op) pendingLoad_.framesLeft = kAsyncFrames;
}

// Moves the pending load on by one call; a negative build index means there is none. A synchronous
// load has no frames left to wait and is carried out at the first call. An asynchronous one
// reports 0.3, 0.6 and 0.9 over three calls and loads on the fourth.
void World::AdvanceSceneLoad() {
    if (pendingLoad_.buildIndex < 0) return;
    if (pendingLoad_.op && pendingLoad_.framesLeft > 0) {
        --pendingLoad_.framesLeft;
        pendingLoad_.op->progress =
            0.9f * static_cast<float>(kAsyncFrames - pendingLoad_.framesLeft) / kAsyncFrames;
        return;
    }
    // The request is taken out and cleared first, so a load requested by the builder or by a
    // sceneLoaded handler is kept for a later call and not wiped out here.
    PendingLoad load = std::move(pendingLoad_);
    pendingLoad_ = PendingLoad{};
    CarryOutLoad(load.buildIndex);
    if (load.op) {
        // The state is set before the handlers run, so they see a finished operation.
        load.op->progress = 1.f;
        load.op->isDone = true;
        load.op->completed.Invoke();
    }
}

// Tears down the old scene completely before the new one is built. The index must be registered,
// since at() throws otherwise; RequestLoad has checked this.
void World::CarryOutLoad(int buildIndex) {
    HierarchyChanged();
    const SceneEntry& entry = sceneRegistry.at(buildIndex);
    Scene& old = *active_;
    // Systems are told while the scene's objects still exist, and again through SceneUnloaded once
    // they are gone.
    for (auto& sys : systems_) sys->SceneUnloading(old);
    while (!old.roots_.empty()) DestroyObjectNow(old.roots_.back());
    // Objects destroyed later this frame from the old scene are gone already.
    old.isLoaded = false;
    // Handlers receive the old scene already emptied of its roots, while active_ still points at
    // it.
    sceneUnloaded.Invoke(old);
    for (auto& sys : systems_) sys->SceneUnloaded();
    // A new scene starts on a whole fixed step, so it plays the same frames (the same physics
    // steps between the same frames) whatever ran before it in this process.
    time.fixedAccumulator = 0;

    auto fresh = std::make_unique<Scene>();
    fresh->buildIndex = buildIndex;
    fresh->name = entry.name;
    fresh->isLoaded = true;
    // Keeps the old scene alive until this function returns, after the builder and the sceneLoaded
    // handlers have run.
    std::unique_ptr<Scene> previous = std::move(active_);
    active_ = std::move(fresh);
    buildTarget_ = active_.get();
    {
        BuildScope scope;
        entry.builder();
        // Cleared while scope is still open, so its destructor runs with no build target set.
        buildTarget_ = nullptr;
    }
    buildTarget_ = nullptr;
    sceneLoaded.Invoke(*active_);
    Log::Info("SceneManager: loaded scene ", buildIndex, " (", entry.name, ")");
}

// --- Time and Application ---

float Time::deltaTime() {
    return World::Current().time.deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current().time.unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(World::Current().time.time);
}
float Time::unscaledTime() {
    return static_cast<float>(World::Current().time.unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(World::Current().time.fixedTime);
}
float Time::fixedDeltaTime() {
    return World::Current().time.fixedDeltaTime;
}
float Time::fixedStepShare() {
    const auto& t = World::Current().time;
    if (t.fixedDeltaTime <= 0.f) return 1.f;
    return Mathf::Clamp01(static_cast<float>(t.fixedAccumulator / t.fixedDeltaTime));
}
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds <= 0.f) {
        Log::Error("Time: fixed step must be positive, got ", seconds);
        return;
    }
    World::Current().time.fixedDeltaTime = seconds;
}
float Time::timeScale() {
    return World::Current().time.timeScale;
}
void Time::SetTimeScale(float scale) {
    // Written as a negation so that NaN is refused as well; zero is allowed.
    if (!(scale >= 0.f)) {
        Log::Error("Time: time scale must be zero or more, got ", scale);
        return;
    }
    World::Current().time.timeScale = scale;
}
int64_t Time::frameCount() {
    return World::Current().time.frameCount;
}
float Time::maximumDeltaTime() {
    return World::Current().time.maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    // A floor of one millisecond keeps the limit above zero.
    World::Current().time.maximumDeltaTime = std::max(0.001f, seconds);
}
int Time::maxFixedStepsPerFrame() {
    return World::Current().time.maxFixedStepsPerFrame;
}
void Time::SetMaxFixedStepsPerFrame(int steps) {
    // At least one step stays allowed, whatever the caller passes.
    World::Current().time.maxFixedStepsPerFrame = std::max(1, steps);
}
bool Time::inFixedTimeStep() {
    return World::Current().time.inFixedStep;
}

int Application::targetFrameRate() {
    return World::Current().time.targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Zero or a negative rate selects 60.
    World::Current().time.targetFrameRate = fps > 0 ? fps : 60;
}
std::string Application::version() {
    return TAPDRIVE_VERSION;
}
bool Application::isHeadless() {
    return World::Current().headless();
}
bool Application::isDevelopmentBuild() {
    // May be asked before a World exists, in which case the built-in constant answers.
    World* world = World::CurrentOrNull();
    return world ? world->System<BuildInfo>().developmentBuild : BuildInfo::kDevelopmentBuild;
}
void Application::Quit(int exitCode) {
    World::Current().RequestQuit(exitCode);
}

}  // namespace td
