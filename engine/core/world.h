#pragma once
// The runtime behind platform/engine.h: one World holds every object, the scenes, the clock,
// the sequence scheduler and the frame systems (input, interface, tweens, physics, rendering ...).
// Exactly one World is current at a time; the app creates it at start-up, a test per fixture.
// Game code never sees this header.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

namespace td {

// A subsystem stepped by the frame loop at fixed points. Systems are created on first use
// (World::System<T>()) and live as long as the world.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Systems of the same phase run in ascending order.
    virtual int Order() const { return 0; }
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate: the physics step and its callbacks
    virtual void Input() {}                  // latch input, dispatch pointer events
    virtual void Animate() {}                // tweens, animators, particles (after sequences)
    virtual void Render() {}                 // draw (a backend) or nothing (headless)
    virtual void EndOfFrame() {}
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // After the old scene's objects are gone, before the new scene is built.
    virtual void SceneUnloaded() {}
};

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    int maxFixedStepsPerFrame = 16;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;
};

enum class FramePhase {
    Idle,
    Starts,
    Fixed,
    Input,
    Services,
    Update,
    Sequences,
    Animate,
    LateUpdate,
    Render,
    EndOfFrame,
    Destroy,
    SceneLoad
};

class World {
public:
    struct Options {
        bool headless = true;
    };
    World() : World(Options{}) {}
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Runs one frame with `realDeltaSeconds` of real time elapsed since the previous one.
    void Tick(double realDeltaSeconds);
    // The Update step alone (the frame loop's step 5), for benchmarks.
    void DispatchUpdate();
    // Headless clock: each frame advances exactly 1 / targetFrameRate.
    void RunFrames(int64_t frames);
    // Advances headless frames until `seconds` of real time have passed.
    void RunSeconds(double seconds);

    template <class T>
    T& System() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    // Registers `system` under the interface T it implements (a backend's physics world under
    // PhysicsWorld), so FindSystem<T>() finds it without knowing the backend.
    template <class T>
    T& InstallSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        AddSystem(std::type_index(typeid(T)), std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Builds a prefab: objects created by `builder` live outside every scene, never wake, and
    // serve as originals for Instantiate.
    GameObject* BuildPrefab(const std::function<GameObject*()>& builder);
    bool IsPrefab(const GameObject* go) const;

    TimeState time;
    FramePhase phase() const { return phase_; }
    bool headless() const { return options_.headless; }
    bool quitRequested() const { return quitRequested_; }
    // Called from a SIGINT or SIGTERM handler (async-signal-safe: it only notes the signal). The
    // next frame of the current World logs it and requests a quit with code 128 + signal, so
    // every loop that watches quitRequested() ends cleanly and the app saves the store.
    static void NoteStopSignal(int signal) noexcept;
    // The signal noted, or 0.
    static int StopSignal() noexcept;
    int exitCode() const { return exitCode_; }
    void RequestQuit(int code) {
        quitRequested_ = true;
        exitCode_ = code;
    }

    // --- used by the engine's own files ---
    GameObject* NewObject(const std::string& name, Transform* parent, bool ui);
    void ComponentAdded(Component* c);
    void AttachCopied(GameObject* go, std::unique_ptr<Component> c) { go->Attach(std::move(c)); }
    void ObjectActivated(GameObject* go);
    void ObjectDeactivating(GameObject* go);
    void BehaviourEnabledChanged(Behaviour* b);
    void DestroyNow(Object* object);
    void DestroyLater(Object* object, float delay);
    void MoveToDontDestroy(GameObject* go);
    void SetRoot(GameObject* go, bool isRoot);
    bool Deferring() const { return buildDepth_ > 0; }
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    Scene& ActiveScene() { return *active_; }
    Scene& CreationScene() { return buildTarget_ ? *buildTarget_ : *active_; }
    Scene& DontDestroyScene() { return dontDestroy_; }
    void ForEachLoadedRoot(const std::function<void(GameObject*)>& fn);
    // Rises whenever the loaded hierarchies change shape: an object made or freed, a root added
    // or removed, a parent or a sibling order changed, a scene loaded. Lookups over the whole
    // hierarchy may keep their answers while it stands still (names are not watched). `serial()`
    // tells this World from any other, also one made later at the same address.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }
    // Rises whenever what is switched on changes: an object's active flag, a behaviour's enabled
    // flag, an OnEnable or OnDisable delivered, a component added or removed. With the hierarchy's
    // version it tells a cache of what is live (the interface's hit targets) that it still holds.
    uint64_t activationVersion() const { return activationVersion_; }
    void ActivationChanged() { ++activationVersion_; }
    uint64_t serial() const { return serial_; }

    // Scenes
    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
    };
    std::unordered_map<int, SceneEntry> sceneRegistry;
    void RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op);
    Event<Scene&> sceneLoaded, sceneUnloaded;

    // Sequences and delayed calls
    SequenceHandle StartSequence(Behaviour* owner, Sequence sequence);
    void StopSequence(Behaviour* owner, SequenceHandle handle);
    void StopAllSequences(Behaviour* owner);
    SequenceHandle AddInvoke(Behaviour* owner, const std::string& name, float delay, float repeat,
                             std::function<void()> call);
    void CancelInvokes(Behaviour* owner, const std::string* name, SequenceHandle handle);
    bool IsInvoking(const Behaviour* owner, const std::string* name) const;
    size_t LiveSequenceCount() const;

private:
    struct SequenceEntry {
        uint64_t id = 0;
        Behaviour* owner = nullptr;  // null once finished or stopped
        Sequence root;
        bool cancelled = false;
        bool running = false;
    };

    struct InvokeEntry {
        uint64_t id = 0;
        Behaviour* owner = nullptr;
        std::string name;
        double fireAt = 0;
        int64_t startFrame = 0;
        float repeat = 0;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct PendingLoad {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft = 0;
    };

    void AddSystem(std::type_index type, std::unique_ptr<FrameSystem> system);
    void SortSystems();
    void RunPendingStarts();
    void RunFixedSteps();
    void ResumeSequences(FramePhase phase);
    void RunInvokes();
    void RunDeferredDestroys();
    void AdvanceSceneLoad();
    void CarryOutLoad(int buildIndex);
    void CompactLive();
    void SweepSequences();
    void AddLive(Behaviour* b);
    void RemoveLive(Behaviour* b);
    void DropPendingStart(Behaviour* b);
    void WakeComponent(Component* c);
    void DisableComponent(Component* c, bool stopSequences);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ReleaseObject(GameObject* go);
    bool ResumeEntry(SequenceEntry& e, bool checkWait, FramePhase phase);

    Options options_;
    World* previous_ = nullptr;
    FramePhase phase_ = FramePhase::Idle;
    bool quitRequested_ = false;
    int exitCode_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::vector<GameObject*>> rootCopies_;  // ForEachLoadedRoot's copies, one per depth
    size_t rootWalkDepth_ = 0;
    uint64_t hierarchyVersion_ = 0;
    uint64_t activationVersion_ = 0;
    uint64_t serial_ = 0;
    std::unique_ptr<Scene> active_;
    Scene dontDestroy_;
    Scene prefabStore_;
    Scene* buildTarget_ = nullptr;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> deferredWake_;

    // Running behaviours per frame hook (Update, FixedUpdate, LateUpdate), in the order they
    // joined; one leaving leaves a hole, closed at the end of the frame.
    struct HookList {
        std::vector<Behaviour*> list;
        size_t holes = 0;
    };
    enum HookListIndex { kUpdateList, kFixedList, kLateList, kHookLists };
    HookList live_[kHookLists];
    std::vector<Behaviour*> pendingStart_;

    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    // The sweep's room: entries on their way out, and entries of finished sequences to use again.
    std::vector<std::unique_ptr<SequenceEntry>> finishedSequences_, spareSequences_;
    bool sweepingSequences_ = false;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    uint64_t nextHandle_ = 1;
    bool sequencesDirty_ = false;

    std::vector<Ref<Object>> pendingDestroy_;
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;

    PendingLoad pendingLoad_;

    std::vector<std::unique_ptr<FrameSystem>> systems_;
    std::unordered_map<std::type_index, FrameSystem*> systemIndex_;
    bool systemsUnsorted_ = false;
};

}  // namespace td
