#pragma once
// A swipe handler that steps a scroll bar through four pages: a sideways drag ending on the
// object moves one page (right: back, left: on), and the bar then glides to that page's value.
// A mostly vertical drag changes nothing and stops the glide.
//
// Scene contract: `scrollbar` is the bar of the paged view (missing: nothing glides);
// `sliderSteps` holds the bar values of pages 0 to 3 (with fewer entries the last one serves the
// pages beyond it; none: nothing glides).
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class TabSwipe : public Behaviour, public IEndDragHandler {
public:
    enum class DraggedDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

    static constexpr int LastStep = 3;

    Ref<Scrollbar> scrollbar;
    std::vector<float> sliderSteps;
    float speed = 10.f;
    int currentStep = 0;
    Vector3 dragVectorDirection;
    DraggedDirection draggedDir = DraggedDirection::Up;

    void OnEnable() override;
    void Update() override;
    void OnEndDrag(PointerEventData& eventData) override;

    // The drag from `press` to `release`, as a swipe (exposed for scripts and tests).
    void Swipe(Vector2 press, Vector2 release);
};

}  // namespace td
