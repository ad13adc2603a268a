// Cameras: which one is main, and the conversions between world, viewport and screen points.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/input.h"
#include "platform/rendering.h"

namespace td {
namespace {

// With the default tag a camera is never a candidate for Camera::main(), so tests that need a main
// camera pass "MainCamera".
Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    return go->AddComponent<Camera>();
}

void ExpectNear(Vector3 a, Vector3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraMain, IsTheEnabledCameraTaggedMainOnAnActiveObject) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("ui");
    EXPECT_EQ(Camera::main(), nullptr);  // untagged cameras never count

    Camera* first = MakeCamera("garage", "MainCamera");
    Camera* second = MakeCamera("driving", "MainCamera");
    // When two cameras qualify, the one created first wins. The steps below then disable a
    // component, deactivate an object and destroy one, and each takes its camera out of the
    // running.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    Destroy(first->gameObject());
    // A frame is run between Destroy and the check, so the test says nothing about what main()
    // gives in between.
    world.RunFrames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // The tag counts as it stands at the time of the call: changing it on an existing camera is
    // enough, with no frame in between.
    other->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), other);
}

TEST(CameraMain, AllCamerasInDepthOrder) {
    World world;
    Camera* a = MakeCamera("a");
    Camera* b = MakeCamera("b");
    Camera* c = MakeCamera("c");
    a->depth = 2;
    b->depth = -1;
    c->depth = 0;
    c->SetEnabled(false);
    // The order follows depth, not creation: b at -1 comes before a at 2. The disabled c would
    // have stood between them at 0.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
}

// The viewport is given in fractions of the screen: on 800 by 600, {0.5, 0.25, 0.5, 0.5} is the
// pixel rectangle {400, 150, 400, 300}.
struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    Rect viewport;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600);
        const CameraCase& c = GetParam();
        camera = MakeCamera("cam", "MainCamera");
        camera->transform()->SetPosition(c.position);
        camera->transform()->SetEulerAngles(c.euler);
        camera->orthographic = c.orthographic;
        camera->rect = c.viewport;
        camera->fieldOfView = 50.f;
        camera->nearClipPlane = 0.5f;
    }
    World world;
    Camera* camera = nullptr;
};

TEST_P(CameraProjection, ScreenPointsRoundTripAndRaysPassThroughThem) {
    const Vector3 forward = camera->transform()->forward();
    const Vector3 right = camera->transform()->right();
    const Vector3 up = camera->transform()->up();
    const Vector3 origin = camera->transform()->position();
    // Offsets are in the camera's own axes: right, up, forward. The nearest has a depth of 1,
    // beyond the near plane at 0.5.
    const Vector3 offsets[] = {{0, 0, 10}, {3, -2, 7}, {-4, 1.5f, 25}, {0.1f, 0.2f, 1}};
    for (const Vector3& o : offsets) {
        // This point hides the fixture's World of the same name inside the loop.
        const Vector3 world = origin + right * o.x + up * o.y + forward * o.z;
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, o.z, 1e-3f);  // distance along the view
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);

        const Ray ray = camera->ScreenPointToRay(screen);
        const Vector3 toPoint = world - ray.origin;
        // The ray starts on the near plane, not at the camera, so its length to the point is not
        // o.z. The dot product gives the spot on the ray closest to the point, and the two
        // coincide only if the ray really passes through it.
        const float along = Vector3::Dot(toPoint, ray.direction);
        ExpectNear(ray.GetPoint(along), world, 2e-3f);
        EXPECT_NEAR(Vector3::Dot(ray.origin - origin, forward), camera->nearClipPlane, 1e-3f);

        // The matrices the renderer uses agree with the conversions.
        const Vector3 ndc =
            camera->projectionMatrix().MultiplyPoint(camera->worldToCameraMatrix().MultiplyPoint3x4(world));
        const Vector3 viewport = camera->WorldToViewportPoint(world);
        // Normalised device coordinates run from -1 to 1 and viewport coordinates from 0 to 1,
        // hence the shift and the halving. Depth is left out, since viewport z is a distance along
        // the view.
        EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4f);
        EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4f);
    }
}

TEST_P(CameraProjection, ViewCentreIsTheCameraRectCentre) {
    const Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 12.f;
    const Rect r = camera->pixelRect();
    // For SplitRight the centre is 400 + 400 / 2 = 600 across and 150 + 300 / 2 = 300 up, not the
    // middle of the screen.
    ExpectNear(camera->WorldToScreenPoint(ahead), {r.x + r.width / 2, r.y + r.height / 2, 12.f}, 1e-3f);
    ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 12.f}, 1e-5f);
}

// The last argument turns the case name into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjection,
    ::testing::Values(CameraCase{"Straight", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
                      CameraCase{"Chase", {2, 5, -8}, {20, 35, 0}, false, {0, 0, 1, 1}},
                      CameraCase{"Rolled", {-1, 2, 3}, {-10, 200, 15}, false, {0, 0, 1, 1}},
                      CameraCase{"Ortho", {0, 10, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
                      CameraCase{"SplitRight", {1, 1, 1}, {5, -30, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CameraProjectionValues, KnownScreenPositions) {
    World world;
    Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera("cam");
    cam->fieldOfView = 90.f;  // tan(45) = 1: at distance d the view is 2d tall
    // A point at distance 10, 5 up, is on the half-height line between centre and top.
    ExpectNear(cam->WorldToScreenPoint({0, 5, 10}), {500, 375, 10}, 1e-3f);
    // Horizontally the view is aspect (2) times wider: 10 right at distance 10 is 3/4 across.
    ExpectNear(cam->WorldToScreenPoint({10, 0, 10}), {750, 250, 10}, 1e-3f);
    // Bottom-left pixel corner at distance 1.
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 1}), {-2, -1, 1}, 1e-4f);
    // The pixel is the centre of the 1000 by 500 screen, so the ray runs straight ahead. The z of
    // 0 does not move its start, which stays on the near plane.
    const Ray ray = cam->ScreenPointToRay({500, 250, 0});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-6f);
    EXPECT_NEAR(ray.origin.z, cam->nearClipPlane, 1e-6f);
}

}  // namespace
}  // namespace td
