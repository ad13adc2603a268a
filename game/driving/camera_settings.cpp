#include "game/driving/camera_settings.h"

#include <cmath>
#include <memory>

#include "platform/follow_camera.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace td {

namespace {

using Pose = CameraSettings::Pose;

Pose PoseOf(const Transform& t) {
    return {t.position(), t.rotation()};
}

// The car the follow camera takes: the vehicle found in the scene.
Transform* CarInScene() {
    VehicleController* car = FindObjectOfType<VehicleController>();
    return car ? car->transform() : nullptr;
}

// What the follow camera would show of `car` now: `distance` behind it along its heading,
// `height` above it, looking at the point `lookAtHeight` above it (where it is drawn).
Pose FollowView(const FollowCamera& follow, const Transform& car) {
    Vector3 at = car.position();
    Quaternion turn = car.rotation();
    if (const Rigidbody* body = car.GetComponent<Rigidbody>()) body->DrawnPose(at, turn);
    const Vector3 ahead = turn * Vector3::forward();
    const float heading = ahead.x * ahead.x + ahead.z * ahead.z < 1e-8f
                              ? turn.eulerAngles().y
                              : std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg;
    const Quaternion yaw = Quaternion::Euler(0.f, heading, 0.f);
    Vector3 position = at - yaw * Vector3::forward() * follow.distance;
    position.y = at.y + follow.height;
    const Vector3 look = at + Vector3::up() * follow.lookAtHeight - position;
    return {position, Quaternion::LookRotation(look)};
}

float HeadingAbout(Vector3 offset, float fallback) {
    return offset.x * offset.x + offset.z * offset.z < 1e-6f
               ? fallback
               : std::atan2(offset.x, offset.z) * Mathf::Rad2Deg;
}

}  // namespace

Pose CameraSettings::AroundPivot(Vector3 pivot, const Pose& from, const Pose& to, float f) {
    const Vector3 s = from.position - pivot, e = to.position - pivot;
    const float r0 = std::sqrt(s.x * s.x + s.z * s.z), r1 = std::sqrt(e.x * e.x + e.z * e.z);
    const float a1 = HeadingAbout(e, HeadingAbout(s, 0.f));
    const float a0 = HeadingAbout(s, a1);
    const float turn = Mathf::DeltaAngle(a0, a1);
    const float a = a0 + turn * f;
    const float r = Mathf::LerpUnclamped(r0, r1, f);
    const float lift = kLiftPerHalfTurn * std::fabs(turn) / 180.f * std::sin(Mathf::PI * Mathf::Clamp01(f));
    const float rad = a * Mathf::Deg2Rad;
    Pose pose;
    pose.position =
        pivot + Vector3{std::sin(rad) * r, Mathf::LerpUnclamped(s.y, e.y, f) + lift, std::cos(rad) * r};
    // The camera turns with the heading round the car, and from its own look to the view's.
    const Quaternion yaw0 = Quaternion::Euler(0.f, a0, 0.f), yaw1 = Quaternion::Euler(0.f, a1, 0.f);
    pose.rotation =
        Quaternion::Euler(0.f, a, 0.f) * Quaternion::Slerp(Quaternion::Inverse(yaw0) * from.rotation,
                                                           Quaternion::Inverse(yaw1) * to.rotation, f);
    return pose;
}

void CameraSettings::OnChangeTab(int n) {
    GameObject* carView = GameObject::Find("Car Selection");
    GameObject* wheelView = GameObject::Find("Wheel Selection");
    GameObject* spoilerView = GameObject::Find("Spoiler Selection");
    GameObject* view = nullptr;
    switch (n) {
        case 0:
        case 1:
            view = carView;
            break;
        case 2:
            view = wheelView;
            break;
        case 3:
            view = spoilerView;
            break;
        default: {
            FollowCamera* follow = GetComponent<FollowCamera>();
            Transform* car = CarInScene();
            if (follow && car) follow->SetTarget(car);
            return;
        }
    }
    if (!view) return;
    // Round the car the views stand about: their holder, else the car in the scene, else the
    // view itself (a straight move).
    Transform* holder = view->transform()->parent();
    Transform* car = CarInScene();
    const Vector3 pivot = holder ? holder->position() : car ? car->position() : view->transform()->position();
    const Pose to = PoseOf(*view->transform());
    auto from = std::make_shared<Pose>();
    Transform* self = transform();
    move_.Kill();
    move_ = Tween::Custom(self,
                          {[self, from](bool) { *from = PoseOf(*self); },
                           [self, from, pivot, to](float f) {
                               const Pose p = AroundPivot(pivot, *from, to, f);
                               self->SetPositionAndRotation(p.position, p.rotation);
                           }},
                          kMoveDuration)
                .SetEase(EaseType::InOutSine);
}

void CameraSettings::ReturnToFollow() {
    move_.Kill();
    FollowCamera* follow = GetComponent<FollowCamera>();
    Transform* car = CarInScene();
    if (!follow || !car) {
        if (follow) follow->SetEnabled(true);
        OnChangeTab(-1);
        return;
    }
    follow->SetEnabled(false);
    // The path is laid in the car's frame of the moment: a car driven off meanwhile takes the
    // camera along, and the end is the follow view as the follow camera's values blend.
    Ref<Transform> target(car);
    Ref<FollowCamera> camera(follow);
    auto offset = std::make_shared<Pose>();
    Transform* self = transform();
    move_ = Tween::Custom(self,
                          {[self, target, offset](bool) {
                               if (Transform* t = target.get())
                                   *offset = {self->position() - t->position(), self->rotation()};
                           },
                           [self, target, camera, offset](float f) {
                               Transform* t = target.get();
                               FollowCamera* c = camera.get();
                               if (!t || !c) return;
                               const Vector3 pivot = t->position();
                               const Pose from{pivot + offset->position, offset->rotation};
                               const Pose p = AroundPivot(pivot, from, FollowView(*c, *t), f);
                               self->SetPositionAndRotation(p.position, p.rotation);
                           }},
                          kReturnDuration)
                .SetEase(EaseType::InOutSine)
                .OnComplete([target, camera] {
                    // The follow camera joins the car where the camera stands. (A move cut short
                    // by the garage opening again leaves it off: the garage has the camera.)
                    FollowCamera* c = camera.get();
                    Transform* t = target.get();
                    if (!c || !t) return;
                    c->SetTarget(t);
                    c->Snap();
                    c->SetEnabled(true);
                });
}

}  // namespace td
