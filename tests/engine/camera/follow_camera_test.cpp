// The follow camera on real frames: it trails the car and shakes on demand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "platform/follow_camera.h"

namespace td {
namespace {

// Moves its object forward at a set speed every frame (a stand-in car).
class Driver : public Behaviour {
public:
    float speed = 10.f;
    void Update() override { transform()->Translate(Vector3::forward() * (speed * Time::deltaTime())); }
};

struct CameraScene {
    // Must stay the first member: members are initialised in order, and the objects below need a
    // world to be created in.
    World world;
    GameObject* car = GameObject::Create("Car");
    FollowCamera* cam = GameObject::Create("Camera")->AddComponent<FollowCamera>();
    CameraScene() {
        cam->distance = 6.f;
        cam->height = 2.f;
        cam->SetTarget(car->transform());
    }
    Vector3 camPos() const { return cam->transform()->position(); }
};

TEST(FollowCamera, JoinsBehindAndAboveTheTargetLookingAtIt) {
    CameraScene s;
    s.car->transform()->SetPositionAndRotation({5, 0, 10}, Quaternion::Euler(0, 90, 0));  // facing +x
    // One frame is enough to join, with no damping on the way. Facing +x, behind is 5 - 6 = -1 in
    // x, and the height adds 2 in y.
    s.world.RunFrames(1);
    EXPECT_NEAR(s.camPos().x, -1.f, 1e-3f);
    EXPECT_NEAR(s.camPos().y, 2.f, 1e-3f);
    EXPECT_NEAR(s.camPos().z, 10.f, 1e-3f);
    // The camera looks at a point 1 above the car's origin, not at the origin itself.
    const Vector3 toCar = (Vector3{5, 1, 10} - s.camPos()).normalized();
    EXPECT_GT(Vector3::Dot(s.cam->transform()->forward(), toCar), 0.999f);
}

TEST(FollowCamera, TrailsAMovingTargetAndTurnsWithItDamped) {
    CameraScene s;
    auto* driver = s.car->AddComponent<Driver>();
    s.world.RunSeconds(3);
    const float behind = s.car->transform()->position().z - s.camPos().z;
    EXPECT_GT(behind, 6.f) << "lags a little behind the set distance at speed";
    EXPECT_LT(behind, 9.f);
    // A sudden turn: the camera swings round over time, not at once.
    s.car->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // With the car standing still, the offset changes through the turn alone.
    driver->speed = 0.f;
    s.world.RunFrames(1);
    const Vector3 offset = s.camPos() - s.car->transform()->position();
    EXPECT_LT(offset.z, -3.f) << "still mostly behind the old heading";
    s.world.RunSeconds(4);
    const Vector3 settled = s.camPos() - s.car->transform()->position();
    // Behind a car that faces +x is -x, so the set distance of 6 ends up there and z returns to 0.
    EXPECT_NEAR(settled.x, -6.f, 0.1f);
    EXPECT_NEAR(settled.z, 0.f, 0.1f);
}

TEST(FollowCamera, CollisionShakeIsShortAndScaledByHitIntensity) {
    CameraScene s;
    s.world.RunFrames(2);
    const Vector3 rest = s.camPos();
    s.cam->hitIntensity = 0.5f;
    s.cam->CollisionShake();
    EXPECT_TRUE(s.cam->isShaking());
    float largest = 0.f;
    for (int i = 0; i < 6; ++i) {
        s.world.RunFrames(1);
        largest = std::max(largest, Vector3::Distance(s.camPos(), rest));
    }
    EXPECT_GT(largest, 0.05f);
    // The hit intensity is the upper bound of the shake's offset from rest.
    EXPECT_LE(largest, 0.5f + 1e-4f);
    s.world.RunFrames(12);  // 0.2 s have passed
    EXPECT_FALSE(s.cam->isShaking());
    // The shake must be laid over the followed position and not added up in it, or the camera
    // would end displaced.
    EXPECT_LT(Vector3::Distance(s.camPos(), rest), 1e-4f) << "back where it was";
}

TEST(FollowCamera, BrakeShakeDoesNotRestartWhileItRuns) {
    CameraScene s;
    s.world.RunFrames(2);
    s.cam->BrakeShake();
    s.world.RunSeconds(0.5);
    s.cam->BrakeShake();  // ignored: the first one still runs
    // This is 1.05 s after the first call but 0.55 s after the second. Had the second one
    // restarted the shake, it would still be running.
    s.world.RunSeconds(0.55);
    EXPECT_FALSE(s.cam->isShaking()) << "ended 1 s after the first call";
    s.cam->BrakeShake();
    EXPECT_TRUE(s.cam->isShaking()) << "a finished brake shake can start again";
}

TEST(FollowCamera, TheSameFramesGiveTheSameCamera) {
    auto run = [] {
        CameraScene s;
        s.car->AddComponent<Driver>();
        s.world.RunFrames(30);
        s.cam->CollisionShake();
        s.world.RunFrames(5);
        return s.camPos();
    };
    // Two separate worlds are compared without a tolerance, so the shake must not draw on anything
    // that differs between runs.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace td
