// The brake-on-release rule of the on-screen controls in real frames, with a real finger on the
// one hold control (gas and handbrake button at once), and the car control's part: the handbrake
// released while a finger is on the screen.
#include <gtest/gtest.h>

#include "tests/game/driving/driving_fixture.h"

namespace td::test {
namespace {

// Wires the on-screen controls to a bare vehicle and counts their light events. The tests read the
// vehicle's input record, not its motion, so there is no ground and no car body.
class BrakeTest : public DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        controls = Controls();
        BuildScope scope;
        vehicle = GameObject::Create("Car")->AddComponent<VehicleController>();
        controls.controls->targetVehicle = vehicle;
        controls.controls->HandBrakeLightOn.AddListener([this] { ++lightOn; });
        controls.controls->HandBrakeLightOff.AddListener([this] { ++lightOff; });
        controls.controls->ReverseLightOn.AddListener([this] { ++reverse; });
    }
    const VehicleInput& in() const { return vehicle->vehicleInput; }

    TestControls controls;
    VehicleController* vehicle = nullptr;
    int lightOn = 0, lightOff = 0, reverse = 0;
};

TEST_F(BrakeTest, AReleaseBrakesFullyForOneSecondThenOnlyTheHandbrakeStays) {
    Press(controls.centre);
    Frames(10);
    EXPECT_FLOAT_EQ(in().throttle, 1.f) << "hold to drive";
    EXPECT_FLOAT_EQ(in().brake, 0.f);
    // Clears what the hold phase raised, so the later checks count only light-off events that
    // follow the release.
    lightOff = 0;

    Release(controls.centre);
    Frames(1);  // the release frame
    // The counter was not reset, so exactly one also shows that no brake light came on while the
    // control was held.
    EXPECT_EQ(lightOn, 1);
    EXPECT_FLOAT_EQ(in().throttle, 0.f);
    EXPECT_FLOAT_EQ(in().brake, 1.f);
    EXPECT_FLOAT_EQ(in().handbrake, 1.f);
    // With the release frame this makes 60 frames, one second at 60 frames per second. The brake
    // must still be on at the 60th and gone two frames later.
    Frames(59);  // 59 frames later, still within the second
    EXPECT_FLOAT_EQ(in().brake, 1.f);
    EXPECT_FLOAT_EQ(in().handbrake, 1.f);
    EXPECT_EQ(lightOff, 0);
    EXPECT_FALSE(controls.controls->brakeApplied);
    Frames(2);
    EXPECT_TRUE(controls.controls->brakeApplied);
    EXPECT_FLOAT_EQ(in().brake, 0.f) << "the one-second brake is over";
    EXPECT_FLOAT_EQ(in().handbrake, 1.f) << "the handbrake stays while released";
    EXPECT_GE(lightOff, 1) << "brake lights off (gear bar not at its end)";
    // One event for the release frame and one for each of the 59 after it gives the 60.
    EXPECT_GE(lightOn, 60) << "the brake rule raised the lights on each braking frame";
}

TEST_F(BrakeTest, PressingAgainWithinTheSecondSwitchesTheLightsOffAtOnce) {
    // Nothing was pressed before. The release alone is enough to start the one-second brake.
    Release(controls.centre);
    Frames(30);
    EXPECT_FLOAT_EQ(in().brake, 1.f);
    lightOff = 0;
    Press(controls.centre);
    Frames(1);
    // Exactly one event, from the frame of the press, although the one-second brake still had
    // about half its time to run.
    EXPECT_EQ(lightOff, 1) << "at once";
    EXPECT_FALSE(controls.controls->brakeApplied);
    EXPECT_FLOAT_EQ(in().brake, 0.f) << "the brake follows the brake button again";
    EXPECT_FLOAT_EQ(in().throttle, 1.f);
    Frames(70);  // the pending one-second brakes have all finished; the held finger clears the flag
    EXPECT_FALSE(controls.controls->brakeApplied);
    Release(controls.centre);
    Frames(1);
    EXPECT_FLOAT_EQ(in().brake, 1.f) << "a fresh release brakes again";
}

TEST_F(BrakeTest, TheGearBarAtItsEndReleasesTheBrakeAndLightsReverseEveryHeldFrame) {
    {
        BuildScope scope;
        GameObject* bar = GameObject::CreateUI("Gear", controls.canvas->transform());
        bar->rectTransform()->anchoredPosition = {700, 1500};
        controls.controls->gearScrollbar = bar->AddComponent<Scrollbar>();
    }
    controls.controls->gearScrollbar->SetValue(1.f);
    Press(controls.centre);
    Frames(5);
    // One event for each of the five held frames, so a listener must cope with repeated calls.
    EXPECT_EQ(reverse, 5);
    EXPECT_FLOAT_EQ(in().brake, 0.f);
    controls.controls->gearScrollbar->SetValue(0.5f);
    Frames(5);
    // The counter keeps its five from before; a bar at half way adds none.
    EXPECT_EQ(reverse, 5) << "not at its end: no reverse light";
}

TEST_F(BrakeTest, TheCarControlReleasesTheHandbrakeWhileAFingerIsDown) {
    {
        BuildScope scope;
        vehicle->gameObject()->AddComponent<CarController>();
    }
    // No finger has touched the screen yet, and that counts as released.
    Frames(3);
    EXPECT_FLOAT_EQ(in().handbrake, 1.f) << "released: full handbrake";
    Press(controls.centre);
    Frames(2);
    EXPECT_TRUE(vehicle->GetComponent<CarController>()->input);
    EXPECT_FLOAT_EQ(in().handbrake, 0.f);
    EXPECT_FLOAT_EQ(in().throttle, 1.f);
    Release(controls.centre);
    Frames(1);
    EXPECT_FALSE(vehicle->GetComponent<CarController>()->input);
    EXPECT_FLOAT_EQ(in().handbrake, 1.f);
}

TEST_F(BrakeTest, APressAndReleaseWithinOneFrameLeavesNoFingerDown) {
    {
        BuildScope scope;
        vehicle->gameObject()->AddComponent<CarController>();
    }
    Frames(1);
    Press({900, 1800});
    Release({900, 1800});
    // Both events arrive in the same frame, so the flag has to reflect the state after the last
    // one. If the press alone decided it, the car would go on believing a finger was down.
    Frames(1);
    EXPECT_FALSE(vehicle->GetComponent<CarController>()->input);
    // A press without a release must still register, which shows that the earlier false was not
    // simply a flag that never gets set.
    Press({900, 1800});
    Frames(1);
    EXPECT_TRUE(vehicle->GetComponent<CarController>()->input);
}

}  // namespace
}  // namespace td::test
