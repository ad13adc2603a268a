#pragma once
// The page indicator of a page strip: three points, one lit for the page the strip shows, read
// every frame from the strip's anchored x. AdjustSlider takes the strip back to its first page.
//
// Scene contract: the component sits on the strip (the content of a horizontal scroll view);
// `rectTransform` left empty is its own rect transform; `points` are the three indicator points
// (missing ones are skipped).
#include <array>

#include "platform/engine.h"

namespace td {

class SliderContentScript : public Behaviour {
public:
    // The anchored x of the strip when it shows its first page.
    static constexpr float FirstPageX = -562.3747f;

    std::array<Ref<GameObject>, 3> points;
    Ref<RectTransform> rectTransform;
    float first = -1300.f;   // right of this: the first page
    float second = -2300.f;  // between this and `first`: the second page; left of it the third
    float x = 0.f;           // the strip's anchored x, as last read

    void Awake() override;
    void Update() override;

    // The strip's anchored x becomes FirstPageX; its y is kept.
    void AdjustSlider();
    // The point lit for an anchored x: 0, 1 or 2.
    int PointFor(float anchoredX) const;
};

}  // namespace td
