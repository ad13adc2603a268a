#pragma once
// The orbiting view of the garage: `OrbitCamera` circles its target (`FocusPoint`) at `distance`,
// turned by `yaw` (about the vertical axis) then `pitch` (about the side axis), easing its
// rotation toward the wanted one by `damping` per second. `Move` turns the wanted view and keeps
// it within the target's yaw and pitch limits around the target's own orientation.
// `CameraMouseInput` drives it by dragging: a drag over the full screen height turns the view by
// 360 degrees; nothing happens while the pointer is over an interface element.
#include "platform/engine.h"
#include "platform/math.h"

namespace td {

class FocusPoint : public Behaviour {
public:
    // Largest turn away from the target's own heading, degrees.
    float _yawLimit = 45.f;
    // Largest tilt away from the target's own pitch, degrees.
    float _pitchLimit = 45.f;

    float YawLimit() const { return _yawLimit; }
    float PitchLimit() const { return _pitchLimit; }
};

class OrbitCamera : public Behaviour {
public:
    // What the camera circles.
    Ref<FocusPoint> target;
    // Distance from the target, units.
    float distance = 5.f;
    // How fast the rotation eases toward the wanted one (fraction per second).
    float damping = 2.f;
    Quaternion pitch;
    Quaternion yaw;
    // Recomputed every frame.
    Quaternion targetRotation;
    Vector3 targetPosition;

    FocusPoint* Target() const { return target.get(); }
    void SetTarget(FocusPoint* value) { target = value; }
    // The y angle of `yaw`, degrees; setting it replaces `yaw` by that turn about the y axis.
    float Yaw() const { return yaw.eulerAngles().y; }
    void SetYaw(float degrees) { yaw = Quaternion::AngleAxis(degrees, Vector3::up()); }
    // The x angle of `pitch`, degrees; setting it replaces `pitch` by that turn about the x axis.
    float Pitch() const { return pitch.eulerAngles().x; }
    void SetPitch(float degrees) { pitch = Quaternion::AngleAxis(degrees, Vector3::right()); }

    // pitch and yaw from the object's rotation angles.
    void Awake() override;
    void Update() override;

    void Move(float yawDelta, float pitchDelta);
    void ApplyConstraints();
};

class CameraMouseInput : public Behaviour {
public:
    // The camera the drag turns.
    Ref<OrbitCamera> cam;
    // The pointer position of the previous frame, pixels.
    Vector3 prevMousePos;

    void Update() override;
};

// Turns its object about its own forward axis by a horizontal drag (bound in the scene to a
// drag): rotX = horizontal pointer axis x rotSpeed x 0.017453292 degrees per call.
class RotationTest : public Behaviour {
public:
    float rotX = 0.f;
    // Turn per unit of the horizontal pointer axis (scaled as written above).
    float rotSpeed = 100.f;

    void DragProp();
};

}  // namespace td
