// The car's feel on the shipped data: the starter car pulls away to its top speed in about 2 s,
// releasing the finger stops it from top speed within one to two car lengths at an honest
// deceleration, and the steering pad gives full lock at the same share of the screen's width on
// a phone and in the desktop window.
#include <gtest/gtest.h>

#include "app/feel/car_feel.h"
#include "content/config/tuning_config.h"
#include "content/levels/level_hud.h"
#include "platform/input.h"
#include "platform/vehicle.h"
#include "tests/content/levels/level_fixture.h"

namespace td::test {
namespace {

using CarFeelTest = LevelTest;

TEST_F(CarFeelTest, TheStarterCarIsQuickToTopSpeedAndStopsInOneToTwoLengths) {
    const std::vector<content::CarModelData> cars = content::LoadCarModels();
    ASSERT_FALSE(cars.empty());
    const feel::CarFeel f = feel::MeasureCarFeel(cars.front(), *content::LoadTuning());
    EXPECT_NEAR(f.topSpeed, cars.front().topSpeed, 1.f) << "reaches the top speed it is set to";
    EXPECT_LE(f.zeroToTop, 2.2f) << "0 to top speed";
    EXPECT_GT(f.zeroToTop, 1.f) << "not a jump";
    EXPECT_GE(f.stopDistance, f.length) << "braking from top speed";
    EXPECT_LE(f.stopDistance, 2.f * f.length);
    EXPECT_GE(f.brakeG, 0.8f);
    EXPECT_LE(f.brakeG, 1.2f);
    EXPECT_GT(f.stopTime, 0.6f) << "not in a third of a second";
    EXPECT_GE(f.handbrakeG, 0.5f) << "the handbrake that stays on after the second stops the car too";
    EXPECT_GT(f.yawRate20, 20.f) << "full lock turns the car";
}

TEST_F(CarFeelTest, EveryCarStopsWithinTwoLengthsAtAnHonestDeceleration) {
    const auto tuning = content::LoadTuning();
    for (const content::CarModelData& car : content::LoadCarModels()) {
        const feel::CarFeel f = feel::MeasureCarFeel(car, *tuning);
        EXPECT_LE(f.stopDistance, 2.f * f.length) << car.name;
        EXPECT_GE(f.brakeG, 0.8f) << car.name;
        EXPECT_LE(f.brakeG, 1.2f) << car.name;
        EXPECT_LE(f.zeroToTop, 2.5f) << car.name;
    }
}

// A drag of the same share of the screen's width steers alike on every screen.
TEST_F(CarFeelTest, FullLockIsTheSameShareOfTheScreenOnAPhoneAndInTheWindow) {
    struct ScreenSize {
        int width, height;
    };
    for (const ScreenSize size : {ScreenSize{540, 960}, ScreenSize{1080, 2340}, ScreenSize{1440, 3200}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Screen::SetSize(size.width, size.height);
        ASSERT_TRUE(BootToLevel(2));
        GameObject* control = UiAutomation::Find(content::kSteeringControlName);
        const UiActionResult at = UiAutomation::CanTap(control);
        ASSERT_TRUE(at.ok());
        auto* wheel = control->GetComponent<SteeringWheel>();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(UiAutomation::Press(control).ok());
        world->RunFrames(1);
        const float w = static_cast<float>(size.width);
        InputFeed::PointerMoved({at.screenPosition.x + 0.125f * w, at.screenPosition.y});
        world->RunFrames(1);
        EXPECT_NEAR(wheel->steeringInput, 0.5f, 0.02f) << "half of the full-lock drag";
        InputFeed::PointerMoved(
            {at.screenPosition.x - content::kSteeringFullLockShare * w, at.screenPosition.y});
        world->RunFrames(1);
        EXPECT_NEAR(wheel->steeringInput, -1.f, 1e-3f) << "full lock left";
        UiAutomation::Release();
        world->RunFrames(1);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace td::test
