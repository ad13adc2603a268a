#pragma once
// Moves the garage camera between the views of the garage tabs (bound in the scene to the tabs):
// tabs 0 and 1 show the object named "Car Selection", tab 2 "Wheel Selection", tab 3
// "Spoiler Selection" (the camera moves and turns to it over 1 s); any other tab hands the
// follow camera on the same object back to the car in the scene.
#include "platform/engine.h"

namespace td {

class CameraSettings : public Behaviour {
public:
    static constexpr float kMoveDuration = 1.f;

    void OnChangeTab(int n);
};

}  // namespace td
