// Rigid bodies stepped in real frames: falling and resting, kinematic pushing, constraints,
// compound bodies, teleports, deactivation and copies.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace td {
namespace {

using test::MakeDynamicBox;
using test::MakeGround;

TEST(PhysicsBodies, BoxFallsAndRestsOnTheGround) {
    World world;
    MakeGround();
    Rigidbody* box = MakeDynamicBox("Box", {0, 4, 0});
    world.RunFrames(2);
    EXPECT_LT(box->transform()->position().y, 4.f) << "the first fixed step comes with the second frame";
    world.RunSeconds(4);
    const Vector3 p = box->transform()->position();
    // The centre rests half a box above the ground's surface; the tolerance leaves room for how
    // the contact settles.
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_LT(box->velocity.magnitude(), 0.05f);
    world.RunSeconds(1);
    EXPECT_NEAR(box->transform()->position().y, p.y, 1e-3f) << "at rest it stays";
}

// Moves its object along +x at a set speed in every fixed step, by its transform.
class StepMover : public Behaviour {
public:
    float speed = 0.f;
    void FixedUpdate() override {
        // The distance is scaled by the fixed step, so it depends on the number of steps and not
        // on the frame rate: at 2 m/s and 0.02 s it is 0.04 m a step.
        transform()->SetPosition(transform()->position() + Vector3{speed * Time::fixedDeltaTime(), 0, 0});
    }
};

TEST(PhysicsBodies, KinematicMoverPushesAndIsNotPushed) {
    World world;
    MakeGround();
    Rigidbody* crate = MakeDynamicBox("Crate", {0, 0.5f, 0});
    Rigidbody* pusher = MakeDynamicBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    pusher->isKinematic = true;
    // Lets the crate settle first; the mover is added only afterwards, so the pusher stands still
    // until then.
    world.RunSeconds(0.5);
    // The pusher's transform drives it: 2 m/s along +x for 2 s (100 steps).
    auto* mover = pusher->gameObject()->AddComponent<StepMover>();
    mover->speed = 2.f;
    // Counted so that the expected distance follows from the steps that really ran. With 100 steps
    // it is 2 * 0.02 * 100 = 4 m, taking the pusher from -3 to 1.
    const int64_t steps = world.time.fixedStepCount;
    world.RunSeconds(2);
    const float travelled = 2.f * 0.02f * static_cast<float>(world.time.fixedStepCount - steps);
    EXPECT_NEAR(pusher->transform()->position().x, -3.f + travelled, 1e-3f)
        << "nothing pushes a kinematic body";
    // Two touching unit boxes have their centres 1 m apart; 0.95 allows for a slight overlap at
    // the contact.
    EXPECT_GT(crate->transform()->position().x, pusher->transform()->position().x + 0.95f)
        << "the crate is ahead of the pusher";
    EXPECT_GT(crate->transform()->position().x, 0.5f) << "the crate was pushed";
    // Nothing here writes this velocity: it comes from the movement of the transform, 0.04 m in
    // 0.02 s.
    EXPECT_NEAR(pusher->velocity.x, 2.f, 0.05f) << "a kinematic body's velocity is its motion";
}

TEST(PhysicsBodies, MovePositionMovesAKinematicBodyAtTheNextStep) {
    World world;
    Rigidbody* mover = MakeDynamicBox("Mover", {0, 0, 0});
    mover->isKinematic = true;
    world.RunFrames(1);
    mover->MovePosition({0, 0, 1});
    EXPECT_EQ(mover->transform()->position().z, 0.f) << "nothing moves before the step";
    // One frame need not contain a fixed step, so two are run to be sure that the queued move has
    // been carried out.
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(mover->transform()->position().z, 1.f);
}

TEST(PhysicsBodies, ConstraintsFreezeAxes) {
    World world;
    MakeGround();
    Rigidbody* slider = MakeDynamicBox("Slider", {0, 3, 0});
    slider->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    // The 5 m/s along x pushes against the frozen axis, so x staying at 0 shows the constraint at
    // work and not just a lack of motion.
    slider->velocity = {5, 0, 3};
    Rigidbody* frozen = MakeDynamicBox("Frozen", {10, 3, 0});
    frozen->constraints = RigidbodyConstraints::FreezeAll;
    world.RunSeconds(1);
    EXPECT_FLOAT_EQ(slider->transform()->position().x, 0.f);
    EXPECT_GT(slider->transform()->position().z, 1.f) << "free axes still move";
    EXPECT_LT(slider->transform()->position().y, 3.f);
    EXPECT_EQ(frozen->transform()->position(), (Vector3{10, 3, 0})) << "gravity cannot move a frozen body";
    // Releasing the constraints lets it fall.
    frozen->constraints = RigidbodyConstraints::None;
    // Half a second of free fall is about 0.5 * 9.81 * 0.25 = 1.2 m, which takes the box from 3 to
    // about 1.8, below the limit of 2.
    world.RunSeconds(0.5);
    EXPECT_LT(frozen->transform()->position().y, 2.f);
}

TEST(PhysicsBodies, SeveralCollidersOnChildrenFormOneBody) {
    World world;
    MakeGround();
    // A dumbbell: two unit boxes on children 3 m apart, one body.
    GameObject* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition({0, 2, 0});
    // The root has the body but no collider of its own; the colliders added to its children below
    // become its shape.
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 2;
    // The ends are placed evenly about the root, so the body is balanced and should land level
    // without drifting along x.
    for (float x : {-1.5f, 1.5f}) {
        GameObject* end = GameObject::Create("End", root->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<BoxCollider>();
    }
    world.RunSeconds(3);
    // It lands on both ends: level, resting at half a box above the ground.
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(root->transform()->position().x, 0.f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(root->transform()->rotation(), Quaternion::identity()), 0.f, 1.f);
    // The children were carried along.
    EXPECT_NEAR(root->transform()->GetChild(1)->position().x, 1.5f, 0.02f);
}

TEST(PhysicsBodies, SettingTheTransformTeleportsADynamicBody) {
    World world;
    Rigidbody* box = MakeDynamicBox("Box", {0, 0, 0});
    // Without gravity the set velocity alone moves the box: 1 m/s for 1 s gives x = 1, and the
    // tolerance of 0.02 is one step's travel.
    box->useGravity = false;
    box->velocity = {1, 0, 0};
    world.RunSeconds(1);
    EXPECT_NEAR(box->transform()->position().x, 1.f, 0.02f);
    // The simulation also writes the transform as the box moves. The new place has to win over the
    // simulated one, or the box would jump back at the next step.
    box->transform()->SetPosition({0, 10, 0});
    world.RunFrames(3);
    EXPECT_NEAR(box->transform()->position().y, 10.f, 1e-4f);
    EXPECT_NEAR(box->velocity.x, 1.f, 1e-4f) << "a teleport keeps the velocity";
}

TEST(PhysicsBodies, ForcesAndImpulsesChangeTheVelocity) {
    World world;
    Rigidbody* box = MakeDynamicBox("Box", {0, 0, 0}, Vector3::one(), 2.f);
    box->useGravity = false;
    world.RunFrames(1);
    box->AddForce({4, 0, 0}, ForceMode::Impulse);         // 4 N*s on 2 kg: +2 m/s
    box->AddForce({0, 0, 3}, ForceMode::VelocityChange);  // +3 m/s whatever the mass
    // Forces are queued until a fixed step takes them, hence the two frames before the velocity is
    // read.
    world.RunFrames(2);
    EXPECT_NEAR(box->velocity.x, 2.f, 1e-4f);
    EXPECT_NEAR(box->velocity.z, 3.f, 1e-4f);
    // Turning: a velocity change and an angular acceleration ignore the body's inertia.
    box->angularDrag = 0.f;
    box->AddTorque({0, 1.5f, 0}, ForceMode::VelocityChange);
    world.RunFrames(2);
    EXPECT_NEAR(box->angularVelocity.y, 1.5f, 1e-3f);
    // Clears the 1.5 rad/s from before, so the next reading comes from the acceleration alone.
    box->angularVelocity = Vector3::zero();
    box->AddTorque({0, 2.f, 0}, ForceMode::Acceleration);  // 2 rad/s^2 for one 0.02 s step
    world.RunFrames(2);
    // The torque acts for a single step, 2 * 0.02 = 0.04 rad/s; if it stayed queued for a second
    // one, the reading would be 0.08.
    EXPECT_NEAR(box->angularVelocity.y, 0.04f, 1e-3f);
}

TEST(PhysicsBodies, DeactivatingAnObjectTakesItsBodyOutAndBackIn) {
    World world;
    MakeGround();
    Rigidbody* box = MakeDynamicBox("Box", {0, 5, 0});
    // Gets the box falling first, so that it is taken out in mid-air with a speed of its own.
    world.RunFrames(3);
    box->gameObject()->SetActive(false);
    // Read after the deactivation and compared exactly below, so even one more simulated step
    // would show.
    const float y = box->transform()->position().y;
    world.RunSeconds(1);
    EXPECT_EQ(box->transform()->position().y, y) << "an inactive body does not fall";
    box->gameObject()->SetActive(true);
    // The drop of at most 4.5 m takes about 1 s, which leaves the rest of the time to settle.
    world.RunSeconds(3);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST(PhysicsBodies, InstantiatedBodiesSimulateOnTheirOwn) {
    World world;
    MakeGround();
    Rigidbody* original = MakeDynamicBox("Box", {0, 0.5f, 0});
    // The original has been simulated for a while before it is copied, so its component already
    // carries live simulation state.
    world.RunSeconds(1);
    GameObject* copy = Instantiate(original->gameObject(), Vector3{5, 4, 0}, Quaternion::identity());
    world.RunSeconds(3);
    EXPECT_NEAR(copy->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy->transform()->position().x, 5.f, 0.01f);
    EXPECT_NEAR(original->transform()->position().x, 0.f, 0.01f);
    // The copy must register a body of its own. With a shared id, both objects would be driven by
    // the same simulated body.
    EXPECT_NE(copy->GetComponent<Rigidbody>()->physics.id, original->physics.id);
}

}  // namespace
}  // namespace td
