// Colliders on bodies: an edit of a shape field takes effect at the next step, and a trigger
// carried by a body goes where the body goes.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace td {
namespace {

// Distance to the first hit straight ahead (+z) from (x, 0, 0), or -1 on a miss.
float AheadAt(float x, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 1000.f, Physics::DefaultRaycastLayers, triggers))
        return -1.f;
    return hit.distance;
}

TEST(BodyColliders, AShapeEditTakesEffectAtTheNextStep) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    Rigidbody* box = test::MakeDynamicBox("Box", {0, 0, 10}, {2, 2, 2});
    box->useGravity = false;
    Rigidbody* mover = test::MakeDynamicBox("Mover", {10, 0, 10}, {2, 2, 2});
    mover->isKinematic = true;
    world.RunFrames(2);
    EXPECT_NEAR(AheadAt(0, QueryTriggerInteraction::Ignore), 9.f, 1e-3f);
    EXPECT_NEAR(AheadAt(10, QueryTriggerInteraction::Ignore), 9.f, 1e-3f);

    box->GetComponent<BoxCollider>()->size = {2, 2, 6};
    mover->GetComponent<BoxCollider>()->center = {0, 0, -2};
    world.RunFrames(2);  // through the next step
    EXPECT_NEAR(AheadAt(0, QueryTriggerInteraction::Ignore), 7.f, 1e-3f);
    EXPECT_NEAR(AheadAt(10, QueryTriggerInteraction::Ignore), 7.f, 1e-3f);
}

TEST(BodyColliders, ATriggerOnABodyFollowsIt) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetPosition({0, 0, 10});
    carrier->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* zone = GameObject::Create("Zone", carrier->transform());
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    world.RunFrames(2);
    EXPECT_NEAR(AheadAt(0, QueryTriggerInteraction::Collide), 9.f, 1e-3f);
    EXPECT_EQ(AheadAt(0, QueryTriggerInteraction::Ignore), -1.f);

    carrier->transform()->SetPosition({0, 0, 20});
    world.RunFrames(2);
    EXPECT_NEAR(AheadAt(0, QueryTriggerInteraction::Collide), 19.f, 1e-3f);
}

}  // namespace
}  // namespace td
