// Trigger and collision callbacks as real frames: once each on both sides, the closing speed
// of an impact, and callbacks that destroy or deactivate what they touch.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace td {
namespace {

using test::Listen;
using test::MakeDynamicBox;
using test::MakeGround;
using test::MakeStaticBox;
using test::PhysicsLog;

// A body flying without gravity at a set velocity.
Rigidbody* MakeFlyer(const std::string& name, Vector3 position, Vector3 velocity) {
    // The box keeps the fixture's default size of one metre and mass of 1, so its faces lie half a
    // metre from its position. The travel distances in the tests below count on that.
    Rigidbody* rb = MakeDynamicBox(name, position);
    rb->useGravity = false;
    rb->velocity = velocity;
    return rb;
}

// The sphere gets no Rigidbody, so it is a static trigger: an event needs a body on the other
// side.
GameObject* MakeTriggerSphere(const std::string& name, Vector3 position, float radius) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = true;
    return go;
}

TEST(PhysicsContacts, TriggerEnterStayExitOnceEachOnBothSides) {
    // Listeners keep a plain pointer to the log. Declared before the world, it is destroyed after
    // it, so the pointer stays valid for as long as the world's objects can use it.
    PhysicsLog log;
    World world;
    GameObject* coin = MakeTriggerSphere("Coin", {0, 0, 5}, 0.5f);
    Rigidbody* car = MakeFlyer("Car", {0, 0, 0}, {0, 0, 10});
    Listen(coin, log);
    Listen(car->gameObject(), log);
    // The car's front starts at z = 0.5 and the coin spans 4.5 to 5.5, so they overlap while the
    // car's centre goes from 4 to 6. At 10 m/s that is from 0.4 s to 0.6 s, about ten steps at 50
    // a second, which leaves room for several stays and a finished exit.
    world.RunSeconds(1.5);
    for (const char* side : {"Coin", "Car"}) {
        EXPECT_EQ(log.Count(side, "TriggerEnter"), 1) << side;
        EXPECT_EQ(log.Count(side, "TriggerExit"), 1) << side;
        EXPECT_GE(log.Count(side, "TriggerStay"), 2) << side;
        EXPECT_EQ(log.Count(side, "CollisionEnter"), 0) << side << ": a trigger never collides";
        // Enter comes first, exit last.
        EXPECT_LT(log.First(side, "TriggerEnter").step, log.First(side, "TriggerStay").step);
        EXPECT_GT(log.First(side, "TriggerExit").step, log.First(side, "TriggerStay").step);
    }
    EXPECT_EQ(log.First("Coin", "TriggerEnter").other, "Car");
    EXPECT_EQ(log.First("Car", "TriggerEnter").other, "Coin");
    EXPECT_NEAR(car->velocity.z, 10.f, 1e-4f) << "a trigger does not slow what passes";
}

TEST(PhysicsContacts, StaticTriggerMeetsAKinematicBodyButTwoStaticsNeverMeet) {
    PhysicsLog log;
    World world;
    GameObject* zone = MakeTriggerSphere("Zone", {0, 0, 0}, 2.f);
    Listen(zone, log);
    // The wall overlaps the zone from the start, just as the gate does. If two statics did meet,
    // the zone would count a second enter, so the count of one below covers both halves of the
    // test's name.
    MakeStaticBox("Wall", {0, 0, 0}, Vector3::one());  // static, inside the zone
    Rigidbody* gate = MakeDynamicBox("Gate", {0, 0, 1});
    gate->isKinematic = true;
    world.RunSeconds(0.2);
    EXPECT_EQ(log.Count("Zone", "TriggerEnter"), 1);
    EXPECT_EQ(log.First("Zone", "TriggerEnter").other, "Gate");
}

// The closing speed reported on both sides equals the speed set, around the 4 m/s threshold.
class ClosingSpeed : public ::testing::TestWithParam<float> {};

TEST_P(ClosingSpeed, ReportedOnBothObjectsBeforeTheImpactSlowsThem) {
    const float speed = GetParam();
    PhysicsLog log;
    World world;
    GameObject* wall = MakeStaticBox("Wall", {0, 0, 3}, {4, 4, 1});
    Rigidbody* car = MakeFlyer("Car", {0, 0, 0}, {0, 0, speed});
    Listen(wall, log);
    Listen(car->gameObject(), log);
    // The wall's near face is at z = 2.5 and the car's front at 0.5. The slowest speed covers
    // those 2 m in about half a second, well within the run.
    world.RunSeconds(1.5);
    ASSERT_EQ(log.Count("Car", "CollisionEnter"), 1);
    ASSERT_EQ(log.Count("Wall", "CollisionEnter"), 1);
    // The comparison allows only float rounding, so the reported speed has to be the one from
    // before the contact was solved. A value read after the wall had slowed the car would fail.
    EXPECT_FLOAT_EQ(log.First("Car", "CollisionEnter").relativeVelocity.magnitude(), speed);
    EXPECT_FLOAT_EQ(log.First("Wall", "CollisionEnter").relativeVelocity.magnitude(), speed);
    EXPECT_FLOAT_EQ(log.First("Car", "CollisionEnter").relativeVelocity.z, speed)
        << "this side minus the other";
    EXPECT_FLOAT_EQ(log.First("Wall", "CollisionEnter").relativeVelocity.z, -speed);
    EXPECT_LT(car->velocity.z, speed * 0.5f) << "the wall stopped the car";
}

// The values are 0.01 apart, so an error of a hundredth in the reported speed would put an impact
// on the wrong side of the threshold.
INSTANTIATE_TEST_SUITE_P(AroundTheHitThreshold, ClosingSpeed, ::testing::Values(3.99f, 4.0f, 4.01f));

TEST(PhysicsContacts, ClosingSpeedOfTwoMovingBodiesIsTheirDifference) {
    PhysicsLog log;
    World world;
    Rigidbody* a = MakeFlyer("A", {0, 0, 0}, {0, 0, 2.f});
    Rigidbody* b = MakeFlyer("B", {0, 0, 3}, {0, 0, -2.01f});
    Listen(a->gameObject(), log);
    Listen(b->gameObject(), log);
    world.RunSeconds(1);
    ASSERT_EQ(log.Count("A", "CollisionEnter"), 1);
    // From A's side this is 2 - (-2.01) = 4.01, and from B's the same with the sign turned.
    // Neither body moves at 4.01 itself, so reporting one body's own speed would fail.
    EXPECT_NEAR(log.First("A", "CollisionEnter").relativeVelocity.z, 4.01f, 1e-5f);
    EXPECT_NEAR(log.First("B", "CollisionEnter").relativeVelocity.z, -4.01f, 1e-5f);
}

TEST(PhysicsContacts, RestingContactStaysAndEndsWhenLifted) {
    PhysicsLog log;
    World world;
    MakeGround();
    Rigidbody* box = MakeDynamicBox("Box", {0, 1, 0});
    Listen(box->gameObject(), log);
    // The box's underside starts half a metre up and lands after about 0.3 s. The remaining 1.7 s
    // hold some 85 steps at 50 a second, so more than 50 stays leaves a margin for settling.
    world.RunSeconds(2);
    EXPECT_EQ(log.Count("Box", "CollisionEnter"), 1);
    EXPECT_GT(log.Count("Box", "CollisionStay"), 50) << "a resting box keeps touching";
    // The lift puts the underside at y = 4.5. In the next 0.1 s the box falls only about 5 cm, so
    // it cannot land again and blur the exit count.
    box->transform()->SetPosition({0, 5, 0});
    world.RunSeconds(0.1);
    EXPECT_EQ(log.Count("Box", "CollisionExit"), 1);
}

TEST(PhysicsContacts, ACallbackThatDestroysTheOtherObject) {
    PhysicsLog log;
    World world;
    GameObject* mine = MakeTriggerSphere("Mine", {0, 0, 3}, 0.5f);
    Rigidbody* car = MakeFlyer("Car", {0, 0, 0}, {0, 0, 10});
    // Side by side: the collider that joined the world first hears a pair first.
    GameObject* mine2 = MakeTriggerSphere("Mine2", {3, 0, 3}, 0.5f);
    // Second has to be made after Mine2. In the other order Second would hear the enter before
    // Mine2's reaction destroyed it, and the expected count of zero would fail.
    Rigidbody* second = MakeFlyer("Second", {3, 0, 0}, {0, 0, 10});
    Listen(car->gameObject(), log);
    Listen(second->gameObject(), log);
    // Deferred destroy of the car, and immediate destroy of the second car, from the trigger.
    Listen(mine, log)->react = [](const std::string& kind, GameObject* other) {
        if (kind == "TriggerEnter") Destroy(other);
    };
    Listen(mine2, log)->react = [](const std::string& kind, GameObject* other) {
        // This removes the object while the step's events are still being delivered, so the
        // delivery must cope with a receiver that vanishes between the two sides of one pair.
        if (kind == "TriggerEnter") DestroyImmediate(other);
    };
    world.RunSeconds(1);
    EXPECT_EQ(log.Count("Mine", "TriggerEnter"), 1);
    EXPECT_EQ(log.Count("Mine2", "TriggerEnter"), 1);
    // The deferred one still hears this step's enter; the immediate one is gone before its turn.
    EXPECT_EQ(log.Count("Car", "TriggerEnter"), 1);
    EXPECT_EQ(log.Count("Second", "TriggerEnter"), 0);
    EXPECT_EQ(log.Count("Mine", "TriggerStay"), 0) << "nothing about a destroyed object";
    EXPECT_EQ(log.Count("Mine2", "TriggerStay"), 0);
    // The zero means something because the run is long enough: a car left alive would clear the
    // mine at z = 4, after 0.4 s of the one second, and cause an exit.
    EXPECT_EQ(log.Count("Mine", "TriggerExit"), 0) << "a destroyed collider's pairs end silently";
    EXPECT_EQ(GameObject::Find("Car"), nullptr);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

TEST(PhysicsContacts, ADeactivatedColliderSendsExitsAndEntersAgainWhenBack) {
    PhysicsLog log;
    World world;
    GameObject* coin = MakeTriggerSphere("Coin", {0, 0, 0}, 1.f);
    // The car stands still inside the coin, so the pair exists from the first step and only the
    // coin's own switching can end it.
    Rigidbody* car = MakeFlyer("Car", {0, 0, 0}, {0, 0, 0});
    Listen(car->gameObject(), log);
    // The coin deactivates itself when picked up.
    Listen(coin, log)->react = [coin](const std::string& kind, GameObject*) {
        if (kind == "TriggerEnter") coin->SetActive(false);
    };
    world.RunSeconds(0.2);
    EXPECT_EQ(log.Count("Coin", "TriggerEnter"), 1);
    EXPECT_EQ(log.Count("Car", "TriggerEnter"), 1) << "both sides hear the step's enter";
    EXPECT_EQ(log.Count("Car", "TriggerExit"), 1) << "the car hears the coin leave";
    EXPECT_EQ(log.Count("Coin", "TriggerExit"), 0) << "an inactive object hears nothing";
    EXPECT_EQ(log.Count("Car", "TriggerStay"), 0);
    // The reaction is still installed, so the coin switches itself off again on this second enter.
    coin->SetActive(true);
    world.RunSeconds(0.1);
    EXPECT_EQ(log.Count("Car", "TriggerEnter"), 2) << "back in the world, it is entered again";
}

TEST(PhysicsContacts, ADisabledTriggerFiresOnce) {
    PhysicsLog log;
    World world;
    GameObject* finish = MakeTriggerSphere("Finish", {0, 0, 0}, 1.f);
    Rigidbody* car = MakeFlyer("Car", {0, 0, 0}, {0, 0, 0});
    Listen(car->gameObject(), log)->react = [finish](const std::string& kind, GameObject*) {
        // This time the other side reacts, and it turns off only the collider while the object
        // stays active. The car stays where it is, so a trigger that kept working would go on to
        // send stays for the rest of the half second.
        if (kind == "TriggerEnter") finish->GetComponent<Collider>()->SetEnabled(false);
    };
    world.RunSeconds(0.5);
    EXPECT_EQ(log.Count("Car", "TriggerEnter"), 1);
    EXPECT_EQ(log.Count("Car", "TriggerStay"), 0);
}

TEST(PhysicsContacts, DisabledBehavioursHearNothing) {
    PhysicsLog log;
    World world;
    GameObject* zone = MakeTriggerSphere("Zone", {0, 0, 0}, 1.f);
    // Only the listening behaviour is off. The zone's collider still works and the car rests
    // inside it, so the pair is real and the empty log comes from the listener alone.
    Listen(zone, log)->SetEnabled(false);
    MakeFlyer("Car", {0, 0, 0}, {0, 0, 0});
    world.RunSeconds(0.2);
    EXPECT_TRUE(log.events.empty());
}

TEST(PhysicsContacts, IgnoredLayersNeverMeet) {
    PhysicsLog log;
    World world;
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the rule belongs to the pair and not to an order of
    // the two.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject* wall = MakeStaticBox("Wall", {0, 0, 2}, {4, 4, 1});
    wall->layer = 9;
    Rigidbody* ghost = MakeFlyer("Ghost", {0, 0, 0}, {0, 0, 5});
    ghost->gameObject()->layer = 8;
    Listen(ghost->gameObject(), log);
    world.RunSeconds(1);
    EXPECT_TRUE(log.events.empty());
    // The wall spans z = 1.5 to 2.5. A blocked ghost would stop near z = 1, while a free one gets
    // to about 5 in the second.
    EXPECT_GT(ghost->transform()->position().z, 4.f) << "it passed through";
}

}  // namespace
}  // namespace td

namespace td {
namespace {

using test::Listen;
using test::MakeDynamicBox;
using test::PhysicsLog;

// Moves its object along +z at a set speed in every fixed step.
class StepPusher : public Behaviour {
public:
    float speed = 0.f;
    void FixedUpdate() override {
        // Only the position is set, never a velocity. At speed 5 and a step of 0.02 s the object
        // moves 0.1 m a step, and physics has to get the 5 m/s back from that movement.
        transform()->SetPosition(transform()->position() + Vector3{0, 0, speed * Time::fixedDeltaTime()});
    }
};

TEST(PhysicsContacts, AKinematicPusherReportsItsOwnSpeedAsTheClosingSpeed) {
    PhysicsLog log;
    World world;
    Rigidbody* crate = MakeDynamicBox("Crate", {0, 0, 3});
    crate->useGravity = false;
    Rigidbody* pusher = MakeDynamicBox("Pusher", {0, 0, 0});
    pusher->isKinematic = true;
    pusher->gameObject()->AddComponent<StepPusher>()->speed = 5.f;
    Listen(crate->gameObject(), log);
    world.RunSeconds(1);
    ASSERT_EQ(log.Count("Crate", "CollisionEnter"), 1);
    // The crate is at rest when hit, so its side reads 0 - 5 = -5. A pusher taken as standing
    // still would give 0.
    EXPECT_NEAR(log.First("Crate", "CollisionEnter").relativeVelocity.z, -5.f, 1e-3f);
    EXPECT_GT(crate->velocity.z, 4.f) << "pushed along";
}

// Records which of its own colliders each collision was on.
class PartListener : public Behaviour {
public:
    std::vector<std::string> parts;
    void OnCollisionEnter(const Collision& c) override {
        // The contact is checked for first because GetContact(0) needs one. A collision without
        // contacts adds no name, and the size check in the test then fails.
        if (c.contactCount() > 0) parts.push_back(c.GetContact(0).thisCollider->gameObject()->name);
    }
};

TEST(PhysicsContacts, ACompoundBodyNamesThePartThatWasHit) {
    World world;
    GameObject* root = GameObject::Create("Truck");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // The root has the body but no collider of its own. The parts sit three metres to either side,
    // so the wall, from x = 2.5 to 3.5, is in the path of the right one only.
    for (float x : {-3.f, 3.f}) {
        GameObject* part = GameObject::Create(x < 0 ? "Left" : "Right", root->transform());
        part->transform()->SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>();
    }
    auto* listener = root->AddComponent<PartListener>();
    // A wall ahead of the right part only; the body flies into it.
    test::MakeStaticBox("Wall", {3, 0, 3}, {1, 1, 1});
    rb->velocity = {0, 0, 4};
    world.RunSeconds(1);
    ASSERT_EQ(listener->parts.size(), 1u) << "the body's object hears its parts' contacts";
    EXPECT_EQ(listener->parts[0], "Right");
}

TEST(PhysicsContacts, SceneLoadsReplaceTheWorldsBodiesCleanly) {
    PhysicsLog log;
    World world;
    // The function builds the scene anew at each load, so both boxes write to the same log under
    // the same name and the counts add up across loads.
    SceneManager::Register(1, "course", [&log] {
        test::MakeGround();
        Listen(MakeDynamicBox("Box", {0, 2, 0})->gameObject(), log);
    });
    SceneManager::LoadScene(1);
    world.RunSeconds(2);
    EXPECT_EQ(log.Count("Box", "CollisionEnter"), 1);
    // The first box is resting on the ground at this point, so the load destroys a pair that is in
    // contact.
    SceneManager::LoadScene(1);
    world.RunSeconds(2);
    EXPECT_EQ(log.Count("Box", "CollisionEnter"), 2) << "the new scene's box lands too";
    EXPECT_EQ(log.Count("Box", "CollisionExit"), 0) << "nothing about the old scene's destroyed objects";
    // Half the box's height above the ground's top at y = 0.
    EXPECT_NEAR(GameObject::Find("Box")->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace td

namespace td {
namespace {

// Records the object and collider a collision names.
class NameListener : public Behaviour {
public:
    std::string object, collider;
    void OnCollisionEnter(const Collision& c) override {
        // The two names differ when the collider sits on a child of the body: the first is the
        // body's object, the second the collider's own. Both stay empty if nothing is hit.
        object = c.gameObject->name;
        collider = c.collider->gameObject()->name;
    }
};

TEST(PhysicsContacts, ACollisionNamesTheOtherBodysObjectAndTheColliderHit) {
    World world;
    // A parked car: its body on the root, its collider on a child.
    GameObject* parked = GameObject::Create("ParkedCar");
    parked->transform()->SetPosition({0, 0, 3});
    parked->AddComponent<Rigidbody>()->useGravity = false;
    GameObject::Create("Shell", parked->transform())->AddComponent<BoxCollider>();
    Rigidbody* car = test::MakeDynamicBox("Car", {0, 0, 0});
    car->useGravity = false;
    car->velocity = {0, 0, 5};
    auto* listener = car->gameObject()->AddComponent<NameListener>();
    world.RunSeconds(1);
    EXPECT_EQ(listener->object, "ParkedCar");
    EXPECT_EQ(listener->collider, "Shell");
}

}  // namespace
}  // namespace td
