#pragma once
// The interface's per-world state: the enabled canvases and selectables, the canvas layout pass,
// the draw order, raycasts, and the pointer state the event system dispatches from.
//
// One layout a frame: the input step lays the canvases out for its hit tests, and animation and
// drawing use that layout (EnsureLayout) unless the screen's size changed since. A canvas is laid
// out when it is enabled, and ForceUpdateCanvases lays every one out at once.
//
// Hit tests walk the live graphics in drawing order. That list is kept while the hierarchy, what
// is switched on (World::activationVersion) and the canvases' sorting stand; where each graphic
// and mask is, and raycastTarget, are read at every hit test.
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "platform/ui.h"

namespace td {

struct PointerFrameEvent;

class UiSystem : public FrameSystem {
public:
    UiSystem();
    static UiSystem& Get() { return World::Current().System<UiSystem>(); }
    static UiSystem* Find() {
        World* w = World::CurrentOrNull();
        return w ? w->FindSystem<UiSystem>() : nullptr;
    }

    int Order() const override { return 100; }  // after the input latch
    void Input() override;                      // layout, then the frame's pointer events
    void Animate() override;                    // layout and control visuals, before drawing

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    void Unregister(Selectable* s);
    const std::vector<Selectable*>& selectables() const { return selectables_; }

    // Every root canvas laid out now.
    void LayoutCanvases();
    // This frame's layout: made unless it has been made this frame for the screen's size.
    void EnsureLayout();
    std::vector<UiDrawItem> BuildDrawList() const;
    // The same into `out`, whose room is kept (a frame's lists allocate nothing once warm).
    void BuildDrawList(std::vector<UiDrawItem>& out) const;
    // Topmost first.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;
    // The topmost hit alone (no game object when nothing is hit).
    RaycastResult RaycastTop(Vector2 screenPoint) const;

    // Layout passes and interface draw lists made so far (what a frame costs, for checks).
    int64_t layoutCount() const { return layoutCount_; }
    int64_t drawListCount() const { return drawListCount_; }
    // Times the raycast targets were collected (raycasts reuse them while nothing they rest on changed).
    int64_t targetCollectionCount() const { return targetCollections_; }

    EventSystem& events() { return events_; }
    const PointerEventData* Pointer(int id) const;

private:
    friend class Canvas;  // an enabled canvas is laid out alone
    struct PointerRecord {
        PointerEventData data;
        bool pressed = false;
        bool seen = false;  // had an event this frame
    };
    void LayoutCanvas(Canvas* c);
    void Dispatch(PointerRecord& rec, const PointerFrameEvent& e);
    void ProcessMove(PointerRecord& rec, Vector2 position);
    void ProcessPress(PointerRecord& rec, Vector2 position);
    void ProcessRelease(PointerRecord& rec, Vector2 position);
    void ProcessScroll(PointerRecord& rec, Vector2 position, Vector2 delta);
    void ProcessDrag(PointerRecord& rec);
    void UpdateHover(PointerEventData& data);
    void EnterExit(PointerEventData& data, GameObject* newEnter);

    struct Group {
        const Canvas* canvas = nullptr;
        int sortingOrder = 0;
        std::vector<int> key;  // hierarchy position, for ties
    };
    // A graphic a raycast may hit, in drawing order. Only which graphics are live and their order
    // are kept; where they are (their corners and their masks' rects) is read at each raycast.
    struct Target {
        const Graphic* graphic = nullptr;
        const RectTransform* rect = nullptr;
        int sortingOrder = 0;
        int clip = -1;  // the innermost mask around it in clips_, or none
    };
    // An enabled RectMask2D, inside the mask `parent` (or none); its screen rect is worked out
    // once per raycast, when a target inside it is tried.
    struct Clip {
        const RectTransform* rect = nullptr;
        int parent = -1;
        uint64_t raycast = 0;  // the raycast that worked out `screen`
        Rect screen;
    };
    // What the target list depends on beyond the hierarchy's shape and what is switched on.
    struct CanvasSorting {
        const Canvas* canvas = nullptr;
        int sortingOrder = 0;
        bool overrideSorting = false;
        bool operator==(const CanvasSorting&) const = default;
    };
    void SortGroups() const;  // the drawn groups into order_
    // The targets, collected again only when the hierarchy, what is switched on or the canvases'
    // sorting changed since the last collection.
    void EnsureTargets() const;
    void CollectTargets() const;
    bool TargetsCurrent() const;
    bool Hits(const Target& t, Vector2 p) const;
    Rect ClipRect(int clip) const;
    RaycastResult HitResult(size_t target, Vector2 p) const;

    std::vector<Canvas*> canvases_;
    // Room kept from frame to frame.
    mutable std::vector<Group> groups_;
    mutable std::vector<const Group*> order_;
    mutable std::vector<Target> targets_;
    mutable std::vector<Clip> clips_;
    mutable std::vector<CanvasSorting> targetsSorting_;  // as they were at the last collection
    mutable uint64_t targetsHierarchy_ = 0, targetsActivation_ = 0;
    mutable bool targetsCollected_ = false;
    mutable uint64_t raycasts_ = 0;
    mutable int64_t targetCollections_ = 0;
    std::vector<Canvas*> layoutCopy_;
    bool layingOut_ = false;
    int64_t layoutFrame_ = -1;  // the frame and screen size of the last layout
    int layoutWidth_ = 0, layoutHeight_ = 0;
    int64_t layoutCount_ = 0;
    mutable int64_t drawListCount_ = 0;
    std::vector<PointerFrameEvent> eventsCopy_;
    std::vector<Selectable*> selectables_;
    std::map<int, PointerRecord> pointers_;
    EventSystem events_;
};

}  // namespace td
