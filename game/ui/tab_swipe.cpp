/*
 * Splits a swipe in two: the drag's end picks a direction and a page, and Update eases the bar
 * toward that page's value frame by frame.
 */
#include "game/ui/tab_swipe.h"

#include <cmath>

namespace td {

void TabSwipe::OnEnable() {
    currentStep = 0;
}

void TabSwipe::OnEndDrag(PointerEventData& eventData) {
    Swipe(eventData.pressPosition, eventData.position);
}

void TabSwipe::Swipe(Vector2 press, Vector2 release) {
    const Vector2 drag = (release - press).normalized();
    dragVectorDirection = {drag.x, drag.y, 0.f};
    if (std::abs(drag.x) > std::abs(drag.y)) {
        if (drag.x > 0) {
            draggedDir = DraggedDirection::Right;
            if (currentStep > 0) --currentStep;
        } else {
            draggedDir = DraggedDirection::Left;
            if (currentStep <= LastStep - 1) ++currentStep;
        }
    } else {
        draggedDir = drag.y > 0 ? DraggedDirection::Up : DraggedDirection::Down;
    }
}

void TabSwipe::Update() {
    if (draggedDir != DraggedDirection::Right && draggedDir != DraggedDirection::Left) return;
    if (!scrollbar || sliderSteps.empty()) return;
    const int step = Mathf::Clamp(currentStep, 0, LastStep);
    // With two entries, pages 2 and 3 both read entry 1.
    const float target =
        sliderSteps[static_cast<size_t>(std::min<int>(step, static_cast<int>(sliderSteps.size()) - 1))];
    // At speed 10 a 0.02 s frame covers a fifth of what remains, so the glide slows near its end.
    scrollbar->SetValue(Mathf::Lerp(scrollbar->value(), target, Time::deltaTime() * speed));
}

}  // namespace td
