// The garage's shelf of claimed reward cars: the real shelf of the level scene, and its placing
// rule over more cars than it has places.
#include <gtest/gtest.h>

#include <string>

#include "content/garage/customisation_panels.h"
#include "content/garage/garage_builder.h"
#include "game/flow/game_play.h"
#include "game/garage/car.h"
#include "game/garage/selection_ui.h"
#include "game/rewards/car_selection_reward.h"
#include "tests/game/rewards/reward_fixture.h"

namespace td::test {
namespace {

class RewardShelfTest : public RewardTest {};

TEST_F(RewardShelfTest, TheGarageShelfShowsTheClaimedRewardCarsAndPicksOne) {
    Keys::CarClaimed(8).Set(1);
    Keys::CarClaimed(10).Set(1);
    Keys::CarOwned(8).Set(1);
    Keys::CarOwned(10).Set(1);
    BootToLevel();
    Tap("CarSelectionButton");
    world->RunFrames(30);
    Tap("btn_RewardShelf");
    auto* shelf = FindObjectOfType<CarSelectionReward>(true);
    ASSERT_TRUE(shelf && shelf->gameObject()->activeInHierarchy());
    EXPECT_EQ(shelf->tab1->childCount(), 2);
    EXPECT_EQ(shelf->tab2->childCount(), 0);
    EXPECT_TRUE(Shown("RewardTile8"));
    EXPECT_TRUE(Shown("RewardTile10"));
    EXPECT_FALSE(Shown("RewardTile9"));
    EXPECT_EQ(shelf->tab1->GetChild(0)->gameObject()->name, "RewardTile8") << "in catalogue order";

    Tap("RewardTile10");
    ASSERT_TRUE(SelectionUI::ins);
    EXPECT_EQ(SelectionUI::ins->current_Car(), 10) << "a shelf car is picked like a catalogue car";
    Tap("btn_CloseRewardShelf");
    EXPECT_FALSE(shelf->gameObject()->activeInHierarchy());
}

// The shelf's tiles are car tiles too; switched on for the first time they must leave the hub's
// shared unlock buttons to the car on show.
TEST_F(RewardShelfTest, OpeningTheShelfKeepsTheUnlockButtonsOfTheCarOnShow) {
    Keys::CarClaimed(8).Set(1);
    Keys::CarOwned(8).Set(1);
    BootToLevel();
    Tap("CarSelectionButton");
    world->RunFrames(30);
    Tap("CarTile3");  // a locked car sold for cash
    ASSERT_TRUE(SelectionUI::ins && SelectionUI::ins->unlockBtn_coins);
    Button* coins = SelectionUI::ins->unlockBtn_coins;
    const Text* price = coins->GetComponentInChildren<Text>(true);
    ASSERT_TRUE(coins->gameObject()->activeInHierarchy());
    const std::string asked = price->text;
    Tap("btn_RewardShelf");
    world->RunFrames(5);
    EXPECT_TRUE(Shown("RewardTile8"));
    EXPECT_TRUE(coins->gameObject()->activeInHierarchy()) << "the locked car on show can still be bought";
    EXPECT_EQ(price->text, asked);
    Tap("btn_CloseRewardShelf");
    Tap("CarTile0");  // the car in use, owned: no unlock button
    EXPECT_FALSE(coins->gameObject()->activeInHierarchy());
}

// The shelf opens over the car tab from any tab: a locked item previewed on the tab left comes
// off, the title reads "CARS" and the unlock buttons answer for the car on show. (Opened from the
// steering-wheel tab it kept the title and the locked wheel on the pad, with no button to buy it
// once it closed.)
TEST_F(RewardShelfTest, TheShelfOpensOverTheCarTabFromAnyTab) {
    const SelectionUI::Tab tabs[] = {SelectionUI::ColorsTab, SelectionUI::WheelsTab, SelectionUI::SpoilersTab,
                                     SelectionUI::SteersTab};
    for (const SelectionUI::Tab tab : tabs) {
        SCOPED_TRACE(tab);
        Keys::CarClaimed(8).Set(1);
        Keys::CarOwned(8).Set(1);
        BootToLevel();
        Tap("CarSelectionButton");
        world->RunFrames(30);
        Tap(content::GarageTabName(tab));
        world->RunFrames(5);
        SelectionUI* hub = SelectionUI::ins;
        ASSERT_TRUE(hub && hub->unlockBtn_video && hub->titleTxt);
        Image* pad = GamePlay::instance->steeringImg;
        const SpriteHandle padInUse = pad->sprite;
        Tap(tab == SelectionUI::SteersTab ? "SteerTile2" : content::CustomisationTileName(tab, 2));
        ASSERT_TRUE(hub->unlockBtn_video->gameObject()->activeInHierarchy()) << "a locked item on show";
        Tap("btn_RewardShelf");
        world->RunFrames(5);
        EXPECT_TRUE(Shown("RewardTile8"));
        EXPECT_EQ(hub->currentTab, SelectionUI::CarsTab);
        EXPECT_EQ(hub->titleTxt->text, "CARS");
        EXPECT_EQ(pad->sprite, padInUse) << "the previewed steering wheel stays on the pad";
        EXPECT_FALSE(hub->unlockBtn_video->gameObject()->activeInHierarchy()) << "the car in use is owned";
        Tap("btn_CloseRewardShelf");
        EXPECT_EQ(hub->currentTab, SelectionUI::CarsTab);
        TearDown();
        SetUp();
    }
}

TEST_F(RewardShelfTest, SixCarsAPlaceAndTheNineteenthStaysInTheHoldingArea) {
    GameObject* root = GameObject::CreateUI("Shelf");
    root->SetActive(false);
    auto* shelf = root->AddComponent<CarSelectionReward>();
    for (const char* name : {"tab1", "tab2", "tab3", "parent"}) {
        Transform* t = GameObject::CreateUI(name, root->transform())->transform();
        if (std::string(name) == "parent")
            shelf->parent = t;
        else if (std::string(name) == "tab1")
            shelf->tab1 = t;
        else if (std::string(name) == "tab2")
            shelf->tab2 = t;
        else
            shelf->tab3 = t;
    }
    for (int id = 100; id < 121; ++id) {
        auto* car =
            GameObject::CreateUI("Car" + std::to_string(id), shelf->parent.get())->AddComponent<Car>();
        car->id = id;
        shelf->allCars.push_back(car);
        if (id != 103) Keys::CarClaimed(id).Set(1);  // twenty claimed, one not
    }
    root->SetActive(true);
    EXPECT_EQ(shelf->tab1->childCount(), 6);
    EXPECT_EQ(shelf->tab2->childCount(), 6);
    EXPECT_EQ(shelf->tab3->childCount(), 6);
    EXPECT_EQ(shelf->parent->childCount(), 3);  // the unclaimed one, off, and two claimed past 18, on
    int on = 0;
    for (int i = 0; i < shelf->parent->childCount(); ++i)
        on += shelf->parent->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(on, 2);
}

}  // namespace
}  // namespace td::test
