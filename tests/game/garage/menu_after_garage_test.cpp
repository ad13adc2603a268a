// The level's menu when the garage closes, on the real level scene: the level number, SETTINGS and
// the hint to hold come back in the frame the rest of the level's screen does, from every tab, and
// stay; a level started or the garage opened again right after closing keeps them hidden.
#include <gtest/gtest.h>

#include <string>

#include "content/levels/level_hud.h"
#include "game/flow/game_manager.h"
#include "tests/game/garage/garage_fixture.h"

namespace td::test {
namespace {

bool CanTap(const char* name) {
    return UiAutomation::CanTap(UiAutomation::Find(name)).ok();
}

bool ActiveNamed(const char* name) {
    GameObject* go = UiAutomation::Find(name);
    return go && go->activeInHierarchy();
}

// What of the menu is missing now ("" when it is all there).
std::string MenuMissing() {
    std::string missing;
    if (!ActiveNamed("levelNo")) missing += " the level number";
    if (!ActiveNamed("tapToPlay")) missing += " the hint";
    if (!CanTap("settingsBtn")) missing += " SETTINGS";
    return missing;
}

TEST_F(GarageTest, TheMenuComesBackWithTheRestOfTheLevelScreenOnClosing) {
    for (const SelectionUI::Tab tab : {SelectionUI::CarsTab, SelectionUI::ColorsTab, SelectionUI::WheelsTab,
                                       SelectionUI::SpoilersTab, SelectionUI::SteersTab}) {
        SCOPED_TRACE(content::GarageTabName(tab));
        OpenGarage();
        Tap(content::GarageTabName(tab));
        world->RunFrames(60);
        Tap(content::kGarageBackButtonName);
        // Every frame from the first after BACK to past the hub's panel refresh.
        for (int frame = 1; frame <= 45; ++frame) {
            ASSERT_TRUE(CanTap(content::kSteeringControlName)) << "frame " << frame;
            ASSERT_TRUE(CanTap("CarSelectionButton")) << "frame " << frame;
            ASSERT_EQ(MenuMissing(), "") << "missing at frame " << frame << " after BACK";
            world->RunFrames(1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GarageTest, AMenuLeftRightAfterClosingStaysHidden) {
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started ? "the level started" : "the garage opened again");
        OpenGarage();
        Tap(content::GarageTabName(SelectionUI::WheelsTab));
        world->RunFrames(60);
        Tap(content::kGarageBackButtonName);
        world->RunFrames(3);
        if (started) {
            ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
            world->RunFrames(1);
            ASSERT_EQ(GameManager::instance->gameState, GameManager::GameStates::Running);
        } else {
            TapGarageButton();
            ASSERT_TRUE(Hub()->IsShown());
        }
        world->RunFrames(45);  // past the hub's panel refresh
        EXPECT_FALSE(ActiveNamed("ui_MainMenu")) << "the hint and SETTINGS are back";
        if (!started) {
            EXPECT_FALSE(ActiveNamed("ui_UpperPanel")) << "the level bar is back over the garage";
        }
        UiAutomation::Release();
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace td::test
