// Drawing between physics steps: steps come 50 times a second and frames 60, so a body's
// transform moves in five frames of six and stands still in the sixth. An interpolated body is
// drawn (and followed by the camera) between its last two steps: the drawn position moves every
// frame by the same distance, while the transform keeps the simulation's state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "platform/follow_camera.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace td {
namespace {

constexpr float kSpeed = 6.f;  // m/s: 0.1 m a frame, 0.12 m a step

struct Glider {
    World world;
    GameObject* go = GameObject::Create("Glider");
    Rigidbody* body = go->AddComponent<Rigidbody>();
    GameObject* model = GameObject::Create("Model", go->transform());

    explicit Glider(RigidbodyInterpolation mode) {
        go->AddComponent<BoxCollider>();
        body->useGravity = false;
        body->interpolation = mode;
        model->transform()->SetLocalPosition({0, 1, 0});
        model->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
        model->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        GameObject::Create("Camera")->AddComponent<Camera>()->transform()->SetPosition({0, 2, -10});
        world.RunFrames(1);
        body->velocity = {0, 0, kSpeed};
        world.RunFrames(12);  // moving steadily
    }
    float DrawnZ() const {
        Vector3 p;
        Quaternion q;
        body->DrawnPose(p, q);
        return p.z;
    }
    // Where the model is drawn, from the draw list the renderer would get.
    Vector3 ModelDrawnAt() {
        DrawList list;
        RenderSystem::Current().BuildDrawList(list);
        for (const DrawItem& item : list.items) {
            if (item.rendererId == model->GetComponent<MeshRenderer>()->GetInstanceID()) {
                return item.localToWorld.MultiplyPoint3x4(Vector3::zero());
            }
        }
        ADD_FAILURE() << "the model is not in the draw list";
        return {};
    }
};

TEST(Interpolation, TheDrawnBodyMovesEveryFrameAtAConstantSpeedWhileTheTransformHitches) {
    Glider g(RigidbodyInterpolation::Interpolate);
    const float perFrame = kSpeed / 60.f;
    int stillFrames = 0;
    float lastZ = g.go->transform()->position().z, lastDrawn = g.DrawnZ(), lastModel = g.ModelDrawnAt().z;
    for (int frame = 0; frame < 60; ++frame) {
        g.world.RunFrames(1);
        const float z = g.go->transform()->position().z;
        if (std::fabs(z - lastZ) < 1e-5f) ++stillFrames;
        lastZ = z;
        const float drawn = g.DrawnZ();
        EXPECT_NEAR(drawn - lastDrawn, perFrame, 1e-3f) << "frame " << frame;
        lastDrawn = drawn;
        // Its model (a child) is drawn with it, one metre up.
        const Vector3 model = g.ModelDrawnAt();
        EXPECT_NEAR(model.z - lastModel, perFrame, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(model.z, drawn, 1e-4f);
        EXPECT_NEAR(model.y, g.go->transform()->position().y + 1.f, 1e-4f);
        lastModel = model.z;
        // Drawn at most one step behind the simulation, never ahead of it.
        EXPECT_LE(drawn, z + 1e-4f);
        EXPECT_GE(drawn, z - kSpeed * Time::fixedDeltaTime() - 1e-4f);
    }
    EXPECT_EQ(stillFrames, 10) << "the simulation's transform stands still in one frame of six";
}

TEST(Interpolation, WithoutItTheDrawnPoseIsTheTransformAndHitches) {
    Glider g(RigidbodyInterpolation::None);
    int stillFrames = 0;
    float last = g.ModelDrawnAt().z;
    for (int frame = 0; frame < 60; ++frame) {
        g.world.RunFrames(1);
        EXPECT_EQ(g.DrawnZ(), g.go->transform()->position().z);
        const float z = g.ModelDrawnAt().z;
        if (std::fabs(z - last) < 1e-5f) ++stillFrames;
        last = z;
    }
    EXPECT_EQ(stillFrames, 10);
}

TEST(Interpolation, APlacementByTheGameIsDrawnWhereItWentAtOnce) {
    Glider g(RigidbodyInterpolation::Interpolate);
    g.go->transform()->SetPosition({5, 0, 100});
    EXPECT_EQ(g.DrawnZ(), 100.f);
    EXPECT_NEAR(g.ModelDrawnAt().x, 5.f, 1e-4f);
    g.world.RunFrames(3);
    EXPECT_GT(g.DrawnZ(), 100.f) << "and glides on from there";
    EXPECT_LT(g.DrawnZ(), 100.f + 4 * kSpeed / 60.f);
}

TEST(Interpolation, TheFollowCameraGlidesWithTheDrawnBody) {
    Glider g(RigidbodyInterpolation::Interpolate);
    auto* cam = GameObject::Create("Follow")->AddComponent<FollowCamera>();
    cam->SetTarget(g.go->transform());
    g.world.RunSeconds(3);  // the damped follow has settled to the body's speed
    float last = cam->transform()->position().z;
    for (int frame = 0; frame < 60; ++frame) {
        g.world.RunFrames(1);
        const float z = cam->transform()->position().z;
        EXPECT_NEAR(z - last, kSpeed / 60.f, 2e-3f) << "frame " << frame;
        last = z;
    }
}

}  // namespace
}  // namespace td
