// Finding and tapping interface objects the way a player would.
#include <functional>

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/log.h"

namespace td {
namespace {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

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

}  // namespace

GameObject* UiAutomation::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    const bool anchored = nameOrPath.front() == '/';
    const std::vector<std::string> parts = SplitPath(anchored ? nameOrPath.substr(1) : nameOrPath);
    GameObject* firstInactive = nullptr;
    GameObject* found = nullptr;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (found) return;
        if (MatchesPath(go, parts, anchored)) {
            if (go->activeInHierarchy()) {
                found = go;
                return;
            }
            if (!firstInactive) firstInactive = go;
        }
        for (Transform* child : go->transform()->children()) walk(child->gameObject());
    };
    World::Current().ForEachLoadedRoot(walk);
    return found ? found : firstInactive;
}

std::string UiAutomation::PathOf(const GameObject* object) {
    if (!object) return "";
    std::string path = object->name;
    for (const Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

UiActionResult UiAutomation::CanTap(GameObject* object) {
    if (!object) return Fail(UiActionStatus::NotFound, "no such interface object");
    const std::string path = PathOf(object);
    if (!object->activeInHierarchy()) {
        const Transform* off = object->transform();
        while (off && off->gameObject()->activeSelf()) off = off->parent();
        const std::string why =
            off && off->gameObject() != object ? " (" + PathOf(off->gameObject()) + " is inactive)" : "";
        return Fail(UiActionStatus::Inactive, path + " is inactive" + why);
    }
    const RectTransform* rt = object->rectTransform();
    if (!rt) return Fail(UiActionStatus::NotInterface, path + " has no rect transform");
    bool underCanvas = false;
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        for (const Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (!c->enabled())
                return Fail(UiActionStatus::Hidden,
                            path + " is under the disabled canvas " + PathOf(c->gameObject()));
            underCanvas = true;
        }
    }
    if (!underCanvas) return Fail(UiActionStatus::NotInterface, path + " is not under a canvas");

    Canvas::ForceUpdateCanvases();
    const Vector2 centre = CentreOf(rt);
    UiActionResult result;
    result.screenPosition = centre;
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width()) ||
        centre.y >= static_cast<float>(Screen::height())) {
        result.status = UiActionStatus::OffScreen;
        result.message = Log::Concat(path, " is off the screen (centre ", centre.x, ", ", centre.y, ")");
        return result;
    }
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
    GameObject* top = hits.front().gameObject.get();
    if (!top->transform()->IsChildOf(object->transform())) {
        result.status = UiActionStatus::Covered;
        result.blocker = top;
        result.message = path + " is covered by " + PathOf(top);
        return result;
    }
    return result;
}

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

UiActionResult UiAutomation::Press(GameObject* object) {
    UiActionResult r = CanTap(object);
    if (!r) return r;
    InputFeed::PointerPressed(r.screenPosition);
    return r;
}

void UiAutomation::Release() {
    InputFeed::PointerReleased(InputSystem::Get().fedPrimaryPosition());
}

}  // namespace td
