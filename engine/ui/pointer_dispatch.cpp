// Pointer events: from this frame's latched pointer events to the handlers of the interface.
#include <algorithm>

#include "engine/core/scratch_lists.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace td {
namespace {

// Whether `c` takes `type` through interface I now.
template <class I>
bool Handles(const Component* c, EventTriggerType type) {
    if (c->lifecycle.destroying) return false;
    auto* b = dynamic_cast<const Behaviour*>(c);
    if (!b || !b->enabled() || !dynamic_cast<const I*>(c)) return false;
    // A component may implement the interface and still decline this type. Counting it anyway
    // would end the upward search at an object that ignores the event.
    auto* filter = dynamic_cast<const IEventHandlerFilter*>(c);
    return !filter || filter->HandlesEvent(type);
}

// Applies the same test as Send, so an object picked by this search has a handler for Send to
// call.
template <class I>
bool HasHandler(const GameObject* go, EventTriggerType type) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components()) {
        if (Handles<I>(c.get(), type)) return true;
    }
    return false;
}

// The handler lists of Send, one per nesting depth (a handler may send another event).
ScratchLists<Ref<Component>>& HandlerLists() {
    static ScratchLists<Ref<Component>> lists;
    return lists;
}

// Sends to the handlers on `go` only; true if there was one. The handlers are taken as Refs
// first (a handler may destroy another before its turn).
template <class I>
bool Send(GameObject* go, EventTriggerType type, void (I::*method)(PointerEventData&),
          PointerEventData& data) {
    if (!go || !go->activeInHierarchy()) return false;
    auto lease = HandlerLists().Take();
    std::vector<Ref<Component>>& handlers = lease.list();
    for (const auto& c : go->components()) {
        if (Handles<I>(c.get(), type)) handlers.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // Checked again because handlers that ran earlier in this loop may have destroyed this
        // component, disabled it or deactivated its object.
        if (!c || c->lifecycle.destroying) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || !b->isActiveAndEnabled()) continue;
        (dynamic_cast<I*>(c)->*method)(data);
    }
    // Tells whether handlers were found, so it is true even if all of them were skipped above.
    return !handlers.empty();
}

// The nearest object from `go` upward with a handler for `type`.
template <class I>
GameObject* HandlerObject(GameObject* go, EventTriggerType type) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<I>(t->gameObject(), type)) return t->gameObject();
    }
    return nullptr;
}

// Only the nearest object with a handler gets the event; it does not travel further up. Returns
// that object, or null when there is none.
template <class I>
GameObject* SendUpward(GameObject* go, EventTriggerType type, void (I::*method)(PointerEventData&),
                       PointerEventData& data) {
    GameObject* target = HandlerObject<I>(go, type);
    if (target) Send<I>(target, type, method, data);
    return target;
}

// Any of the drag interfaces marks the drag handler.
GameObject* DragHandlerObject(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (HasHandler<IDragHandler>(o, EventTriggerType::Drag) ||
            HasHandler<IBeginDragHandler>(o, EventTriggerType::BeginDrag) ||
            HasHandler<IEndDragHandler>(o, EventTriggerType::EndDrag)) {
            return o;
        }
    }
    return nullptr;
}

// The deepest object still hovered (deepest first in `hovered`) that is `go` or above it.
GameObject* CommonRoot(const std::vector<Ref<GameObject>>& hovered, GameObject* go) {
    if (!go) return nullptr;
    for (const Ref<GameObject>& ref : hovered) {
        GameObject* o = ref.get();
        // The first match is the deepest. With Icon, Button and Panel hovered and `go` a Label
        // under Button, Icon fails and Button is returned.
        if (o && go->transform()->IsChildOf(o->transform())) return o;
    }
    return nullptr;
}

}  // namespace

// Runs the frame's events in order, then drops lifted fingers and refreshes the hover of pointers
// that had no event.
void UiSystem::Input() {
    EnsureLayout();  // this frame's layout, shared by animation and drawing
    for (auto& [id, rec] : pointers_) rec.seen = false;

    // A copy (handlers may feed more input); its room is kept.
    eventsCopy_.assign(InputSystem::Get().frameEvents().begin(), InputSystem::Get().frameEvents().end());
    for (const PointerFrameEvent& e : eventsCopy_) {
        auto [it, added] = pointers_.try_emplace(e.finger);
        PointerRecord& rec = it->second;
        if (added) {
            rec.data.pointerId = e.finger;
            // Seeds the position so that a pointer's first move has a zero delta instead of a jump
            // from the origin.
            rec.data.position = e.position;
        }
        rec.seen = true;
        Dispatch(rec, e);
    }

    // Pointers that did not move: the interface may have changed under them.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        PointerRecord& rec = it->second;
        // Pointer 0 keeps its record and its hover while unpressed. Erasing waits until all events
        // are handled, so a finger that goes down and up within one frame still gets both.
        if (!rec.pressed && it->first != 0) {
            it = pointers_.erase(it);  // a lifted finger is gone
            continue;
        }
        if (!rec.seen) {
            rec.data.delta = {};
            UpdateHover(rec.data);
        }
        ++it;
    }
}

void UiSystem::Dispatch(PointerRecord& rec, const PointerFrameEvent& e) {
    switch (e.kind) {
        case PointerFrameEvent::Kind::Move:
            ProcessMove(rec, e.position);
            break;
        case PointerFrameEvent::Kind::Down:
            ProcessPress(rec, e.position);
            break;
        case PointerFrameEvent::Kind::Up:
            ProcessRelease(rec, e.position);
            break;
        case PointerFrameEvent::Kind::Scroll:
            ProcessScroll(rec, e.position, e.scrollDelta);
            break;
    }
}

void UiSystem::UpdateHover(PointerEventData& data) {
    data.pointerCurrentRaycast = RaycastTop(data.position);
    // Set after the raycast replaces the whole result, so the position is there even when nothing
    // was hit.
    data.pointerCurrentRaycast.screenPosition = data.position;
    EnterExit(data, data.pointerCurrentRaycast.gameObject.get());
}

// Moves the hover to `newEnter`, which may be null to leave everything. Going from Icon to Label,
// both under Button, sends exit to Icon and enter to Label, while Button and its parents hear
// nothing.
void UiSystem::EnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.get();
    // A null `old` does not return early: the entered object may have been destroyed while its
    // parents in `hovered` are still owed an exit.
    if (old && old == newEnter) return;
    GameObject* common = CommonRoot(data.hovered, newEnter);

    // Leave everything that is not also above the new object, deepest first (from a copy: the
    // handlers may change the hover).
    static ScratchLists<Ref<GameObject>> copies;
    auto lease = copies.Take();
    std::vector<Ref<GameObject>>& previous = lease.list();
    previous.assign(data.hovered.begin(), data.hovered.end());
    for (const Ref<GameObject>& ref : previous) {
        GameObject* o = ref.get();
        if (!o) continue;
        if (common && (o == common || common->transform()->IsChildOf(o->transform()))) continue;
        Send<IPointerExitHandler>(o, EventTriggerType::PointerExit, &IPointerExitHandler::OnPointerExit,
                                  data);
    }
    // Changed between the two rounds, so exit handlers still see the old object in pointerEnter
    // and enter handlers see the new one.
    data.pointerEnter = newEnter;
    data.hovered.clear();
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t; t = t->parent()) {
        // The whole chain is recorded, with or without handlers, because CommonRoot searches it on
        // the next change.
        data.hovered.emplace_back(t->gameObject());
    }
    // Enter the new chain up to the common root, deepest first.
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (o == common) break;
        Send<IPointerEnterHandler>(o, EventTriggerType::PointerEnter, &IPointerEnterHandler::OnPointerEnter,
                                   data);
    }
}

void UiSystem::ProcessMove(PointerRecord& rec, Vector2 position) {
    PointerEventData& data = rec.data;
    // Needs the old position, so it comes before the assignment below.
    data.delta = position - data.position;
    data.position = position;
    // Hover goes first so that drag handlers see what is under the pointer now.
    UpdateHover(data);
    ProcessDrag(rec);
}

// Starts a drag once the pointer has gone far enough from the press, then reports each further
// movement to the drag object.
void UiSystem::ProcessDrag(PointerRecord& rec) {
    PointerEventData& data = rec.data;
    if (!rec.pressed || !data.pointerDrag) return;
    const float threshold = static_cast<float>(events_.pixelDragThreshold);
    // Compares squares to avoid a root: with a threshold of 10, an offset of (6, 8) gives 100
    // against 100 and counts as past it.
    const bool pastThreshold = (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
    // ProcessPress sets useDragThreshold; a handler that clears it lets the drag begin on the
    // first movement.
    if (!data.dragging && (pastThreshold || !data.useDragThreshold) && data.IsPointerMoving()) {
        Send<IBeginDragHandler>(data.pointerDrag.get(), EventTriggerType::BeginDrag,
                                &IBeginDragHandler::OnBeginDrag, data);
        // Set after the send, so OnBeginDrag still sees `dragging` as false.
        data.dragging = true;
        // The drag takes over from a different pressed object, which gets its pointer up now.
        // Clearing pointerPress keeps ProcessRelease from sending it a second one.
        if (data.pointerPress && data.pointerPress.get() != data.pointerDrag.get()) {
            Send<IPointerUpHandler>(data.pointerPress.get(), EventTriggerType::PointerUp,
                                    &IPointerUpHandler::OnPointerUp, data);
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    if (!data.dragging) return;
    // Tied to the distance and not to the drag itself: a drag begun without the threshold can
    // still end in a click if it stays short.
    if (pastThreshold) data.eligibleForClick = false;  // a drag is not a click
    if (data.IsPointerMoving()) {
        Send<IDragHandler>(data.pointerDrag.get(), EventTriggerType::Drag, &IDragHandler::OnDrag, data);
    }
}

// Records what the press landed on and which objects will take its click and drag, for ProcessDrag
// and ProcessRelease to use. A second press while already pressed is ignored.
void UiSystem::ProcessPress(PointerRecord& rec, Vector2 position) {
    if (rec.pressed) return;
    PointerEventData& data = rec.data;
    data.position = position;
    data.delta = {};
    // Refreshes the raycast that the press relies on, and sends enter before pointer down to a
    // finger that has just touched.
    UpdateHover(data);
    rec.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
    GameObject* pressed = SendUpward<IPointerDownHandler>(hit, EventTriggerType::PointerDown,
                                                          &IPointerDownHandler::OnPointerDown, data);
    GameObject* click = HandlerObject<IPointerClickHandler>(hit, EventTriggerType::PointerClick);
    // An object that handles only clicks still counts as pressed when nothing above the hit takes
    // pointer down.
    data.pointerPress = pressed ? pressed : click;
    data.rawPointerPress = hit;
    data.pointerClick = click;
    data.pointerDrag = DragHandlerObject(hit);
    if (data.pointerDrag) {
        // Sent at press time, before any movement, so the handler can adjust the event data before
        // ProcessDrag reads it.
        Send<IInitializePotentialDragHandler>(
            data.pointerDrag.get(), EventTriggerType::InitializePotentialDrag,
            &IInitializePotentialDragHandler::OnInitializePotentialDrag, data);
    }
}

// Ends a press in a fixed order: pointer up, click, end drag, then the reset of the press state.
void UiSystem::ProcessRelease(PointerRecord& rec, Vector2 position) {
    if (!rec.pressed) return;
    PointerEventData& data = rec.data;
    // Catches up with the release position first, so the hover and any drag are current before the
    // click is decided.
    if (!(position == data.position)) ProcessMove(rec, position);
    data.delta = {};

    Send<IPointerUpHandler>(data.pointerPress.get(), EventTriggerType::PointerUp,
                            &IPointerUpHandler::OnPointerUp, data);
    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
    GameObject* clickHandler = HandlerObject<IPointerClickHandler>(hit, EventTriggerType::PointerClick);
    // The click handler is looked up again under the release point and must match the one from the
    // press. Pressing a button's icon and releasing on its label still clicks, as both lead up to
    // the button.
    if (data.eligibleForClick && data.pointerClick && data.pointerClick.get() == clickHandler) {
        const float now = Time::unscaledTime();
        // Clicks less than 0.3 s apart add up: after a pause, clicks at 10.0, 10.2 and 10.6 s
        // count 1, 2 and 1. Unscaled time keeps this independent of the game's time scale.
        data.clickCount = now - data.clickTime < 0.3f ? data.clickCount + 1 : 1;
        data.clickTime = now;
        Send<IPointerClickHandler>(clickHandler, EventTriggerType::PointerClick,
                                   &IPointerClickHandler::OnPointerClick, data);
    }
    if (data.dragging && data.pointerDrag) {
        Send<IEndDragHandler>(data.pointerDrag.get(), EventTriggerType::EndDrag, &IEndDragHandler::OnEndDrag,
                              data);
    }
    // Cleared only after the handlers above have run, since they are passed this same data.
    rec.pressed = false;
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    data.pointerDrag = nullptr;
    // Has to happen here, because Input erases the finger's record this frame and no exit could
    // follow.
    if (data.pointerId != 0) EnterExit(data, nullptr);  // a finger that lifts leaves everything
}

void UiSystem::ProcessScroll(PointerRecord& rec, Vector2 position, Vector2 delta) {
    PointerEventData& data = rec.data;
    // Moves the hover first, so the scroll goes to what lies under its own position.
    if (!(position == data.position)) ProcessMove(rec, position);
    data.scrollDelta = delta;
    SendUpward<IScrollHandler>(data.pointerCurrentRaycast.gameObject.get(), EventTriggerType::Scroll,
                               &IScrollHandler::OnScroll, data);
    // The delta holds only while the scroll is being sent; later events must not see it.
    data.scrollDelta = {};
}

// --- EventSystem ---

EventSystem* EventSystem::current() {
    return &UiSystem::Get().events();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    return GetHoveredObject(pointerId) != nullptr;
}

GameObject* EventSystem::GetHoveredObject(int pointerId) const {
    const PointerEventData* data = system_->Pointer(pointerId);
    if (!data) return nullptr;
    GameObject* go = data->pointerEnter.get();
    // The object may have been deactivated since the hover was last updated, and then it does not
    // count as hovered.
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Null when there is no record for this pointer, as after a finger has lifted.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    return system_->Pointer(pointerId);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    return system_->Raycast(screenPosition);
}

}  // namespace td
