// The vehicle controller on real frames: start, drive, steer, brake, rest.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input.h"
#include "platform/ui.h"
#include "tests/engine/vehicle/car_fixture.h"

namespace td {
namespace {

using test::MakeCar;
using test::MakeFlatGround;

// The common start for most tests here: a car at rest on the ground with its engine off. The world
// is a member, so it exists before the constructor body creates objects in it.
struct CarScene {
    World world;
    VehicleController* car = nullptr;
    CarScene() {
        MakeFlatGround();
        car = MakeCar();
        world.RunSeconds(1.5);  // settle on the suspension
    }
    Vector3 position() const { return car->transform()->position(); }
    // Drives with full throttle until the forward speed reaches `kmh` (at most 10 s).
    void DriveUpTo(float kmh) {
        // The engine must already be running. Without it the throttle moves nothing and the loop
        // uses up all 600 frames.
        car->vehicleInput.throttle = 1.f;
        // Speed is checked before each frame, so the car ends at or slightly above the target, or
        // below it if the frames run out. Callers that depend on the speed have to check it.
        for (int i = 0; i < 600 && car->speed < kmh; ++i) world.RunFrames(1);
        car->vehicleInput.throttle = 0.f;
    }
};

TEST(Vehicle, SettlesOnItsWheelsAndRestsWithoutDrifting) {
    CarScene s;
    EXPECT_EQ(s.car->wheelsOnGround(), 4);
    const Vector3 start = s.position();
    EXPECT_GT(start.y, 0.3f) << "it stands on its suspension, not on its belly";
    // The height range is tracked apart from the distance, because a car that bounces and lands
    // where it began would show no distance at all.
    float lowest = start.y, highest = start.y;
    for (int i = 0; i < 300; ++i) {
        s.world.RunFrames(1);
        lowest = std::min(lowest, s.position().y);
        highest = std::max(highest, s.position().y);
    }
    EXPECT_LT(Vector3::Distance(s.position(), start), 0.005f) << "no creep";
    EXPECT_LT(highest - lowest, 0.002f) << "no shaking";
    EXPECT_NEAR(s.car->speed, 0.f, 0.05f);
}

TEST(Vehicle, NoDriveBeforeTheEngineStarts) {
    CarScene s;
    // The throttle stays down through both halves of the test, so starting the engine is the only
    // thing that changes between them.
    s.car->vehicleInput.throttle = 1.f;
    s.world.RunSeconds(1);
    EXPECT_LT(std::fabs(s.car->speed), 0.5f);
    s.car->StartEngine();
    EXPECT_TRUE(s.car->engineRunning());
    s.world.RunSeconds(1);
    EXPECT_GT(s.car->speed, 8.f);
    EXPECT_GT(s.position().z, 1.f) << "forward is +z";
}

TEST(Vehicle, AcceleratesQuicklyWithoutALurchAndHoldsTopSpeed) {
    CarScene s;
    s.car->StartEngine();
    s.car->topSpeed = 40.f;
    s.car->vehicleInput.throttle = 1.f;
    s.world.RunFrames(6);  // 0.1 s: the engine force is still ramping up
    const float early = s.car->speed;
    // Together with the six frames above this makes one second of full throttle.
    s.world.RunSeconds(0.9);
    EXPECT_LT(early, 2.f);
    EXPECT_GT(s.car->speed, 8.f) << "quick to start";
    s.world.RunSeconds(8);
    // Nine seconds in, the speed has to lie between 37 and 43, so both a weak engine and a missing
    // limit fail.
    EXPECT_NEAR(s.car->speed, 40.f, 3.f) << "no force above top speed";
    EXPECT_NEAR(s.position().x, 0.f, 0.1f) << "straight ahead";
}

TEST(Vehicle, SteeringRightTurnsRight) {
    CarScene s;
    s.car->StartEngine();
    s.car->vehicleInput.throttle = 0.6f;
    s.car->vehicleInput.steering = 1.f;
    s.world.RunSeconds(3);
    EXPECT_GT(s.position().x, 1.f);
    const float heading = s.car->transform()->eulerAngles().y;
    EXPECT_GT(heading, 20.f);
    // The upper bound catches a turn to the left if angles are reported from 0 to 360: 20 degrees
    // left would read 340. If they are signed, the lower bound catches it.
    EXPECT_LT(heading, 180.f);
    // The front wheel models turn with the steering.
    const Quaternion local =
        Quaternion::Inverse(s.car->transform()->rotation()) * s.car->frontLeftWheel->rotation();
    EXPECT_GT(Quaternion::Angle(local, Quaternion::identity()), 5.f);
}

TEST(Vehicle, BrakesToAStopWithinTwoCarLengths) {
    CarScene s;
    s.car->StartEngine();
    s.DriveUpTo(30.f);
    // An assert, because a car that never got up to speed would pass the stopping checks below
    // without proving anything.
    ASSERT_GE(s.car->speed, 30.f);
    const float from = s.position().z;
    s.car->vehicleInput.brake = 1.f;
    s.car->vehicleInput.handbrake = 1.f;
    int frames = 0;
    // The frame limit ends the loop for a car that never stops, and the 120 frame check then fails
    // instead of the test hanging.
    while (s.car->speed > 0.05f && frames < 600) {
        s.world.RunFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, 120) << "stops within two seconds";
    // Two car lengths are 2 x 4.2 m. From 30 km/h, about 8.3 m/s, that takes an average
    // deceleration of just over 4 m/s2.
    EXPECT_LT(s.position().z - from, 8.4f) << "within two car lengths from 30 km/h";
    // And stays stopped.
    const Vector3 stopped = s.position();
    s.world.RunSeconds(2);
    EXPECT_LT(Vector3::Distance(s.position(), stopped), 0.01f);
}

TEST(Vehicle, WheelModelsSpinAndFollowTheCar) {
    CarScene s;
    s.car->StartEngine();
    Transform* wheel = s.car->rearRightWheel.get();
    // Measured in the car's own space, so the distance driven drops out and only movement relative
    // to the body remains.
    const Vector3 offset = s.car->transform()->InverseTransformPoint(wheel->position());
    s.DriveUpTo(20.f);
    EXPECT_GT(s.car->state.wheelSpin[3], 3.f) << "radians rolled";
    const Vector3 now = s.car->transform()->InverseTransformPoint(wheel->position());
    EXPECT_NEAR(now.x, offset.x, 1e-3f);
    EXPECT_NEAR(now.z, offset.z, 1e-3f);
    EXPECT_NEAR(now.y, offset.y, 0.15f) << "only the suspension moves it up and down";
}

TEST(Vehicle, WithoutControlTheCarBrakes) {
    CarScene s;
    s.car->StartEngine();
    s.DriveUpTo(20.f);
    s.car->canControl = false;
    // Full throttle is requested after control is taken away, so the car has to stop against its
    // input and not just for lack of it.
    s.car->vehicleInput.throttle = 1.f;
    s.world.RunSeconds(2);
    EXPECT_NEAR(s.car->speed, 0.f, 0.1f);
}

TEST(Vehicle, AMissingWheelModelLeavesAPlainBody) {
    World world;
    MakeFlatGround();
    VehicleController* car = MakeCar({0, 2, 0});
    // Cleared before the first frame, so the controller never runs with a complete set of wheels.
    car->rearLeftWheel = nullptr;
    world.RunSeconds(2);
    // Zero and not three: one missing model takes all the wheels out of use.
    EXPECT_EQ(car->wheelsOnGround(), 0);
    // The body box is 0.7 m high and centred on the car, so lying flat on the ground puts the
    // car's position near 0.35.
    EXPECT_LT(car->transform()->position().y, 0.5f) << "it fell onto its body";
}

// The on-screen controls feed the vehicle; a game can add its rule to the input step.
class HoldToDrive : public MobileDrivingControls {
public:
    // Replaces the base step, so it has to call FeedVehicle() itself. The handbrake value is set
    // first so that the same frame's feed carries it to the car.
    void InputStep() override {
        handbrakeInput = ValueOf(handbrakeButton) == 0.f ? 1.f : 0.f;
        FeedVehicle();
    }
};

TEST(DrivingControls, ButtonsFeedTheInputRecordThroughTheOverridableStep) {
    World world;
    VehicleController* car = MakeCar();
    GameObject* ui = GameObject::CreateUI("Controls");
    auto* controls = ui->AddComponent<HoldToDrive>();
    auto* gas = GameObject::CreateUI("Gas", ui->transform())->AddComponent<DrivingButton>();
    auto* wheel = GameObject::CreateUI("Wheel", ui->transform())->AddComponent<SteeringWheel>();
    controls->gasButton = gas;
    // The steering wheel doubles as the handbrake button, so touching it lets the handbrake go and
    // releasing it puts the handbrake on.
    controls->handbrakeButton = wheel;
    controls->steeringWheel = wheel;
    world.RunFrames(2);
    // No targetVehicle was assigned, so the controls had to find the car themselves.
    EXPECT_EQ(controls->vehicle(), car) << "the first car of the scene";
    EXPECT_EQ(car->vehicleInput.handbrake, 1.f) << "the game's rule: released means handbrake";

    PointerEventData press;
    press.position = {100, 100};
    // The handlers are called directly, without a canvas or pointer input, so this test covers the
    // controls alone. The next test goes through the real input path.
    gas->OnPointerDown(press);
    wheel->OnPointerDown(press);
    PointerEventData drag = press;
    drag.position = {175, 100};  // half of the 150 px range to the right
    wheel->OnDrag(drag);
    world.RunFrames(1);
    EXPECT_EQ(car->vehicleInput.throttle, 1.f);
    EXPECT_EQ(car->vehicleInput.handbrake, 0.f);
    EXPECT_FLOAT_EQ(car->vehicleInput.steering, 0.5f);

    wheel->OnPointerUp(drag);
    gas->OnPointerUp(drag);
    world.RunFrames(1);
    EXPECT_EQ(car->vehicleInput.throttle, 0.f);
    EXPECT_EQ(car->vehicleInput.steering, 0.f) << "the wheel returns to centre";
    EXPECT_EQ(car->vehicleInput.handbrake, 1.f);
}

}  // namespace
}  // namespace td

namespace td {
namespace {

TEST(DrivingControls, TheFingerOnTheScreenSteersThroughTheInterface) {
    World world;
    // There is no ground and the car simply falls, which does not matter because only its input
    // record is read.
    VehicleController* car = test::MakeCar();
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* wheelObject = GameObject::CreateUI("Wheel", canvasObject->transform());
    RectTransform* rt = wheelObject->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    // The rect spans 100 to 500 on both axes, so the press at (300, 300) lands in its middle.
    rt->sizeDelta = {400, 400};
    wheelObject->AddComponent<Image>();
    auto* wheel = wheelObject->AddComponent<SteeringWheel>();
    auto* controls =
        GameObject::CreateUI("Controls", canvasObject->transform())->AddComponent<MobileDrivingControls>();
    // The wheel also serves as the gas button, so one finger both drives and steers.
    controls->gasButton = wheel;
    controls->steeringWheel = wheel;
    controls->targetVehicle = car;
    world.RunFrames(1);

    InputFeed::PointerPressed({300, 300});
    world.RunFrames(1);
    EXPECT_TRUE(wheel->pressing());
    EXPECT_EQ(car->vehicleInput.throttle, 1.f) << "holding the wheel drives";
    InputFeed::PointerMoved({255, 300});  // 45 px left: no drag threshold, 0.3 of full lock
    world.RunFrames(1);
    EXPECT_NEAR(car->vehicleInput.steering, -0.3f, 1e-5f);
    InputFeed::PointerReleased({255, 300});
    world.RunFrames(1);
    EXPECT_EQ(car->vehicleInput.throttle, 0.f);
    EXPECT_EQ(car->vehicleInput.steering, 0.f);
}

}  // namespace
}  // namespace td

namespace td {
namespace {

TEST(Vehicle, ASettledCarCanBePlacedByItsTransformOrMovePosition) {
    World world;
    test::MakeFlatGround();
    VehicleController* car = test::MakeCar();
    world.RunSeconds(2);  // settled and held at rest
    // The car is already being held at rest here, so the hold must give way to the new position
    // instead of pulling the car back. At y = 0.9 it drops onto its suspension again.
    car->transform()->SetPosition({10, 0.9f, 0});
    world.RunSeconds(1.5);
    EXPECT_NEAR(car->transform()->position().x, 10.f, 0.01f) << "a teleport by the transform";
    EXPECT_EQ(car->wheelsOnGround(), 4);
    car->rigid()->MovePosition({-5, 0.9f, 5});
    world.RunSeconds(1.5);
    EXPECT_NEAR(car->transform()->position().x, -5.f, 0.01f) << "a teleport by MovePosition";
    EXPECT_NEAR(car->transform()->position().z, 5.f, 0.01f);
    // Taken after the car has had time to settle, so the last check measures creep and not the
    // landing.
    const Vector3 settled = car->transform()->position();
    world.RunSeconds(1);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), settled), 0.005f) << "and it rests there";
}

}  // namespace
}  // namespace td
