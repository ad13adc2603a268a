// The camera components in real frames: the per-car level and garage views blended on the
// follow camera, the headlights by environment, the garage tab views, the orbit limits, and the
// fading obstacle in front of the camera.
#include <gtest/gtest.h>

#include "game/driving/auto_transparent.h"
#include "game/driving/camera_settings.h"
#include "game/driving/orbit_camera.h"
#include "game/flow/env_setting.h"
#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

// Holds one camera and one car per scene. Tests call Build() themselves because they need
// different environments, and one of them builds three scenes in a row.
class CameraTest : public DrivingTest {
protected:
    // A car with headlights, the follow camera and (optionally) an environment setting.
    void Build(bool withEnvironment, bool night) {
        camera = CarCamera();
        follow = camera->GetComponent<FollowCamera>();
        // Starting values well away from the level view's 7 and 3, so that a blend has a visible
        // distance to cover.
        follow->distance = 20.f;
        follow->height = 10.f;
        BuildScope scope;
        if (withEnvironment) GameObject::Create("Env")->AddComponent<EnvSetting>()->isNightTheme = night;
        car = Car("Car0");
        car.settings->headLights = GameObject::Create("HeadLights", car.root->transform());
        // The lights start switched off, so finding them on later means the car's settings did it.
        car.settings->headLights->SetActive(false);
    }
    GameObject* camera = nullptr;
    FollowCamera* follow = nullptr;
    TestCar car;
};

TEST_F(CameraTest, TheLevelViewBlendsFromTheCamerasValuesInOneAndAQuarterSeconds) {
    Build(false, false);
    Frames(1);  // enabled: FeedCamera()
    EXPECT_FLOAT_EQ(follow->hitIntensity, 0.4f);
    Seconds(0.625);  // half way
    // The blend is linear. Half of 1.25 s takes the distance from 20 to 13.5 and the height from
    // 10 to 6.5.
    EXPECT_NEAR(follow->distance, 20.f + (7.f - 20.f) * 0.5f, 0.3f);
    EXPECT_NEAR(follow->height, 10.f + (3.f - 10.f) * 0.5f, 0.2f);
    // Brings the total to a little over 1.3 s, past the end of the blend.
    Seconds(0.7);
    EXPECT_FALSE(car.settings->dampFlag);
    EXPECT_NEAR(follow->distance, 7.f, 0.15f);
    EXPECT_NEAR(follow->height, 3.f, 0.1f);
}

TEST_F(CameraTest, ALevelViewDuringAGarageBlendStartsFromWhereTheCameraIs) {
    Build(false, false);
    Seconds(1.5);  // level view reached
    car.settings->FeedCameraGarage();
    Seconds(0.5);
    const float d = follow->distance, h = follow->height;
    // These bounds only show that the garage blend has left 7 and is still under way. The exact
    // values are saved above and used as the start of the next blend.
    EXPECT_GT(d, 7.5f);
    EXPECT_LT(d, 12.f);
    car.settings->FeedCamera();
    // Checked before any frame runs: FeedCamera() takes the camera's current values at the moment
    // of the call. Starting from fixed values instead would make the view jump.
    EXPECT_FLOAT_EQ(car.settings->currentD, d);
    EXPECT_FLOAT_EQ(car.settings->currentH, h);
    Frames(1);
    EXPECT_NEAR(follow->distance, d, 0.05f) << "no jump";
    Seconds(1.3);
    EXPECT_NEAR(follow->distance, 7.f, 0.15f);
}

TEST_F(CameraTest, HeadlightsFollowTheNightThemeAndADayEnvironmentRemovesThem) {
    Build(true, true);
    Seconds(1.1);
    EXPECT_TRUE(car.settings->headLights->activeSelf()) << "night: on";
    car.settings->ActiveLights(false);
    Seconds(1.1);
    EXPECT_FALSE(car.settings->headLights->activeSelf());

    // Replaces the whole world, so every pointer from the first Build() is dead until the next
    // call assigns new ones.
    world.emplace();
    Build(true, false);
    // The Ref turns false once its object is destroyed, which lets the test ask about the lights
    // after their removal. A raw pointer could not answer that.
    Ref<GameObject> lights(car.settings->headLights);
    Seconds(1.1);
    EXPECT_FALSE(lights) << "day: removed for good";
    car.settings->ActiveLights(true);
    Seconds(1.1);  // nothing left to switch, nothing breaks

    world.emplace();
    Build(false, false);
    Seconds(1.1);
    EXPECT_NE(car.settings->headLights.get(), nullptr) << "no environment setting: untouched";
    EXPECT_FALSE(car.settings->headLights->activeSelf());
}

TEST_F(CameraTest, GarageTabsMoveTheCameraAndOtherTabsHandItBackToTheCar) {
    Build(false, false);
    CameraSettings* tabs = nullptr;
    {
        BuildScope scope;
        // The test passes no reference to these three objects, so their names are the only link to
        // the tabs and must match exactly.
        GameObject* view = GameObject::Create("Car Selection");
        view->transform()->SetPosition({4, 2, -6});
        view->transform()->SetEulerAngles({10, 30, 0});
        GameObject::Create("Wheel Selection")->transform()->SetPosition({-3, 1, 2});
        GameObject::Create("Spoiler Selection")->transform()->SetPosition({0, 3, -5});
        tabs = camera->AddComponent<CameraSettings>();
    }
    Frames(1);
    for (int tab : {0, 1}) {
        // Back to the origin before each tab. Otherwise tab 1 would pass just because the camera
        // was still standing where tab 0 had put it.
        camera->transform()->SetPosition({});
        tabs->OnChangeTab(tab);
        Seconds(1.1);
        const Vector3 p = camera->transform()->position();
        EXPECT_NEAR(p.x, 4.f, 1e-3f) << tab;
        EXPECT_NEAR(p.z, -6.f, 1e-3f) << tab;
        EXPECT_NEAR(camera->transform()->eulerAngles().y, 30.f, 1e-2f) << tab;
    }
    tabs->OnChangeTab(2);
    Seconds(1.1);
    EXPECT_NEAR(camera->transform()->position().x, -3.f, 1e-3f);
    // The target is cleared first, so finding the car there afterwards proves that the tab change
    // restored it. No frame is needed in between.
    follow->SetTarget(nullptr);
    tabs->OnChangeTab(7);
    EXPECT_EQ(follow->target.get(), car.root->transform());
}

TEST_F(CameraTest, AnOrbitDragBeyondTheYawLimitEndsExactlyOnIt) {
    OrbitCamera* orbit = nullptr;
    {
        BuildScope scope;
        GameObject* focus = GameObject::Create("Focus");
        focus->transform()->SetEulerAngles({0, 20, 0});
        GameObject* o = GameObject::Create("Orbit");
        o->transform()->SetEulerAngles({0, 20, 0});  // its yaw when created
        orbit = o->AddComponent<OrbitCamera>();
        orbit->target = focus->AddComponent<FocusPoint>();
    }
    Frames(1);
    orbit->Move(60.f, 0.f);
    // The focus faces 20 degrees and the limit is 45 to either side, so asking for 80 stops at 65.
    EXPECT_NEAR(orbit->Yaw(), 20.f + 45.f, 1e-2f);
    orbit->Move(-30.f, 0.f);
    // Counted from the clamped 65, not from the 80 that was asked for: 65 - 30 = 35. Keeping the
    // excess would give 50 and make the drag back feel stuck at first.
    EXPECT_NEAR(orbit->Yaw(), 35.f, 1e-2f) << "within the limit a move is free";
    orbit->Move(0.f, -70.f);
    EXPECT_NEAR(Quaternion::Angle(orbit->pitch, Quaternion::identity()), 45.f, 1e-2f);
    // The angles above are read straight after each move, while the position is checked only after
    // frames have run.
    Seconds(5.0);
    const Vector3 offset = orbit->transform()->position() - orbit->target->transform()->position();
    EXPECT_NEAR(offset.magnitude(), orbit->distance, 1e-3f) << "circles at its distance";
}

TEST_F(CameraTest, ADragOverAnEighthOfTheScreenHeightTurnsTheOrbitBy45Degrees) {
    OrbitCamera* orbit = nullptr;
    {
        BuildScope scope;
        auto* focus = GameObject::Create("Focus")->AddComponent<FocusPoint>();
        // Widened from 45, because with that limit a drag that turned too far would be cut to 45
        // and still pass.
        focus->_yawLimit = 180.f;
        GameObject* o = GameObject::Create("Orbit");
        orbit = o->AddComponent<OrbitCamera>();
        orbit->target = focus;
        o->AddComponent<CameraMouseInput>()->cam = orbit;
    }
    // The scale comes from the screen height even though the drag is horizontal.
    const float eighth = static_cast<float>(Screen::height()) / 8.f;
    // Puts the pointer where the press will happen, so that the press itself brings no movement
    // with it.
    InputFeed::PointerMoved({500, 900});
    Frames(1);
    Press({500, 900});
    Frames(1);
    InputFeed::PointerMoved({500 + eighth, 900});
    Frames(1);
    EXPECT_NEAR(orbit->Yaw(), 45.f, 1e-2f);
    Release({500 + eighth, 900});
    Frames(1);
    InputFeed::PointerMoved({500, 900});  // moving without a press turns nothing
    Frames(1);
    EXPECT_NEAR(orbit->Yaw(), 45.f, 1e-2f);
}

TEST_F(CameraTest, AnObstacleFadesWhileTheCameraIsInsideAndAnyLeavingColliderMakesItOpaque) {
    // Without gravity the bodies stay where the test puts them.
    Physics::SetGravity({0, 0, 0});
    AutoTransparent* fade = nullptr;
    Renderer* wall = nullptr;
    GameObject* cam = nullptr;
    {
        BuildScope scope;
        GameObject* zone = GameObject::Create("FadeZone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        fade = zone->AddComponent<AutoTransparent>();
        GameObject* w = GameObject::Create("Wall", zone->transform());
        wall = w->AddComponent<MeshRenderer>();
        wall->SetSharedMaterial(std::make_shared<Material>());
        fade->hurdleRenderer.emplace_back(wall);
        cam = GameObject::Create("CameraBody");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -20});
        cam->AddComponent<Rigidbody>()->isKinematic = true;
        cam->AddComponent<SphereCollider>()->radius = 0.3f;
    }
    // Starts outside the zone, which reaches 2 m from the origin on each axis. It has to be
    // kinematic, as it is moved by its transform.
    TestCar other = Car("Car0", {10, 0, -20});
    other.body->isKinematic = true;
    Frames(1);
    cam->transform()->SetPosition({0, 0, 0});
    // A few frames, so that physics can notice the overlap and report the trigger.
    Frames(4);
    EXPECT_FLOAT_EQ(wall->sharedMaterial()->color().a, 0.2f);
    EXPECT_EQ(wall->sharedMaterial()->GetInt("_DstBlend"), 10);
    other.root->transform()->SetPosition({0, 0, 0});  // a car drives in ...
    Frames(4);
    other.root->transform()->SetPosition({10, 0, -20});  // ... and out again
    // The camera has not moved from the centre of the zone. The wall turns opaque because the
    // other car left, so the fade does not keep track of who is still inside.
    Frames(4);
    EXPECT_EQ(wall->sharedMaterial()->GetInt("_DstBlend"), 0) << "opaque although the camera is inside";
    EXPECT_EQ(wall->sharedMaterial()->rawRenderQueue(), -1);
}

}  // namespace
}  // namespace td::test
