// The step hands the simulation only the bodies the game changed since the last step. Each way
// the game changes a body is played here in real frames: the simulation must see the change at
// the next step, a body asleep must wake for it, and bodies nobody touched must stay as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace td {
namespace {

using test::MakeDynamicBox;
using test::MakeGround;

// Runs frames until the next fixed step has run.
void RunThroughTheNextStep(World& world) {
    const int64_t steps = world.time.fixedStepCount;
    for (int i = 0; i < 10 && world.time.fixedStepCount == steps; ++i) world.RunFrames(1);
    ASSERT_GT(world.time.fixedStepCount, steps);
}

// Runs until the body has fallen asleep on its own (at most 10 s).
void RunUntilAsleep(World& world, const Rigidbody& body) {
    for (int i = 0; i < 600 && !body.IsSleeping(); ++i) world.RunFrames(1);
    ASSERT_TRUE(body.IsSleeping()) << body.gameObject()->name << " never fell asleep";
}

// What a ray straight down at (x, z) meets first, by object name ("" for nothing).
std::string Below(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 20, z}, {0, -1, 0}, hit, 40.f)) return "";
    return hit.collider->gameObject()->name;
}

struct Change {
    const char* name;
    std::function<void(Rigidbody&)> apply;
    std::function<void(const Rigidbody&)> check;  // the simulation's body, right after the next step
};

// A box asleep on the ground is changed in one way; it wakes and the simulation takes the change
// at the next step, while a box nobody changed sleeps on.
TEST(BodyChanges, EveryKindOfChangeWakesABodyAsleepAndTheSimulationTakesIt) {
    const Change changes[] = {
        {"its transform placed",
         [](Rigidbody& b) {
             b.transform()->SetPosition({6, 3, 0});
         },
         [](const Rigidbody& b) {
             EXPECT_NEAR(b.position().x, 6.f, 1e-4f);
             EXPECT_GT(b.position().y, 2.9f);
         }},
        {"its rotation set", [](Rigidbody& b) { b.transform()->SetRotation(Quaternion::Euler(0, 30, 0)); },
         [](const Rigidbody& b) {
             EXPECT_NEAR(Quaternion::Angle(b.rotation(), Quaternion::identity()), 30.f, 0.5f);
         }},
        {"a velocity written",
         [](Rigidbody& b) {
             b.velocity = {3, 0, 0};
         },
         [](const Rigidbody& b) { EXPECT_GT(b.velocity.x, 2.5f); }},
        {"a force queued",
         [](Rigidbody& b) {
             b.AddForce({0, 12, 0}, ForceMode::VelocityChange);
         },
         [](const Rigidbody& b) { EXPECT_GT(b.velocity.y, 11.f); }},
        {"a move queued",
         [](Rigidbody& b) {
             b.MovePosition({-5, 0.5f, 0});
         },
         [](const Rigidbody& b) { EXPECT_NEAR(b.position().x, -5.f, 0.01f); }},
        {"woken", [](Rigidbody& b) { b.WakeUp(); }, [](const Rigidbody&) {}},
        {"gravity switched off, drifting up",
         [](Rigidbody& b) {
             b.useGravity = false;
             b.velocity = {0, 1, 0};
         },
         [](const Rigidbody& b) { EXPECT_NEAR(b.velocity.y, 1.f, 1e-3f); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        World world;
        MakeGround();
        Rigidbody* box = MakeDynamicBox("Box", {0, 0.5f, 0});
        Rigidbody* still = MakeDynamicBox("Still", {0, 0.5f, 10});
        RunUntilAsleep(world, *box);
        RunUntilAsleep(world, *still);
        const Vector3 stillAt = still->transform()->position();

        c.apply(*box);
        RunThroughTheNextStep(world);
        EXPECT_FALSE(box->IsSleeping()) << "the change woke it";
        c.check(*box);
        world.RunSeconds(0.5);
        EXPECT_TRUE(still->IsSleeping()) << "the box nobody changed sleeps on";
        EXPECT_EQ(still->transform()->position().x, stillAt.x);
        EXPECT_EQ(still->transform()->position().y, stillAt.y);
    }
}

// The body's new place is in the simulation at the next step: rays find it there, not where it was.
TEST(BodyChanges, APlacedBodyIsWhereTheGamePutItAtTheNextStep) {
    World world;
    MakeGround();
    Rigidbody* box = MakeDynamicBox("Box", {0, 0.5f, 0});
    Rigidbody* platform = MakeDynamicBox("Platform", {0, 0.5f, 5});
    platform->isKinematic = true;
    RunUntilAsleep(world, *box);
    ASSERT_EQ(Below(0, 0), "Box");

    box->transform()->SetPosition({4, 0.5f, 0});
    platform->transform()->SetPosition({-4, 0.5f, 5});
    RunThroughTheNextStep(world);
    EXPECT_EQ(Below(0, 0), "Ground");
    EXPECT_EQ(Below(4, 0), "Box");
    EXPECT_EQ(Below(0, 5), "Ground");
    EXPECT_EQ(Below(-4, 5), "Platform");
}

// A body under a parent goes where the parent takes it, though only the parent's transform moved.
TEST(BodyChanges, ABodyFollowsAParentThatMoves) {
    World world;
    GameObject* holder = GameObject::Create("Holder");
    GameObject* lift = GameObject::Create("Lift", holder->transform());
    lift->transform()->SetLocalPosition({0, 0.5f, 0});
    lift->AddComponent<BoxCollider>()->size = {2, 1, 2};
    lift->AddComponent<Rigidbody>()->isKinematic = true;
    world.RunFrames(3);
    ASSERT_EQ(Below(0, 0), "Lift");

    holder->transform()->SetPosition({7, 0, 0});
    RunThroughTheNextStep(world);
    EXPECT_EQ(Below(0, 0), "");
    EXPECT_EQ(Below(7, 0), "Lift");

    // Moved out from under its parent, it is followed from its own transform on.
    lift->transform()->SetParent(nullptr, true);
    holder->transform()->SetPosition({20, 0, 0});
    RunThroughTheNextStep(world);
    EXPECT_EQ(Below(7, 0), "Lift");
    lift->transform()->SetPosition({-3, 0.5f, 0});
    RunThroughTheNextStep(world);
    EXPECT_EQ(Below(-3, 0), "Lift");
}

// A kinematic body below a turned, scaled parent (one level down and two) is placed in the
// simulation exactly where its transform is: the step works the pose out itself.
TEST(BodyChanges, AKinematicBodyBelowTurnedParentsIsExactlyWhereItsTransformIs) {
    World world;
    GameObject* base = GameObject::Create("Base");
    base->transform()->SetPosition({3, 1, -2});
    base->transform()->SetRotation(Quaternion::Euler(10, 35, -20));
    base->transform()->SetLocalScale({1.5f, 0.5f, 2});
    GameObject* arm = GameObject::Create("Arm", base->transform());
    arm->transform()->SetLocalPosition({0.3f, 0.7f, -1.1f});
    arm->transform()->SetLocalRotation(Quaternion::Euler(0, -50, 15));
    GameObject* hand = GameObject::Create("Hand", arm->transform());
    hand->transform()->SetLocalPosition({1.3f, 0, 0.4f});
    Rigidbody* bodies[] = {arm->AddComponent<Rigidbody>(), hand->AddComponent<Rigidbody>()};
    for (Rigidbody* b : bodies) b->isKinematic = true;
    world.RunFrames(3);
    for (int frame = 0; frame < 4; ++frame) {
        arm->transform()->SetLocalPosition(arm->transform()->localPosition() + Vector3{0.01f, 0.02f, 0});
        hand->transform()->SetLocalRotation(hand->transform()->localRotation() * Quaternion::Euler(0, 7, 0));
        base->transform()->SetRotation(base->transform()->rotation() * Quaternion::Euler(3, 0, 0));
        RunThroughTheNextStep(world);
        for (const Rigidbody* b : bodies) {
            SCOPED_TRACE(b->gameObject()->name + " at step " + std::to_string(frame));
            const Vector3 at = b->transform()->position();
            EXPECT_EQ(b->position().x, at.x);
            EXPECT_EQ(b->position().y, at.y);
            EXPECT_EQ(b->position().z, at.z);
            EXPECT_LT(Quaternion::Angle(b->rotation(), b->transform()->rotation()), 0.01f);
        }
    }
}

// A kinematic body's velocity is its motion: back to zero at the step after its last move.
TEST(BodyChanges, AKinematicBodyThatStopsHasNoSpeedAtTheNextStep) {
    World world;
    Rigidbody* mover = MakeDynamicBox("Mover", {0, 0, 0});
    mover->isKinematic = true;
    world.RunFrames(3);
    for (int i = 0; i < 5; ++i) {
        mover->transform()->SetPosition(mover->transform()->position() + Vector3{0.04f, 0, 0});
        RunThroughTheNextStep(world);
    }
    EXPECT_NEAR(mover->velocity.x, 2.f, 1e-3f) << "0.04 m per 0.02 s step";
    RunThroughTheNextStep(world);
    EXPECT_EQ(mover->velocity.x, 0.f);
}

// A body that leaves the world with changes still queued, and another that takes its place.
TEST(BodyChanges, ABodyLeavingWithAChangeQueuedAndOneJoiningInItsPlace) {
    World world;
    MakeGround();
    Rigidbody* first = MakeDynamicBox("First", {0, 0.5f, 0});
    world.RunFrames(3);
    first->transform()->SetPosition({3, 4, 0});
    first->AddForce({0, 0, 50}, ForceMode::Impulse);
    Destroy(first->gameObject());
    Rigidbody* second = MakeDynamicBox("Second", {-3, 4, 0});
    world.RunSeconds(2);
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    EXPECT_NEAR(second->transform()->position().x, -3.f, 1e-3f) << "none of the first one's changes";
    EXPECT_NEAR(second->transform()->position().z, 0.f, 1e-3f);
    EXPECT_NEAR(second->transform()->position().y, 0.5f, 0.02f) << "it fell and rests";

    // Taken out while asleep, placed while out, and back in: it starts from where it was put.
    RunUntilAsleep(world, *second);
    second->gameObject()->SetActive(false);
    second->transform()->SetPosition({8, 3, 0});
    world.RunSeconds(0.5);
    second->gameObject()->SetActive(true);
    world.RunSeconds(2);
    EXPECT_NEAR(second->transform()->position().x, 8.f, 1e-3f);
    EXPECT_NEAR(second->transform()->position().y, 0.5f, 0.02f);
}

// Bodies are read back only while they move: one falling asleep (it may still drift slowly when
// it does) is drawn where it stopped, and a change of its layer reaches the simulation soon after.
TEST(BodyChanges, ABodyAsleepIsDrawnWhereItStoppedAndItsLayerStillCounts) {
    World world;
    MakeGround();
    Rigidbody* box = MakeDynamicBox("Box", {0, 3, 0});
    box->interpolation = RigidbodyInterpolation::Interpolate;
    box->useGravity = false;
    box->angularDrag = 0.f;
    box->velocity = {0.5f, 0, 0};
    RunUntilAsleep(world, *box);
    EXPECT_GT(box->transform()->position().x, 0.9f) << "it drifted until it fell asleep";
    for (int i = 0; i < 7; ++i) {
        world.RunFrames(1);
        Vector3 drawn;
        Quaternion turn;
        box->DrawnPose(drawn, turn);
        EXPECT_EQ(drawn.x, box->transform()->position().x) << "frame " << i;
    }
    box->transform()->SetPosition({0, 0.5f, 0});

    // On the ground again, it rests there until its layer stops meeting the ground's.
    box->useGravity = true;
    RunUntilAsleep(world, *box);
    Physics::IgnoreLayerCollision(3, 0);
    world.RunSeconds(0.5);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    box->gameObject()->layer = 3;
    world.RunSeconds(0.5);
    EXPECT_LT(box->transform()->position().y, -0.2f) << "it falls through the ground";
}

// The speed of an impact is the speed before the step in which it came, for a body the game
// never touched after it let it fall.
TEST(BodyChanges, ABodyFallingOnItsOwnHitsWithTheSpeedItFellWith) {
    World world;
    test::PhysicsLog log;
    test::Listen(MakeGround(), log);
    MakeDynamicBox("Box", {0, 5.5f, 0});
    world.RunSeconds(2);
    const float fall = std::sqrt(2.f * 9.81f * 5.f);  // from 5 m above where it lands
    EXPECT_NEAR(log.First("Ground", "CollisionEnter").relativeVelocity.magnitude(), fall, 0.25f);
}

}  // namespace
}  // namespace td
