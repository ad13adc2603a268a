// What a course shows is what it is, on every shipped level placed in the real level scene: the
// road is bounded by its edges (walls, or a drop with nothing drawn at the road's height beyond
// it), its markings are drawn once along the whole course, its moving hazards come back into the
// way of a car driving down the middle, and its finish reads as one and counts only through its
// mouth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/bot/clearance.h"
#include "content/levels/course_builder.h"
#include "content/levels/hazard_builders.h"
#include "content/levels/level_loader.h"
#include "content/levels/road_builder.h"
#include "game/driving/arrival_wake.h"
#include "game/flow/env_setting.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"
#include "tests/content/levels/level_fixture.h"

namespace td {
namespace {

constexpr int kLevels = 22;

class CourseFaults : public test::LevelTest {
protected:
    // Places level `id` in a fresh game and returns its data.
    content::LevelData Place(int id) {
        TearDown();
        SetUp();
        content::LevelData level = *content::LoadLevelFile(id).level;
        EXPECT_TRUE(BootToLevel(id));
        return level;
    }
    Transform* Road() const { return GamePlay::instance->activeLevel->transform()->Find(content::kRoadName); }
};

float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Beside the road, 1.5 m past its edge, nothing is solid; a walled course has its wall between
// the road and there, and beside a course that ends at a drop nothing of the scenery is drawn at
// the road's height (a roof drawn there with no floor under it looked solid and was not).
TEST_F(CourseFaults, EveryCourseIsBoundedByItsEdges) {
    for (int id = 1; id <= kLevels; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const content::LevelData level = Place(id);
        ASSERT_TRUE(GamePlay::instance && EnvSetting::ins);
        const bool drop = level.road.edges == content::EdgeKind::Drop;
        std::vector<MeshRenderer*> scenery =
            EnvSetting::ins->gameObject()->GetComponentsInChildren<MeshRenderer>();
        int checked = 0;
        for (float s = 2.f; s < level.path.length() - 2.f; s += 5.f) {
            const content::CourseSample c = level.path.At(s);
            for (float side : {-1.f, 1.f}) {
                const Vector3 beside = c.position + c.right * (side * (c.width / 2.f + 1.5f));
                RaycastHit hit;
                EXPECT_FALSE(Physics::Raycast(beside + Vector3{0, 1.f, 0}, Vector3::down(), hit, 3.f,
                                              Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
                    << "something solid beside the road " << s
                    << " m along: " << hit.collider->gameObject()->name;
                if (drop) {
                    for (MeshRenderer* r : scenery) {
                        EXPECT_FALSE(r->bounds().Contains(beside + Vector3{0, -0.05f, 0}))
                            << r->gameObject()->name << " is drawn at the road's height beside it, " << s
                            << " m along";
                    }
                } else {
                    const Vector3 from = c.position + Vector3{0, 0.5f, 0};
                    ASSERT_TRUE(Physics::Raycast(from, c.right * side, hit, c.width / 2.f + 1.5f,
                                                 Physics::DefaultRaycastLayers,
                                                 QueryTriggerInteraction::Ignore))
                        << "no wall between the road and its side " << s << " m along";
                    const std::string& name = hit.collider->gameObject()->name;
                    // The wall, or a hazard or the finish's walls standing on the road before it.
                    if (name.rfind(content::kEdgeWallName, 0) != 0) {
                        EXPECT_LT(hit.distance, c.width / 2.f) << name;
                    }
                }
                ++checked;
            }
        }
        EXPECT_GT(checked, 50);
    }
}

// One kerb line along each edge and one dashed centre line for the whole course: every kerb
// piece lies along an edge and every dash on the centre line, also through the bends (where the
// strips of a course used to overlap and their lines crossed in an X).
TEST_F(CourseFaults, MarkingsAreDrawnOncePerCourse) {
    for (int id = 1; id <= kLevels; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const content::LevelData level = Place(id);
        Transform* road = Road();
        ASSERT_NE(road, nullptr);
        int kerbs = 0, lines = 0;
        for (int i = 0; i < road->childCount(); ++i) {
            GameObject* child = road->GetChild(i)->gameObject();
            const bool kerb = child->name == "Kerbs" || child->name == "KerbStripes";
            const bool line = child->name == "CentreLine";
            if (!kerb && !line) continue;
            kerbs += child->name == "Kerbs" ? 1 : 0;
            lines += line ? 1 : 0;
            for (const Mesh::Part& part : child->GetComponent<MeshFilter>()->mesh->parts) {
                const Vector3 p = road->TransformPoint(part.center);
                const content::CourseSample c = level.path.At(level.path.Nearest(p));
                const float off = FlatDistance(p, c.position);
                if (kerb) {
                    EXPECT_NEAR(off, c.width / 2.f - 0.15f, 0.25f)
                        << child->name << " at " << c.along << " m";
                } else {
                    EXPECT_LT(off, 0.3f) << "a dash off the centre line at " << c.along << " m";
                }
            }
        }
        EXPECT_EQ(kerbs, 1);
        EXPECT_EQ(lines, 1);
    }
}

// Every moving hazard, once woken, comes into the way of a car on the centre line where it
// stands, and comes back: a forklift that crossed once and drove away, or a spinning bar that
// stopped short of the middle, never met a player driving straight.
TEST_F(CourseFaults, MovingHazardsComeBackIntoTheWayOfACarDrivingTheMiddle) {
    int moving = 0;
    for (int id = 1; id <= kLevels; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const content::LevelData level = Place(id);
        Transform* hazards = GamePlay::instance->activeLevel->transform()->Find(content::kHazardsName);
        ASSERT_NE(hazards, nullptr);
        for (size_t k = 0; k < level.hazards.size(); ++k) {
            const content::HazardType type = level.hazards[k].type;
            if (type != content::HazardType::Swing && type != content::HazardType::Slide &&
                type != content::HazardType::Mover && type != content::HazardType::Rotator)
                continue;
            ++moving;
            SCOPED_TRACE("hazard " + std::to_string(k));
            GameObject* hazard = hazards->Find(content::HazardObjectName(static_cast<int>(k)))->gameObject();
            if (Transform* zone = hazard->transform()->Find(content::kWakeZoneName))
                zone->gameObject()->GetComponent<ArrivalWake>()->Wake();
            // A car-sized probe on the centre line, facing along the course (never in the world).
            const content::CourseSample c = level.path.At(level.path.Nearest(level.hazards[k].position));
            GameObject* probe = GameObject::Create("Probe");
            probe->SetActive(false);
            probe->transform()->SetPosition(c.position);
            probe->transform()->SetEulerAngles({0, content::YawOf(c.tangent), 0});
            auto* box = probe->AddComponent<BoxCollider>();
            box->size = {1.9f, 1.5f, 4.5f};
            box->center = {0, 0.8f, 0};
            int meetings = 0;
            bool inWay = false;
            for (int step = 0; step < 300; ++step) {
                world->RunFrames(6);
                const float clearance = bot::ClearanceWatch::Clearance(hazard, probe);
                if (!inWay && clearance <= 0.f) ++meetings;
                inWay = clearance <= 0.3f && (inWay || clearance <= 0.f);
            }
            EXPECT_GE(meetings, 2) << content::HazardTypeName(type) << " met a car in the middle " << meetings
                                   << " times in 30 s";
            Destroy(probe);
        }
    }
    EXPECT_GE(moving, 15);
}

// The finish reads as one: an arch with posts and banners, or a parking bay with its walls and
// sign.
TEST_F(CourseFaults, TheFinishReadsAsAFinish) {
    for (int id = 1; id <= kLevels; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const content::LevelData level = Place(id);
        Transform* finish = GamePlay::instance->activeLevel->transform()->Find(content::kFinishName);
        ASSERT_NE(finish, nullptr);
        int posts = 0, banners = 0, walls = 0, signs = 0;
        for (int i = 0; i < finish->childCount(); ++i) {
            const std::string& name = finish->GetChild(i)->gameObject()->name;
            posts += name == "ArchPost" ? 1 : 0;
            banners += name == "Banner" || name == "Pennants" ? 1 : 0;
            walls += name == "BayWall" || name == "BayBack" ? 1 : 0;
            signs += name == "SignBoard" ? 1 : 0;
        }
        if (level.finishStyle == content::FinishStyle::Arch) {
            EXPECT_EQ(posts, 2);
            EXPECT_GE(banners, 4);
        } else {
            EXPECT_EQ(walls, 3);
            EXPECT_EQ(signs, 1);
        }
    }
}

// A parking bay counts only when the car drives in through its mouth: from the road beside it,
// steering in from the side, the car meets the bay's wall; from in front of the mouth it parks
// and wins.
TEST_F(CourseFaults, AParkingBayCountsOnlyThroughItsMouth) {
    constexpr int kBayLevel = 7;
    for (bool fromTheSide : {true, false}) {
        SCOPED_TRACE(fromTheSide ? "from the side" : "through the mouth");
        const content::LevelData level = Place(kBayLevel);
        ASSERT_EQ(level.finishStyle, content::FinishStyle::Bay);
        const float at = level.path.Nearest(level.finishPosition);
        const content::CourseSample c = level.path.At(at);
        GamePlay* play = GamePlay::instance;
        Transform* car = play->ActiveCarObject()->transform();
        // Beside the bay: in the strip of road between its side wall and the course's wall,
        // heading along the course; or 12 m before the mouth, heading in.
        const float pocket = (c.width / 2.f + level.finishSize.x / 2.f + 0.4f) / 2.f;
        const Vector3 place =
            fromTheSide ? c.position + c.right * pocket - c.tangent * 1.f : c.position - c.tangent * 12.f;
        car->SetPosition(place + Vector3{0, 0.6f, 0});
        car->SetEulerAngles({0, content::YawOf(c.tangent), 0});
        world->RunFrames(2);
        GameObject* control = UiAutomation::Find(content::kSteeringControlName);
        const UiActionResult tap = UiAutomation::CanTap(control);
        ASSERT_TRUE(tap.ok());
        InputFeed::PointerPressed(tap.screenPosition);
        ASSERT_TRUE(RunUntil([] { return GameManager::instance->gameState == GameStates::Running; }, 2));
        // From the side: full lock towards the bay (to the left of the car).
        if (fromTheSide) {
            const float lock = control->GetComponent<SteeringWheel>()->FullLockPixels();
            InputFeed::PointerMoved({tap.screenPosition.x - lock, tap.screenPosition.y});
        }
        const bool won = RunUntil([] { return GameManager::instance->gameState != GameStates::Running; }, 6);
        InputFeed::PointerReleased(tap.screenPosition);
        world->RunFrames(3);
        if (fromTheSide) {
            EXPECT_FALSE(won && GameManager::instance->_levelBool) << "entered the bay from the side";
            EXPECT_LT(play->lives, 3) << "the bay's wall was not met";
        } else {
            EXPECT_TRUE(won);
            EXPECT_TRUE(GameManager::instance->_levelBool);
        }
    }
}

// Driving off a rooftop deck is a fall that loses the level: the car drops below the deck, where
// nothing was drawn that looked like a floor.
TEST_F(CourseFaults, LeavingARooftopDeckIsAFall) {
    const content::LevelData level = Place(5);
    ASSERT_EQ(level.road.edges, content::EdgeKind::Drop);
    // A finger held, never steering: the course bends and the car drives off the deck's edge.
    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    ASSERT_TRUE(RunUntil([] { return GameManager::instance->gameState == GameStates::Running; }, 2));
    float lowest = 1e9f;
    const bool over = RunUntil(
        [&] {
            lowest = std::min(lowest, GamePlay::instance->ActiveCarObject()->transform()->position().y);
            return GameManager::instance->gameState != GameStates::Running;
        },
        30);
    UiAutomation::Release();
    world->RunFrames(3);
    ASSERT_TRUE(over);
    EXPECT_FALSE(GameManager::instance->_levelBool);
    EXPECT_LT(lowest, -3.f) << "the car did not fall";
    EXPECT_EQ(GamePlay::instance->lives, 3) << "lost by the fall, not by hits";
}

}  // namespace
}  // namespace td
