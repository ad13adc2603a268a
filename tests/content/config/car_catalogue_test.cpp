// The car catalogue: the shipped file gives one record per player car, every stored key it leads
// to is distinct from every other key of the game, and a bad entry refuses the catalogue with the
// file, the entry and the key named. The tuning's garage switch reads "hub" or "vehicle_shop".
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/config/car_catalogue_config.h"
#include "content/config/tuning_config.h"
#include "content/levels/car_models.h"
#include "game/flow/player_keys.h"
#include "tests/content/content_fixture.h"
#include "tests/support/json_text.h"

namespace td::test {
namespace {

// GoogleTest builds a new fixture object for each TEST_F, so each test starts with its own World
// and nothing loaded in one test is left for the next.
class CarCatalogueTest : public ::testing::Test {
protected:
    // No test names this member. It matters because it is built before the test body and destroyed
    // after it, so the loaders run while a World exists.
    World world;
};

TEST_F(CarCatalogueTest, TheShippedCatalogueHasOneRecordPerPlayerCar) {
    LogCapture log;
    const auto catalogue = content::LoadCarCatalogue();
    const auto models = content::LoadCarModels();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    // Both size checks are asserted, not expected, because the code below indexes models by car.id
    // and reads cars[0] and cars[4]; a short list must end the test here.
    ASSERT_EQ(catalogue->size(), 12);
    ASSERT_EQ(catalogue->size(), static_cast<int32_t>(models.size())) << "a record per car model";
    for (const CarRecord& car : catalogue->cars) {
        SCOPED_TRACE(car.name);
        EXPECT_EQ(car.name, models[static_cast<size_t>(car.id)].name)
            << "the record and the model are one car";
        // Slot 0 has to cost nothing because each car owns it from the start; the reader refuses a
        // wheel list that begins with 9 for the same reason.
        EXPECT_EQ(car.colorPrices[0], 0);
        EXPECT_EQ(car.wheelPrices[0], 0);
    }
    EXPECT_EQ(catalogue->cars[0].CashPrice(false), 0) << "the starter car";
    EXPECT_TRUE(catalogue->cars[4].unlockedFlag) << "the vehicle shop starts from its vehicle 4";
    EXPECT_FALSE(catalogue->FillRewardCars().empty());
    EXPECT_FALSE(catalogue->LevelRewardCars().empty());
}

// Every key that a car of the catalogue leads to, in both garages, next to the fixed keys.
TEST_F(CarCatalogueTest, NoStoredKeyOfOneCarSpellsAnotherKey) {
    const auto catalogue = content::LoadCarCatalogue();
    std::vector<std::string> keys;
    for (const Keys::IntKey* k :
         {&Keys::MainLevelNo, &Keys::ListLevelNo, &Keys::LevelId, &Keys::RateUsDemo, &Keys::EnvNo,
          &Keys::CurrentCash, &Keys::RawardedCar, &Keys::RawardCarIndex, &Keys::AlreadyBoughtTurbo,
          &Keys::CanPlaySound, &Keys::CanHaptic, &Keys::CurrentCarInUse, &Keys::CarToShowInStart,
          &Keys::ActivatedCar, &Keys::CurrentSteerInUse, &Keys::WatchedAdds, &Keys::CarsPurchased,
          &Keys::RateKM})
        keys.push_back(k->name);
    // These four are listed by name because a braced list in a range-for needs one element type,
    // and the name is what the check compares.
    for (const std::string& k : {Keys::Coins.name, Keys::RewardProgression.name, Keys::ProgressImage.name,
                                 Keys::DateLastVipReward.name})
        keys.push_back(k);
    for (const CarRecord& car : catalogue->cars) {
        const int32_t id = car.id;
        const std::string& n = car.veheicleName;
        // The keys are temporaries that live only as long as this loop. push_back copies each name
        // into the vector, so nothing in it refers to them afterwards.
        for (const Keys::IntKey& k : {Keys::CarOwned(id), Keys::CarVideosWatched(id), Keys::CarClaimed(id),
                                      Keys::ColorInUse(id), Keys::WheelInUse(id), Keys::SpoilerInUse(id),
                                      Keys::VehicleOwned(n), Keys::VehicleSelectedColorId(n),
                                      Keys::VehicleSelectedWheelId(n), Keys::VehicleSelectedSpoilerId(n)})
            keys.push_back(k.name);
        // One slot count serves colors, wheels and spoilers, so spoiler keys are checked even for
        // slots that a car's spoiler list leaves out.
        for (int32_t slot = 0; slot < CarRecord::kColors; ++slot) {
            for (const Keys::IntKey& k :
                 {Keys::ColorOwned(id, slot), Keys::WheelOwned(id, slot), Keys::SpoilerOwned(id, slot),
                  Keys::VehicleColorUnlocked(n, slot), Keys::VehicleWheelUnlocked(n, slot),
                  Keys::VehicleSpoilerUnlocked(n, slot)})
                keys.push_back(k.name);
        }
    }
    // The number of steers is written here and not read from the catalogue, so the keys of a ninth
    // one are covered only if this bound grows with it.
    for (int32_t steer = 0; steer < 8; ++steer) {
        keys.push_back(Keys::SteerOwned(steer).name);
        keys.push_back(Keys::SteerVideosWatched(steer).name);
    }
    std::set<std::string> seen;
    // insert() gives false in second when the name is already in the set. Finished names are
    // compared, not their parts, so two different id and slot pairs that spell one string are
    // caught, and EXPECT lets the loop report each clash.
    for (const std::string& k : keys) EXPECT_TRUE(seen.insert(k).second) << k << " is reached twice";
}

TEST_F(CarCatalogueTest, ABadEntryRefusesTheCatalogueNamingTheFileTheEntryAndTheKey) {
    // This entry must stay valid by itself: it is cars[0] in nearly all the cases, so an error in
    // it would hide the one that a case expects in cars[1].
    const std::string good =
        R"({"id": 0, "name": "Hatch", "priceType": "Coins", "coins_required": 0, "NewCoins_required": 0,
            "videos_required": 0, "Oldvideos_required": 0,
            "shop": {"veheicleName": "VehicleHatch", "uLock": "coins", "price": 0},
            "rewards": {"fill": false, "levelUp": false},
            "colors": [0, 1, 2, 3, 4], "wheels": [0, 1, 2, 3, 4], "spoilers": []})";
    // The second entry, which is the first one with one value changed.
    auto second = [&](const std::string& from, const std::string& to) {
        std::string e = good;
        // The id and the vehicle name change first, so that the copy does not clash with entry 0.
        // A case must therefore search for the changed text, "id": 1 or VehicleSedan. The counts 7
        // and 12 are the lengths of the replaced texts.
        e.replace(e.find(R"("id": 0)"), 7, R"("id": 1)");
        e.replace(e.find("VehicleHatch"), 12, "VehicleSedan");
        const size_t at = e.find(from);
        // ASSERT cannot be used in a lambda that returns a value, so the failure is recorded and
        // the next line skips the replace, which would throw for a position of npos.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) e.replace(at, from.size(), to);
        return R"({"cars": [)" + good + "," + e + "]}";
    };
    struct Case {
        std::string document;
        const char* error;
    };
    // The searched texts include quotes and neighbours so that the first match is the intended
    // one: "coins_required" with its opening quote does not match inside "NewCoins_required", and
    // the colors list is told from the wheels list by the key after it. Each edit also leaves
    // valid JSON. The last case, for example, moves the old shop object under "x" to keep the
    // braces balanced.
    const Case cases[] = {
        {R"({"cars": []})", "car_catalogue.json: cars: expected a list of cars"},
        {R"({"cars": [)" + good + ", 3]}", "car_catalogue.json: cars[1]: is not an object"},
        {second(R"("id": 1)", R"("id": 2)"), "cars[1].id: 2 must equal the car's position 1"},
        {second(R"("coins_required": 0)", R"("coins_required": -5)"),
         "cars[1].coins_required: -5 is below 0"},
        {second(R"("coins_required": 0)", R"("coins_required": "500")"),
         "cars[1].coins_required: \"500\" is not a whole number"},
        {second(R"("videos_required": 0, )", ""), "cars[1].videos_required: missing"},
        {second(R"("priceType": "Coins")", R"("priceType": "Gold")"),
         "cars[1].priceType: \"Gold\" is not Coins"},
        {second(R"("uLock": "coins")", R"("uLock": "free")"), "cars[1].shop.uLock: \"free\" is not coins"},
        {second("VehicleSedan", "Car3"), "cars[1].shop.veheicleName: \"Car3\" is not \"Vehicle\""},
        {second("VehicleSedan", "VehicleSedan2"), "cars[1].shop.veheicleName: \"VehicleSedan2\" is not"},
        {second("VehicleSedan", "VehicleHatchback"),
         "cars[1].shop.veheicleName: \"VehicleHatchback\" and car 0's \"VehicleHatch\" would share stored "
         "keys"},
        {second("[0, 1, 2, 3, 4], \"wheels\"", "[0, 1, 2], \"wheels\""),
         "cars[1].colors: [0,1,2] is not a list of 5"},
        {second("\"wheels\": [0, 1", "\"wheels\": [9, 1"), "cars[1].wheels[0]: slot 0 is owned by every car"},
        {second("\"spoilers\": []", "\"spoilers\": [0, 1, 2, 3, 4, 5]"),
         "cars[1].spoilers: [0,1,2,3,4,5] is not a list of 0 to 5"},
        {second(R"("fill": false)", R"("fill": 1)"), "cars[1].rewards.fill: 1 is not true or false"},
        {second(R"("shop": {)", R"("shop": 7, "x": {)"), "cars[1].shop: 7 is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const Json doc = ParseJson(c.document);
        // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
        std::string error;
        const CarCatalogue read = content::ReadCarCatalogue(&doc, "Config/car_catalogue.json", error);
        // One bad entry empties the whole result, although cars[0] is valid in nearly all the
        // cases.
        EXPECT_TRUE(read.empty());
        // A substring search lets a case leave out the file name or the end of the message, and
        // lets "car_catalogue.json" match the longer path passed above.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // An empty search text is found at position 0 and replaced by nothing, so this is the document
    // without a fault. Its two cars show that each refusal above comes from the one changed value.
    const Json both = ParseJson(second("", ""));
    std::string error;
    EXPECT_EQ(content::ReadCarCatalogue(&both, "f", error).size(), 2) << error;
}

TEST_F(CarCatalogueTest, TheGarageStyleIsTheHubUnlessTheTuningNamesTheVehicleShop) {
    LogCapture log;
    EXPECT_EQ(content::LoadTuning()->garageStyle, GarageStyle::Hub) << "the shipped choice";
    const Json shop = ParseJson(R"({"GarageStyle": "vehicle_shop"})");
    EXPECT_EQ(content::ReadTuning(&shop, "t.json").garageStyle, GarageStyle::VehicleShop);
    const Json empty = ParseJson("{}");
    EXPECT_EQ(content::ReadTuning(&empty, "t.json").garageStyle, GarageStyle::Hub);
    // Checked before the bad document is read, because that read logs an error on purpose. Up to
    // here a missing GarageStyle has to give the hub silently.
    EXPECT_TRUE(log.Errors().empty());
    const Json bad = ParseJson(R"({"GarageStyle": "both"})");
    EXPECT_EQ(content::ReadTuning(&bad, "t.json").garageStyle, GarageStyle::Hub);
    EXPECT_TRUE(
        log.ContainsError("t.json: GarageStyle: \"both\" is not \"hub\" or \"vehicle_shop\"; using \"hub\""));
}

}  // namespace
}  // namespace td::test
