/*
 * Gives game objects and behaviours their public calls, most of which forward to the current
 * World, the owner of the objects and the one that runs their hooks. Activation, enabling and
 * attachment change local state first and then tell the World, so that its walks see the new
 * state. Searches visit the loaded roots depth first and, apart from rooted paths and CollectAll,
 * share one walk that enters active objects only and can be stopped by a hit.
 */
#include <sstream>

#include "engine/core/world.h"
#include "platform/log.h"

namespace td {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Current().NewObject(name, parent, false);
}

GameObject* GameObject::CreateUI(const std::string& name, Transform* parent) {
    return World::Current().NewObject(name, parent, true);
}

GameObject::~GameObject() = default;

RectTransform* GameObject::rectTransform() const {
    // The isRect_ flag takes the place of a dynamic_cast; a missing or plain transform gives null.
    return transform_ && transform_->isRect_ ? static_cast<RectTransform*>(transform_) : nullptr;
}

bool GameObject::activeInHierarchy() const {
    // An object without a scene, or one the World counts as a prefab, is inactive whatever its own
    // flag says.
    if (!scene_ || World::Current().IsPrefab(this)) return false;
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    World& world = World::Current();
    // Sampled before the flag changes, because hooks run only when the effective state flips.
    // Under an inactive parent both samples are false, so the flag changes and no hook runs.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    world.ActivationChanged();
    const bool isActive = activeInHierarchy();
    // An object being destroyed gets its OnDisable calls from World::DestroyObjectNow, so no
    // second walk starts here.
    if (destroying_) return;
    if (!wasActive && isActive) world.ObjectActivated(this);
    if (wasActive && !isActive) world.ObjectDeactivating(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Owner and transform must be set before ComponentAdded, which may run Awake at once.
    c->transform_ = transform_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World& world = World::Current();
    world.ActivationChanged();
    world.ComponentAdded(raw);
}

// The component and child lists are walked in place, so `fn` must not attach or remove components
// or move children.
void GameObject::ForEachComponentBelow(bool includeInactive,
                                       const std::function<void(Component*)>& fn) const {
    // Tested again at each level, so an inactive child cuts off its whole subtree.
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        // A component stays in the list while its destruction hooks run, so it has to be filtered
        // out here.
        if (!c->lifecycle.destroying) fn(c.get());
    }
    for (Transform* child : transform_->children())
        child->gameObject()->ForEachComponentBelow(includeInactive, fn);
}

namespace {

GameObject* FindByPathFrom(GameObject* root, const std::string& path) {
    // "A/B/C": root named A, then children B and C.
    const auto slash = path.find('/');
    // Without a slash the head is the whole path; "A/B/C" gives "A" here and leaves "B/C" for
    // Transform::Find.
    const std::string head = path.substr(0, slash);
    if (root->name != head) return nullptr;
    if (slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Pre-order walk that ends when `fn` returns true. The caller shares `stop` between roots, so a
// hit under one root also ends the walks of the roots after it.
void FindAllActive(GameObject* go, const std::function<bool(GameObject*)>& fn, bool& stop) {
    if (stop || !go->activeInHierarchy()) return;
    if (fn(go)) {
        stop = true;
        return;
    }
    for (Transform* child : go->transform()->children()) FindAllActive(child->gameObject(), fn, stop);
}

}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    GameObject* found = nullptr;
    bool stop = false;
    if (nameOrPath.find('/') != std::string::npos) {
        // "/A/B" becomes "A/B" and is tried against root objects only; without the leading slash
        // it may match below a root as well.
        const bool rooted = nameOrPath.front() == '/';
        const std::string path = rooted ? nameOrPath.substr(1) : nameOrPath;
        World::Current().ForEachLoadedRoot([&](GameObject* root) {
            // ForEachLoadedRoot cannot be broken off, so the roots after a hit are skipped here.
            if (stop) return;
            if (rooted) {
                GameObject* g = FindByPathFrom(root, path);
                // An inactive match does not end the search, since a later root with the same name
                // may hold an active one.
                if (g && g->activeInHierarchy()) {
                    found = g;
                    stop = true;
                }
                return;
            }
            // A relative path may start at any object.
            FindAllActive(
                root,
                [&](GameObject* g) {
                    GameObject* r = FindByPathFrom(g, path);
                    if (r && r->activeInHierarchy()) found = r;
                    return found != nullptr;
                },
                stop);
        });
        return found;
    }
    World::Current().ForEachLoadedRoot([&](GameObject* root) {
        FindAllActive(
            root,
            [&](GameObject* g) {
                if (g->name == nameOrPath) found = g;
                return found != nullptr;
            },
            stop);
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    bool stop = false;
    World::Current().ForEachLoadedRoot([&](GameObject* root) {
        FindAllActive(
            root,
            [&](GameObject* g) {
                if (g->tag == tag) found = g;
                return found != nullptr;
            },
            stop);
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    bool stop = false;
    World::Current().ForEachLoadedRoot([&](GameObject* root) {
        FindAllActive(
            root,
            [&](GameObject* g) {
                if (g->tag == tag) out.push_back(g);
                // Returning false keeps the walk going, so each match is collected.
                return false;
            },
            stop);
    });
    return out;
}

namespace detail {
// Visits parents before children. Without includeInactive an inactive object cuts off its subtree,
// which loses nothing, as what lies below it is inactive too.
void CollectAll(const std::function<void(GameObject*)>& fn, bool includeInactive) {
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!includeInactive && !go->activeInHierarchy()) return;
        fn(go);
        for (Transform* child : go->transform()->children()) walk(child->gameObject());
    };
    World::Current().ForEachLoadedRoot(walk);
}
}  // namespace detail

// Nothing is destroyed during this call: the World queues the request for RunDeferredDestroys,
// even with a zero delay, and ignores null.
void Destroy(Object* object, float delay) {
    World::Current().DestroyLater(object, delay);
}

void DestroyImmediate(Object* object) {
    if (object) World::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().MoveToDontDestroy(object);
}

BuildScope::BuildScope() {
    World::Current().BeginBuild();
}
BuildScope::~BuildScope() {
    // Closing the outermost scope wakes the deferred components, so Awake and OnEnable hooks can
    // run inside this destructor.
    World::Current().EndBuild();
}

// --- Component and Behaviour ---

const std::string& Component::name() const {
    return owner_->name;
}

const std::string& Component::tag() const {
    return owner_->tag;
}

bool Component::CompareTag(const std::string& t) const {
    // Unlike name() and tag(), this may be called on a component that has no owner yet; it then
    // matches nothing.
    return owner_ && owner_->tag == t;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (World* world = World::CurrentOrNull()) world->ActivationChanged();
    // Before attachment only the flag changes; WakeComponent reads it once the component has an
    // owner.
    if (gameObject() && !lifecycle.destroying) World::Current().BehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    // Tells whether OnEnable has been announced and not yet undone, not what the flags say. A
    // component whose wake-up a BuildScope holds back is still false here, even on an active
    // object.
    return lifecycle.enabledNotified;
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    return World::Current().StartSequence(this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) {
    World::Current().StopSequence(this, handle);
}

void Behaviour::StopAllSequences() {
    World::Current().StopAllSequences(this);
}

SequenceHandle Behaviour::Invoke(const std::string& name, float delay, std::function<void()> call) {
    return World::Current().AddInvoke(this, name, delay, 0.f, std::move(call));
}

SequenceHandle Behaviour::InvokeRepeating(const std::string& name, float delay, float repeatRate,
                                          std::function<void()> call) {
    return World::Current().AddInvoke(this, name, delay, repeatRate, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& name) {
    World::Current().CancelInvokes(this, &name, {});
}

void Behaviour::CancelInvoke(SequenceHandle handle) {
    World::Current().CancelInvokes(this, nullptr, handle);
}

void Behaviour::CancelInvoke() {
    World::Current().CancelInvokes(this, nullptr, {});
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return World::Current().IsInvoking(this, &name);
}

bool Behaviour::IsInvoking() const {
    return World::Current().IsInvoking(this, nullptr);
}

}  // namespace td
