/*
 * The wanted view is kept as two separate turns, so that each can be limited by itself.
 * CameraMouseInput passes drags to Move, which changes the turns and then limits them;
 * OrbitCamera's Update combines them and eases the camera toward the result. RotationTest works
 * apart from this and turns only its own object.
 */
#include "game/driving/orbit_camera.h"

#include "platform/input.h"
#include "platform/ui.h"

namespace td {

namespace {

// Turns `q` toward `reference` until it is no more than `limit` degrees away from it.
Quaternion Limit(Quaternion q, Quaternion reference, float limit) {
    const float angle = Quaternion::Angle(q, reference);
    const float excess = angle - limit;
    // At 60 degrees with a limit of 45 the excess is 15, so it goes 15/60 = a quarter of the way
    // back and ends at 45. The check on `angle` keeps the division from zero.
    if (excess > 0.f && angle > 0.f) return Quaternion::Slerp(q, reference, excess / angle);
    return q;
}

}  // namespace

void OrbitCamera::Awake() {
    // The z angle is not taken over, so a roll set in the scene is eased out.
    const Vector3 e = transform()->eulerAngles();
    pitch = Quaternion::AngleAxis(e.x, Vector3::right());
    yaw = Quaternion::AngleAxis(e.y, Vector3::up());
}

void OrbitCamera::Update() {
    FocusPoint* focus = target.get();
    if (!focus) return;
    const Vector3 centre = focus->transform()->position();
    const Vector3 back{0, 0, -distance};
    targetRotation = yaw * pitch;
    targetPosition = centre + targetRotation * back;
    // At damping 2 a frame of 0.02 s covers 4% of the remaining turn. The clamp keeps a very long
    // frame from going past the wanted rotation.
    const Quaternion now = Quaternion::Slerp(transform()->rotation(), targetRotation,
                                             Mathf::Clamp01(damping * Time::deltaTime()));
    transform()->SetRotation(now);
    // Placed from the eased rotation, not from targetPosition, so the camera swings round on an
    // arc at full distance and keeps facing the centre.
    transform()->SetPosition(centre + now * back);
}

void OrbitCamera::Move(float yawDelta, float pitchDelta) {
    yaw = yaw * Quaternion::AngleAxis(yawDelta, Vector3::up());
    pitch = pitch * Quaternion::AngleAxis(pitchDelta, Vector3::right());
    ApplyConstraints();
}

void OrbitCamera::ApplyConstraints() {
    FocusPoint* focus = target.get();
    if (!focus) return;
    const Vector3 e = focus->transform()->eulerAngles();
    yaw = Limit(yaw, Quaternion::AngleAxis(e.y, Vector3::up()), focus->YawLimit());
    pitch = Limit(pitch, Quaternion::AngleAxis(e.x, Vector3::right()), focus->PitchLimit());
}

void CameraMouseInput::Update() {
    const EventSystem* events = EventSystem::current();
    if (events && events->IsPointerOverGameObject()) return;
    const Vector3 mouse = Input::mousePosition();
    if (Input::GetMouseButton(0)) {
        if (OrbitCamera* orbit = cam) {
            // On a screen 1080 pixels high this is a third of a degree per pixel, so 90 pixels
            // turn 30 degrees. Both axes use the height, which makes them equally fast.
            const float perPixel = 360.f / static_cast<float>(Screen::height());
            orbit->Move((mouse.x - prevMousePos.x) * perPixel, -((mouse.y - prevMousePos.y) * perPixel));
        }
    }
    // Also stored while the button is up, so a new drag does not include movement made before the
    // press.
    prevMousePos = mouse;
}

void RotationTest::DragProp() {
    rotX = Input::GetAxis("Mouse X") * rotSpeed * 0.017453292f;
    transform()->Rotate(Vector3::forward(), rotX, Space::Self);
}

}  // namespace td
