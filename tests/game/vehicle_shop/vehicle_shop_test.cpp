// The vehicle shop on the real scenes, played frame by frame as a player's taps would: a new
// profile's car, video and cash purchases, the customisation options, leaving the shop into the
// level, the sold-out state, and the faults the shop guards against (stored option ids out of
// range, a purchase the store refuses half-way, a video grant nobody asked for).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/automation/shop_commands.h"
#include "app/options.h"
#include "content/levels/level_hud.h"
#include "engine/services/ad_simulator.h"
#include "engine/services/analytics_recorder.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/vehicle_shop/vehicle.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/follow_camera.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "tests/content/content_fixture.h"
#include "tests/support/refusing_store.h"

namespace td {
namespace {

class VehicleShopTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        content::RegisterContent({GarageStyle::VehicleShop});
    }

    // Boots to the first level with the shop style on.
    void BootWithShop() {
        ASSERT_NO_FATAL_FAILURE(BootToLevel());
        ASSERT_TRUE(VehicleSelection::vehicleSelection) << "the level has no vehicle shop";
    }
    VehicleSelection& Shop() const { return *VehicleSelection::vehicleSelection; }

    // A script command of the shop, as QA's scripts run it.
    void Do(const std::vector<std::string>& command) {
        ASSERT_EQ(automation::CheckShopCommand(command), "");
        std::string failure;
        ASSERT_TRUE(automation::RunShopCommand(
            command, [&] { world->RunFrames(1); }, failure))
            << failure;
    }
    void Open() {
        ASSERT_NO_FATAL_FAILURE(Do({"open"}));
        world->RunFrames(2);
        ASSERT_TRUE(Shop().garageOnFlag);
    }

    // The first vehicle sold this way that is not owned.
    Vehicle* ForSale(UnlockType type, int skip = 0) const {
        for (Vehicle* v : Shop().vehicles) {
            if (v && v->uLock == type && !v->owned() && Keys::VehicleOwned(v->veheicleName).Get() == 0 &&
                skip-- == 0)
                return v;
        }
        return nullptr;
    }
    int32_t IndexOf(const Vehicle* v) const {
        for (size_t i = 0; i < Shop().vehicles.size(); ++i) {
            if (Shop().vehicles[i].get() == v) return static_cast<int32_t>(i);
        }
        return -1;
    }
    std::string PriceOf(const Vehicle* v) const {
        return v->priceTxt ? v->priceTxt->text : "(no price text)";
    }

    // The rewarded video the shop asks for plays to its reward.
    void GrantNextVideo() {
        headless.ads->SetRewardedReady(true);
        headless.ads->QueueRewardedOutcome(RewardedOutcome::Rewarded);
    }
    // Lets a requested video play and report.
    void PlayVideo() { world->RunFrames(10); }

    int DesignEvents(std::string_view id, const std::string& name) const {
        int n = 0;
        for (const DesignEventRecord& e : headless.analytics->DesignEvents()) {
            const Json* field = e.customFields.Find("name");
            n += e.eventId == id && field && field->AsString() == name ? 1 : 0;
        }
        return n;
    }
};

TEST_F(VehicleShopTest, ANewProfileEquipsVehicleFourAndOpensOnTheGarageTab) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    // The level drives the shop's starting car from the first frame.
    EXPECT_EQ(Keys::ActivatedCar.Get(), 4);
    GamePlay* play = GamePlay::instance;
    ASSERT_TRUE(play->CarAt(4));
    EXPECT_TRUE(play->CarAt(4)->activeSelf());
    EXPECT_EQ(play->ActiveCarObject(), play->CarAt(4));

    ASSERT_NO_FATAL_FAILURE(Open());
    VehicleSelection& shop = Shop();
    Vehicle* starter = shop.VehicleAt(4);
    ASSERT_TRUE(starter);
    EXPECT_TRUE(starter->owned());
    EXPECT_EQ(Keys::VehicleOwned(starter->veheicleName).Get(), 1);
    EXPECT_EQ(shop.tabIndex, 1);
    EXPECT_EQ(shop.index, 4);
    EXPECT_TRUE(starter->tickImgObj->activeSelf());
    EXPECT_EQ(starter->transform()->parent(), shop.garageContent.get());
    EXPECT_TRUE(shop.carSelectionCanvas->activeSelf());
    EXPECT_FALSE(play->carSelectionButton->activeSelf());
    // The camera looks from the shop's stand; the shown car stands frozen along the ground.
    EXPECT_EQ(GamePlay::instance->carCamera->GetComponent<FollowCamera>()->target.get(),
              shop.tempCarPos->GetChild(0));
    const RigidbodyConstraints frozen =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    EXPECT_EQ(starter->vehicle->GetComponent<Rigidbody>()->constraints, frozen);
    // Only the starter is owned; every other car is offered in the shop tab.
    for (Vehicle* v : shop.vehicles) {
        if (v != starter) {
            EXPECT_EQ(v->transform()->parent(), shop.shopContent.get()) << v->veheicleName;
        }
    }
    // A car shown while the shop is open takes neither the camera nor the equipped mark.
    Vehicle* shown = ForSale(UnlockType::coins);
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", shown->veheicleName}));
    world->RunFrames(5);
    EXPECT_TRUE(shown->vehicle->activeSelf());
    EXPECT_FALSE(starter->vehicle->activeSelf());
    EXPECT_EQ(GamePlay::instance->carCamera->GetComponent<FollowCamera>()->target.get(),
              shop.tempCarPos->GetChild(0));
    EXPECT_EQ(Keys::ActivatedCar.Get(), 4);
}

TEST_F(VehicleShopTest, AThreeVideoVehicleCountsOneTwoThreeAndUnlocksOnTheThirdWithTheCountShared) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    ASSERT_NO_FATAL_FAILURE(Open());
    Vehicle* first = ForSale(UnlockType::add);
    Vehicle* second = ForSale(UnlockType::add, 1);
    ASSERT_TRUE(first && second) << "the catalogue has two video cars";
    ASSERT_EQ(first->price, 3);
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", first->veheicleName}));
    EXPECT_EQ(PriceOf(first), "0/3");
    EXPECT_EQ(Shop().startTxt->text, "WATCH VIDEO 0/3");
    // No video ready: the button's notice says so and nothing is counted.
    headless.ads->SetRewardedReady(false);
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    EXPECT_TRUE(Shop().startImg->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Keys::WatchedAdds.Get(), 0);

    // One video on the first car counts for the second one too.
    GrantNextVideo();
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    PlayVideo();
    EXPECT_EQ(PriceOf(first), "1/3");
    EXPECT_EQ(Keys::WatchedAdds.Get(), 1);
    ASSERT_NO_FATAL_FAILURE(Do({"select", second->veheicleName}));
    EXPECT_EQ(PriceOf(second), "1/3");

    GrantNextVideo();
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    PlayVideo();
    EXPECT_EQ(PriceOf(second), "2/3");
    EXPECT_FALSE(second->owned());
    EXPECT_EQ(DesignEvents("VehicleUnlock", second->veheicleName), 0);

    GrantNextVideo();
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    PlayVideo();
    EXPECT_TRUE(second->owned());
    EXPECT_EQ(Keys::VehicleOwned(second->veheicleName).Get(), 1);
    EXPECT_EQ(Keys::WatchedAdds.Get(), 0);
    EXPECT_EQ(Keys::CarsPurchased.Get(), 1);
    EXPECT_EQ(DesignEvents("VehicleUnlock", second->veheicleName), 1);
    // The new car heads the garage list, selected and equipped, in the garage tab.
    EXPECT_EQ(Shop().tabIndex, 1);
    EXPECT_EQ(Shop().garageContent->GetChild(0), second->transform());
    EXPECT_EQ(Shop().index, IndexOf(second));
    EXPECT_EQ(Keys::ActivatedCar.Get(), IndexOf(second));
    EXPECT_TRUE(second->tickImgObj->activeSelf());
    // The count started again: the first car is back at nothing.
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", first->veheicleName}));
    EXPECT_EQ(PriceOf(first), "0/3");
    EXPECT_EQ(headless.ads->RewardsReported(), 3);
}

TEST_F(VehicleShopTest, ACashCarSellsAtExactlyItsPriceAndNotOneBelow) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    Vehicle* car = ForSale(UnlockType::coins);
    ASSERT_TRUE(car);
    const int32_t price = car->price;
    ASSERT_GT(price, 0);
    Keys::CurrentCash.Set(price - 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", car->veheicleName}));

    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    EXPECT_FALSE(car->owned());
    EXPECT_EQ(Keys::CurrentCash.Get(), price - 1);
    EXPECT_EQ(Keys::CarsPurchased.Get(), 0);
    EXPECT_TRUE(Shop().noCashText->activeSelf()) << "a refused purchase says why";

    Keys::CurrentCash.Set(price);
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    EXPECT_TRUE(car->owned());
    EXPECT_EQ(Keys::CurrentCash.Get(), 0);
    EXPECT_EQ(Keys::CarsPurchased.Get(), 1);
    EXPECT_EQ(UiManager::instance->mainCashText->text, "0") << "the cash counter follows the purchase";
    EXPECT_EQ(DesignEvents("VehicleUnlock", car->veheicleName), 1);
    EXPECT_EQ(Shop().garageContent->GetChild(0), car->transform());
    EXPECT_EQ(Keys::ActivatedCar.Get(), IndexOf(car));
}

TEST_F(VehicleShopTest, AnOptionBoughtForOneVehicleIsNotOwnedByAnotherAndOptionZeroIsFree) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    Vehicle* other = ForSale(UnlockType::coins);
    ASSERT_TRUE(other);
    Keys::VehicleOwned(other->veheicleName).Set(1);
    ASSERT_NO_FATAL_FAILURE(Open());
    Vehicle* starter = Shop().VehicleAt(4);
    const std::string& a = starter->veheicleName;
    const std::string& b = other->veheicleName;
    // Option 0 of each kind is free the first time the car shows; the others are locked.
    for (int k = 0; k < Vehicle::kOptions; ++k) {
        EXPECT_EQ(Keys::VehicleWheelUnlocked(a, k).Get(), k == 0 ? 1 : 0) << k;
        EXPECT_EQ(Keys::VehicleColorUnlocked(a, k).Get(), k == 0 ? 1 : 0) << k;
    }
    headless.ads->SetRewardedReady(false);
    ASSERT_NO_FATAL_FAILURE(Do({"option", "wheel", "2"}));  // locked: asks for a video, none ready
    EXPECT_EQ(Keys::VehicleWheelUnlocked(a, 2).Get(), 0);
    EXPECT_TRUE(Shop().noAdsText->activeSelf());

    GrantNextVideo();
    ASSERT_NO_FATAL_FAILURE(Do({"option", "wheel", "2"}));
    PlayVideo();
    EXPECT_EQ(Keys::VehicleWheelUnlocked(a, 2).Get(), 1);
    EXPECT_EQ(Keys::VehicleSelectedWheelId(a).Get(), 2);
    EXPECT_EQ(DesignEvents("VehicleMetaUnlock", a + "_Wheel"), 1);
    // The car wears it: wheel set 2 shows on all four wheels, set 0 no more.
    const VehicleWheelImages& worn = starter->vehicleWheelImages[2];
    ASSERT_EQ(worn.Wheel.size(), 4u);
    for (GameObject* model : worn.Wheel) EXPECT_TRUE(model->activeSelf());
    for (GameObject* model : starter->vehicleWheelImages[0].Wheel) EXPECT_FALSE(model->activeSelf());
    ASSERT_TRUE(worn.vehicleWheelImage->sprite) << "the option's picture";

    // The other car: its own option 0 free, option 2 still locked, and its button shows the lock.
    ASSERT_NO_FATAL_FAILURE(Do({"select", b}));
    EXPECT_EQ(Keys::VehicleWheelUnlocked(b, 2).Get(), 0);
    EXPECT_EQ(Keys::VehicleWheelUnlocked(b, 0).Get(), 1);
    EXPECT_EQ(Keys::VehicleSelectedWheelId(b).Get(), 0);
    Transform* button2 = Shop().wheelButtons[2]->transform();
    EXPECT_TRUE(button2->GetChild(1)->gameObject()->activeSelf()) << "lock mark";
    EXPECT_FALSE(button2->GetChild(2)->gameObject()->activeSelf()) << "selection frame";

    // A second grant with nothing asked for unlocks nothing.
    Shop().OnAddCompleteSingle();
    for (int k = 1; k < Vehicle::kOptions; ++k) {
        EXPECT_EQ(Keys::VehicleWheelUnlocked(b, k).Get(), 0) << k;
        EXPECT_EQ(Keys::VehicleColorUnlocked(b, k).Get(), 0) << k;
        EXPECT_EQ(Keys::VehicleSpoilerUnlocked(b, k).Get(), 0) << k;
    }
    EXPECT_EQ(headless.analytics->DesignEvents().size(), 1u);
}

TEST_F(VehicleShopTest, BackEquipsTheSelectedCarWhichThenDrivesAndIsHit) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    Vehicle* chosen = ForSale(UnlockType::coins);
    ASSERT_TRUE(chosen);
    Keys::VehicleOwned(chosen->veheicleName).Set(1);
    FollowCamera* camera = GamePlay::instance->carCamera->GetComponent<FollowCamera>();
    const float levelDamping = camera->damping;
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Do({"select", chosen->veheicleName}));
    const int32_t index = IndexOf(chosen);
    EXPECT_EQ(Keys::ActivatedCar.Get(), index) << "selecting an owned car equips it";
    ASSERT_NO_FATAL_FAILURE(Do({"back"}));
    EXPECT_FALSE(Shop().garageOnFlag);
    world->RunSeconds(1.5f);
    EXPECT_FALSE(Shop().carSelectionCanvas->activeSelf());
    GamePlay* play = GamePlay::instance;
    GameObject* car = play->CarAt(index);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(play->CarAt(4)->activeSelf());
    EXPECT_TRUE(play->carSelectionButton->activeSelf());
    EXPECT_FALSE(UiAutomation::Find("SteerSelectionButton")->activeSelf())
        << "no steering-wheel shop behind it";
    EXPECT_EQ(camera->target.get(), car->transform());
    // The damping ramp has run out near the level's own values.
    EXPECT_FALSE(Shop().dampFlag);
    EXPECT_NEAR(camera->damping, levelDamping, 0.1f);
    EXPECT_NEAR(camera->rotationDamping, VehicleSelection::kRampRotationDamping, 0.1f);

    // It drives: a wall across the road ahead costs a life.
    const Vector3 start = car->transform()->position();
    GameObject* wall = GameObject::Create("TestWall");
    wall->transform()->SetPosition(start + car->transform()->forward() * 25.f + Vector3::up());
    wall->transform()->SetRotation(car->transform()->rotation());
    wall->AddComponent<BoxCollider>()->size = {14, 2, 1};
    ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
    ASSERT_TRUE(RunUntil([&] { return play->lives == 2; }, 10)) << "no hit";
    EXPECT_GT(Vector3::Distance(car->transform()->position(), start), 15.f);
    EXPECT_EQ(play->ActiveCarObject(), car);
}

TEST_F(VehicleShopTest, TheFourthPurchaseSwitchesTheShopTabToComingSoon) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    Keys::CarsPurchased.Set(VehicleSelection::kCarsForSale - 1);
    Vehicle* car = ForSale(UnlockType::coins);
    ASSERT_TRUE(car);
    Keys::CurrentCash.Set(car->price);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"expect", "soldout", "no"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", car->veheicleName}));
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    EXPECT_EQ(Keys::CarsPurchased.Get(), VehicleSelection::kCarsForSale);

    // The shop tab now only says more cars are coming, and hands over to the garage tab.
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    EXPECT_EQ(Shop().tabIndex, 1);
    Shop().Chapter1(true);
    EXPECT_EQ(Shop().tabIndex, 0);
    ASSERT_NO_FATAL_FAILURE(Do({"expect", "soldout", "yes"}));
    EXPECT_FALSE(Shop().startImg->gameObject()->activeSelf());
    // Reopening keeps it sold out.
    ASSERT_NO_FATAL_FAILURE(Do({"back"}));
    world->RunSeconds(1.f);
    ASSERT_NO_FATAL_FAILURE(Open());
    Shop().Chapter1(true);
    ASSERT_NO_FATAL_FAILURE(Do({"expect", "soldout", "yes"}));
}

TEST_F(VehicleShopTest, AnEarnedCarIsClaimedOnOnePressAndStaysClaimableAfterTheShopSellsOut) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    Vehicle* first = ForSale(UnlockType::achivement);
    Vehicle* second = ForSale(UnlockType::achivement, 1);
    ASSERT_TRUE(first && second);
    ASSERT_LT(first->price, second->price);
    Keys::MainLevelNo.Set(first->price - 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", first->veheicleName}));
    EXPECT_FALSE(Shop().startImg->gameObject()->activeSelf()) << "not earned yet: nothing to press";
    EXPECT_EQ(PriceOf(first), "LEVEL " + std::to_string(first->price + 1));

    // One more level completed earns it; the next opening offers it for free.
    ASSERT_NO_FATAL_FAILURE(Do({"back"}));
    world->RunSeconds(1.f);
    Keys::MainLevelNo.Set(first->price);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", first->veheicleName}));
    EXPECT_EQ(PriceOf(first), "FREE");
    EXPECT_EQ(Shop().startTxt->text, "CLAIM");
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    ASSERT_NO_FATAL_FAILURE(Do({"expect", first->veheicleName, "owned"}));
    EXPECT_EQ(Keys::CarsPurchased.Get(), 0) << "an earned car is not a purchase";
    EXPECT_EQ(DesignEvents("VehicleUnlock", first->veheicleName), 0);

    // Sold out: the shop tab still offers the next earned car.
    ASSERT_NO_FATAL_FAILURE(Do({"back"}));
    world->RunSeconds(1.f);
    Keys::CarsPurchased.Set(VehicleSelection::kCarsForSale);
    Keys::MainLevelNo.Set(second->price);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"expect", "tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"expect", "soldout", "yes"}));
    EXPECT_EQ(Shop().current(), second);
    EXPECT_TRUE(Shop().startImg->gameObject()->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    ASSERT_NO_FATAL_FAILURE(Do({"expect", second->veheicleName, "owned"}));
}

TEST_F(VehicleShopTest, AShopTabWithNothingLeftShowsComingSoonInsteadOfIndexingAnEmptyList) {
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    for (Vehicle* v : Shop().vehicles) Keys::VehicleOwned(v->veheicleName).Set(1);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Shop().shopContent->childCount(), 0);
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    EXPECT_EQ(Shop().tabIndex, 1);
    Shop().Chapter1(true);
    ASSERT_NO_FATAL_FAILURE(Do({"expect", "soldout", "yes"}));
}

TEST_F(VehicleShopTest, ACarStartingInTheLevelWearsItsStoredColourWheelsAndSpoiler) {
    // A profile that has worn the car before (option 0 of each kind is then stored as owned).
    const std::string name = "VehicleJeep";
    for (auto key :
         {&Keys::VehicleColorUnlocked, &Keys::VehicleWheelUnlocked, &Keys::VehicleSpoilerUnlocked}) {
        key(name, 0).Set(1);
    }
    Keys::VehicleColorUnlocked(name, 2).Set(1);
    Keys::VehicleSelectedColorId(name).Set(2);
    Keys::VehicleWheelUnlocked(name, 3).Set(1);
    Keys::VehicleSelectedWheelId(name).Set(3);
    Keys::VehicleSpoilerUnlocked(name, 1).Set(1);
    Keys::VehicleSelectedSpoilerId(name).Set(1);
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    Vehicle* jeep = Shop().VehicleAt(4);
    ASSERT_EQ(jeep->veheicleName, name);
    for (size_t k = 0; k < jeep->vehicleWheelImages.size(); ++k) {
        for (GameObject* model : jeep->vehicleWheelImages[k].Wheel)
            EXPECT_EQ(model->activeSelf(), k == 3) << k;
    }
    for (size_t k = 0; k < jeep->vehicleSpoilerImages.size(); ++k) {
        if (GameObject* spoiler = jeep->vehicleSpoilerImages[k].spoiler) {
            EXPECT_EQ(spoiler->activeSelf(), k == 1) << k;
        }
    }
    ASSERT_FALSE(jeep->bodyRenderers.empty());
    ASSERT_EQ(jeep->colorMaterials.size(), 5u);
    for (Renderer* r : jeep->bodyRenderers) EXPECT_EQ(r->sharedMaterial(), jeep->colorMaterials[2]);
}

TEST_F(VehicleShopTest, StoredOptionIdsOutOfRangeOrNotOwnedFallBackToOptionZero) {
    test::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    const std::string name = Shop().VehicleAt(4)->veheicleName;
    Keys::VehicleSelectedWheelId(name).Set(7);
    Keys::VehicleSelectedColorId(name).Set(-2);
    Keys::VehicleSelectedSpoilerId(name).Set(3);  // never unlocked
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Keys::VehicleSelectedWheelId(name).Get(), 0);
    EXPECT_EQ(Keys::VehicleSelectedColorId(name).Get(), 0);
    EXPECT_EQ(Keys::VehicleSelectedSpoilerId(name).Get(), 0);
    EXPECT_TRUE(log.ContainsError("stored wheel option 7 is out of range"));
    EXPECT_TRUE(log.ContainsError("stored spoiler option 3 is not owned"));
    EXPECT_TRUE(Shop().wheelButtons[0]->transform()->GetChild(2)->gameObject()->activeSelf());
}

// A store that refuses one key: the purchase that writes it must store nothing at all.
TEST_F(VehicleShopTest, APurchaseTheStoreRefusesHalfWayStoresNothing) {
    test::LogCapture log;
    auto store = std::make_unique<test::RefusingStore>();
    test::RefusingStore* refusing = store.get();
    PlayerPrefs::Install(std::move(store));
    ASSERT_NO_FATAL_FAILURE(BootWithShop());
    Vehicle* car = ForSale(UnlockType::coins);
    ASSERT_TRUE(car);
    Keys::CurrentCash.Set(car->price + 10);
    refusing->refusedKeys.insert(car->veheicleName);  // the ownership flag, written after the cash
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Do({"tab", "shop"}));
    ASSERT_NO_FATAL_FAILURE(Do({"select", car->veheicleName}));
    ASSERT_NO_FATAL_FAILURE(Do({"action"}));
    EXPECT_EQ(Keys::CurrentCash.Get(), car->price + 10);
    EXPECT_EQ(Keys::CarsPurchased.Get(), 0);
    EXPECT_FALSE(car->owned());
    EXPECT_EQ(car->transform()->parent(), Shop().shopContent.get());
    EXPECT_EQ(DesignEvents("VehicleUnlock", car->veheicleName), 0);
    EXPECT_TRUE(log.ContainsError("was not stored"));
}

TEST(GarageOption, TheCommandLineChoosesTheLevelsGarage) {
    auto parse = [](std::vector<std::string> args, std::string& error) {
        args.insert(args.begin(), "tapdrive");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    };
    std::string error;
    EXPECT_FALSE(parse({}, error)->garage.has_value());
    EXPECT_EQ(parse({"--garage", "vehicle_shop"}, error)->garage, GarageStyle::VehicleShop);
    EXPECT_EQ(parse({"--garage", "hub"}, error)->garage, GarageStyle::Hub);
    EXPECT_FALSE(parse({"--garage", "shop"}, error));
    EXPECT_NE(error.find("--garage"), std::string::npos);
}

}  // namespace
}  // namespace td
