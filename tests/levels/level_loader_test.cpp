// The level file reader: good files give their data, bad ones are refused with the file and the
// entry named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/levels/course_builder.h"
#include "content/levels/level_course.h"
#include "content/levels/level_loader.h"
#include "engine/core/world.h"
#include "game/flow/car_position.h"
#include "game/flow/end_level_location.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::content {
namespace {

// A small valid level; cases below replace one piece of it.
std::string Level(const std::string& hazards = R"([{"type": "cone", "position": [1, 0, 5]}])",
                  const std::string& extra = "", const std::string& line = R"({"points": [[0,0,0],[0,0,20]]})") {
    // The three arguments are spliced in as raw JSON. `extra` lands straight after the comma
    // behind "port", so a non-empty one must end with its own comma, as in `"isBonusLevel":
    // true,`, while an empty one still leaves valid JSON. `hazards` and `line` each replace a
    // whole value, so they need their own brackets or braces.
    return R"({"id": 7, "levelType": "port",)" + extra + R"( "start": {"position": [0, 0, 0], "yaw": 0},
      "end": [0, 0, 20], "finish": {"position": [0, 0, 19]},
      "road": [{"from": [0, 0, -5], "to": [0, 0, 25], "width": 10}],
      "hazards": )" + hazards + R"(, "drivingLine": )" + line + "}";
}

// Each optional part of the format appears once here, in values that differ from what the plain
// `Level()` text gives, so a field the reader skips shows up as a mismatch.
TEST(LevelLoader, ReadsEveryPieceOfAGoodFile) {
    // The bonus flag and the coins have to come together: the refusal cases below expect an error
    // for either one without the other.
    const std::string text = Level(
        R"([{"type": "gate", "position": [0, 0, 10], "width": 9},
            {"type": "swing", "position": [0, 0, 14], "axis": "z", "amplitude": 50, "speed": 0.9},
            {"type": "parkedCar", "position": [3, 0, 6], "yaw": 180, "color": "#112233", "headLights": true}])",
        R"( "isBonusLevel": true, "coins": [[0, 0, 3], {"position": [0, 0, 4], "value": 2}],)",
        R"({"points": [[0,0,0],[0,0,5],[0,0,20]], "hints": [{"beforePoint": 1, "hazard": 0}]})");
    LevelLoadResult r = ParseLevel(text, "levels/level07.json");
    // Stops the test here on a refusal, since the next line dereferences `r.level`; the loader's
    // own message is printed as the reason.
    ASSERT_TRUE(r.level) << r.error;
    // Refers into `r`, so `r` has to stay alive for the rest of the test.
    const LevelData& l = *r.level;
    EXPECT_EQ(l.id, 7);
    // The text gives no name, so this one must be derived from the id: 7 becomes "Level7".
    EXPECT_EQ(l.name, "Level7");
    // The file may give the environment as a word or as a number; "port" is expected to become 3,
    // while other texts in these tests pass 0 directly.
    EXPECT_EQ(l.levelType, 3);
    EXPECT_TRUE(l.isBonusLevel);
    EXPECT_EQ(l.finishPosition, (Vector3{0, 0, 19}));
    // Size checks that guard indexing are ASSERTs, because reading past the end of the vector
    // would be undefined behaviour.
    ASSERT_EQ(l.hazards.size(), 3u);
    EXPECT_EQ(l.hazards[0].type, HazardType::Gate);
    EXPECT_FLOAT_EQ(l.hazards[0].width, 9.f);
    EXPECT_EQ(l.hazards[1].axis, Axis::Z);
    EXPECT_FLOAT_EQ(l.hazards[1].amplitude, 50.f);
    EXPECT_FLOAT_EQ(l.hazards[2].yaw, 180.f);
    EXPECT_TRUE(l.hazards[2].headLights);
    ASSERT_EQ(l.coins.size(), 2u);
    // The second coin uses the object form with its own value; the first is a bare position array,
    // and both forms may be mixed in one list.
    EXPECT_EQ(l.coins[1].value, 2);
    ASSERT_EQ(l.drivingLine.hints.size(), 1u);
    // Indexes count from 0: point 1 is (0, 0, 5), the second of the line, and hazard 0 is the
    // gate.
    EXPECT_EQ(l.drivingLine.hints[0].beforePoint, 1);
    EXPECT_EQ(l.drivingLine.hints[0].hazard, 0);
}

// One refusal: `what` labels the case in a failure report, `text` is the whole level file, and
// `message` is the required beginning of the error.
struct BadCase {
    const char* what;
    std::string text;
    const char* message;
};

// Each text goes to the parser under the same label, so every expected message starts with that
// label and then names the entry. Some texts lack several pieces and so also pin the order of
// checks: the "zero id" text has no start either, yet the id must be the one reported.
TEST(LevelLoader, RefusesABadFileNamingTheFileAndTheEntry) {
    const BadCase cases[] = {
        {"not JSON", "{\"id\": 7,", "levels/level07.json: not valid JSON"},
        {"not an object", "[1, 2]", "levels/level07.json: expected an object at the top"},
        {"unknown hazard", Level(R"([{"type": "cone", "position": [0,0,1]}, {"type": "spinner", "position": [0,0,2]}])"),
         "levels/level07.json: hazards[1]: unknown type 'spinner'"},
        {"hazard without a position", Level(R"([{"type": "cone"}])"), "levels/level07.json: hazards[0]: missing 'position'"},
        {"short vector", Level(R"([{"type": "cone", "position": [0, 1]}])"),
         "levels/level07.json: hazards[0].position: expected 3 numbers [x, y, z]"},
        {"bad axis", Level(R"([{"type": "slide", "position": [0,0,1], "axis": "w", "amplitude": 2, "speed": 1}])"),
         "levels/level07.json: hazards[0].axis: expected \"x\", \"y\" or \"z\""},
        {"swing that cannot move", Level(R"([{"type": "swing", "position": [0,0,1]}])"),
         "levels/level07.json: hazards[0]: a swing or slide needs 'amplitude' and 'speed' above 0"},
        {"mover standing still", Level(R"([{"type": "mover", "position": [0,0,1]}])"),
         "levels/level07.json: hazards[0]: a mover needs a 'velocity'"},
        {"speed out of range", Level(R"([{"type": "slide", "position": [0,0,1], "amplitude": 2, "speed": 99}])"),
         "levels/level07.json: hazards[0].speed: out of range 0..20"},
        {"tutorial on a cone", Level(R"([{"type": "cone", "position": [0,0,1], "tutorial": true}])"),
         "levels/level07.json: hazards[0]: only a gate can be the tutorial gate"},
        {"unknown environment", R"({"id": 7, "levelType": "moon"})", "levels/level07.json: levelType: unknown environment 'moon'"},
        {"missing start", R"({"id": 7, "levelType": 0, "end": [0,0,1]})", "levels/level07.json: missing 'start'"},
        {"zero id", R"({"id": 0, "levelType": 0})", "levels/level07.json: id: expected a whole number from 1"},
        {"night level without Night in its name", Level("[]", R"( "name": "Dark7", "levelType": "night",)"),
         "levels/level07.json: name: a night level's name holds \"Night\""},
        {"bonus level without coins", Level("[]", R"( "isBonusLevel": true,)"), "levels/level07.json: coins: a bonus level needs coins"},
        {"coins on a plain level", Level("[]", R"( "coins": [[0,0,1]],)"), "levels/level07.json: coins: coins belong to bonus levels only"},
        {"one-point line", Level("[]", "", R"({"points": [[0,0,0]]})"), "levels/level07.json: drivingLine.points: needs at least 2 points"},
        {"hint naming no hazard", Level("[]", "", R"({"points": [[0,0,0],[0,0,9]], "hints": [{"beforePoint": 1, "hazard": 3}]})"),
         "levels/level07.json: drivingLine.hints[0].hazard: names no hazard of this level"},
        {"hint at the start point", Level(R"([{"type": "cone", "position": [1, 0, 5]}])", "",
                                          R"({"points": [[0,0,0],[0,0,9]], "hints": [{"beforePoint": 0, "hazard": 0}]})"),
         "levels/level07.json: drivingLine.hints[0].beforePoint: not a point of the line after the first"},
    };
    // Uses EXPECT rather than ASSERT inside, so one failing case doesn't hide the results of those
    // after it.
    for (const BadCase& c : cases) {
        LevelLoadResult r = ParseLevel(c.text, "levels/level07.json");
        EXPECT_FALSE(r.level) << c.what;
        // Compares only the beginning, which leaves the loader free to append detail, such as a
        // JSON parser's own explanation.
        EXPECT_THAT(r.error, ::testing::StartsWith(c.message)) << c.what;
    }
}

// One id on each side of the padding: 7 gains a zero, 22 stays as it is.
TEST(LevelLoader, FileLabelsArePaddedToTwoDigits) {
    EXPECT_EQ(LevelFileLabel(7), "levels/level07.json");
    EXPECT_EQ(LevelFileLabel(22), "levels/level22.json");
}

}  // namespace
}  // namespace td::content

namespace td::content {
namespace {

// A folder standing in for the packaged data: Resources/ and levels/ beside it.
class LevelFolder : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time apart. Tests
    // within one process reuse the name, so leftovers are removed before the folders are made.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("tapdrive-levels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Resources");
        std::filesystem::create_directories(root / "levels");
        // The root is the Resources folder itself, not its parent; the level files lie in the
        // sibling folder that `Write` fills.
        Resources::SetRoot((root / "Resources").string());
        // The sink holds `this`, so it must be removed before the fixture is destroyed. The text
        // arrives as a view and is copied into a string to outlast the call.
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Resources::ResetRoot();
        std::filesystem::remove_all(root);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a loader can read it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "levels" / name) << text; }

    std::filesystem::path root;
    std::vector<std::string> errors;
};

// Asks for four levels, of which only the second is good: the first is malformed, the third
// carries the wrong id and the fourth has no file. A failure leaves its slot empty, so level n
// stays at index n - 1.
TEST_F(LevelFolder, ARefusedLevelIsLoggedAndTheOthersStillLoad) {
    // Lacks a start and also has an unknown hazard type; the error expected below is the one about
    // the start, so that check must come first.
    Write("level01.json", R"({"id": 1, "levelType": "port", "hazards": [{"type": "spinner"}]})");
    // The tail of a level object, closing brace included; the caller puts the opening brace and
    // the id in front.
    const std::string course = R"("levelType": 0, "start": {"position": [0,0,0]}, "end": [0,0,30],
        "finish": {"position": [0,0,29]}, "road": [{"from": [0,0,-5], "to": [0,0,40]}],
        "drivingLine": {"points": [[0,0,0],[0,0,35]]}})";
    Write("level02.json", R"({"id": 2, )" + course);
    // The id 4 is deliberate: the level must be refused, not moved to the fourth slot, which is
    // checked to be empty as well.
    Write("level03.json", R"({"id": 4, )" + course);
    const auto levels = LoadAllLevels(4);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_FALSE(levels[0]);
    ASSERT_TRUE(levels[1]);
    EXPECT_EQ(levels[1]->id, 2);
    EXPECT_FALSE(levels[2]);
    EXPECT_FALSE(levels[3]);
    // One error for each refused level, in file order; the good level must add none.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("levels/level01.json: missing 'start'"));
    EXPECT_THAT(errors[1], ::testing::HasSubstr("levels/level03.json: id: 4 does not match the file"));
    EXPECT_THAT(errors[2], ::testing::HasSubstr("levels/level04.json: cannot read"));
}

// Builds the course from the fallback data alone, with no file read, and checks for the parts a
// run needs: a car position, an end location and a tagged finish.
TEST(FallbackLevel, IsAPlainPlayableCourse) {
    World world;
    const LevelData level = FallbackLevel(9);
    GameObject* root = BuildCourse(level, nullptr);
    EXPECT_EQ(root->name, "Level9");
    // The course is expected to come back inactive, and the lookups below must find its components
    // all the same.
    EXPECT_FALSE(root->activeSelf());
    EXPECT_NE(root->GetComponentInChildren<CarPosition>(true), nullptr);
    EXPECT_NE(root->GetComponentInChildren<EndLevelLocation>(true), nullptr);
    Transform* finish = root->transform()->Find(kFinishName);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->gameObject()->tag, "Finish");
}

}  // namespace
}  // namespace td::content
