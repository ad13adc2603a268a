#pragma once
// Interactive controls: selectables (button, toggle, scroll bar) and the scroll view.
//
// Rules:
// - A selectable tints its target graphic by state (normal, highlighted while the pointer is
//   inside, pressed while it is held down on it, disabled while not interactable). The tint is
//   applied once per frame, after Update and the sequences, before drawing.
// - A button's onClick runs on a click (press and release over it) while the button is
//   interactable, active and enabled. A non-interactable button still catches the pointer: a
//   click on it reaches nobody.
// - Value setters notify their listeners only when the value changes; the *WithoutNotify forms
//   never do. Listeners run inside the setter, so they may not expect the control to be drawn yet.
// - A scroll view links to its scroll bars while it is enabled: moving the content moves the bars
//   (notifying their listeners), and setting a bar's value scrolls the content at once.
#include "platform/ui_events.h"
#include "platform/ui_graphics.h"

namespace td {

class ScrollRect;

enum class SelectableTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on this object

    bool IsInteractable() const { return interactable; }
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointer_.inside; }
    bool isPointerDown() const { return pointer_.down; }
    Graphic* effectiveTargetGraphic() const;
    Image* image() const;  // the target graphic, if it is an image

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    // Brings the visuals up to date with the state; the interface calls it every frame.
    virtual void ApplyVisuals();

private:
    struct PointerFlags {  // runtime state: copies start released
        PointerFlags() = default;
        PointerFlags(const PointerFlags&) {}
        PointerFlags& operator=(const PointerFlags&) { return *this; }
        bool down = false, inside = false;
    } pointer_;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;
};

class Toggle;

// Toggles that name this group allow only one of them on. Without allowSwitchOff, the one that
// is on cannot be switched off by a click (another must be switched on instead).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    // The enabled toggles of this group, in the order they were enabled.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark: drawn while on (its tint's alpha is 1, else 0)
    Ref<ToggleGroup> group;
    CallbackList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(PointerEventData& eventData) override;
    void ApplyVisuals() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    bool isOn_ = false;
};

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A bar whose handle shows a value in 0..1 and a size. The handle is a child of the bar's
// sliding area (handleRect's parent); its anchors are set from value and size. Pressing the
// handle and dragging moves it with the pointer (no drag threshold); pressing the track beside it
// moves the value one handle size toward the press.
class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Fraction01 size{0.2f};
    int numberOfSteps = 0;  // above 1: the value snaps to that many evenly spaced steps
    CallbackList<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void ApplyVisuals() override;  // also places the handle
    void UpdateHandle();

private:
    friend class ScrollRect;
    void Set(float v, bool notify);
    int axis() const;
    bool reversed() const;
    float value_ = 0;
    float grabOffset_ = 0;  // pointer minus handle centre along the axis, in the sliding area
    struct Driver {         // the scroll view linked to this bar; runtime only
        Driver() = default;
        Driver(const Driver&) {}
        Driver& operator=(const Driver&) { return *this; }
        Ref<ScrollRect> view;
    } driver_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue picked by pressing or dragging along the slider's area
// (the parent of handleRect, else of fillRect). The fill stretches from the start to the value;
// the handle sits at the value.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    CallbackList<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n)); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void ApplyVisuals() override;  // also places the fill and the handle

private:
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& eventData);
    void UpdateRects();
    float value_ = 0;
};

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

// A scroll view: `content` (a child of `viewport`, or of this object without one) moves inside
// the view by dragging, the wheel, the scroll bars or normalizedPosition. Elastic content may be
// dragged past its ends and springs back (elasticity: seconds); clamped content stops there.
// After a drag the content keeps its velocity, decaying by decelerationRate per second
// (inertia). Motion uses unscaled time. onValueChanged runs in LateUpdate of a frame in which
// the content moved, with normalizedPosition.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    CallbackList<Vector2> onValueChanged;
    Vector2 velocity;

    // 0 shows the left / bottom end of the content, 1 the right / top end.
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetNormalizedPosition(Vector2 p) {
        SetNormalizedPosition(p.x, 0);
        SetNormalizedPosition(p.y, 1);
    }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    friend class Scrollbar;
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars();
    void LinkScrollbars(bool link);
    void ScrollbarMoved(const Scrollbar* bar, float value);

    bool dragging_ = false;
    bool writingScrollbars_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 prevPosition_;
    Bounds prevContent_, prevView_;
    bool hasPrev_ = false;
};

}  // namespace td
