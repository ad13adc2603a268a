#pragma once
// A safe-area fitter: when created, its rect transform's anchors become the device's safe area
// as fractions of the screen, so everything under it stays clear of notches and rounded corners.
// A screen without a notch leaves the anchors at (0, 0) and (1, 1). It fits again whenever the
// screen or its safe area changes afterwards (a desktop window resized, a phone turned).
#include "platform/engine.h"

namespace td {

class SafeArea : public Behaviour {
public:
    void Awake() override;
    void Update() override;

    // Fits `rect` to the current screen's safe area.
    static void Fit(RectTransform& rect);

private:
    void FitOwn();
    Rect fittedArea_;
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace td
