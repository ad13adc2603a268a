// The 22 shipped levels: every file loads, together they use every hazard, environment and the
// bonus and night rhythm, and the level scene places each one with its car on its start mark.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "content/levels/course_builder.h"
#include "content/levels/level_loader.h"
#include "game/flow/env_setting.h"
#include "game/flow/level.h"
#include "platform/vehicle.h"
#include "tests/content/levels/level_fixture.h"

namespace td {
namespace {

constexpr int kLevels = 22;

TEST(ShippedLevels, AllLoadAndTogetherUseEveryHazardAndEnvironment) {
    std::set<int> hazards, environments;
    for (int id = 1; id <= kLevels; ++id) {
        content::LevelLoadResult r = content::LoadLevelFile(id);
        ASSERT_TRUE(r.level) << r.error;
        const content::LevelData& level = *r.level;
        EXPECT_EQ(level.id, id);
        // Every fourth level is a bonus level with coins; the others have none.
        EXPECT_EQ(level.isBonusLevel, id % 4 == 0) << id;
        EXPECT_EQ(!level.coins.empty(), id % 4 == 0) << id;
        environments.insert(level.levelType);
        for (const content::HazardData& h : level.hazards) hazards.insert(static_cast<int>(h.type));
        // The bot's line starts on the start mark and runs through the end marker.
        EXPECT_LT(Vector3::Distance(level.drivingLine.points.front(), level.startPosition), 0.5f) << id;
        float nearest = 1e9f;
        const auto& line = level.drivingLine.points;
        for (size_t i = 1; i < line.size(); ++i) {
            const Vector3 ab = line[i] - line[i - 1];
            const float t = Mathf::Clamp01(Vector3::Dot(level.endPosition - line[i - 1], ab) /
                                           std::max(1e-6f, Vector3::Dot(ab, ab)));
            nearest = std::min(nearest, Vector3::Distance(line[i - 1] + ab * t, level.endPosition));
        }
        EXPECT_LT(nearest, 0.5f) << id;
        // After the first levels every course turns for real: a corner of 60 degrees or more, or
        // an S of two bends of 30 degrees or more the opposite ways.
        if (id > 3) {
            EXPECT_TRUE(level.path.SharpestTurn(40.f) >= 60.f || level.path.HasS(30.f)) << id;
        }
        // A hazard that waits for the player is still asleep while the car stands on its start
        // mark, so it meets the player however long the level stood before the first touch.
        for (const content::HazardData& h : level.hazards) {
            if (h.wake > 0.f) {
                EXPECT_GT(Vector3::Distance(h.position, level.startPosition), h.wake + 3.f) << id;
            }
        }
        // Only the first level teaches with its gate.
        bool tutorial = false;
        for (const content::HazardData& h : level.hazards) tutorial = tutorial || h.tutorial;
        EXPECT_EQ(tutorial, id == 1) << id;
    }
    EXPECT_EQ(static_cast<int>(hazards.size()), content::kHazardTypeCount);
    EXPECT_EQ(static_cast<int>(environments.size()), content::kLevelTypeCount);
}

class LevelPlacement : public test::LevelTest {};

TEST_F(LevelPlacement, TheLevelScenePlacesEachLevelWithTheCarOnItsStart) {
    for (int id = 1; id <= kLevels; ++id) {
        SCOPED_TRACE(id);
        TearDown();
        SetUp();
        const content::LevelData level = *content::LoadLevelFile(id).level;
        ASSERT_TRUE(BootToLevel(id));
        GamePlay* play = GamePlay::instance;
        GameObject* placed = play->activeLevel;
        ASSERT_EQ(play->allLevels.size(), static_cast<size_t>(kLevels));
        // A night template is used in place, a day one copied.
        EXPECT_EQ(placed->name,
                  level.levelType == content::kNightLevelType ? level.name : level.name + "(Clone)");
        EXPECT_TRUE(placed->activeInHierarchy());
        EXPECT_EQ(placed->transform()->parent(), nullptr);
        const Level* info = placed->GetComponent<Level>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(static_cast<int>(info->levelType), level.levelType);
        EXPECT_EQ(play->isBonusLevel, level.isBonusLevel);
        ASSERT_TRUE(play->carPosition);
        // The car stands on its wheels over the start mark.
        const Vector3 car = play->ActiveCarObject()->transform()->position();
        EXPECT_NEAR(car.x, level.startPosition.x, 0.05f);
        EXPECT_NEAR(car.z, level.startPosition.z, 0.05f);
        EXPECT_LT(std::fabs(car.y - level.startPosition.y), 1.2f);
        // The environment: the night one kept at the root, or the day one of the level's kind.
        ASSERT_TRUE(EnvSetting::ins);
        EXPECT_EQ(EnvSetting::ins->isNightTheme, level.levelType == content::kNightLevelType);
        if (level.levelType == content::kNightLevelType) {
            ASSERT_TRUE(play->nightScene);
            EXPECT_EQ(play->nightScene->transform()->parent(), nullptr);
            EXPECT_EQ(EnvSetting::ins->gameObject(), play->nightScene.get());
        } else {
            // The day environment of the level's kind, and the night one gone with its holder.
            std::string kind = content::LevelTypeName(level.levelType);
            kind[0] = static_cast<char>(std::toupper(kind[0]));
            EXPECT_EQ(EnvSetting::ins->gameObject()->name, "Environment" + kind + "(Clone)");
            EXPECT_FALSE(play->nightScene);
        }
        ASSERT_GT(play->_maxDistanceFromEndLevel, 10.f);
    }
}

}  // namespace
}  // namespace td
