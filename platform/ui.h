#pragma once
// The interface: a retained model of canvases and rect transforms that the engine lays out, hit
// tests and sends pointer events through; a backend draws it (headless, nothing is drawn, and
// everything else works the same).
//
// Canvases. A root canvas (a Canvas with no canvas above it, on an object made with
// GameObject::CreateUI) is a screen overlay: its rect transform is sized to the screen divided by
// the canvas's scale factor and placed so that world space is screen pixels (origin bottom-left),
// whatever transforms are above it. Only screen overlays exist; the scaler's settings are fields
// of the Canvas itself. The scale factor comes from the reference
// resolution (default 1080 x 1920): each axis's ratio screen / reference, blended in log space
// by matchWidthOrHeight (0 follows the width, 1 the height); with screenMatchMode Expand the
// smaller ratio wins instead, so the whole reference rectangle fits on any screen shape (the
// canvas grows along the other axis), and with Shrink the larger one; ConstantPixelSize uses
// constantScaleFactor. Canvases follow the screen when they are enabled and once a frame, at the
// input step (again before drawing when the screen's size changed since); ForceUpdateCanvases
// applies a change at once.
//
// Drawing and hit order: canvases by sortingOrder (higher on top; ties by hierarchy order, later
// on top). A canvas inside another is part of it unless it sets overrideSorting. Within a canvas,
// depth first: parents under children, later siblings on top. A disabled Canvas hides everything
// below it. Hit testing walks the same order from the top, over graphics with raycastTarget,
// testing the point against the quad of their rect transform's world corners (and the rects of
// any RectMask2D above them).
//
// Event system: once per frame, at the input step after the input latch, the pointer events of
// the frame are sent in arrival order (see platform/ui_events.h for the rules). The primary
// pointer (finger 0, the mouse) keeps hovering where it was after a release, as a mouse does;
// other fingers leave everything when they lift. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui_controls.h"
#include "platform/ui_events.h"
#include "platform/ui_graphics.h"
#include "platform/ui_text.h"

namespace td {

class UiSystem;  // the engine's side of the interface

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas sorts by its own sortingOrder
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;

    // Screen pixels per canvas unit, as last applied (a nested canvas reports its root's).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas size in canvas units (its root rect's size).
    Vector2 size() const;

    void OnEnable() override;
    void OnDisable() override;

    static void ForceUpdateCanvases();
    // Every drawn graphic of the loaded scenes, back to front (for renderers and checks).
    static std::vector<UiDrawItem> CollectDrawList();

private:
    friend class UiSystem;
    float appliedScale_ = 1;
};

// The world's event system: pointer state, hover, and raycasts into the interface.
class EventSystem {
public:
    // The current world's event system; never null while a World exists.
    static EventSystem* current();

    // Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold = 10;

    // The pointer (0: the mouse / first finger) is over an interface element that catches it:
    // its last raycast, at this frame's input step, hit a graphic.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The object under the pointer at this frame's input step, or null.
    GameObject* GetHoveredObject(int pointerId = 0) const;
    // The state of a pointer, or null if it never appeared (or a finger has lifted).
    const PointerEventData* GetPointerData(int pointerId = 0) const;
    // Every graphic that catches the pointer at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

private:
    friend class UiSystem;
    EventSystem() = default;
    UiSystem* system_ = nullptr;
};

// Geometry between the screen and rect transforms (screen-overlay canvases: world = pixels).
class RectTransformUtility {
public:
    // The screen point on the rect's plane, in the rect's local space (relative to its pivot,
    // like rect()). False when the rect is seen edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
    // The screen-aligned box around the rect's world corners.
    static Rect WorldCornersToScreenRect(const RectTransform* rect);
};

enum class UiActionStatus {
    Ok,
    NotFound,         // no such object
    Inactive,         // the object or a parent is inactive
    NotInterface,     // no rect transform, or not under a canvas
    Hidden,           // a canvas above it is disabled
    OffScreen,        // its centre is outside the screen
    NotInteractable,  // its selectable (or the nearest one above) is not interactable or disabled
    NoTarget,         // nothing catches the pointer at its centre
    Covered,          // another element is on top at its centre
};

struct UiActionResult {
    UiActionStatus status = UiActionStatus::Ok;
    std::string message;      // what went wrong, naming the objects; empty when Ok
    Vector2 screenPosition;   // the object's centre, when it has one
    Ref<GameObject> blocker;  // for Covered: the element on top
    bool ok() const { return status == UiActionStatus::Ok; }
    explicit operator bool() const { return ok(); }
};

// Finding and tapping interface objects as a player would, for tests and automation scripts.
// A tap presses and releases finger 0 (the mouse) at the centre of the object's screen rect
// through InputFeed, so it takes effect at the next input step with real hit testing. The checks
// run when the call is made.
class UiAutomation {
public:
    // An object by name, or by path "Parent/Child" (the last names of its hierarchy path; a
    // leading '/' anchors the path at a root), in the loaded scenes, inactive ones included. An
    // active match wins over an inactive one; otherwise the first in hierarchy order. Answered
    // from an index of the objects by name that is renewed when the hierarchy changes shape (an
    // object made, freed or moved, a scene loaded): an object renamed into the name asked for is
    // found from the next such change on.
    static GameObject* Find(const std::string& nameOrPath);
    // The full hierarchy path "Root/.../Name" of an object.
    static std::string PathOf(const GameObject* object);

    static UiActionResult CanTap(GameObject* object);
    static UiActionResult Tap(GameObject* object);
    static UiActionResult Tap(const std::string& nameOrPath);
    // Presses finger 0 on the object and keeps it down until Release.
    static UiActionResult Press(GameObject* object);
    // Lifts finger 0 where it was last put (by these calls or by InputFeed).
    static void Release();
};

}  // namespace td
