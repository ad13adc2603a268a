#pragma once
// Pointer events of the interface: the data a handler receives, the handler interfaces a
// behaviour may implement, and EventTrigger, the scene-bound list of reactions to them.
//
// Rules (the event system in platform/ui.h applies them once per frame, at the input step):
// - An event goes to the nearest object, from the one under the pointer up through its parents,
//   that has an active and enabled behaviour implementing the event's interface; every such
//   behaviour on that object receives it. Enter and exit go to every object entered or left.
// - A click is a press and a release over the same click handler, with no drag in between. The
//   click handler and the drag handler are the ones found at the press.
// - The drag handler is the nearest object with any of the drag interfaces. A drag begins when
//   the pointer has moved EventSystem::pixelDragThreshold pixels (10 by default) from where it
//   went down (on its first move if the handler cleared useDragThreshold in
//   OnInitializePotentialDrag). When it begins, the pressed object, if it is not the drag
//   handler, gets its pointer up at once. A drag that has gone past the threshold is never a
//   click. End drag comes on release, after pointer up and before the next press.
// - A handler may create, destroy, activate or deactivate anything; objects that are gone or
//   inactive by the time an event reaches them are skipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace td {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,
};

// One hit of a raycast into the interface.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the object of the graphic that was hit
    Vector2 screenPosition;
    int sortingOrder = 0;  // of the graphic's canvas
    int depth = 0;         // position in the draw order: higher is drawn later, on top
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The state of one pointer (pointerId = finger id; 0 is the mouse / first finger), passed to
// handlers by reference. It lives in the event system: keep values, not the reference.
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;       // screen pixels
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;
    int button = 0;  // always the primary button
    int clickCount = 0;
    float clickTime = 0;  // unscaled time of the last click
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;

    Ref<GameObject> pointerEnter;     // the hovered object
    Ref<GameObject> pointerPress;     // the object that handled the pointer down
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerClick;     // the click handler found at the press
    Ref<GameObject> pointerDrag;      // the drag handler found at the press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // every object the pointer is inside, deepest first

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.f; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Called on the drag handler when the pointer goes down, before any drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// A handler that implements an interface but takes only some events (EventTrigger takes those
// it has entries for); the others pass on to its parents as if it had no handler.
class IEventHandlerFilter {
public:
    virtual ~IEventHandlerFilter() = default;
    virtual bool HandlesEvent(EventTriggerType type) const = 0;
};

// The callback list of an event trigger entry. It behaves as a CallbackList (a copy keeps the
// scene-bound entries and drops runtime listeners, so Instantiate copies stay correct) but a
// move keeps everything, so entries can live in a growing vector.
class TriggerEvent {
public:
    using List = CallbackList<PointerEventData&>;
    TriggerEvent() = default;
    TriggerEvent(const TriggerEvent& o) : list_(o.list_ ? std::make_unique<List>(*o.list_) : nullptr) {}
    TriggerEvent(TriggerEvent&& o) noexcept = default;
    TriggerEvent& operator=(const TriggerEvent& o) {
        if (this != &o) list_ = o.list_ ? std::make_unique<List>(*o.list_) : nullptr;
        return *this;
    }
    TriggerEvent& operator=(TriggerEvent&& o) noexcept = default;

    template <class T>
    void AddPersistent(T* target, std::string methodName, std::function<void(T&, PointerEventData&)> call) {
        list().AddPersistent(target, std::move(methodName), std::move(call));
    }
    template <class T>
    void Bind(T* target, std::string methodName, void (T::*method)(PointerEventData&)) {
        list().Bind(target, std::move(methodName), method);
    }
    void AddListener(std::function<void(PointerEventData&)> fn) { list().AddListener(std::move(fn)); }
    void RemoveAllListeners() { list().RemoveAllListeners(); }
    void ClearPersistent() { list().ClearPersistent(); }
    void Invoke(PointerEventData& data) const {
        if (list_) list_->Invoke(data);
    }
    std::vector<std::string> PersistentMethodNames() const {
        return list_ ? list_->PersistentMethodNames() : std::vector<std::string>{};
    }
    bool InvokePersistent(const std::string& methodName, PointerEventData& data) const {
        return list_ && list_->InvokePersistent(methodName, data);
    }
    size_t PersistentCount() const { return list_ ? list_->PersistentCount() : 0; }
    size_t RuntimeCount() const { return list_ ? list_->RuntimeCount() : 0; }

private:
    List& list() {
        if (!list_) list_ = std::make_unique<List>();
        return *list_;
    }
    std::unique_ptr<List> list_;
};

// Reactions bound to pointer events on this object. Entries run in order; each entry's callback
// list runs its scene-bound entries, then its runtime listeners. An object with an EventTrigger
// handles exactly the event types it has entries for; entries may be added at any time (an entry
// added while an event runs waits for the next one). Add entries with AddEntry, or move them in
// (triggers.push_back(std::move(entry))): a copied entry keeps only its scene-bound callbacks.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public IEventHandlerFilter {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };
    std::vector<Entry> triggers;

    // Appends an entry and returns it (valid until the next entry is added).
    Entry& AddEntry(EventTriggerType type);

    bool HandlesEvent(EventTriggerType type) const override;
    void OnPointerEnter(PointerEventData& d) override { Execute(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Execute(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Execute(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Execute(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Execute(EventTriggerType::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override {
        Execute(EventTriggerType::InitializePotentialDrag, d);
    }
    void OnBeginDrag(PointerEventData& d) override { Execute(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Execute(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Execute(EventTriggerType::EndDrag, d); }
    void OnScroll(PointerEventData& d) override { Execute(EventTriggerType::Scroll, d); }

private:
    void Execute(EventTriggerType type, PointerEventData& eventData);
};

}  // namespace td
