// The player's car on a real level is drawn between physics steps: while it drives, the car as
// drawn and the follow camera move in every frame, with no frame standing still.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/levels/level_hud.h"
#include "engine/render/render_system.h"
#include "platform/follow_camera.h"
#include "platform/physics.h"
#include "tests/content/levels/level_fixture.h"

namespace td::test {
namespace {

using SmoothMotionTest = LevelTest;

// Holds the steering control so that the car drives, then compares 30 consecutive frames,
// recording how far the drawn pose, the camera and the car's transform each moved since the frame
// before. The first two must move in every frame, while the transform must stand still in at least
// one.
TEST_F(SmoothMotionTest, TheDrivenCarAndTheCameraMoveInEveryFrame) {
    ASSERT_TRUE(BootToLevel(2));
    GameObject* car = GamePlay::instance->ActiveCarObject();
    ASSERT_NE(car, nullptr);
    Rigidbody* body = car->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->interpolation, RigidbodyInterpolation::Interpolate);
    FollowCamera* camera = FindObjectOfType<FollowCamera>();
    ASSERT_NE(camera, nullptr);

    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunSeconds(1.5);  // up to speed
    std::vector<float> carSteps, cameraSteps, transformSteps;
    Vector3 drawn, lastDrawn;
    Quaternion turn;
    // The starting positions are read after the run-up, so the first recorded step spans one frame
    // and not the distance covered while speeding up.
    body->DrawnPose(lastDrawn, turn);
    Vector3 lastCamera = camera->transform()->position(), lastTransform = car->transform()->position();
    for (int frame = 0; frame < 30; ++frame) {
        world->RunFrames(1);
        body->DrawnPose(drawn, turn);
        carSteps.push_back(Vector3::Distance(drawn, lastDrawn));
        cameraSteps.push_back(Vector3::Distance(camera->transform()->position(), lastCamera));
        transformSteps.push_back(Vector3::Distance(car->transform()->position(), lastTransform));
        lastDrawn = drawn;
        lastCamera = camera->transform()->position();
        lastTransform = car->transform()->position();
    }
    // Released before the ASSERT below, which on failure returns from the test and would leave the
    // control held.
    UiAutomation::Release();
    const float meanCar = [&] {
        float s = 0;
        for (float v : carSteps) s += v;
        return s / carSteps.size();
    }();
    ASSERT_GT(meanCar, 0.1f) << "the car drives (m per frame)";
    // The bound scales with speed: at a mean of 0.5 m per frame, a step of 0.35 m fails.
    EXPECT_GT(*std::min_element(carSteps.begin(), carSteps.end()), 0.7f * meanCar)
        << "the drawn car never stands still";
    EXPECT_GT(*std::min_element(cameraSteps.begin(), cameraSteps.end()), 0.7f * meanCar)
        << "nor does the camera";
    // Without a frame in which the transform rests, the checks above would pass even with no
    // interpolation.
    EXPECT_LT(*std::min_element(transformSteps.begin(), transformSteps.end()), 1e-4f)
        << "the simulation itself still moves in steps";
}

}  // namespace
}  // namespace td::test
