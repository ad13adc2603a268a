// Faults met while driving the real levels, each played on real frames:
// - a car pinned nose-first against a parked car gets free in the reverse gear (R drives
//   backwards while the finger holds, with the reverse light on and the gear reading R);
// - past the finish the car no longer takes the finger's throttle: it brakes to a stop;
// - the brake hint shows on the first level, a second after the first press;
// - the coin counter is on screen on bonus levels;
// - a coin picked up just before the finish is paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/levels/level_hud.h"
#include "content/levels/level_loader.h"
#include "game/flow/level_manager.h"
#include "game/rewards/economy_manager.h"
#include "game/rewards/game_resource.h"
#include "game/rewards/resources_manager.h"
#include "game/ui/font_color_setting.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "tests/content/levels/level_fixture.h"

namespace td::test {
namespace {

// Plays driving situations through the same input a player uses. The helpers find the car and the
// controls, put the moving car just before a chosen point, tap the gear bar and read back the
// picked gear; the tests then run frames and check speed, position and game state. Car, vehicle
// and steering control are looked up on each call instead of being kept, because some tests tear
// the game down and boot another level halfway. A level must be booted before any helper is used.
class DrivingFaultsTest : public LevelTest {
protected:
    GameObject* Car() { return GamePlay::instance->ActiveCarObject(); }
    VehicleController* Vehicle() { return Car()->GetComponent<VehicleController>(); }
    GameObject* Steering() { return UiAutomation::Find(content::kSteeringControlName); }
    Vector2 SteeringPoint() { return UiAutomation::CanTap(Steering()).screenPosition; }

    // The driving line's point `metres` before where it passes closest to `at`, and its heading.
    void PlaceBefore(Vector3 at, float metres) {
        const content::LevelLoadResult loaded =
            content::LoadLevelFile(LevelManager::instance->currentLevelId);
        // Inside a helper a failed assertion leaves only the helper; the calling test goes on with
        // the car where it was.
        ASSERT_TRUE(loaded.level);
        const std::vector<Vector3>& line = loaded.level->drivingLine.points;
        // Starts at 1, as does the loop, because the heading is taken from the point before the
        // best one. The driving line therefore needs at least two points.
        size_t best = 1;
        float bestDistance = 1e9f;
        for (size_t i = 1; i < line.size(); ++i) {
            const float d = Vector3::Distance(line[i], at);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        Vector3 heading = line[best] - line[best - 1];
        // Flattened before normalizing, so the car is set down level and the distance is measured
        // along the ground even where the line climbs.
        heading.y = 0;
        heading = heading.normalized();
        // Goes straight back along the heading, not along the line. With a heading of (0, 0, 1), a
        // target at z = 100 and 15 metres, the car lands at z = 85.
        Vector3 from = at - heading * metres;
        // The height comes from the car, not the target, with 10 cm added so that it drops onto
        // its wheels instead of starting inside the road.
        from.y = Car()->transform()->position().y + 0.1f;
        Car()->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(heading, Vector3::up()));
        // Sends the car off at 8 m/s towards the target, about two seconds for 15 metres, well
        // within the ten seconds the tests wait.
        Car()->GetComponent<Rigidbody>()->velocity = heading * 8.f;
    }
    // Taps the gear bar at a share of its height from the top (1/6 D, 1/2 N, 5/6 R).
    void TapGear(float fromTop) {
        const Rect r =
            RectTransformUtility::WorldCornersToScreenRect(GamePlay::instance->gear->rectTransform());
        // Screen y grows upwards from the bottom of the bar, so the share is turned round: 1/6
        // from the top is 5/6 of the height above r.y.
        const Vector2 p{r.center().x, r.y + r.height * (1.f - fromTop)};
        InputFeed::PointerPressed(p);
        // A frame runs between press and release so that the game sees the finger down before it
        // goes up.
        world->RunFrames(1);
        InputFeed::PointerReleased(p);
        world->RunFrames(1);
    }
    std::string PickedGear() {
        auto* selector = GamePlay::instance->gear->GetComponent<FontColorSetting>();
        for (const Ref<Text>& label : selector->gearText) {
            // The picked gear is known only by its label's colour. Empty references are skipped,
            // and if no label has the colour the result is an empty string, which matches no gear.
            if (label && label->color == FontColorSetting::Picked) return label->text;
        }
        return "";
    }
};

TEST_F(DrivingFaultsTest, TheReverseGearFreesACarPinnedAgainstAParkedCar) {
    ASSERT_TRUE(BootToLevel(2));
    ASSERT_TRUE(UiAutomation::Press(Steering()).ok());
    world->RunFrames(2);
    // A parked car (a solid block) right ahead; the car drives into it head-on.
    Transform* car = Car()->transform();
    GameObject* parked = GameObject::Create("ParkedCar");
    parked->tag = "ParkedCar";
    // With a height of 1.6 m and its centre 0.7 m above the car's origin, the block reaches from
    // 0.1 m below that origin to 1.5 m above it, so the car cannot pass under or over it.
    parked->transform()->SetPositionAndRotation(
        car->position() + car->forward() * 25.f + Vector3::up() * 0.7f, car->rotation());
    parked->AddComponent<BoxCollider>()->size = {2.f, 1.6f, 4.5f};
    world->RunSeconds(4);
    // The crash must not have ended the level, or the car would stand still for another reason
    // than being pinned.
    ASSERT_EQ(GameManager::instance->gameState, GameStates::Running);
    // Full throttle at full lock hardly moves it.
    InputFeed::PointerMoved(SteeringPoint() + Vector2{content::kSteeringFullLockShare * Screen::width(), 0});
    world->RunSeconds(1);
    // Taken after a second at full lock, so that the first shift from turning the wheels is not
    // counted in the four seconds measured next.
    const Vector3 pinned = car->position();
    EXPECT_LT(Vector3::Distance(pinned, parked->transform()->position()), 5.f)
        << "nose against the parked car";
    world->RunSeconds(4);
    EXPECT_LT(Vector3::Distance(car->position(), pinned), 1.5f) << "pinned against the parked car";
    UiAutomation::Release();
    // Longer than the one-second brake that follows a release, so the car has finished braking
    // before the gear is changed.
    world->RunSeconds(1.5);

    EXPECT_EQ(PickedGear(), "D");
    TapGear(5.f / 6.f);
    TapGear(5.f / 6.f);
    EXPECT_EQ(PickedGear(), "R") << "two taps at the bottom of the gear bar pick reverse";
    // Compared exactly: reverse is the end stop of the bar, not a place near it.
    EXPECT_EQ(GamePlay::instance->gear->GetComponent<Scrollbar>()->value(), 1.f);

    Transform* reverseLights = car->Find("ReverseLights");
    ASSERT_NE(reverseLights, nullptr) << "the car has a reverse light";
    // Picking reverse alone does not light the lamp; it comes on once the finger is down and the
    // car is driven backwards.
    EXPECT_FALSE(reverseLights->gameObject()->activeSelf());
    const Vector3 before = car->position();
    ASSERT_TRUE(UiAutomation::Press(Steering()).ok());
    world->RunSeconds(2);
    EXPECT_TRUE(reverseLights->gameObject()->activeSelf()) << "reversing with the finger down";
    // Speed is signed, and negative means backwards, so this checks direction as well as pace.
    EXPECT_LT(Vehicle()->speed, -5.f) << "driving backwards";
    const Vector3 moved = car->position() - before;
    EXPECT_GT(moved.magnitude(), 3.f) << "free of the parked car";
    // The sign gives the direction: moving (0, 0, -4) while facing (0, 0, 1) gives -4. A car that
    // slid off forwards would give a positive number.
    EXPECT_LT(Vector3::Dot(moved, car->forward()), 0.f) << "backwards";
    UiAutomation::Release();
    world->RunFrames(2);
    ASSERT_EQ(GameManager::instance->gameState, GameStates::Running);
    EXPECT_FALSE(reverseLights->gameObject()->activeSelf()) << "the finger lifted: the car brakes";
    world->RunSeconds(2);
    EXPECT_NEAR(Vehicle()->speed, 0.f, 0.5f) << "and stops";

    // Back in drive, it pulls forwards again.
    TapGear(1.f / 6.f);
    TapGear(1.f / 6.f);
    EXPECT_EQ(PickedGear(), "D");
    const Vector3 back = car->position();
    ASSERT_TRUE(UiAutomation::Press(Steering()).ok());
    world->RunSeconds(1);
    // Measured along the car's facing, so sideways drift does not count as pulling away.
    EXPECT_GT(Vector3::Dot(car->position() - back, car->forward()), 1.f);
    UiAutomation::Release();
}

TEST_F(DrivingFaultsTest, NeutralDrivesNeitherWay) {
    ASSERT_TRUE(BootToLevel(2));
    TapGear(0.5f);
    EXPECT_EQ(PickedGear(), "N");
    const Vector3 start = Car()->transform()->position();
    ASSERT_TRUE(UiAutomation::Press(Steering()).ok());
    world->RunSeconds(2);
    // Half a metre leaves room for the car settling on its wheels, but not for two seconds of
    // throttle.
    EXPECT_LT(Vector3::Distance(Car()->transform()->position(), start), 0.5f);
    UiAutomation::Release();
}

TEST_F(DrivingFaultsTest, PastTheFinishTheCarBrakesToAStopThoughTheFingerHolds) {
    ASSERT_TRUE(BootToLevel(2));
    ASSERT_TRUE(UiAutomation::Press(Steering()).ok());
    world->RunFrames(2);
    GameObject* finish = GameObject::FindWithTag("Finish");
    ASSERT_NE(finish, nullptr);
    const Vector3 at = finish->transform()->position();
    // The finger went down before the move and stays down, so the throttle is held right across
    // the finish.
    PlaceBefore(at, 15.f);
    ASSERT_TRUE(RunUntil([] { return GameManager::instance->gameState == GameStates::LevelComplete; }, 10));
    world->RunSeconds(3);  // the finger still down
    EXPECT_NEAR(Vehicle()->speed, 0.f, 0.3f) << "stopped";
    const Vector3 p = Car()->transform()->position();
    // Heights are set to zero to measure distance on the ground only; the finish object and the
    // car need not have the same height.
    EXPECT_LT(Vector3::Distance({p.x, 0, p.z}, {at.x, 0, at.z}), 12.f)
        << "at the finish, not driven off the end";
    UiAutomation::Release();
}

TEST_F(DrivingFaultsTest, TheBrakeHintShowsOnTheFirstLevelOnly) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_TRUE(BootToLevel(level));
        GameObject* hint = GamePlay::instance->brakeOnboarding;
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(UiAutomation::Press(Steering()).ok());
        // The three checks fall at 0.5, 1.5 and 4 seconds after the press. A hint shown from
        // second 1 to second 3 is hidden, shown and hidden again.
        world->RunSeconds(0.5);
        EXPECT_FALSE(hint->activeInHierarchy());
        world->RunSeconds(1);
        EXPECT_EQ(hint->activeInHierarchy(), level == 1) << "a second after the first press";
        world->RunSeconds(2.5);
        EXPECT_FALSE(hint->activeInHierarchy()) << "for two seconds";
        UiAutomation::Release();
        // A fresh game for the next level, so its first press really is the first. After the last
        // round this also leaves a set-up fixture for the framework's own teardown.
        TearDown();
        SetUp();
    }
}

TEST_F(DrivingFaultsTest, TheCoinCounterIsOnScreenOnBonusLevels) {
    for (const int level : {4, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_TRUE(BootToLevel(level));
        world->RunFrames(2);
        GameObject* counter = GamePlay::instance->coinCanvas;
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(GamePlay::instance->isBonusLevel, level == 4);
        // Looks at the whole hierarchy: a counter switched on under a hidden parent would not be
        // on screen.
        EXPECT_EQ(counter->activeInHierarchy(), level == 4);
        TearDown();
        SetUp();
    }
}

TEST_F(DrivingFaultsTest, ACoinPickedUpJustBeforeTheFinishIsPaid) {
    ASSERT_TRUE(BootToLevel(4));
    ASSERT_TRUE(GamePlay::instance->isBonusLevel);
    ASSERT_TRUE(UiAutomation::Press(Steering()).ok());
    world->RunFrames(2);
    GameObject* finish = GameObject::FindWithTag("Finish");
    ASSERT_NE(finish, nullptr);
    // Collected before any coin is taken, so the list can be used afterwards to count those that
    // were switched off.
    std::vector<GameResource*> coins = FindObjectsOfType<GameResource>();
    ASSERT_FALSE(coins.empty());
    // A coin on the way in, two metres before the finish.
    const Vector3 at = finish->transform()->position();
    // Must come before the heading is read, since the car's new facing gives the direction in
    // which the coin is placed. Starting 16 m out with the coin 2 m before the finish leaves 14 m
    // to drive to it.
    PlaceBefore(at, 16.f);
    const Vector3 heading = Car()->transform()->forward();
    coins.front()->transform()->SetPosition(at - heading * 2.f + Vector3::up() * 0.8f);
    ASSERT_TRUE(RunUntil([] { return GameManager::instance->gameState == GameStates::LevelComplete; }, 10));
    world->RunSeconds(1);
    UiAutomation::Release();
    const int picked = static_cast<int>(std::count_if(
        coins.begin(), coins.end(), [](GameResource* c) { return !c->gameObject()->activeSelf(); }));
    // At least one, not exactly one, because other coins of the level may lie on the way. The
    // checks below use the number really picked up.
    EXPECT_GE(picked, 1);
    EXPECT_EQ(ResourcesManager::instance->coinCounter, picked) << "every coin counted";
    // The level's payout is a fixed base plus one for each coin: with a single coin picked up it
    // must be kBasePayout + 1.
    EXPECT_EQ(EconomyManager::instance->GetCashToAddEachLevel(), picked + EconomyManager::kBasePayout)
        << "and paid";
}

}  // namespace
}  // namespace td::test
