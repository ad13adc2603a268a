// The shipped cars and steering wheels: twelve distinct models with their colours, wheel sets
// and spoilers; every garage resource they name is there and matches the data (so a change to the
// data without re-rendering the pictures is caught); bad data is refused naming file and entry;
// on the real level the wheel set shown is the one the vehicle turns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/levels/car_models.h"
#include "content/levels/steering_wheels.h"
#include "platform/resources.h"
#include "platform/vehicle.h"
#include "tests/content/levels/level_fixture.h"

namespace td::test {
namespace {

using content::CarModelData;
using ::testing::HasSubstr;

// Compares red, green and blue only; alpha is ignored. The tolerance of 0.003 is below one step of
// an 8-bit channel (1/255, about 0.0039), so #111111 and #121111 count as different while float
// rounding passes. The same test serves both ways here: a car's own colours must not be near each
// other, and a body material must be near its colour in the data.
bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.003f && std::fabs(a.g - b.g) < 0.003f && std::fabs(a.b - b.b) < 0.003f;
}

TEST(CarContent, TwelveDistinctCarsEachWithFiveColoursWheelSetsAndSpoilers) {
    World world;
    const std::vector<CarModelData> cars = content::LoadCarModels();
    // Guards the checks below, which would all pass on an empty list: the loop would not run and
    // both sets would match a size of zero.
    ASSERT_GE(cars.size(), 12u);
    // Sets drop duplicates, so two cars sharing a style leave the set one short of the car count,
    // and the comparisons after the loop fail.
    std::set<std::string> styles, names;
    for (const CarModelData& car : cars) {
        SCOPED_TRACE(car.name);
        styles.insert(car.style);
        names.insert(car.name);
        // An assertion that stops the test, because the pair loops index colours 0 to 4. They
        // compare each pair once, ten pairs per car.
        ASSERT_EQ(car.colors.size(), 5u);
        for (size_t i = 0; i < 5; ++i)
            for (size_t j = i + 1; j < 5; ++j)
                EXPECT_FALSE(Near(car.colors[i], car.colors[j])) << "colours " << i << " and " << j;

        content::CarModel model = content::BuildCarModel(car, nullptr);
        ASSERT_EQ(model.wheels.size(), 4u);
        ASSERT_EQ(model.wheelSets.size(), 5u);
        // Indexed as [set][corner]: five sets of four wheels. The corner order must be the same as
        // in model.wheels, since each piece is matched with its wheel by that index.
        for (size_t set = 0; set < 5; ++set) {
            ASSERT_EQ(model.wheelSets[set].size(), 4u);
            for (size_t corner = 0; corner < 4; ++corner) {
                GameObject* w = model.wheelSets[set][corner];
                EXPECT_EQ(w->transform()->parent(), model.wheels[corner]->transform())
                    << "set " << set << " hangs on the wheel the vehicle turns";
                // All five sets exist at once and only the first is active, so another set is
                // shown by switching objects on and off, as the level test further down does.
                EXPECT_EQ(w->activeSelf(), set == 0);
                EXPECT_NE(w->GetComponent<MeshRenderer>(), nullptr);
            }
        }
        ASSERT_EQ(model.spoilers.size(), 5u);
        EXPECT_TRUE(model.spoilers[0]->activeSelf());
        // Slot 0 is an active object with nothing to draw. That keeps five slots in step with the
        // data, so "none" needs no special index.
        EXPECT_EQ(model.spoilers[0]->GetComponent<MeshRenderer>(), nullptr) << "slot 0 is no spoiler";
        for (size_t slot = 1; slot < 5; ++slot) {
            EXPECT_FALSE(model.spoilers[slot]->activeSelf());
            EXPECT_NE(model.spoilers[slot]->GetComponent<MeshRenderer>(), nullptr);
        }
        Transform* body = model.body->transform();
        // Compares pointers, not colours: the body must use the very material object the model
        // hands out, or a change made through bodyMaterial would not show on the body.
        EXPECT_EQ(model.body->GetComponent<MeshRenderer>()->sharedMaterial(), model.bodyMaterial);
        EXPECT_NE(body->Find("Windows"), nullptr);
        EXPECT_NE(body->Find("TailLamp"), nullptr);
        EXPECT_NE(model.brakeLights, nullptr);
        // Removes the model before the next car is built, so that models do not pile up in the
        // world during the loop.
        DestroyImmediate(model.root);
    }
    EXPECT_EQ(styles.size(), cars.size()) << "every car has a model of its own";
    EXPECT_EQ(names.size(), cars.size());
}

// The pictures and body materials are generated (tapdrive --render-thumbnails); this fails when
// the data changed and they were not made again, or when one is missing.
TEST(CarContent, EveryGarageResourceIsShippedAndMatchesTheData) {
    World world;
    for (const CarModelData& car : content::LoadCarModels()) {
        // Built from the car's id, not its place in the list. For id 3 and slot 2 the paths become
        // CarData/Car3/Body/2, CarData/Car3/Color/2 and so on.
        const std::string folder = "CarData/Car" + std::to_string(car.id) + "/";
        for (int slot = 0; slot < 5; ++slot) {
            const std::string s = std::to_string(slot);
            SCOPED_TRACE(folder + s);
            auto material = Resources::Load<Material>(folder + "Body/" + s);
            ASSERT_NE(material, nullptr);
            // Slot n of the folder belongs to colour n of the data, so reordering the colours
            // fails here even when the set of colours is unchanged.
            EXPECT_TRUE(Near(material->color(), car.colors[static_cast<size_t>(slot)]));
            EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), car.gloss);
            // Five slots of three pictures make fifteen sprites per car, next to its five body
            // materials.
            for (const char* kind : {"Color/", "Wheel/", "Spoiler/"}) {
                SpriteHandle sprite = Resources::Load<Sprite>(folder + kind + s);
                ASSERT_TRUE(sprite) << kind;
                EXPECT_EQ(sprite->width, 128);
                EXPECT_EQ(sprite->height, 128);
            }
        }
    }
    const content::SteeringWheelCatalogue steers = content::LoadSteeringWheels();
    ASSERT_GE(steers.steers.size(), 6u);
    for (const content::SteeringWheelData& s : steers.steers)
        EXPECT_TRUE(Resources::Load<Sprite>(content::SteeringWheelPicturePath(s.id))) << s.name;
    // The turbo wheel is not an entry of the steers list and has a picture path of its own, so the
    // loop above does not cover it.
    EXPECT_TRUE(Resources::Load<Sprite>(content::TurboSteeringWheelPicturePath()));
}

// A piece of JSON without outer braces, to be joined by CarsFile. Four of the sets give only a
// name, which the accepted file below shows to be enough.
constexpr const char* kWheelSets =
    R"("wheelSets": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e", "spokes": 5}])";
constexpr const char* kSpoilers =
    R"("spoilers": [{"kind": "none"}, {"kind": "lip"}, {"kind": "wing"}, {"kind": "high"}, {"kind": "gt", "paint": "#101010"}])";
// Unlike the two pieces above, this one belongs inside a car entry, not at the top level of the
// file.
constexpr const char* kColors = R"("colors": ["#111111", "#222222", "#333333", "#444444", "#555555"])";

// Joins the pieces as plain text. The car argument may hold several entries separated by commas,
// as in the unknown style case, which puts a second car after the good one.
std::string CarsFile(const std::string& wheelSets, const std::string& spoilers, const std::string& car) {
    return "{" + wheelSets + ", " + spoilers + R"(, "cars": [)" + car + "]}";
}

TEST(CarContent, BadCarDataIsRefusedNamingTheFileAndTheEntry) {
    const std::string good = std::string(R"({"id": 0, "style": "sedan", )") + kColors + "}";
    struct Case {
        std::string text, expected;
    } cases[] = {
        {CarsFile(kWheelSets, kSpoilers, R"({"id": 0, "colors": ["#111111"]})"),
         "cars.json: cars[0]: colors: expected a list of 5"},
        {CarsFile(kWheelSets, kSpoilers,
                  std::string(R"({"id": 0, "colors": ["#111111", "#222222", "red", "#444444", "#555555"]})")),
         "cars[0]: colors[2]"},
        {CarsFile(kWheelSets, kSpoilers, good + R"(, {"id": 1, "style": "tank", )" + kColors + "}"),
         "cars[1]: unknown style 'tank'"},
        {CarsFile(R"("wheelSets": [{"name": "a"}])", kSpoilers, good), "wheelSets: expected a list of 5"},
        {CarsFile(R"("wheelSets": [{}, {}, {}, {}, {"spokes": 13}])", kSpoilers, good),
         "wheelSets[4]: spokes"},
        {CarsFile(
             kWheelSets,
             R"("spoilers": [{"kind": "wing"}, {"kind": "lip"}, {"kind": "wing"}, {"kind": "high"}, {"kind": "gt"}])",
             good),
         "spoilers[0]: kind 'wing'"},
        {CarsFile(
             kWheelSets,
             R"("spoilers": [{"kind": "none"}, {"kind": "lip", "paint": "shiny"}, {"kind": "wing"}, {"kind": "high"}, {"kind": "gt"}])",
             good),
         "spoilers[1]: paint"},
    };
    std::string error;
    // The good file has to parse first: it shows that the shared pieces are valid, so a refusal
    // below comes from what the case changed.
    ASSERT_EQ(content::ParseCarModels(CarsFile(kWheelSets, kSpoilers, good), "cars.json", error).size(), 1u)
        << error;
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by the case before cannot satisfy the substring
        // check.
        error.clear();
        // One bad entry refuses the whole file: the case with the style 'tank' has a valid first
        // car and must still return no cars.
        EXPECT_TRUE(content::ParseCarModels(c.text, "cars.json", error).empty()) << c.expected;
        EXPECT_THAT(error, HasSubstr(c.expected));
    }
}

TEST(CarContent, BadSteeringWheelDataIsRefusedNamingTheFileAndTheEntry) {
    // The turbo look is a required part of the file. Every case but the last includes it, so that
    // its absence is not what gets them refused.
    const std::string turbo = R"("turbo": {"shape": "flat", "glow": true})";
    struct Case {
        std::string text, expected;
    } cases[] = {
        {R"({"steers": [{"id": 0, "shape": "square"}], )" + turbo + "}", "steers.json: steers[0]: shape"},
        {R"({"steers": [{"id": 0}, {"id": 2}], )" + turbo + "}", "steers[1]: id must equal"},
        {R"({"steers": [{"id": 0, "priceType": "Gems"}], )" + turbo + "}", "steers[0]: priceType"},
        {R"({"steers": [{"id": 0, "coins_required": -5}], )" + turbo + "}", "steers[0]: coins_required"},
        {R"({"steers": [{"id": 0, "spokes": 7}], )" + turbo + "}", "steers[0]: spokes"},
        {R"({"steers": [{"id": 0}]})", "turbo: expected the turbo look"},
    };
    std::string error;
    const auto good = content::ParseSteeringWheels(
        R"({"steers": [{"id": 0}, {"id": 1, "priceType": "Videos", "videos_required": 2, "marker": "#FF0000"}], )" +
            turbo + "}",
        "steers.json", error);
    // The accepted file also shows that an id must match its place in the list: 0 and 1 pass here,
    // while 0 and 2 are refused at steers[1].
    ASSERT_EQ(good.steers.size(), 2u) << error;
    EXPECT_EQ(good.steers[1].priceType, content::SteerPrice::Videos);
    EXPECT_EQ(good.steers[1].videos_required, 2);
    EXPECT_TRUE(good.steers[1].hasMarker);
    EXPECT_TRUE(good.turbo.glow);
    for (const Case& c : cases) {
        error.clear();
        EXPECT_TRUE(content::ParseSteeringWheels(c.text, "steers.json", error).steers.empty()) << c.expected;
        EXPECT_THAT(error, HasSubstr(c.expected));
    }
}

using CarWheelSetLevelTest = LevelTest;

// The visible wheel set rides on the wheel transforms the vehicle places and spins: after a
// second of driving, a set shown instead of the first is where the wheel is, turned with it.
TEST_F(CarWheelSetLevelTest, TheVehicleTurnsWhicheverWheelSetShows) {
    ASSERT_TRUE(BootToLevel(1));
    VehicleController* vehicle = GamePlay::instance->activeCar.get();
    ASSERT_NE(vehicle, nullptr);
    Transform* wheel = vehicle->frontLeftWheel.get();
    ASSERT_NE(wheel, nullptr);
    GameObject* set0 = wheel->Find("WheelSet0")->gameObject();
    GameObject* set3 = wheel->Find("WheelSet3")->gameObject();
    // Swaps the sets by hand before driving, so the movement measured below is that of a set which
    // started hidden.
    set0->SetActive(false);
    set3->SetActive(true);
    // Both values are copied before the press; read later, they would already follow the moving
    // car.
    const Quaternion before = set3->transform()->rotation();
    const Vector3 start = set3->transform()->position();
    GameObject* control = UiAutomation::Find(content::kSteeringControlName);
    ASSERT_TRUE(UiAutomation::Press(control).ok());
    world->RunFrames(60);
    EXPECT_GT(Vector3::Distance(set3->transform()->position(), start), 1.f)
        << "the shown set went with the car";
    // The set must sit on the wheel's own origin, within a tenth of a millimetre. Together with
    // the distance check above, this shows that it moved because the wheel did.
    EXPECT_LT(Vector3::Distance(set3->transform()->position(), wheel->position()), 1e-4f);
    // Measures the angle between the two orientations, not the total rolled over the second, so
    // the limit is kept small.
    EXPECT_GT(Quaternion::Angle(before, set3->transform()->rotation()), 5.f) << "and rolled";
    UiAutomation::Release();
}

}  // namespace
}  // namespace td::test
