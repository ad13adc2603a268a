// The steering tutorial in real frames: a real finger on the steering control, a car driven
// (kinematically) into the trigger volume in front of the tutorial gate.
#include <gtest/gtest.h>

#include "game/driving/on_boarding_controller.h"
#include "game/driving/parking_gate.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

// Holds a scene with a disabled gate at z = 20, the tutorial's trigger in front of it and a car at
// the origin. Its pointers are null until Build() runs.
class TutorialTest : public DrivingTest {
protected:
    // Called by each test rather than from a set-up step, so that a test can first prepare saved
    // state or a level manager for the tutorial to find.
    void Build() {
        controls = Controls();
        {
            BuildScope scope;
            play = Play({}, {}, nullptr, &controls);
            GameObject* gateObject = GameObject::Create("Gate");
            gateObject->transform()->SetPosition({0, 0, 20});
            gate = gateObject->AddComponent<ParkingGate>();
            gate->anim = GameObject::Create("Arm", gateObject->transform())->transform();
            // Keeps the gate's own cycle from starting, so any opening or enabling seen later
            // comes from the tutorial.
            gate->SetEnabled(false);
            GameObject* zone = GameObject::Create("Tutorial");
            zone->transform()->SetPosition({0, 1, 15});
            auto* box = zone->AddComponent<BoxCollider>();
            box->isTrigger = true;
            // Covers z 13 to 17, so the car starts outside at 0 and is inside once DriveIn puts it
            // at 15.
            box->size = {6, 3, 4};
            tutorial = zone->AddComponent<OnBoardingController>();
            tutorial->holdToPlay = GameObject::CreateUI("holdToPlay", controls.canvas->transform());
            tutorial->releaseToBreak = GameObject::CreateUI("releaseToBreak", controls.canvas->transform());
            tutorial->releaseToBreak->SetActive(false);
            tutorial->hurdle = gate;
        }
        car = KinematicCar("Car0", {0, 0, 0});
        Frames(1);
    }
    TestCar KinematicCar(const std::string& name, Vector3 at) {
        TestCar c = Car(name, at);
        c.body->isKinematic = true;
        return c;
    }
    // Puts the car inside the tutorial's trigger volume and lets the physics notice.
    void DriveIn(const TestCar& c) {
        c.root->transform()->SetPosition({0, 0, 15});
        // Six frames are a tenth of a second, which lets the entry be reported before the caller
        // checks it.
        for (int i = 0; i < 6; ++i) world->RunFrames(1);
    }
    float GateAngle() const {
        const float z = gate->anim->localEulerAngles().z;
        return z > 180.f ? z - 360.f : z;
    }

    TestControls controls;
    GamePlay* play = nullptr;
    ParkingGate* gate = nullptr;
    OnBoardingController* tutorial = nullptr;
    TestCar car;
};

// Follows the main path: a press hides the first hint, entering the trigger slows time and shows
// the second hint, and lifting the finger restores time, ends the tutorial and opens the gate.
TEST_F(TutorialTest, HeldIntoTheGateTimeSlowsUntilTheFingerLifts) {
    Build();
    Press(controls.centre);
    Frames(1);
    EXPECT_FALSE(tutorial->holdToPlay->activeSelf()) << "hidden on the first press";
    EXPECT_TRUE(tutorial->once);
    DriveIn(car);
    EXPECT_TRUE(tutorial->once2);
    EXPECT_TRUE(tutorial->releaseToBreak->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    // Two seconds of frames, but only 0.1 s of game time at this scale.
    Frames(120);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f) << "slow while the finger stays down";
    EXPECT_NEAR(GateAngle(), 0.f, 1e-3f);

    // A second car entering does nothing more.
    tutorial->releaseToBreak->SetActive(false);
    // The hint was hidden by hand, so a second reaction to the trigger would show it again.
    DriveIn(KinematicCar("Car1", {5, 0, 0}));
    EXPECT_FALSE(tutorial->releaseToBreak->activeSelf());
    // Put back, so that the check after the release sees the tutorial hide it.
    tutorial->releaseToBreak->SetActive(true);

    Release(controls.centre);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(tutorial->releaseToBreak->activeSelf());
    EXPECT_FALSE(tutorial->enabled()) << "the tutorial ends";
    EXPECT_TRUE(gate->enabled());
    // Enough for the 1 s move alone. A normal cycle, started when the gate was enabled, would need
    // 6 s.
    Seconds(1.1);
    EXPECT_NEAR(GateAngle(), -90.f, 1e-2f) << "opened at once, over 1 s";
}

// A release counts only after the car has entered the trigger, so the early lift must leave the
// tutorial running.
TEST_F(TutorialTest, ALiftBeforeTheGateWaitsForTheNextReleaseAfterIt) {
    Build();
    Press(controls.centre);
    Frames(1);
    Release(controls.centre);
    Frames(5);
    EXPECT_TRUE(tutorial->enabled());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    // Time slows although no finger is down, and the press that follows does not restore it. It
    // takes a new release.
    DriveIn(car);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    Press(controls.centre);
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    Release(controls.centre);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(tutorial->enabled());
}

TEST_F(TutorialTest, OnLaterLevelsTheTutorialIsOffAndTheGateCyclesOnItsOwn) {
    // Saved before the level manager is built, and both come before Build(), so the tutorial
    // already finds a later level when it wakes.
    Keys::MainLevelNo.Set(1);
    {
        BuildScope scope;
        auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->SetSequence();
    }
    Build();
    // The whole trigger object is switched off, which is why driving into it at the end leaves
    // time alone.
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    EXPECT_TRUE(gate->enabled());
    // The gate's usual 5 s wait and 1 s move, with a small margin.
    Seconds(6.1);
    EXPECT_TRUE(gate->opened) << "the normal cycle";
    DriveIn(car);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace td::test
