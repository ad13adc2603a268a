#pragma once
// A safe-area fitter: when created, its rect transform's anchors become the device's safe area
// as fractions of the screen, so everything under it stays clear of notches and rounded corners.
// A screen without a notch leaves the anchors at (0, 0) and (1, 1). It applies once, as the
// screen is when the object is made.
#include "platform/engine.h"

namespace td {

class SafeArea : public Behaviour {
public:
    void Awake() override;

    // Fits `rect` to the current screen's safe area.
    static void Fit(RectTransform& rect);
};

}  // namespace td
