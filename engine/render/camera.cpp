// Cameras: projection and the conversions between world, viewport and screen points.
#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/rendering.h"

namespace td {
namespace {

// Keeps a depth at least 1e-6 away from zero with its sign, so the perspective divide stays
// defined: 0 becomes 1e-6 and -1e-9 becomes -1e-6.
float NonZero(float z) {
    if (std::fabs(z) >= 1e-6f) return z;
    return z < 0.f ? -1e-6f : 1e-6f;
}

// One over the tangent of half the angle: 90 degrees gives 1, 60 gives about 1.73. The clamp keeps
// the tangent away from 0 and from its pole at a half angle of 90 degrees.
float FocalLength(float fovDeg) {
    const float fov = Mathf::Clamp(fovDeg, 1e-3f, 179.9f);
    return 1.f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
}

}  // namespace

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // A stable sort, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Clamps the corners rather than the size, so a rect hanging off the screen is cut, not shifted.
// With x -0.25 and width 0.75 on an 800 pixel wide screen, the corners become 0 and 0.5, giving 0
// to 400.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.f && r.width > 0.f ? r.width / r.height : 1.f;
}

// Undoes the position first, then the rotation. The transform's scale plays no part, just as in
// WorldToViewportPoint.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) * Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        return Matrix4x4::Ortho(orthographicSize * aspect(), orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// The returned z is the distance along the camera's forward axis, negative behind it, not a depth
// buffer value. With a 90 degree field of view and aspect 1, the local point (1, 0, 2) gives nx
// 0.5 and so the viewport point (0.75, 0.5, 2).
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        const float f = FocalLength(fieldOfView);
        const float z = NonZero(local.z);
        nx = local.x * f / aspect() / z;
        ny = local.y * f / z;
    }
    return {(nx + 1.f) * 0.5f, (ny + 1.f) * 0.5f, local.z};
}

// Reverses WorldToViewportPoint, reading v.z as the distance from the camera. In perspective, z 0
// gives the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = transform();
    const float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    } else {
        const float f = FocalLength(fieldOfView);
        local = {nx * aspect() * v.z / f, ny * v.z / f, v.z};
    }
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0.f ? (s.x - r.x) / r.width : 0.f, r.height > 0.f ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Transform* t = transform();
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(origin, t->forward());
    const Vector3 dir = origin - t->position();
    // With the near plane at distance 0 the origin is the camera itself and the difference has no
    // direction, so forward stands in.
    return Ray(origin, dir.sqrMagnitude() > 0.f ? dir : t->forward());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace td
