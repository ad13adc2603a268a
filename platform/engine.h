#pragma once
// The engine as the game sees it: game objects, transforms, components and behaviours, time,
// timed sequences, delayed calls, scenes, and the lookups the game uses.
//
// Rules (the game's logic depends on them exactly):
// - Awake runs when an object first becomes active in the hierarchy (at creation if it is), for
//   every component, enabled or not; OnEnable right after it for enabled behaviours and on every
//   later enable; Start once, before the behaviour's first Update, in the "pending starts" step
//   at the beginning of the next frame.
// - While a scene is built, an Instantiate copies or a BuildScope is open, Awake/OnEnable wait
//   until the whole batch exists and its fields are set; then they run in creation order. So a
//   scene load runs every Awake/OnEnable of the scene before any Start.
// - Deactivating an object calls OnDisable on its enabled behaviours (and those below it) and
//   stops their timed sequences. Disabling one behaviour calls OnDisable and leaves its sequences
//   running. Delayed calls survive deactivation; destruction cancels them.
// - Destroy takes effect at the end of the frame (or `delay` seconds of scaled time later);
//   DestroyImmediate at once. OnDisable then OnDestroy run on the object's components; Refs to
//   them read as null from then on.
// - Everything runs on the main thread. A hook may create, destroy, enable or disable anything:
//   lists are walked safely, and additions made during a phase join it on the next frame.
// - The frame order is written once, at the top of engine/core/world.cpp.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/events.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace td {

class GameObject;
class Transform;
class RectTransform;
class Scene;
class Collider;
struct Collision;
class World;

// ---------------------------------------------------------------------------------------------
// Components

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}
    Component& operator=(const Component&) { return *this; }

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Engine bookkeeping; not copied by Instantiate.
    struct Lifecycle {
        Lifecycle() = default;
        Lifecycle(const Lifecycle&) {}
        Lifecycle& operator=(const Lifecycle&) { return *this; }
        bool awoken = false;
        bool started = false;
        bool enabledNotified = false;  // OnEnable delivered, OnDisable not yet
        bool destroying = false;
        bool startQueued = false;
        int32_t liveIndex[3] = {-1, -1, -1};  // position in the world's Update, FixedUpdate, LateUpdate lists
        int32_t startSlot = -1;               // position in the world's pending-start list while queued
        int32_t sequences = 0;                // live sequences hosted
        std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
    } lifecycle;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept here: an object keeps its transform for life
};

// A component with `enabled` and the hooks. Every hook is optional.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks: collected during the physics step and delivered after it.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Timed sequences run on this behaviour (see platform/sequence.h). Starting one on an
    // object that is not active in the hierarchy is refused with an error; the handle is then 0.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // Delayed calls in scaled time, cancellable by name or handle. A repeating call with
    // `repeatRate` > 0 fires every `repeatRate` seconds after the first.
    SequenceHandle Invoke(const std::string& name, float delay, std::function<void()> call);
    SequenceHandle InvokeRepeating(const std::string& name, float delay, float repeatRate,
                                   std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke(SequenceHandle handle);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    // The frame hooks the frame loop calls on it: those its class overrides (found when it is
    // added; all three otherwise). Engine components with none (colliders, bodies) stay out of
    // the update lists, and a behaviour without a FixedUpdate or LateUpdate is not walked there.
    enum FrameHook : uint8_t {
        kUpdateHook = 1,
        kFixedUpdateHook = 2,
        kLateUpdateHook = 4,
        kAllFrameHooks = 7
    };
    uint8_t frameHooks() const { return frameHooks_; }
    bool usesFrameHooks() const { return frameHooks_ != 0; }

protected:
    void SkipFrameHooks() { frameHooks_ = 0; }

private:
    friend class GameObject;
    bool enabled_ = true;
    uint8_t frameHooks_ = kAllFrameHooks;
};

// ---------------------------------------------------------------------------------------------
// Transforms

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);  // copies the local pose only, never the hierarchy links
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    Vector3 localPosition() const { return isRect_ ? RectLocalPosition() : localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        PoseChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        PoseChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        PoseChanged();
    }

    // World pose; a root's is its local pose (read on every frame by much of the game).
    Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition()) : localPosition_; }
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void Rotate(Vector3 axis, float deg, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // Hierarchy. With worldPositionStays the object keeps its world pose; otherwise it keeps
    // its local values under the new parent. Parenting under a descendant is refused.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names "a/b/c", inactive ones included.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Rises on every change of the local pose (position, rotation, scale) or of the parent; a
    // reader compares it with the value it saw (a parent's change counts on the parent). Layout
    // changes of a RectTransform are not counted.
    uint32_t poseVersion() const { return poseVersion_; }

    // The physics world's mark on a transform that static colliders or a rigid body sit on: every
    // change of this transform's own pose is reported at once to the one watcher, with the mark,
    // so the physics step visits only what moved (changes through a parent are the watcher's to
    // find). A copy starts unmarked; a stale mark is the watcher's to ignore.
    struct PoseWatch {
        int32_t index = -1;
        uint32_t generation = 0;
    };
    void SetPoseWatch(PoseWatch watch) { poseWatch_ = watch; }
    PoseWatch poseWatch() const { return poseWatch_; }
    using PoseWatcher = void (*)(PoseWatch);
    static void SetPoseWatcher(PoseWatcher watcher) { poseWatcher_ = watcher; }

protected:
    Vector3 RectLocalPosition() const;  // laid out by the parent rect, if there is one
    void PoseChanged() {
        ++poseVersion_;
        if (poseWatch_.index >= 0 && poseWatcher_) poseWatcher_(poseWatch_);
    }

    // The local pose, the pose watch and the parent share one cache line (the physics step and
    // position() read them for every moving body).
    alignas(64) Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    bool isRect_ = false;
    uint32_t poseVersion_ = 0;
    PoseWatch poseWatch_;
    static inline PoseWatcher poseWatcher_ = nullptr;

private:
    friend class GameObject;
    friend class World;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// The transform of an interface element: a rectangle placed relative to its parent's rectangle
// by anchors (fractions of the parent's size), a pivot (fraction of its own size), an anchored
// position (pivot offset from the anchor reference point) and a size delta (size beyond the
// anchors' span). Units are canvas units. A root rect transform (no rect parent) is sized by its
// size delta alone; a canvas sets that to the canvas size.
class RectTransform : public Transform {
public:
    RectTransform() { isRect_ = true; }
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle in this transform's own space (relative to its pivot).
    Rect rect() const;
    // Position of the pivot in the parent rect transform's space, from the layout values.
    Vector2 LayoutPosition() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Sets the size along one axis, keeping the anchors (0 = horizontal, 1 = vertical).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretch to fill the parent exactly.
    void StretchToParent();
};

// ---------------------------------------------------------------------------------------------
// Game objects

class GameObject : public Object {
public:
    // Creates an object in the scene being built, or else the active scene.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Creates an interface element (with a RectTransform).
    static GameObject* CreateUI(const std::string& name, Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    RectTransform* rectTransform() const;
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups across the loaded scenes (the active one and the kept-across-loads one).
    // Find: an active object by name, or by path "Root/Child".
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void ForEachComponentBelow(bool includeInactive, const std::function<void(Component*)>& fn) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool destroying_ = false;
    int32_t worldIndex_ = -1;
};

inline Transform* Component::transform() const {
    return transform_;
}

// All objects of type T in the loaded scenes, in hierarchy order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

void Destroy(Object* object, float delay = 0.f);
void DestroyImmediate(Object* object);
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Deep copy of `original`'s hierarchy with its components and field values; Refs into the
// copied hierarchy point to the copies. With a parent, the copy keeps its local values under it.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr);

// While one is open, Awake/OnEnable of created objects wait until it closes (so builders can
// set fields first). Scene builders and prefab builders run inside one automatically.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Time and the application

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();          // scaled seconds since start
    static float unscaledTime();  // real seconds since start
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static float maximumDeltaTime();  // the longest scaled frame time counted; bounds fixed steps
    static void SetMaximumDeltaTime(float seconds);
    static int maxFixedStepsPerFrame();
    static void SetMaxFixedStepsPerFrame(int steps);
    static bool inFixedTimeStep();
    // The scaled time run since the last fixed step, as a share of a step (0..1): how far the
    // frame is between the last step and the next; drawing interpolates by it.
    static float fixedStepShare();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static std::string version();
    static bool isHeadless();
    // A development build (the Debug build type): testers' conveniences may be on. Release
    // builds, the ones players get, read false.
    static bool isDevelopmentBuild();
    // Asks the main loop to stop after the current frame.
    static void Quit(int exitCode = 0);
};

// ---------------------------------------------------------------------------------------------
// Scenes

class Scene {
public:
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

private:
    friend class World;
    friend class Transform;
    std::vector<GameObject*> roots_;
};

class AsyncOperation {
public:
    float progress = 0.f;  // 0 to 0.9 while loading, 1 when done
    bool isDone = false;
    CallbackList<> completed;
};

enum class LoadSceneMode { Single };

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Registers the builder of a build index. The builder creates the scene's objects with
    // GameObject::Create; they land in the new scene.
    static void Register(int buildIndex, const std::string& name, Builder builder);
    static bool IsRegistered(int buildIndex);
    static int sceneCountInBuildSettings();

    // Replaces the current scene at the end of this frame. An unknown index is refused with an
    // error and changes nothing.
    static void LoadScene(int buildIndex);
    // Loads over a few frames; progress rises to 0.9, then the scene is swapped in at the end of
    // a frame and isDone becomes true.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();

    static Event<Scene&>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();
};

// ---------------------------------------------------------------------------------------------
// Template definitions

namespace detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}
void CollectAll(const std::function<void(GameObject*)>& fn, bool includeInactive);

// Whether T has a frame hook of its own: &T::Update names Behaviour's unless T (or a base between)
// overrides it. One that cannot be named from here (private, overloaded) counts as its own.
template <class T, class = void>
struct OwnsUpdate : std::true_type {};
template <class T>
struct OwnsUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>>>
    : std::false_type {};
template <class T, class = void>
struct OwnsFixedUpdate : std::true_type {};
template <class T>
struct OwnsFixedUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>>>
    : std::false_type {};
template <class T, class = void>
struct OwnsLateUpdate : std::true_type {};
template <class T>
struct OwnsLateUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>>>
    : std::false_type {};
template <class T>
constexpr uint8_t FrameHooksOf() {
    return static_cast<uint8_t>((OwnsUpdate<T>::value ? Behaviour::kUpdateHook : 0) |
                                (OwnsFixedUpdate<T>::value ? Behaviour::kFixedUpdateHook : 0) |
                                (OwnsLateUpdate<T>::value ? Behaviour::kLateUpdateHook : 0));
}
}  // namespace detail

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_base_of_v<Transform, T>, "every object has its transform already");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    c->lifecycle.cloner = &detail::CloneComponent<T>;
    if constexpr (std::is_base_of_v<Behaviour, T>) c->Behaviour::frameHooks_ &= detail::FrameHooksOf<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->lifecycle.destroying) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->lifecycle.destroying) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponentBelow(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachComponentBelow(includeInactive, [&](Component* c) {
        if (!found) found = dynamic_cast<T*>(c);
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool i) const {
    return owner_->GetComponentInChildren<T>(i);
}
template <class T>
T* Component::GetComponentInParent(bool i) const {
    return owner_->GetComponentInParent<T>(i);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return owner_->GetComponentsInChildren<T>(i);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::CollectAll(
        [&](GameObject* go) {
            for (T* c : go->GetComponents<T>()) out.push_back(c);
        },
        includeInactive);
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* Instantiate(const T* original, Transform* parent) {
    if (!original) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return Instantiate(static_cast<const GameObject*>(original), parent);
    } else {
        const GameObject* source = original->gameObject();
        // The component's position among its object's components of the same type.
        auto peers = source->template GetComponents<T>();
        size_t index = 0;
        while (index < peers.size() && peers[index] != original) ++index;
        GameObject* copy = Instantiate(source, parent);
        if (!copy) return nullptr;
        auto copies = copy->template GetComponents<T>();
        return index < copies.size() ? copies[index] : nullptr;
    }
}

}  // namespace td
