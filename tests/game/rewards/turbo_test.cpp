// The level turbo and the acceleration offer on the real scenes: the free first turbo, the price
// after it, what the turbo does to the car and shows, the coin counter left to the coins, and the
// acceleration video's own boost at the start of the next level.
#include <gtest/gtest.h>

#include <memory>

#include "app/sounds/game_sounds.h"
#include "engine/services/ad_simulator.h"
#include "game/driving/level_turbo_effects.h"
#include "game/driving/ui_turbo_booster.h"
#include "game/flow/game_play.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "game/rewards/resources_manager.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"
#include "tests/game/rewards/reward_fixture.h"

namespace td::test {
namespace {

class TurboTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        sounds::RegisterGameSounds();  // as the game does at start-up: the whoosh has its clip
    }
    VehicleController* Car() const {
        return GamePlay::instance ? GamePlay::instance->activeCar.get() : nullptr;
    }
    UITurboBooster* Turbo() const { return FindObjectOfType<UITurboBooster>(true); }
    LevelTurboEffects* Effects() const { return FindObjectOfType<LevelTurboEffects>(true); }
    Camera* CarCamera() const { return GamePlay::instance->carCamera->GetComponent<Camera>(); }
};

TEST_F(TurboTest, TheFirstTurboIsFreeBoostsTheCarAndShowsItThenTheWidgetGoes) {
    Keys::CurrentCash.Set(100);
    BootToLevel();
    ASSERT_TRUE(Shown("labelFree"));
    ASSERT_FALSE(Shown("labelPrice"));
    VehicleController* car = Car();
    ASSERT_TRUE(car);
    const float topSpeed = car->topSpeed, torque = car->maxEngineTorque;
    const float fieldOfView = CarCamera()->fieldOfView;

    Tap("btnTurbo");
    EXPECT_EQ(Stored("alreadyBoughtTurbo"), 1);
    EXPECT_EQ(Stored("currentCash"), 100);
    EXPECT_FLOAT_EQ(car->topSpeed, topSpeed * 1.5f);
    EXPECT_FLOAT_EQ(car->maxEngineTorque, torque * 1.5f);
    EXPECT_FALSE(Shown("TurboBooster"));  // one turbo per level
    ASSERT_TRUE(Effects()->flame());
    EXPECT_EQ(Effects()->flame()->transform()->parent(), car->transform());
    EXPECT_TRUE(Effects()->flame()->activeInHierarchy());
    EXPECT_TRUE(Effects()->GetComponent<AudioSource>()->isPlaying());
    world->RunSeconds(0.5);
    EXPECT_NEAR(CarCamera()->fieldOfView, fieldOfView + Effects()->fieldOfViewBoost, 0.01f);

    // The next level offers it for its price.
    PlayLevel(true);
    Tap("rejectButton");
    WaitForNextLevel();
    EXPECT_TRUE(Shown("labelPrice"));
    EXPECT_FALSE(Shown("labelFree"));
    EXPECT_TRUE(Shown("TurboBooster"));
    EXPECT_NEAR(CarCamera()->fieldOfView, fieldOfView, 0.01f);  // a new level, a new camera
}

// With the free turbo spent: the balance at the level's start, the balance at the press.
struct PriceCase {
    const char* name;
    int atStart;
    int atPress;
    bool boosted;
    int after;
};

class TurboPrice : public TurboTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(TurboPrice, IsPaidOnlyWhenTheBalanceCoversItAtThePress) {
    const PriceCase& c = GetParam();
    Keys::AlreadyBoughtTurbo.Set(1);
    Keys::CurrentCash.Set(c.atStart);
    BootToLevel();
    const float topSpeed = Car()->topSpeed;
    Keys::CurrentCash.Set(c.atPress);  // spent (or earned) in the garage before the press
    GameObject* button = UiAutomation::Find("btnTurbo");
    if (UiAutomation::CanTap(button).ok()) {
        Tap("btnTurbo");
    } else {
        EXPECT_LT(c.atStart, UITurboBooster::kPrice) << "greyed only when short at the start";
    }
    EXPECT_EQ(Stored("currentCash"), c.after);
    EXPECT_EQ(Car()->topSpeed, c.boosted ? topSpeed * 1.5f : topSpeed);
    EXPECT_EQ(Shown("TurboBooster"), !c.boosted);
    if (!c.boosted) {
        EXPECT_FALSE(UiAutomation::CanTap(button).ok());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TurboPrice,
                         ::testing::Values(PriceCase{"Exactly500", 500, 500, true, 0},
                                           PriceCase{"Only499", 499, 499, false, 499},
                                           PriceCase{"SpentBelowThePriceAfterTheStart", 500, 499, false, 499},
                                           PriceCase{"EarnedAfterTheStartStaysGrey", 499, 800, false, 800},
                                           PriceCase{"Plenty", 2000, 2000, true, 1500}),
                         [](const ::testing::TestParamInfo<PriceCase>& param) {
                             return std::string(param.param.name);
                         });

// A bought turbo on a bonus level: the coin counter keeps counting coins, so the bonus payout is
// the coins plus 300, paid once.
TEST_F(TurboTest, ATurboOnABonusLevelPaysTheCoinsOnce) {
    Keys::AlreadyBoughtTurbo.Set(1);
    Keys::CurrentCash.Set(1000);
    BootToLevelId(8);
    ASSERT_TRUE(GamePlay::instance->isBonusLevel);
    ResourcesManager* coins = ResourcesManager::instance;
    ASSERT_TRUE(coins);
    coins->coinCounter = 25;  // as 25 pickups would have counted
    GameManager::instance->GameStart();
    Tap("btnTurbo");
    EXPECT_EQ(Stored("currentCash"), 500);
    EXPECT_EQ(coins->coinCounter, 25);
    EXPECT_EQ(TextOf("mainCashText"), "500");
    GamePlay::instance->LevelUp();  // the finish
    ASSERT_TRUE(RunUntil([&] { return Shown("CompleteDialogue"); }, 5));
    const int counted = coins->coinCounter;  // 25, and any coin the magnet brought to the car since
    ASSERT_GE(counted, 25);
    ASSERT_LT(counted, 100);
    EXPECT_EQ(TextOf("collectCoinsTxt"), "+" + std::to_string(counted + 300));
    Tap("rejectButton");
    EXPECT_EQ(Stored("currentCash"), 500 + counted + 300);
}

class AccelerationTest : public TurboTest {
protected:
    // The offer switched on for this World only (the shipped tuning keeps it off).
    void EnableOffer() {
        UiManager* ui = UiManager::instance;
        ASSERT_TRUE(ui && ui->_extraSettings);
        auto tuning = std::make_shared<SOBrunexExtraSettings>(*ui->_extraSettings);
        tuning->Enable_RVAcceleration = true;
        ui->_extraSettings = tuning;
    }
    bool WinToOffer() {
        PlayLevel(true);
        Tap("rejectButton");
        return RunUntil([&] { return Shown("AccelerationRVPanel"); }, 10);
    }
};

TEST_F(AccelerationTest, TheVideoStartsTheNextLevelWithATurboAndTheOfferComesBackWhole) {
    BootToLevel();
    EnableOffer();
    ASSERT_TRUE(WinToOffer());
    Tap("btn_ClaimAcceleration");
    world->RunFrames(2);
    EXPECT_EQ(Stored("accelerationBoost"), 1);
    EXPECT_EQ(Stored("CarClaimed8"), 0) << "the acceleration claims no car";
    ASSERT_TRUE(NextLevelLoads());

    // The boost waits for play to start, then goes as a free turbo.
    VehicleController* car = Car();
    const float topSpeed = car->topSpeed;
    EXPECT_TRUE(Shown("TurboBooster"));
    GameManager::instance->GameStart();
    world->RunFrames(2);
    EXPECT_EQ(Stored("accelerationBoost"), 0);
    EXPECT_FLOAT_EQ(car->topSpeed, topSpeed * 1.5f);
    EXPECT_FALSE(Shown("TurboBooster"));
    EXPECT_EQ(Stored("alreadyBoughtTurbo"), 0) << "the free turbo is still to come";
    ASSERT_TRUE(Effects()->flame());

    // The next offer shows both buttons again; without a video its notice shows and they stay.
    ASSERT_TRUE(WinToOffer());
    EXPECT_TRUE(Shown("btn_ClaimAcceleration"));
    EXPECT_TRUE(Shown("btn_NoAcceleration"));
    EXPECT_FALSE(Shown("AccelerationRVPanel/noAdTxt"));
    headless.ads->SetRewardedReady(false);
    Tap("btn_ClaimAcceleration");
    EXPECT_TRUE(Shown("AccelerationRVPanel/noAdTxt"));
    EXPECT_TRUE(Shown("btn_ClaimAcceleration"));
    Tap("btn_NoAcceleration");
    ASSERT_TRUE(NextLevelLoads());
    EXPECT_EQ(Stored("accelerationBoost"), 0);
}

}  // namespace
}  // namespace td::test
