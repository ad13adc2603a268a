// The garage hub and its car catalogue on the real level scene: a locked car is previewed and the
// car in use comes back on closing; cash buys at exactly the price and not one below; the third
// rewarded video unlocks a video car with the confetti; a count already past the requirement
// unlocks on the next video; a car chosen in the garage drives, is hit and loses a life.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/driving/camera_settings.h"
#include "game/flow/game_play.h"
#include "platform/follow_camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "tests/game/garage/garage_fixture.h"

namespace td::test {
namespace {

TEST_F(GarageTest, APreviewedLockedCarGivesWayToTheCarInUseOnClosing) {
    OpenGarage();
    // The garage camera has gone to the car view beside the car in use.
    world->RunFrames(60);
    GameObject* view = GameObject::Find("Car Selection");
    ASSERT_NE(view, nullptr);
    EXPECT_LT(Vector3::Distance(GamePlay::instance->carCamera->transform()->position(),
                                view->transform()->position()),
              0.05f);
    EXPECT_LT(Vector3::Distance(view->transform()->position(), Model(0)->transform()->position()), 9.f);
    EXPECT_TRUE(Active(Model(0)));
    EXPECT_TRUE(Active(Tile(0)->tick));
    TapTile(3);  // Roadster, 2,500 in cash
    EXPECT_TRUE(Active(Model(3))) << "the locked car is shown";
    EXPECT_FALSE(Active(Model(0)));
    EXPECT_TRUE(Active(Tile(3)->highlighter));
    EXPECT_TRUE(Active(Tile(3)->lockImage));
    EXPECT_TRUE(Active(Tile(0)->tick)) << "the tick stays on the car in use";
    EXPECT_FALSE(Active(Tile(3)->tick));
    EXPECT_EQ(Stored(Keys::CurrentCarInUse), 0);
    EXPECT_EQ(Stored(Keys::CarToShowInStart), 0);
    EXPECT_TRUE(Active(Hub()->unlockBtn_coins.get()));
    EXPECT_FALSE(Active(Hub()->unlockBtn_video.get()));
    EXPECT_EQ(CaptionOf(Hub()->unlockBtn_coins), "2,500");

    Close();
    EXPECT_FALSE(Hub()->IsShown());
    EXPECT_FALSE(Hub()->isInIap);
    auto* follow = GamePlay::instance->carCamera->GetComponent<FollowCamera>();
    // Once the camera has gone round the car to the follow view.
    EXPECT_TRUE(RunUntil([&] { return follow->enabled(); }, CameraSettings::kReturnDuration));
    EXPECT_EQ(follow->target.get(), Model(0)->transform()) << "the follow camera has the car in use again";
    EXPECT_EQ(Stored(Keys::ActivatedCar), Stored(Keys::CurrentCarInUse));
    EXPECT_EQ(Stored(Keys::ActivatedCar), 0);
    EXPECT_TRUE(Active(Model(0))) << "the car in use is back on its mark";
    EXPECT_FALSE(Active(Model(3)));
    EXPECT_TRUE(Active(UiAutomation::Find("ui_MainMenu")));
    EXPECT_TRUE(UiAutomation::CanTap(UiAutomation::Find(content::kSteeringControlName)).ok());
}

// A balance equal to the price buys (the shop nudge calls it affordable too); one below is
// refused with the notice and changes nothing.
TEST_F(GarageTest, CashBuysAtExactlyThePriceAndNotOneBelow) {
    struct Case {
        int32_t cash;
        bool bought;
    };
    for (const Case c : {Case{1000, true}, Case{999, false}}) {
        SCOPED_TRACE(c.cash);
        OpenGarage(c.cash);
        TapTile(1);  // Sedan, 1,000
        EXPECT_EQ(CaptionOf(Hub()->unlockBtn_coins), "1,000");
        Tap(content::kUnlockCoinsButtonName);
        EXPECT_EQ(Stored(Keys::CurrentCash), c.bought ? 0 : c.cash);
        EXPECT_EQ(Stored(Keys::CarOwned(1)), c.bought ? 1 : 0);
        EXPECT_EQ(Stored(Keys::CarClaimed(1)), c.bought ? 1 : 0);
        EXPECT_EQ(Stored(Keys::CurrentCarInUse), c.bought ? 1 : 0);
        EXPECT_EQ(Stored(Keys::CarToShowInStart), c.bought ? 1 : 0);
        EXPECT_EQ(Active(Hub()->noCoinsTxt), !c.bought);
        EXPECT_EQ(Active(Tile(1)->tick), c.bought);
        EXPECT_EQ(Active(Tile(1)->lockImage), !c.bought);
        EXPECT_EQ(Active(Hub()->unlockBtn_coins.get()), !c.bought);
        EXPECT_EQ(Active(Hub()->unlockConfetti->gameObject()), c.bought);
        if (c.bought) {
            Tap(content::kGarageBackButtonName);  // an owned car sells nothing twice either
            EXPECT_EQ(Stored(Keys::CurrentCash), 0);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GarageTest, TheThirdVideoUnlocksTheCarAndPlaysTheConfetti) {
    OpenGarage();
    TapTile(2);  // Taxi: three videos
    EXPECT_FALSE(Active(Hub()->unlockBtn_coins.get()));
    ASSERT_TRUE(Active(Hub()->unlockBtn_video.get()));
    EXPECT_EQ(TextOf(Hub()->unlockBtn_Txt), "Unlock");
    EXPECT_TRUE(Active(Tile(2)->priceContainer));
    EXPECT_EQ(TextOf(Tile(2)->priceTag), "0/3");
    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        EXPECT_FALSE(Active(Hub()->unlockConfetti->gameObject()));
        Tap(content::kUnlockVideoButtonName);
        ASSERT_TRUE(RunUntil([&] { return Stored(Keys::CarVideosWatched(2)) == video; }, 5))
            << "video not counted";
        world->RunFrames(1);
        if (video < 3) {
            EXPECT_EQ(TextOf(Tile(2)->priceTag), std::to_string(video) + "/3");
            EXPECT_EQ(Stored(Keys::CarOwned(2)), 0);
        }
    }
    EXPECT_EQ(Stored(Keys::CarOwned(2)), 1);
    EXPECT_EQ(Stored(Keys::CarClaimed(2)), 1);
    EXPECT_EQ(Stored(Keys::CurrentCarInUse), 2);
    EXPECT_EQ(Stored(Keys::CarToShowInStart), 2);
    EXPECT_TRUE(Active(Tile(2)->tick));
    EXPECT_FALSE(Active(Tile(2)->lockImage));
    EXPECT_FALSE(Active(Hub()->unlockBtn_video.get()));
    ASSERT_TRUE(Active(Hub()->unlockConfetti->gameObject()));
    EXPECT_TRUE(Hub()->unlockConfetti->isPlaying()) << "the confetti of the unlock";
}

// A count stored past the requirement (an earlier build compared for equality and never
// unlocked) unlocks on the next video; so does a requirement of 0 with NewShop's video button.
TEST_F(GarageTest, AVideoCountPastTheRequirementUnlocksOnTheNextVideo) {
    Keys::CarVideosWatched(5).Set(7);  // Pickup: two videos
    OpenGarage();
    TapTile(5);
    Tap(content::kUnlockVideoButtonName);
    ASSERT_TRUE(RunUntil([&] { return Stored(Keys::CarOwned(5)) == 1; }, 5));
    EXPECT_EQ(Stored(Keys::CarVideosWatched(5)), 8);
    EXPECT_EQ(Stored(Keys::CurrentCarInUse), 5);
}

TEST_F(GarageTest, NoVideoReadyRestartsTheNoticeAndCountsNothing) {
    OpenGarage();
    Ads()->SetRewardedReady(false);
    TapTile(2);
    Tap(content::kUnlockVideoButtonName);
    world->RunFrames(30);
    EXPECT_TRUE(Active(Hub()->noAdsTxt));
    EXPECT_EQ(Stored(Keys::CarVideosWatched(2)), 0);
    TapTile(0);
    EXPECT_FALSE(Active(Hub()->noAdsTxt)) << "a new selection clears the notice";
}

// With the remote switch NewShop on, every locked car offers both buttons side by side: the coin
// button charges NewCoins_required, the video label counts towards videos_required.
TEST_F(GarageTest, WithNewShopOnALockedCarOffersCashAndVideosSideBySide) {
    FindHeadlessServices().remoteConfig->SetServerValue("use_new_shop", Json(true));
    OpenGarage(2000);
    TapTile(1);  // Sedan: 1,000 with NewShop off, 1,500 with it on; two videos
    ASSERT_TRUE(Active(Hub()->unlockBtn_coins.get()));
    ASSERT_TRUE(Active(Hub()->unlockBtn_video.get()));
    EXPECT_EQ(CaptionOf(Hub()->unlockBtn_coins), "1,500");
    EXPECT_EQ(TextOf(Hub()->unlockBtn_Txt), "Unlock 0/2");
    EXPECT_FALSE(Active(Tile(1)->priceContainer)) << "no tag on the tile with NewShop on";
    EXPECT_FLOAT_EQ(Hub()->unlockBtn_coins->transform()->localPosition().x, -SelectionUI::kButtonsApart);
    EXPECT_FLOAT_EQ(Hub()->unlockBtn_video->transform()->localPosition().x, SelectionUI::kButtonsApart);
    Tap(content::kUnlockVideoButtonName);
    ASSERT_TRUE(RunUntil([&] { return Stored(Keys::CarVideosWatched(1)) == 1; }, 5));
    world->RunFrames(1);
    EXPECT_EQ(TextOf(Hub()->unlockBtn_Txt), "Unlock 1/2");
    Tap(content::kUnlockCoinsButtonName);
    EXPECT_EQ(Stored(Keys::CurrentCash), 500);
    EXPECT_EQ(Stored(Keys::CarOwned(1)), 1);
    TapTile(3);  // a Coins car at 3,000 with 500 left
    Tap(content::kUnlockCoinsButtonName);
    EXPECT_TRUE(Active(Hub()->noCoinsTxt));
    EXPECT_EQ(Stored(Keys::CurrentCash), 500);
}

// Stored choices the garage uses as indices: out of range or of another type, logged and read as
// the starter car; the garage opens and works.
TEST_F(GarageTest, StoredCarChoicesOutOfRangeOrOfAnotherTypeFallBackToTheStarterCar) {
    Keys::CurrentCarInUse.Set(40);
    PlayerPrefs::SetString("CarToShowInStart", "3");
    PlayerPrefs::SetFloat("currentColor_InUse0", 2.f);
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    OpenGarage();
    Log::SetSink(nullptr);
    auto logged = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("\"currentCar_InUse\" is 40, outside 0..11; using 0"));
    EXPECT_TRUE(logged("\"CarToShowInStart\" holds a text, not an index; using 0"));
    EXPECT_TRUE(logged("\"currentColor_InUse0\" holds a float, not an index; using 0"));
    EXPECT_TRUE(Active(Model(0)));
    EXPECT_TRUE(Active(Tile(0)->tick));
    EXPECT_EQ(GamePlay::instance->ActivatedCar(), 0);
    TapTile(3);
    EXPECT_TRUE(Active(Model(3)));
    Close();
    EXPECT_TRUE(Active(Model(0)));
    EXPECT_EQ(Stored(Keys::ActivatedCar), 0);
}

// The car chosen in the garage is the one play starts: it leaves its mark, and a hit on it
// costs a life (it used to stay frozen while the car taken at creation was released).
TEST_F(GarageTest, ACarChosenInTheGarageDrivesIsHitAndLosesALife) {
    Keys::CurrentCash.Set(5000);
    ASSERT_TRUE(BootToLevel(2));
    TapGarageButton();
    world->RunFrames(30);
    TapTile(1);
    Tap(content::kUnlockCoinsButtonName);
    Close();
    ASSERT_EQ(Stored(Keys::ActivatedCar), 1);
    GameObject* car = Model(1);
    ASSERT_TRUE(Active(car));
    EXPECT_FALSE(Active(Model(0)));

    // A wall across the road a little ahead of the car.
    const Vector3 start = car->transform()->position();
    const Vector3 ahead = car->transform()->forward();
    GameObject* wall = GameObject::Create("TestWall");
    wall->transform()->SetPositionAndRotation(start + ahead * 14.f + Vector3{0, 1, 0},
                                              car->transform()->rotation());
    wall->AddComponent<BoxCollider>()->size = {12, 3, 1};

    GameObject* control = UiAutomation::Find(content::kSteeringControlName);
    ASSERT_TRUE(UiAutomation::Press(control).ok());
    world->RunFrames(2);
    GamePlay* play = GamePlay::instance;
    ASSERT_TRUE(play->firstTimeClicked);
    EXPECT_EQ(play->ActiveCarObject(), car);
    EXPECT_EQ(car->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::None);
    EXPECT_TRUE(car->GetComponent<VehicleController>()->engineRunning());
    EXPECT_TRUE(car->GetComponent<CarController>()->canHit);
    ASSERT_TRUE(RunUntil([&] { return play->lives < 3; }, 10)) << "the car never hit the wall";
    UiAutomation::Release();
    EXPECT_GT(Vector3::Distance(car->transform()->position(), start), 5.f) << "it drove";
    EXPECT_EQ(play->lives, 2);
    EXPECT_EQ(CarController::instance.get(), car->GetComponent<CarController>());
}

}  // namespace
}  // namespace td::test
