// Ray queries against the physics world.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace td {
namespace {

using test::MakeDynamicBox;
using test::MakeGround;
using test::MakeStaticBox;

TEST(PhysicsRaycast, HitMissLayerMaskAndTriggers) {
    World world;
    MakeGround();
    GameObject* wall = MakeStaticBox("Wall", {0, 1, 10}, {4, 2, 1});
    wall->layer = 3;
    GameObject* zone = MakeStaticBox("Zone", {0, 1, 5}, {4, 2, 1});
    zone->GetComponent<Collider>()->isTrigger = true;
    // Queries see colliders where a step has placed them. Two frames at 60 a second last 33 ms,
    // longer than a step of 20 ms, so at least one step runs first.
    world.RunFrames(2);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);

    // Triggers are hit by default, skipped on request.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit));
    // The zone's face at z = 4.5 comes before the wall's at 9.5. The ray's direction had length 2
    // here, so callers need not pass a unit vector.
    EXPECT_EQ(hit.collider->gameObject(), zone);
    EXPECT_EQ(Physics::RaycastAll({0, 1, 0}, {0, 0, 1}).size(), 2u);

    // Too short, the wrong way, or masked out: a miss.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4.f));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, 100.f));
    // The mask clears bit 3, the wall's layer, and Ignore drops the zone. The ground's top is a
    // metre below the ray, so nothing is left to hit.
    EXPECT_FALSE(
        Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.f, ~(1 << 3), QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, 100.f)) << "no direction, no hit";

    // Down onto the ground.
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
}

TEST(PhysicsRaycast, SeesBodiesWhereTheLastStepLeftThem) {
    World world;
    Rigidbody* box = MakeDynamicBox("Box", {0, 0, 5});
    box->useGravity = false;
    world.RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), box);
    EXPECT_EQ(hit.transform(), box->transform());
    // A collider on a child of a body is named, not the body's root.
    GameObject* arm = GameObject::Create("Arm", box->transform());
    // Three metres aside, the arm is clear of the root's box, which ends at x = 0.5, so the ray at
    // x = 3 can meet only the arm.
    arm->transform()->SetLocalPosition({3, 0, 0});
    arm->AddComponent<BoxCollider>();
    world.RunFrames(2);
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), arm);
    EXPECT_EQ(hit.rigidbody(), box);
    Bounds b = arm->GetComponent<Collider>()->bounds();
    // Bounds are in world space: the centre includes the arm's offset from the body.
    EXPECT_NEAR(b.center.x, 3.f, 1e-3f);
    EXPECT_NEAR(b.size().z, 1.f, 1e-3f);
}

}  // namespace
}  // namespace td

namespace td {
namespace {

TEST(PhysicsRaycast, MovedStaticCollidersArePlacedAgainAtTheNextStep) {
    World world;
    GameObject* holder = GameObject::Create("Holder");
    GameObject* wall = test::MakeStaticBox("Wall", {0, 0, 10}, {4, 4, 1});
    // The holder is at the origin, so the wall is still at z = 10 after being parented.
    wall->transform()->SetParent(holder->transform());
    world.RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    wall->transform()->SetPosition({0, 0, 20});  // its own transform
    world.RunFrames(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    holder->transform()->SetPosition({0, 0, -5});  // its parent's
    world.RunFrames(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The wall keeps its offset of 20 from the holder and lands at z = 15, with its near face half
    // a metre closer.
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    wall->GetComponent<BoxCollider>()->size = {4, 4, 3};  // a field: the shape is rebuilt
    world.RunFrames(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Now 3 m deep and still centred on z = 15, the wall has its near face at 15 - 1.5 = 13.5.
    EXPECT_NEAR(hit.distance, 13.5f, 1e-3f);
}

}  // namespace
}  // namespace td
