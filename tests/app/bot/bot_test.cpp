// The bot plays real levels headless from boot with a finger's input; and a car that keeps
// crashing loses its level by hits.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/bot/autoplay.h"
#include "app/bot/difficulty_report.h"
#include "app/sounds/game_sounds.h"
#include "content/levels/level_hud.h"
#include "game/rewards/game_resource.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "tests/content/levels/level_fixture.h"

namespace td {
namespace {

class BotTest : public test::LevelTest {};

TEST_F(BotTest, WinsTheTutorialAndTheNextLevel) {
    SceneManager::LoadScene(0);
    for (int level = 1; level <= 2; ++level) {
        bot::LevelReport report;
        ASSERT_TRUE(bot::PlayLevel(*world, report));
        std::printf("%s\n", bot::FormatReport(report).c_str());
        EXPECT_EQ(report.id, level);
        EXPECT_TRUE(report.won) << bot::FormatReport(report);
        EXPECT_EQ(report.livesLeft, 3);
        EXPECT_GT(report.seconds, 15.f);
        if (level == 1) {
            ASSERT_TRUE(bot::ContinueToNextLevel(*world));
        }
    }
    EXPECT_EQ(Keys::MainLevelNo.Get(), 2);
}

// ... and chimes for every coin (the pickup sound is the registered "coinPickup").
TEST_F(BotTest, ABonusLevelCountsItsCoins) {
    sounds::RegisterGameSounds();
    ASSERT_TRUE(BootToLevel(4));
    Audio::Recorder()->Clear();
    bot::LevelReport report;
    ASSERT_TRUE(bot::PlayLevel(*world, report));
    EXPECT_TRUE(report.won) << bot::FormatReport(report);
    EXPECT_GE(report.coins, 15) << bot::FormatReport(report);
    int collected = 0;
    for (const GameResource* coin : FindObjectsOfType<GameResource>(true))
        collected += coin->gameObject()->activeSelf() ? 0 : 1;
    EXPECT_GE(collected, report.coins);
    EXPECT_EQ(Audio::Recorder()->CountPlays("coinPickup"), collected);
}

class LossByHits : public test::LevelTest {};

// Three hard crashes into walls across the road, each knocked away once hit, with a run-up of
// well over a second between them: the life icons go 2, 1, 0 and the third crash loses the level.
// Each crash sounds, flashes the screen red and pops the heart it costs.
TEST_F(LossByHits, TheThirdHardCrashLosesTheLevel) {
    sounds::RegisterGameSounds();
    ASSERT_TRUE(BootToLevel(2));
    GamePlay* play = GamePlay::instance;
    std::vector<GameObject*> walls;
    for (float z : {22.f, 42.f, 62.f}) {
        GameObject* wall = GameObject::Create("TestWall");
        wall->transform()->SetPosition({0, 1, z});
        wall->AddComponent<BoxCollider>()->size = {12, 2, 1};
        walls.push_back(wall);
    }
    GameObject* control = UiAutomation::Find(content::kSteeringControlName);
    ASSERT_TRUE(UiAutomation::Press(control).ok());
    for (int crash = 1; crash <= 3; ++crash) {
        SCOPED_TRACE(crash);
        ASSERT_TRUE(RunUntil([&] { return play->lives == 3 - crash; }, 10)) << "no hit";
        EXPECT_EQ(Audio::Recorder()->CountPlays("crash"), crash);
        const Image* flash = UiAutomation::Find("HitFlash")->GetComponent<Image>();
        EXPECT_GT(flash->color.a, 0.3f) << "no flash";
        Ref<GameObject> pop(UiAutomation::Find("HeartPop"));
        ASSERT_TRUE(pop) << "the lost heart did not pop";
        EXPECT_EQ(pop->transform()->parent(),
                  play->lifeImg[static_cast<size_t>(3 - crash)]->transform()->parent());
        world->RunFrames(20);
        ASSERT_TRUE(pop);
        EXPECT_GT(pop->transform()->localScale().x, 1.5f) << "the heart did not swell";
        world->RunFrames(20);
        EXPECT_LT(flash->color.a, 0.01f) << "the flash stays";
        EXPECT_FALSE(pop) << "the popped heart stays";
        int shown = 0;
        for (const Ref<Image>& icon : play->lifeImg)
            shown += icon && icon->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 3 - crash);
        Destroy(walls[static_cast<size_t>(crash - 1)]);
    }
    world->RunFrames(3);
    EXPECT_EQ(GameManager::instance->gameState, GameStates::LevelComplete);
    EXPECT_FALSE(GameManager::instance->_levelBool);
    EXPECT_EQ(Keys::MainLevelNo.Get(), 1);  // a lost level is played again
}

}  // namespace
}  // namespace td

namespace td {
namespace {

// The difficulty report's command line and its level lists; its targets on made-up rows.
TEST(DifficultyReport, LevelListsAndTargets) {
    std::vector<int> levels;
    std::string error;
    ASSERT_TRUE(bot::ParseLevelList("2-22", 22, levels, error)) << error;
    EXPECT_EQ(levels.size(), 21u);
    EXPECT_EQ(levels.front(), 2);
    ASSERT_TRUE(bot::ParseLevelList("3-5,8,1", 22, levels, error)) << error;
    EXPECT_EQ(levels, (std::vector<int>{3, 4, 5, 8, 1}));
    for (const char* bad : {"", "0", "23", "5-3", "2,", "a", "2-", "1;2"}) {
        EXPECT_FALSE(bot::ParseLevelList(bad, 22, levels, error)) << bad;
        EXPECT_NE(error.find("levels are ids 1 to 22"), std::string::npos) << bad;
    }

    // No level is won by a held finger; the line may win 2 of 11 from level 6 on.
    auto row = [](int id, int hold, int line, int bot, float seconds, float margin) {
        bot::DifficultyRow r;
        r.id = id;
        r.starts = 11;
        r.holdWins = hold, r.lineWins = line, r.botWins = bot, r.botSeconds = seconds, r.botMargin = margin;
        return r;
    };
    std::vector<bot::DifficultyRow> rows = {row(2, 0, 11, 11, 21, 2.0f), row(5, 0, 11, 11, 25, 1.5f),
                                            row(6, 0, 2, 11, 30, 1.2f),  row(9, 0, 0, 11, 35, 1.0f),
                                            row(14, 0, 1, 11, 40, 0.6f), row(22, 0, 0, 11, 50, 0.3f)};
    EXPECT_TRUE(bot::CheckDifficultyTargets(rows).empty());
    rows[3].holdWins = 1;  // one start of level 9 won by a held finger
    rows[2].lineWins = 3;  // the line wins 3 of 11 on level 6
    rows[5].botWins = 10;  // the bot loses a start of level 22
    rows[1].botSeconds = 70;
    const std::vector<std::string> failures = bot::CheckDifficultyTargets(rows);
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures[0], "level 5: the bot takes 70.0 s, outside 20 to 60 s");
    EXPECT_EQ(failures[1], "level 6: the line at full throttle wins 3 of 11");
    EXPECT_EQ(failures[2], "level 9: a held finger wins 1 of 11");
    EXPECT_EQ(failures[3], "level 22: the bot wins only 10 of 11");
}

}  // namespace
}  // namespace td
