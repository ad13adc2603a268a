// Creation, activation, enabling and destruction of objects and components.
#include <algorithm>

#include "engine/core/scratch_lists.h"
#include "engine/core/world.h"
#include "platform/log.h"

namespace td {
namespace {

// The objects of a hierarchy in pre-order, as Refs so a hook that destroys part of it is safe.
void CollectHierarchy(GameObject* go, std::vector<Ref<GameObject>>& out) {
    // Parents go in ahead of their children, so they also wake, and get OnDisable and OnDestroy,
    // ahead of them.
    out.emplace_back(go);
    for (Transform* child : go->transform()->children()) CollectHierarchy(child->gameObject(), out);
}

// The components of `go` into `out`, as Refs.
void ComponentsOf(const GameObject* go, std::vector<Ref<Component>>& out) {
    // The walks reuse one list for object after object, so the previous object's components must
    // go first.
    out.clear();
    for (const auto& c : go->components()) out.emplace_back(c.get());
}

// The lists of the walks below, kept from call to call per nesting depth (a hook may activate,
// deactivate or destroy other objects), so activating an object allocates nothing once warm.
ScratchLists<Ref<GameObject>>& HierarchyLists() {
    static ScratchLists<Ref<GameObject>> lists;
    return lists;
}
ScratchLists<Ref<Component>>& ComponentLists() {
    static ScratchLists<Ref<Component>> lists;
    return lists;
}

}  // namespace

// The World owns the new object through objects_; callers get a borrowed pointer. A child takes
// over its parent's scene, and an object without a parent becomes a root of the creation scene.
GameObject* World::NewObject(const std::string& name, Transform* parent, bool ui) {
    HierarchyChanged();
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = name;
    // The slot the object is about to take in objects_. ReleaseObject uses it to free the object
    // without a search, so the two must stay in step.
    raw->worldIndex_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(std::move(go));
    std::unique_ptr<Transform> t;
    if (ui) {
        t = std::make_unique<RectTransform>();
        t->lifecycle.cloner = &detail::CloneComponent<RectTransform>;
    } else {
        t = std::make_unique<Transform>();
        t->lifecycle.cloner = &detail::CloneComponent<Transform>;
    }
    raw->transform_ = t.get();
    // Wired by hand rather than through Attach, so ComponentAdded is not called for the transform.
    t->owner_ = raw;
    t->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    if (parent) {
        raw->scene_ = parent->gameObject()->scene_;
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        // The scene comes first, because SetRoot finds the root list through it.
        raw->scene_ = &CreationScene();
        SetRoot(raw, true);
    }
    return raw;
}

// Repeated calls are harmless: adding a root twice leaves one entry, and removing an absent one
// does nothing. The object's scene must be set.
void World::SetRoot(GameObject* go, bool isRoot) {
    HierarchyChanged();
    auto& roots = go->scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), go);
    if (isRoot && it == roots.end()) roots.push_back(go);
    if (!isRoot && it != roots.end()) roots.erase(it);
}

void World::ComponentAdded(Component* c) {
    if (IsPrefab(c->gameObject())) return;
    if (Deferring()) {
        // Kept as a Ref, so a component destroyed before the scope closes is skipped in EndBuild.
        deferredWake_.emplace_back(c);
        return;
    }
    // On an inactive object the component stays asleep until ObjectActivated reaches it.
    if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
}

void World::EndBuild() {
    // With two nested scopes the inner call leaves the depth at 1 and returns; the outer one
    // brings it to 0 and wakes the batch.
    if (--buildDepth_ > 0) return;
    // Wake the batch in creation order; hooks may add more, which wake at once.
    std::vector<Ref<Component>> batch;
    // Swapped out so that a hook which opens its own scope fills a fresh list and not the one
    // being walked.
    batch.swap(deferredWake_);
    for (const Ref<Component>& ref : batch) {
        Component* c = ref.get();
        if (!c || c->lifecycle.destroying) continue;
        if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
    }
}

// Awake once, then OnEnable if enabled, then queue Start.
void World::WakeComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    // Only a Behaviour has hooks to run; for other components the flag is all there is.
    if (!b) {
        c->lifecycle.awoken = true;
        return;
    }
    Ref<Behaviour> alive(b);
    if (!b->lifecycle.awoken) {
        // Set before the call, so a nested wake from inside Awake cannot run it twice.
        b->lifecycle.awoken = true;
        b->Awake();
        // Awake may have destroyed the component or switched its object off. In the second case
        // OnEnable waits for the next activation, and Awake is not repeated then.
        if (!alive || b->lifecycle.destroying || !b->gameObject()->activeInHierarchy()) return;
    }
    // enabledNotified pairs each OnEnable with one OnDisable. It also makes repeated wake-ups
    // harmless, as when a component was deferred both on attachment and on activation.
    if (b->enabled() && !b->lifecycle.enabledNotified) {
        b->lifecycle.enabledNotified = true;
        ActivationChanged();
        AddLive(b);
        // Re-enabling a behaviour before its Start has run must not queue it again. The slot
        // number lets DropPendingStart find the entry directly.
        if (!b->lifecycle.started && !b->lifecycle.startQueued) {
            b->lifecycle.startQueued = true;
            b->lifecycle.startSlot = static_cast<int32_t>(pendingStart_.size());
            pendingStart_.push_back(b);
        }
        // Comes last, after the flag, the live list and the Start queue are up to date, because
        // the hook may disable or destroy the component.
        b->OnEnable();
    }
}

void World::DropPendingStart(Behaviour* b) {
    if (!b->lifecycle.startQueued) return;
    // Nulled and not erased, so the slot numbers of the other queued behaviours stay right.
    pendingStart_[static_cast<size_t>(b->lifecycle.startSlot)] = nullptr;
    b->lifecycle.startQueued = false;
    b->lifecycle.startSlot = -1;
}

void World::DisableComponent(Component* c, bool stopSequences) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    if (b->lifecycle.enabledNotified) {
        // Cleared before the hook, so a nested disable from inside OnDisable does not call it
        // again.
        b->lifecycle.enabledNotified = false;
        ActivationChanged();
        RemoveLive(b);
        b->OnDisable();
    }
    // Done even if OnDisable was not due: clearing `enabled` alone leaves sequences running, and a
    // later deactivation or destruction must still stop them.
    if (stopSequences) StopAllSequences(b);
}

void World::ObjectActivated(GameObject* go) {
    if (IsPrefab(go)) return;
    auto hierarchyLease = HierarchyLists().Take();
    auto componentsLease = ComponentLists().Take();
    std::vector<Ref<GameObject>>& hierarchy = hierarchyLease.list();
    std::vector<Ref<Component>>& components = componentsLease.list();
    CollectHierarchy(go, hierarchy);
    for (const Ref<GameObject>& ref : hierarchy) {
        GameObject* o = ref.get();
        // Hooks of earlier objects may have destroyed or deactivated this one since the list was
        // made.
        if (!o || o->destroying_ || !o->activeInHierarchy()) continue;
        ComponentsOf(o, components);
        for (const Ref<Component>& cref : components) {
            Component* c = cref.get();
            if (!c || c->lifecycle.destroying) continue;
            if (Deferring()) {
                deferredWake_.emplace_back(c);
            } else if (o->activeInHierarchy()) {
                WakeComponent(c);
            }
        }
    }
}

void World::ObjectDeactivating(GameObject* go) {
    auto hierarchyLease = HierarchyLists().Take();
    auto componentsLease = ComponentLists().Take();
    std::vector<Ref<GameObject>>& hierarchy = hierarchyLease.list();
    std::vector<Ref<Component>>& components = componentsLease.list();
    CollectHierarchy(go, hierarchy);
    for (const Ref<GameObject>& ref : hierarchy) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Objects below that were already inactive have nothing running.
        bool activeBelow = true;
        // The flag of `go` is already false, so activeInHierarchy cannot tell what was running.
        // The climb stops short of `go` instead: in go/A/B with A inactive, B is skipped, since
        // its components were disabled when A went off.
        for (Transform* t = o->transform(); t && t != go->transform(); t = t->parent()) {
            if (!t->gameObject()->activeSelf()) activeBelow = false;
        }
        if (!activeBelow) continue;
        ComponentsOf(o, components);
        for (const Ref<Component>& cref : components) {
            if (Component* c = cref.get()) DisableComponent(c, true);
        }
    }
}

void World::BehaviourEnabledChanged(Behaviour* b) {
    // On an inactive object only the flag matters, and the next activation reads it.
    if (IsPrefab(b->gameObject()) || !b->gameObject()->activeInHierarchy()) return;
    if (b->enabled()) {
        // Only a first wake-up is held back; a behaviour that has had Awake is enabled at once,
        // even inside a build scope.
        if (Deferring() && !b->lifecycle.awoken) {
            deferredWake_.emplace_back(b);
            return;
        }
        WakeComponent(b);
    } else {
        DisableComponent(b, false);
    }
}

void World::DestroyLater(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0.f) {
        pendingDestroy_.emplace_back(object);
    } else {
        // The deadline is absolute: a delay of 2 requested at time 10 is due at 12.
        delayedDestroy_.push_back({Ref<Object>(object), time.time + delay});
    }
}

void World::RunDeferredDestroys() {
    for (size_t i = 0; i < delayedDestroy_.size();) {
        // The small tolerance keeps a rounding difference from putting off an entry that is due.
        // Entries whose target is already gone are dropped.
        if (time.time + 1e-7 >= delayedDestroy_[i].at || !delayedDestroy_[i].target) {
            if (delayedDestroy_[i].target) pendingDestroy_.push_back(delayedDestroy_[i].target);
            // The index stays put, because the next entry has moved into this place.
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Destroys requested by OnDestroy hooks run in the same step.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // Copied out, and the loop goes by index, because hooks may append to pendingDestroy_ and
        // move its storage.
        Ref<Object> target = pendingDestroy_[i];
        if (Object* o = target.get()) DestroyNow(o);
    }
    pendingDestroy_.clear();
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: a transform cannot be destroyed on its own; destroy its object (",
                       c->gameObject()->name, ")");
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->lifecycle.destroying) return;
    // Set before the hooks, so a nested destroy of the same component returns above.
    c->lifecycle.destroying = true;
    Ref<Component> alive(c);
    DisableComponent(c, true);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        CancelInvokes(b, nullptr, {});
        DropPendingStart(b);
        // A behaviour that never had Awake gets no OnDestroy either.
        if (b->lifecycle.awoken) b->OnDestroy();
    }
    // A hook may have destroyed the whole object and this component with it; `c` must not be
    // touched then.
    if (!alive) return;
    GameObject* go = c->gameObject();
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Frees the component, since the list owns it.
        list.erase(it);
        ActivationChanged();
    }
}

void World::DestroyObjectNow(GameObject* go) {
    if (go->destroying_) return;
    Ref<GameObject> alive(go);
    auto hierarchyLease = HierarchyLists().Take();
    auto componentsLease = ComponentLists().Take();
    std::vector<Ref<GameObject>>& hierarchy = hierarchyLease.list();
    std::vector<Ref<Component>>& components = componentsLease.list();
    CollectHierarchy(go, hierarchy);
    for (const auto& ref : hierarchy) {
        // The whole hierarchy is marked before the first hook runs, so a hook that destroys one of
        // these objects or toggles its active flag starts no nested walk over it.
        if (ref) ref->destroying_ = true;
    }
    // OnDisable for everything that was running, then OnDestroy for everything that woke.
    for (const auto& ref : hierarchy) {
        GameObject* o = ref.get();
        if (!o) continue;
        ComponentsOf(o, components);
        for (const Ref<Component>& cref : components) {
            if (Component* c = cref.get()) DisableComponent(c, true);
        }
    }
    for (const auto& ref : hierarchy) {
        GameObject* o = ref.get();
        if (!o) continue;
        ComponentsOf(o, components);
        for (const Ref<Component>& cref : components) {
            Component* c = cref.get();
            if (!c) continue;
            c->lifecycle.destroying = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                CancelInvokes(b, nullptr, {});
                DropPendingStart(b);
                if (b->lifecycle.awoken) b->OnDestroy();
            }
        }
    }
    // A hook may have destroyed an ancestor, which frees `go` as well.
    if (!alive) return;
    Transform* t = go->transform_;
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else {
        SetRoot(go, false);
    }
    ReleaseObject(go);
}

// Frees an object and everything below it. Hooks have run already.
void World::ReleaseObject(GameObject* go) {
    HierarchyChanged();
    std::vector<Transform*> children = go->transform_->children_;
    for (Transform* child : children) {
        child->parent_ = nullptr;
        ReleaseObject(child->gameObject());
    }
    go->transform_->children_.clear();
    // Read only after the children are released, since their removal may have moved this object to
    // another slot.
    const auto index = static_cast<size_t>(go->worldIndex_);
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // The last object fills the gap, so nothing is shifted: freeing slot 1 of 4 moves the object
    // from slot 3 to slot 1 and corrects its worldIndex_. The order of objects_ is not kept.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = static_cast<int32_t>(index);
    }
    objects_.pop_back();
    // Components go first (their destructors may still look at the object), then the object.
    while (!owned->components_.empty()) owned->components_.pop_back();
    // The transform went with the components, last of them if NewObject's first place was kept, so
    // the pointer must not outlive it.
    owned->transform_ = nullptr;
}

void World::MoveToDontDestroy(GameObject* go) {
    // A tree belongs to one scene as a whole, so passing a child moves its root and everything
    // below that root.
    Transform* root = go->transform()->root();
    GameObject* r = root->gameObject();
    if (r->scene_ == &dontDestroy_ || IsPrefab(r)) return;
    // Must come before scene_ changes, or SetRoot would look in the new scene's list and leave the
    // old entry behind.
    SetRoot(r, false);
    std::vector<Ref<GameObject>> hierarchy;
    CollectHierarchy(r, hierarchy);
    for (const auto& ref : hierarchy) ref->scene_ = &dontDestroy_;
    SetRoot(r, true);
}

void World::ForEachLoadedRoot(const std::function<void(GameObject*)>& fn) {
    // The roots are walked from a copy (`fn` may make or destroy objects); each depth of nested
    // walks keeps its copy's room, so a walk allocates nothing once warm.
    if (rootCopies_.size() <= rootWalkDepth_) rootCopies_.resize(rootWalkDepth_ + 1);
    const size_t depth = rootWalkDepth_++;
    // Restores the depth on the way out, even if `fn` throws.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{rootWalkDepth_};
    rootCopies_[depth].assign(active_->roots_.begin(), active_->roots_.end());
    // Looked up anew at each step, because a nested walk may resize rootCopies_.
    for (size_t i = 0; i < rootCopies_[depth].size(); ++i) fn(rootCopies_[depth][i]);
    // Copied only now, so it includes roots that `fn` moved here during the first loop.
    rootCopies_[depth].assign(dontDestroy_.roots_.begin(), dontDestroy_.roots_.end());
    for (size_t i = 0; i < rootCopies_[depth].size(); ++i) fn(rootCopies_[depth][i]);
}

}  // namespace td
