// Finding and tapping interface objects the way a player would.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/log.h"

namespace td {
namespace {

// Empty parts are kept: "a//b" gives "a", "", "b", and an empty path gives one empty part. The
// result therefore has at least one element, which Find needs for parts.back().
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that a trailing slash still yields its empty last part.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Compares names from the object upwards, last part first. "Panel/Ok" matches an Ok under any
// Panel; anchored, the walk must also have run past the root, so Panel has to be a root itself.
bool MatchesPath(const GameObject* go, const std::vector<std::string>& parts, bool anchored) {
    const Transform* t = go->transform();
    for (size_t i = parts.size(); i-- > 0;) {
        if (!t || t->gameObject()->name != parts[i]) return false;
        t = t->parent();
    }
    return !anchored || t == nullptr;
}

UiActionResult Fail(UiActionStatus status, std::string message) {
    UiActionResult r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

Vector2 CentreOf(const RectTransform* rt) {
    return RectTransformUtility::WorldCornersToScreenRect(rt).center();
}

// Every object of the loaded scenes by the hash of its name, in hierarchy order, rebuilt by one
// walk when the World's hierarchy has changed shape (or another World is current). Tests, scripts
// and the bot ask for the same few names frame after frame; a walk over a level's thousands of
// objects per question was most of a headless bot frame. An object renamed after the index was
// built into a name asked for is found after the next change of shape.
struct NameIndex {
    struct Entry {
        size_t hash = 0;
        uint32_t order = 0;
        GameObject* object = nullptr;
        // std::sort does not keep equal elements in order, so the walk order breaks ties between
        // objects of the same name.
        bool operator<(const Entry& o) const { return hash != o.hash ? hash < o.hash : order < o.order; }
    };
    uint64_t world = 0;
    uint64_t version = 0;
    bool built = false;
    std::vector<Entry> entries;  // sorted by hash, then hierarchy order; the room is kept

    void Add(GameObject* go) {
        // The count before the push is the entry's place in the walk, a parent coming before its
        // children.
        entries.push_back({std::hash<std::string>{}(go->name), static_cast<uint32_t>(entries.size()), go});
        for (Transform* child : go->transform()->children()) Add(child->gameObject());
    }
    void Refresh(World& w) {
        // The serial is compared as well, because equal version numbers in two worlds say nothing
        // about each other. Entries are plain pointers, so Find calls this before reading them.
        if (built && world == w.serial() && version == w.hierarchyVersion()) return;
        entries.clear();
        w.ForEachLoadedRoot([this](GameObject* root) { Add(root); });
        std::sort(entries.begin(), entries.end());
        world = w.serial();
        version = w.hierarchyVersion();
        built = true;
    }
};

NameIndex& Index() {
    static NameIndex index;
    return index;
}

}  // namespace

// Looks up the last path part by hash, then checks each candidate's full path. The result is null
// for an empty string or when nothing matches.
GameObject* UiAutomation::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    const bool anchored = nameOrPath.front() == '/';
    const std::vector<std::string> parts = SplitPath(anchored ? nameOrPath.substr(1) : nameOrPath);
    NameIndex& index = Index();
    index.Refresh(World::Current());
    // Order 0 sorts no later than any entry with this hash, so lower_bound lands on the first of
    // them.
    const NameIndex::Entry key{std::hash<std::string>{}(parts.back()), 0, nullptr};
    auto it = std::lower_bound(index.entries.begin(), index.entries.end(), key);
    // An active match wins; otherwise the first in hierarchy order.
    GameObject* firstInactive = nullptr;
    for (; it != index.entries.end() && it->hash == key.hash; ++it) {
        GameObject* go = it->object;
        // Comparing the names also weeds out different names that share a hash.
        if (!MatchesPath(go, parts, anchored)) continue;
        if (go->activeInHierarchy()) return go;
        if (!firstInactive) firstInactive = go;
    }
    return firstInactive;
}

// The path has no leading slash; put one in front to make Find match it from the root.
std::string UiAutomation::PathOf(const GameObject* object) {
    if (!object) return "";
    std::string path = object->name;
    for (const Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Checks run from the object's own state to what lies on top of it, and the first failure is
// reported. Success is the result with its status left untouched. The screen position is filled in
// from the layout step on, so the later failures carry it too.
UiActionResult UiAutomation::CanTap(GameObject* object) {
    if (!object) return Fail(UiActionStatus::NotFound, "no such interface object");
    const std::string path = PathOf(object);
    if (!object->activeInHierarchy()) {
        // Climbs to the nearest object switched off itself, so the message can name the parent to
        // blame.
        const Transform* off = object->transform();
        while (off && off->gameObject()->activeSelf()) off = off->parent();
        const std::string why =
            off && off->gameObject() != object ? " (" + PathOf(off->gameObject()) + " is inactive)" : "";
        return Fail(UiActionStatus::Inactive, path + " is inactive" + why);
    }
    const RectTransform* rt = object->rectTransform();
    if (!rt) return Fail(UiActionStatus::NotInterface, path + " has no rect transform");
    bool underCanvas = false;
    // The walk goes all the way to the root, since one disabled canvas anywhere above hides the
    // object even if a nearer one is enabled.
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        for (const Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (!c->enabled())
                return Fail(UiActionStatus::Hidden,
                            path + " is under the disabled canvas " + PathOf(c->gameObject()));
            underCanvas = true;
        }
    }
    if (!underCanvas) return Fail(UiActionStatus::NotInterface, path + " is not under a canvas");

    // Layout has to be current before the corners are read, or the centre could belong to an older
    // screen size.
    Canvas::ForceUpdateCanvases();
    const Vector2 centre = CentreOf(rt);
    UiActionResult result;
    result.screenPosition = centre;
    // The far edges are exclusive: on a screen 1920 wide, x = 1919.5 is on it and 1920 is off.
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width()) ||
        centre.y >= static_cast<float>(Screen::height())) {
        result.status = UiActionStatus::OffScreen;
        result.message = Log::Concat(path, " is off the screen (centre ", centre.x, ", ", centre.y, ")");
        return result;
    }
    // The control may sit on a parent, as with a label inside a button. An object with no
    // Selectable passes.
    if (const Selectable* s = object->GetComponentInParent<Selectable>();
        s && (!s->enabled() || !s->IsInteractable())) {
        result.status = UiActionStatus::NotInteractable;
        result.message = path + " is not interactable" +
                         (s->gameObject() != object ? " (" + PathOf(s->gameObject()) + ")" : "");
        return result;
    }
    const std::vector<RaycastResult> hits = UiSystem::Get().Raycast(centre);
    if (hits.empty()) {
        result.status = UiActionStatus::NoTarget;
        result.message = "nothing catches the pointer at the centre of " + path;
        return result;
    }
    // Raycast lists hits from the last drawn to the first, so the front one is what the pointer
    // would reach.
    GameObject* top = hits.front().gameObject.get();
    // A hit on a child counts as reaching the object, so a button's label does not cover it. A hit
    // on a parent does not, which happens when nothing in the object catches the pointer.
    if (!top->transform()->IsChildOf(object->transform())) {
        result.status = UiActionStatus::Covered;
        result.blocker = top;
        result.message = path + " is covered by " + PathOf(top);
        return result;
    }
    return result;
}

// Feeds a press and a release at the checked centre. The result tells whether the tap could be
// made, not what the control did with it.
UiActionResult UiAutomation::Tap(GameObject* object) {
    UiActionResult r = CanTap(object);
    if (!r) return r;
    InputFeed::PointerPressed(r.screenPosition);
    InputFeed::PointerReleased(r.screenPosition);
    return r;
}

UiActionResult UiAutomation::Tap(const std::string& nameOrPath) {
    GameObject* go = Find(nameOrPath);
    if (!go) return Fail(UiActionStatus::NotFound, "no interface object \"" + nameOrPath + "\"");
    return Tap(go);
}

// Leaves the pointer down after a successful check, so the caller must pair it with Release; after
// a failure nothing was fed.
UiActionResult UiAutomation::Press(GameObject* object) {
    UiActionResult r = CanTap(object);
    if (!r) return r;
    InputFeed::PointerPressed(r.screenPosition);
    return r;
}

void UiAutomation::Release() {
    // Lifts at the fed pointer's current position instead of the press point, so a drag in between
    // ends where it arrived.
    InputFeed::PointerReleased(InputSystem::Get().fedPrimaryPosition());
}

}  // namespace td
