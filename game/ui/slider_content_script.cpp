#include "game/ui/slider_content_script.h"

namespace td {

void SliderContentScript::Awake() {
    if (!rectTransform) rectTransform = gameObject()->rectTransform();
}

void SliderContentScript::Update() {
    if (!rectTransform) return;
    x = rectTransform->anchoredPosition.x;
    const int lit = PointFor(x);
    // Every point out, the one for the page in: the one already lit is left alone rather than
    // switched off and on again in the same frame.
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (points[i] && i != lit) points[i]->SetActive(false);
    }
    if (points[lit]) points[lit]->SetActive(true);
}

void SliderContentScript::AdjustSlider() {
    if (!rectTransform) rectTransform = gameObject()->rectTransform();
    if (!rectTransform) return;
    rectTransform->anchoredPosition = {FirstPageX, rectTransform->anchoredPosition.y};
}

int SliderContentScript::PointFor(float anchoredX) const {
    if (anchoredX > first) return 0;
    if (anchoredX > second && anchoredX < first) return 1;
    return 2;
}

}  // namespace td
