// The shop nudge on the real level scene: the menu's CARS button gives way to the emphasised one
// at the cheapest affordable item (a car first, then a steering wheel) and not one cash below it;
// with everything owned nothing is within reach; the emphasised button opens the garage and goes
// with the other garage buttons at the first touch.
#include <gtest/gtest.h>

#include <climits>

#include "content/garage/customisation_panels.h"
#include "game/garage/check_if_have_enough_coins_to_buy.h"
#include "game/garage/shop_emphasis_controller.h"
#include "tests/game/garage/garage_fixture.h"

namespace td::test {
namespace {

class ShopNudgeTest : public GarageTest {
protected:
    GameObject* Emphasis() const { return UiAutomation::Find(content::kShopEmphasisName); }
    GameObject* Regular() const { return UiAutomation::Find("CarSelectionButton"); }
    std::string CallToAction() const {
        Text* text = Emphasis() ? Emphasis()->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->text : "";
    }
    const CheckIfHaveEnoughCoinsToBuy* Scan() const {
        return FindObjectOfType<CheckIfHaveEnoughCoinsToBuy>(true);
    }
};

// Shipped prices: the cheapest car for cash is the Sedan (1,000), the cheapest steering wheel the
// Sport (1,500); with the Sedan owned the cheapest car is the Jeep (2,000).
TEST_F(ShopNudgeTest, AppearsAtTheCheapestAffordableItemAndNotBelowIt) {
    struct Case {
        bool sedanOwned;
        int32_t cash;
        const char* callToAction;  // null: the regular button stays
    } cases[] = {
        {false, 999, nullptr},
        {false, 1000, ShopEmphasisController::kCarCallToAction},
        {true, 1499, nullptr},
        {true, 1500, ShopEmphasisController::kSteerCallToAction},
        {true, 2000, ShopEmphasisController::kCarCallToAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cash " << c.cash << (c.sedanOwned ? ", Sedan owned" : ""));
        if (c.sedanOwned) Keys::CarOwned(1).Set(1);
        Keys::CurrentCash.Set(c.cash);
        ASSERT_TRUE(BootToLevel(1));
        ASSERT_NE(Scan(), nullptr);
        EXPECT_EQ(Scan()->_cheapestCar, c.sedanOwned ? 2000 : 1000);
        EXPECT_EQ(Scan()->_cheapestSteer, 1500);
        EXPECT_EQ(Active(Emphasis()), c.callToAction != nullptr);
        EXPECT_EQ(Active(Regular()), c.callToAction == nullptr);
        if (c.callToAction) {
            EXPECT_EQ(CallToAction(), c.callToAction);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ShopNudgeTest, NothingIsWithinReachWhenEverythingIsOwned) {
    for (int car = 0; car < 12; ++car) Keys::CarOwned(car).Set(1);
    for (int steer = 0; steer < 6; ++steer) Keys::SteerOwned(steer).Set(1);
    Keys::CurrentCash.Set(INT32_MAX - 1);
    ASSERT_TRUE(BootToLevel(1));
    EXPECT_EQ(Scan()->_cheapestCar, INT32_MAX);
    EXPECT_EQ(Scan()->_cheapestSteer, INT32_MAX);
    EXPECT_FALSE(Active(Emphasis()));
    EXPECT_TRUE(Active(Regular()));
}

// The tuning's switch off: the controller switches itself off at the next level scene and the
// regular button stays, whatever the balance.
TEST_F(ShopNudgeTest, SwitchedOffInTheTuningTheRegularButtonStays) {
    Keys::CurrentCash.Set(5000);
    ASSERT_TRUE(BootToLevel(1));
    ShopEmphasisController* nudge = FindObjectOfType<ShopEmphasisController>(true);
    ASSERT_NE(nudge, nullptr);
    ASSERT_TRUE(Active(Emphasis()));
    const uint64_t first = nudge->GetInstanceID();
    nudge->_soExtraSettings->Enable_ShopEmphasis = false;  // the shared tuning asset
    SceneManager::LoadScene(2);
    ASSERT_TRUE(RunUntil(
        [&] {
            ShopEmphasisController* next = FindObjectOfType<ShopEmphasisController>(true);
            return next && next->GetInstanceID() != first && !next->enabled();
        },
        10))
        << "the next level's controller switches itself off";
    EXPECT_FALSE(Active(Emphasis()));
    EXPECT_TRUE(Active(Regular()));
    FindObjectOfType<ShopEmphasisController>(true)->_soExtraSettings->Enable_ShopEmphasis = true;
}

TEST_F(ShopNudgeTest, TheEmphasisedButtonOpensTheGarageAndGoesAtTheFirstTouch) {
    Keys::CurrentCash.Set(5000);
    ASSERT_TRUE(BootToLevel(1));
    ASSERT_TRUE(Active(Emphasis()));
    Tap(content::kShopEmphasisName);
    world->RunFrames(5);
    EXPECT_TRUE(Hub()->IsShown()) << "it runs the CARS button's actions";
    Close();
    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    world->RunFrames(2);
    UiAutomation::Release();
    EXPECT_FALSE(Active(Emphasis())) << "hidden with the garage buttons once play starts";
}

}  // namespace
}  // namespace td::test
