#pragma once
// Moves the garage camera between the views of the garage tabs (bound in the scene to the tabs):
// tabs 0 and 1 show the object named "Car Selection", tab 2 "Wheel Selection", tab 3
// "Spoiler Selection" (the camera moves and turns to it over 1 s); any other tab hands the
// follow camera on the same object back to the car in the scene. Closing the garage brings the
// camera back to the follow camera's view behind the car (ReturnToFollow).
//
// Every move goes round the car, never across it: about the car (the views' holder, which the
// garage puts on the car in use, or the car found in the scene) the heading, the distance and the
// height are interpolated, the path rising over the roof the more it turns, and the camera turns
// with the heading so the car stays in view. A straight line from the wheel view at the front to
// the follow view behind grazed the car's side, and one from the front view to the spoiler view
// crossed just over the roof. A new move starts from wherever the camera is, ending the one
// running.
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace td {

class CameraSettings : public Behaviour {
public:
    static constexpr float kMoveDuration = 1.f;     // game seconds, between the tab views
    static constexpr float kReturnDuration = 0.8f;  // game seconds, back behind the car on closing
    // How much the path rises over a half turn round the car (less for a smaller turn).
    static constexpr float kLiftPerHalfTurn = 1.5f;  // m

    void OnChangeTab(int n);
    // The garage closes: the camera goes round the car to the follow camera's view (at the
    // follow camera's distance and height of the moment), then the follow camera is enabled on
    // the car found in the scene and joins it where it stands, without a jump. Without a follow
    // camera or a car, the follow camera (if any) simply takes over.
    void ReturnToFollow();

    // A pose of the camera.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    // The pose on the way round `pivot` from `from` to `to` at the eased fraction `f` (0..1).
    static Pose AroundPivot(Vector3 pivot, const Pose& from, const Pose& to, float f);

private:
    Tween move_;
};

}  // namespace td
