// The garage's colour, wheel and spoiler catalogues and the steering wheels on the real level
// scene, tapped as a finger would: a colour bought for one car is not owned by another; a
// previewed wheel set or colour gives way to the one in use on closing; a locked item previewed
// on a tab comes off when the tab is left; cash buys at exactly the price and not one below; one
// video unlocks a spoiler; a purchase is one transaction in the SQLite store; the steering-wheel
// picture follows the turbo and comes back; stored indices out of range or of the wrong type fall
// back to slot 0.
#include <gtest/gtest.h>

#include "backends/sqlite/sqlite_store.h"
#include "content/garage/customisation_panels.h"
#include "content/levels/car_models.h"
#include "game/driving/ui_turbo_booster.h"
#include "game/garage/color_selection.h"
#include "game/garage/spoiler_selection.h"
#include "game/garage/steer_selection.h"
#include "game/garage/wheel_selection_new.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "tests/game/garage/garage_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

using content::CustomisationTileName;

class CustomisationTest : public GarageTest {
protected:
    void OpenTab(SelectionUI::Tab tab) {
        Tap(content::GarageTabName(tab));
        world->RunFrames(5);  // past the panel's refresh
    }
    void TapItem(SelectionUI::Tab tab, int slot) { Tap(CustomisationTileName(tab, slot)); }
    static void SetNewShop(bool on) {
        ASSERT_NE(ExampleRemoteConfigABtests::_instance.get(), nullptr);
        ExampleRemoteConfigABtests::_instance->NewShop = on;
    }
    CustomisationTile* ColorTile(int slot) const {
        return ColorSelection::ins->tiles[static_cast<size_t>(slot)];
    }
    Color BodyColor(int car) const { return Tile(car)->bodyMaterial->color(); }
    static Color Paint(int car, int slot) {
        return content::LoadCarModels()[static_cast<size_t>(car)].colors[static_cast<size_t>(slot)];
    }
    static bool Near(Color a, Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.01f;
    }
    Image* Pad() const { return SteerSelection::ins->steerImage; }
    bool Knob(int steer) const {
        GameObject* gear = SteerSelection::ins->dashboard[static_cast<size_t>(steer)].gear;
        return gear && gear->activeSelf();
    }
    SpriteHandle Picture(int steer) const {
        return SteerSelection::ins->dashboard[static_cast<size_t>(steer)].steer;
    }
};

TEST_F(CustomisationTest, AColourBoughtForOneCarIsNotOwnedByAnotherAndAPreviewGivesWayOnClosing) {
    Keys::CarOwned(1).Set(1);
    OpenGarage();
    OpenTab(SelectionUI::ColorsTab);
    TapItem(SelectionUI::ColorsTab, 2);
    EXPECT_TRUE(Active(ColorTile(2)->lockImage));
    EXPECT_TRUE(Near(BodyColor(0), Paint(0, 2))) << "the locked colour is previewed on the car";
    ASSERT_TRUE(Active(Hub()->unlockBtn_video.get())) << "NewShop off: one video";
    EXPECT_FALSE(Active(Hub()->unlockBtn_coins.get()));
    Tap(content::kUnlockVideoButtonName);
    ASSERT_TRUE(RunUntil([&] { return Stored(Keys::ColorOwned(0, 2)) == 1; }, 5)) << "the video unlocks it";
    EXPECT_EQ(Stored(Keys::ColorInUse(0)), 2);
    EXPECT_TRUE(Active(ColorTile(2)->tick));
    EXPECT_FALSE(Active(ColorTile(2)->lockImage));

    // Car 1 in use: its own colour 2 is still locked.
    OpenTab(SelectionUI::CarsTab);
    TapTile(1);
    OpenTab(SelectionUI::ColorsTab);
    world->RunFrames(5);
    EXPECT_EQ(Stored(Keys::ColorOwned(1, 2)), 0);
    EXPECT_TRUE(Active(ColorTile(2)->lockImage)) << "colour 2 bought for car 0 is locked on car 1";
    EXPECT_TRUE(Active(ColorTile(0)->tick));
    EXPECT_EQ(ColorTile(2)->thumbnil->sprite, Tile(1)->colorSprites[2]) << "car 1's own thumbnails";
    TapItem(SelectionUI::ColorsTab, 3);
    EXPECT_TRUE(Near(BodyColor(1), Paint(1, 3)));
    Close();
    EXPECT_TRUE(Near(BodyColor(1), Paint(1, 0))) << "the colour in use is back after the preview";
    EXPECT_TRUE(Near(BodyColor(0), Paint(0, 2))) << "car 0 keeps the colour it owns";
    EXPECT_EQ(Stored(Keys::ColorInUse(1)), 0);
}

TEST_F(CustomisationTest, APreviewedWheelSetShowsOnTheCarAndTheSetInUseComesBack) {
    OpenGarage();
    OpenTab(SelectionUI::WheelsTab);
    const auto& sets = Tile(0)->wheels;
    ASSERT_EQ(sets.size(), 5u);
    TapItem(SelectionUI::WheelsTab, 3);
    for (GameObject* w : sets[3].wheel_Models) EXPECT_TRUE(Active(w)) << "set 3 on the car";
    for (GameObject* w : sets[0].wheel_Models) EXPECT_FALSE(Active(w));
    EXPECT_EQ(Stored(Keys::WheelInUse(0)), 0);
    Close();
    for (GameObject* w : sets[0].wheel_Models) EXPECT_TRUE(Active(w)) << "the set in use is back";
    for (GameObject* w : sets[3].wheel_Models) EXPECT_FALSE(Active(w));
}

// A locked item previewed on its tab is taken off when the player leaves that tab, for another
// tab or straight out of the garage: the item in use is shown again (nothing was bought).
TEST_F(CustomisationTest, APreviewOfALockedItemIsTakenOffWhenItsTabIsLeftOrTheGarageCloses) {
    struct Case {
        const char* what;
        SelectionUI::Tab tab;
        int locked;             // a locked slot on car 0 (slot 0 is in use)
        SelectionUI::Tab next;  // the tab gone to; CarsTab with `close`
        bool close;             // leave by BACK instead
    };
    const Case cases[] = {
        {"spoiler, to the steering wheels", SelectionUI::SpoilersTab, 4, SelectionUI::SteersTab, false},
        {"spoiler, to the cars", SelectionUI::SpoilersTab, 3, SelectionUI::CarsTab, false},
        {"colour, to the steering wheels", SelectionUI::ColorsTab, 2, SelectionUI::SteersTab, false},
        {"wheel set, to the spoilers", SelectionUI::WheelsTab, 3, SelectionUI::SpoilersTab, false},
        {"steering wheel, to the colours", SelectionUI::SteersTab, 2, SelectionUI::ColorsTab, false},
        {"steering wheel, to the cars", SelectionUI::SteersTab, 2, SelectionUI::CarsTab, false},
        {"spoiler, out of the garage", SelectionUI::SpoilersTab, 4, SelectionUI::CarsTab, true},
        {"steering wheel, out of the garage", SelectionUI::SteersTab, 2, SelectionUI::CarsTab, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenGarage();
        // What the car and the menu show of the tab's kind: slot `slot` of it.
        auto shows = [&](int slot) {
            switch (c.tab) {
                case SelectionUI::ColorsTab:
                    return Near(BodyColor(0), Paint(0, slot));
                case SelectionUI::WheelsTab: {
                    bool all = true;
                    for (GameObject* w : Tile(0)->wheels[static_cast<size_t>(slot)].wheel_Models)
                        all = all && Active(w);
                    return all;
                }
                case SelectionUI::SpoilersTab:
                    return Active(Tile(0)->spoilers[static_cast<size_t>(slot)]);
                default:
                    return Pad()->sprite == Picture(slot) && Knob(slot);
            }
        };
        OpenTab(c.tab);
        TapItem(c.tab, c.locked);
        ASSERT_TRUE(shows(c.locked)) << "the locked item is previewed";
        if (c.close) {
            Close();
        } else {
            OpenTab(c.next);
        }
        EXPECT_TRUE(shows(0)) << "the item in use is back";
        EXPECT_FALSE(shows(c.locked)) << "the preview stays";
        if (!c.close) {
            Close();
            EXPECT_TRUE(shows(0)) << "and after closing";
        }
        TearDown();
        SetUp();
    }
}

// A tab opens on the item in use, owned: no unlock button is offered for it, whatever the frame
// rate. Every tile of the tab refreshes its lock when it is enabled, and the panel selects the
// item in use a little later; on a slow frame both come due in the same frame, and the last
// locked tile's refresh put the unlock buttons up for the item in use (seen in a window).
TEST_F(CustomisationTest, ATabOpensOnTheItemInUseWithoutAnUnlockButtonAtAnyFrameRate) {
    struct Case {
        SelectionUI::Tab tab;
        int framesPerSecond;
        bool newShop;
    };
    const Case cases[] = {
        {SelectionUI::ColorsTab, 60, false},   {SelectionUI::ColorsTab, 30, false},
        {SelectionUI::WheelsTab, 30, false},   {SelectionUI::SpoilersTab, 30, false},
        {SelectionUI::SpoilersTab, 20, false}, {SelectionUI::WheelsTab, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " at " << c.framesPerSecond
                                        << " frames a second, NewShop " << c.newShop);
        OpenGarage();
        SetNewShop(c.newShop);
        world->time.targetFrameRate = c.framesPerSecond;
        Tap(content::GarageTabName(c.tab));
        world->RunSeconds(0.5);
        EXPECT_FALSE(Active(Hub()->unlockBtn_video.get())) << "a video offered for the item in use";
        EXPECT_FALSE(Active(Hub()->unlockBtn_coins.get())) << "a price offered for the item in use";
        // The locked items still show their locks and still offer themselves when tapped.
        TapItem(c.tab, 2);
        EXPECT_TRUE(Active(Hub()->unlockBtn_video.get())) << "no video offered for a locked item";
        EXPECT_EQ(Active(Hub()->unlockBtn_coins.get()), c.newShop);
        TearDown();
        SetUp();
    }
}

// NewShop on: a wheel set costs its price on the car in use's record; a balance equal to the
// price buys (as the nudge promises), one below is refused and changes nothing.
TEST_F(CustomisationTest, CashBuysAWheelSetAtExactlyThePriceAndNotOneBelow) {
    const int32_t price = 600;  // car 0, wheel set 3 (Config/car_catalogue.json)
    for (const int32_t cash : {price, price - 1}) {
        SCOPED_TRACE(cash);
        const bool bought = cash >= price;
        OpenGarage(cash);
        SetNewShop(true);
        OpenTab(SelectionUI::WheelsTab);
        TapItem(SelectionUI::WheelsTab, 3);
        ASSERT_TRUE(Active(Hub()->unlockBtn_coins.get()));
        EXPECT_EQ(CaptionOf(Hub()->unlockBtn_coins), "600");
        EXPECT_EQ(TextOf(Hub()->unlockBtn_Txt), "Unlock 0/1");
        Tap(content::kUnlockCoinsButtonName);
        EXPECT_EQ(Stored(Keys::CurrentCash), bought ? 0 : cash);
        EXPECT_EQ(Stored(Keys::WheelOwned(0, 3)), bought ? 1 : 0);
        EXPECT_EQ(Stored(Keys::WheelInUse(0)), bought ? 3 : 0);
        EXPECT_EQ(Active(Hub()->noCoinsTxt), !bought);
        TearDown();
        SetUp();
    }
}

TEST_F(CustomisationTest, OneVideoUnlocksTheTappedSpoilerForTheCarInUse) {
    OpenGarage();
    OpenTab(SelectionUI::SpoilersTab);
    TapItem(SelectionUI::SpoilersTab, 4);
    Tap(content::kUnlockVideoButtonName);
    ASSERT_TRUE(RunUntil([&] { return Stored(Keys::SpoilerOwned(0, 4)) == 1; }, 5));
    EXPECT_EQ(Stored(Keys::SpoilerInUse(0)), 4);
    EXPECT_EQ(SpoilerSelection::ins->current_InUse, 4);
    Close();
    EXPECT_TRUE(Active(Tile(0)->spoilers[4])) << "the car wears it after closing";
    EXPECT_FALSE(Active(Tile(0)->spoilers[0]));
    EXPECT_EQ(Stored(Keys::SpoilerOwned(1, 4)), 0);
}

// A store that dies at the ownership write: the purchase is one transaction, so the cash stays.
class DyingAtKey final : public KeyValueStore {
public:
    explicit DyingAtKey(std::unique_ptr<SqliteStore> s) : store(std::move(s)) {}
    std::unique_ptr<SqliteStore> store;
    std::string dieAt;
    bool Get(std::string_view key, StoredValue& value) override { return store->Get(key, value); }
    bool Set(std::string_view key, const StoredValue& value) override {
        return key != dieAt && store->Set(key, value);
    }
    bool Has(std::string_view key) override { return store->Has(key); }
    bool Delete(std::string_view key) override { return store->Delete(key); }
    bool DeleteAll() override { return store->DeleteAll(); }
    bool Flush() override { return store->Flush(); }
    bool Begin() override { return store->Begin(); }
    bool Commit() override { return store->Commit(); }
    bool Rollback() override { return store->Rollback(); }
};

TEST_F(CustomisationTest, APurchaseCutBeforeTheOwnershipIsStoredLosesNoCashInTheSqliteStore) {
    TempDir dir;
    std::string error;
    auto sqlite = SqliteStore::Open(dir.File("prefs.db"), &error);
    ASSERT_TRUE(sqlite) << error;
    auto dying = std::make_unique<DyingAtKey>(std::move(sqlite));
    DyingAtKey* store = dying.get();
    PlayerPrefs::Install(std::move(dying));
    OpenGarage(1500);
    store->dieAt = Keys::SteerOwned(1).name;
    OpenTab(SelectionUI::SteersTab);
    TapItem(SelectionUI::SteersTab, 1);  // Sport, 1,500
    Tap(content::kUnlockCoinsButtonName);
    PlayerPrefs::Install(nullptr);

    auto reopened = SqliteStore::Open(dir.File("prefs.db"), &error);
    ASSERT_TRUE(reopened) << error;
    StoredValue cash, owned;
    ASSERT_TRUE(reopened->Get(Keys::CurrentCash.name, cash));
    EXPECT_EQ(std::get<int32_t>(cash), 1500) << "the cash was not taken";
    EXPECT_FALSE(reopened->Get(Keys::SteerOwned(1).name, owned)) << "nor the steering wheel granted";
}

TEST_F(CustomisationTest, ASteeringWheelIsPreviewedOnTheMenuBoughtForEveryCarAndComesBackAfterTheTurbo) {
    OpenGarage(1500);
    ASSERT_NE(Pad(), nullptr);
    EXPECT_EQ(Pad()->sprite, Picture(0));
    OpenTab(SelectionUI::SteersTab);
    TapItem(SelectionUI::SteersTab, 2);  // Rally: two videos
    EXPECT_EQ(Pad()->sprite, Picture(2)) << "a locked steering wheel is previewed";
    EXPECT_EQ(SteerSelection::ins->previewImage->sprite, Picture(2));
    EXPECT_TRUE(Knob(2)) << "its gear knob, on the menu's gear bar";
    EXPECT_FALSE(Knob(0));
    EXPECT_EQ(TextOf(SteerSelection::ins->allSteers[2]->priceTag), "0/2");
    Tap(content::kUnlockVideoButtonName);
    ASSERT_TRUE(RunUntil([&] { return Stored(Keys::SteerVideosWatched(2)) == 1; }, 5));
    world->RunFrames(1);
    EXPECT_EQ(TextOf(SteerSelection::ins->allSteers[2]->priceTag), "1/2");
    EXPECT_EQ(Stored(Keys::SteerOwned(2)), 0);

    TapItem(SelectionUI::SteersTab, 1);  // Sport: exactly the 1,500 it costs
    Tap(content::kUnlockCoinsButtonName);
    EXPECT_EQ(Stored(Keys::SteerOwned(1)), 1);
    EXPECT_EQ(Stored(Keys::CurrentCash), 0);
    EXPECT_EQ(Stored(Keys::CurrentSteerInUse), 1);
    Close();
    EXPECT_EQ(Pad()->sprite, Picture(1)) << "the steering wheel in use on the menu";
    EXPECT_TRUE(Knob(1));
    EXPECT_FALSE(Knob(2));

    UITurboBooster::OnActivateLevelTurbo.Invoke();
    ASSERT_TRUE(Hub()->_spriteTurboSteer);
    EXPECT_EQ(Pad()->sprite, Hub()->_spriteTurboSteer) << "the turbo's picture while the turbo runs";
    Hub()->SetEnabled(false);
    EXPECT_EQ(Pad()->sprite, Picture(1)) << "and the steering wheel in use comes back";
}

TEST_F(CustomisationTest, StoredIndicesOutOfRangeOrOfTheWrongTypeFallBackToSlotZero) {
    LogCapture log;
    Keys::ColorInUse(0).Set(9);
    Keys::WheelInUse(0).Set(-2);
    PlayerPrefs::SetString(Keys::SpoilerInUse(0).name, "wing");
    PlayerPrefs::SetFloat(Keys::CurrentSteerInUse.name, 1.5f);
    OpenGarage();
    world->RunFrames(30);
    EXPECT_TRUE(Near(BodyColor(0), Paint(0, 0)));
    for (GameObject* w : Tile(0)->wheels[0].wheel_Models) EXPECT_TRUE(Active(w));
    EXPECT_TRUE(Active(Tile(0)->spoilers[0]));
    EXPECT_EQ(Pad()->sprite, Picture(0));
    for (const std::string& key : {Keys::ColorInUse(0).name, Keys::WheelInUse(0).name,
                                   Keys::SpoilerInUse(0).name, Keys::CurrentSteerInUse.name})
        EXPECT_TRUE(log.Contains(key)) << key << " is logged";
}

}  // namespace
}  // namespace td::test
