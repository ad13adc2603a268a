// The garage camera on the real level scene goes round the car, never across it: between the
// tabs' views and back to the follow view behind the car when the garage closes (from every view,
// also while a move is under way, with every car), it never comes nearer the car than the nearer
// end of its way; the follow camera then takes the car over where the camera stands, without a
// jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/garage/garage_builder.h"
#include "platform/follow_camera.h"
#include "platform/rendering.h"
#include "tests/game/garage/garage_fixture.h"

namespace td::test {
namespace {

class GarageCameraTest : public GarageTest {
protected:
    // Boots level 1 with every car owned and `car` in use, and opens the garage.
    void OpenWith(int car) {
        for (int id = 0; id < 17; ++id) Keys::CarOwned(id).Set(1);
        Keys::CurrentCarInUse.Set(car);
        Keys::CarToShowInStart.Set(car);
        ASSERT_NO_FATAL_FAILURE(OpenGarage());
        ASSERT_TRUE(Active(Model(car)));
        box = Bounds{Model(car)->transform()->position(), {}};
        for (Renderer* r : Model(car)->GetComponentsInChildren<Renderer>()) box.Encapsulate(r->bounds());
    }
    Transform* Camera() const { return GamePlay::instance->carCamera->transform(); }
    FollowCamera* Follow() const { return GamePlay::instance->carCamera->GetComponent<FollowCamera>(); }
    // The camera's distance from the car's box (negative inside it).
    float Clearance() const {
        const Vector3 p = Camera()->position(), lo = box.min(), hi = box.max();
        const Vector3 d{std::max(lo.x - p.x, p.x - hi.x), std::max(lo.y - p.y, p.y - hi.y),
                        std::max(lo.z - p.z, p.z - hi.z)};
        const Vector3 out{std::max(d.x, 0.f), std::max(d.y, 0.f), std::max(d.z, 0.f)};
        return out.magnitude() > 0.f ? out.magnitude() : std::max({d.x, d.y, d.z});
    }
    // Runs `frames` frames; the camera's least clearance on the way, and the clearance at each
    // end, the last taken once the camera has come to rest.
    struct Way {
        float start, least, end;
    };
    Way Watch(int frames) {
        Way way{Clearance(), 1e9f, 0.f};
        for (int i = 0; i < frames; ++i) {
            world->RunFrames(1);
            way.least = std::min(way.least, Clearance());
        }
        way.end = Clearance();
        return way;
    }
    Bounds box;
};

constexpr float kSlack = 0.05f;  // m

TEST_F(GarageCameraTest, ClosingTheGarageTakesTheCameraRoundTheCarToTheFollowView) {
    struct Case {
        const char* what;
        SelectionUI::Tab tab;
        int car;
        float after;  // seconds on the tab before BACK
    };
    const Case cases[] = {
        {"from the car view", SelectionUI::CarsTab, 0, 1.5f},
        {"from the wheel view", SelectionUI::WheelsTab, 0, 1.5f},
        {"from the spoiler view", SelectionUI::SpoilersTab, 0, 1.5f},
        {"on the way to the wheel view", SelectionUI::WheelsTab, 0, 0.4f},
        {"on the way to the spoiler view", SelectionUI::SpoilersTab, 0, 0.3f},
        {"from the wheel view, the Van", SelectionUI::WheelsTab, 6, 1.5f},
        {"from the wheel view, the Bubble", SelectionUI::WheelsTab, 10, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(OpenWith(c.car));
        if (c.tab != SelectionUI::CarsTab) Tap(content::GarageTabName(c.tab));
        world->RunFrames(static_cast<int>(c.after * 60.f));
        Tap(content::kGarageBackButtonName);
        const Way way = Watch(150);
        EXPECT_GE(way.least, std::min(way.start, way.end) - kSlack)
            << "the camera came within " << way.least << " m of the car (ends " << way.start << " and "
            << way.end << " m away)";
        FollowCamera* follow = Follow();
        ASSERT_TRUE(follow->isActiveAndEnabled()) << "the follow camera has the car again";
        EXPECT_EQ(follow->target.get(), Model(c.car)->transform());
        // Following on, the camera keeps gliding: no frame jumps.
        Vector3 last = Camera()->position();
        for (int i = 0; i < 30; ++i) {
            world->RunFrames(1);
            EXPECT_LT((Camera()->position() - last).magnitude(), 0.05f) << "a jump at frame " << i;
            last = Camera()->position();
        }
        TearDown();
        SetUp();
    }
}

// Between the views: from the car's front to its back (the spoiler view) and to the wheel view
// beside the front wheel, the camera goes round, not over the roof or past the bonnet.
TEST_F(GarageCameraTest, TheTabsMoveTheCameraRoundTheCar) {
    ASSERT_NO_FATAL_FAILURE(OpenWith(0));
    for (SelectionUI::Tab tab :
         {SelectionUI::SpoilersTab, SelectionUI::WheelsTab, SelectionUI::SpoilersTab, SelectionUI::CarsTab}) {
        SCOPED_TRACE(content::GarageTabName(tab));
        Tap(content::GarageTabName(tab));
        const Way way = Watch(70);
        EXPECT_GE(way.least, std::min(way.start, way.end) - kSlack)
            << "the camera came within " << way.least << " m of the car (ends " << way.start << " and "
            << way.end << " m away)";
    }
}

}  // namespace
}  // namespace td::test
