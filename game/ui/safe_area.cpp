/*
 * Remembers the screen values it last fitted and refits only when one differs.
 */
#include "game/ui/safe_area.h"

#include "platform/input.h"
#include "platform/log.h"

namespace td {

void SafeArea::Awake() {
    FitOwn();
}

void SafeArea::Update() {
    if (Screen::width() != fittedWidth_ || Screen::height() != fittedHeight_ ||
        Screen::safeArea() != fittedArea_) {
        FitOwn();
    }
}

void SafeArea::FitOwn() {
    // Stored before fitting, so a screen without a size logs its error once, not every frame.
    fittedWidth_ = Screen::width();
    fittedHeight_ = Screen::height();
    fittedArea_ = Screen::safeArea();
    if (RectTransform* rect = gameObject()->rectTransform()) Fit(*rect);
}

void SafeArea::Fit(RectTransform& rect) {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    if (width <= 0.f || height <= 0.f) {
        Log::Error("SafeArea: the screen has no size (", width, " x ", height, "); anchors left as they are");
        return;
    }
    const Rect area = Screen::safeArea();
    // On a 1000 x 2000 screen, an area at y 100 with height 1800 gives y anchors 0.05 and 0.95.
    rect.anchorMin = {area.x / width, area.y / height};
    rect.anchorMax = {(area.x + area.width) / width, (area.y + area.height) / height};
}

}  // namespace td
