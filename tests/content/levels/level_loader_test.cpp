// The level file reader: good files give their data, bad ones are refused with the file and the
// entry named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td::content {
namespace {

// A small valid level; cases below replace one piece of it.
std::string Level(const std::string& hazards = R"([{"type": "cone", "position": [1, 0, 5]}])",
                  const std::string& extra = "",
                  const std::string& line = R"({"points": [[0,0,0],[0,0,20]]})") {
    // `extra` is spliced in right after levelType, so a caller's text has to end with a comma. It
    // may also repeat a key given before it: the "Dark7" case below sets levelType a second time
    // and expects the later value to count. `hazards` and `line` each replace a whole JSON value.
    // The course is straight along +z, with the start at 0, the end at 20 and the road running
    // from -5 to 25.
    return R"({"id": 7, "levelType": "port",)" + extra + R"( "start": {"position": [0, 0, 0], "yaw": 0},
      "end": [0, 0, 20], "finish": {"position": [0, 0, 19]},
      "road": {"width": 10, "points": [[0, 0, -5], [0, 0, 25]]},
      "hazards": )" +
           hazards + R"(, "drivingLine": )" + line + "}";
}

// Hazards keep their order in the file, so the index in each check below is the index in the text.
// The hint refers to them in the same way: its hazard 0 is the gate, and its beforePoint 1 is the
// second point of the line, at z = 5.
TEST(LevelLoader, ReadsEveryPieceOfAGoodFile) {
    const std::string text = Level(
        R"([{"type": "gate", "position": [0, 0, 10], "width": 9},
            {"type": "swing", "position": [0, 0, 14], "axis": "z", "amplitude": 50, "speed": 0.9},
            {"type": "parkedCar", "position": [3, 0, 6], "yaw": 180, "color": "#112233", "headLights": true}])",
        R"( "isBonusLevel": true, "coins": [[0, 0, 3], {"position": [0, 0, 4], "value": 2}],)",
        R"({"points": [[0,0,0],[0,0,5],[0,0,20]], "hints": [{"beforePoint": 1, "hazard": 0}]})");
    LevelLoadResult r = ParseLevel(text, "levels/level07.json");
    // An ASSERT, because the next line dereferences the level; on a refusal the reader's own error
    // is printed instead.
    ASSERT_TRUE(r.level) << r.error;
    const LevelData& l = *r.level;
    EXPECT_EQ(l.id, 7);
    // The text gives no name, so the expected one is made from the id.
    EXPECT_EQ(l.name, "Level7");
    // An environment may be given by name, as "port" here, or by number, as the cases with
    // "levelType": 0 do; either way the level holds the number.
    EXPECT_EQ(l.levelType, 3);
    EXPECT_TRUE(l.isBonusLevel);
    EXPECT_EQ(l.finishPosition, (Vector3{0, 0, 19}));
    ASSERT_EQ(l.hazards.size(), 3u);
    EXPECT_EQ(l.hazards[0].type, HazardType::Gate);
    EXPECT_FLOAT_EQ(l.hazards[0].width, 9.f);
    EXPECT_EQ(l.hazards[1].axis, Axis::Z);
    EXPECT_FLOAT_EQ(l.hazards[1].amplitude, 50.f);
    EXPECT_FLOAT_EQ(l.hazards[2].yaw, 180.f);
    EXPECT_TRUE(l.hazards[2].headLights);
    // A coin is either a bare [x, y, z] or an object that can also carry a value; this list has
    // one of each.
    ASSERT_EQ(l.coins.size(), 2u);
    EXPECT_EQ(l.coins[1].value, 2);
    ASSERT_EQ(l.drivingLine.hints.size(), 1u);
    EXPECT_EQ(l.drivingLine.hints[0].beforePoint, 1);
    EXPECT_EQ(l.drivingLine.hints[0].hazard, 0);
    EXPECT_EQ(l.road.edges, EdgeKind::Wall);  // a port is walled
    // The path covers the road's points, from z = -5 to z = 25, and not just the 20 units between
    // start and end.
    EXPECT_NEAR(l.path.length(), 30.f, 1e-3f);
}

// A course with a right-angle corner, placements along it and a line that follows it.
TEST(LevelLoader, PlacesAlongTheCourseAndFollowsIt) {
    // The road goes 40 units along +z, turns right and goes 40 along +x. The bend of radius 10
    // starts 10 units before the corner and ends 10 after it, so the first straight covers 0 to 30
    // along, the arc 30 to 45.7, and the last leg starts at x = 10. "along" is measured from the
    // first road point, and "across" is positive to the right of the heading. The base width of 8
    // holds except at the last point, which sets its own 6.
    const std::string text = R"({"id": 5, "levelType": "rooftop",
      "road": {"width": 8, "radius": 10, "points": [[0,0,0], [0,0,40], {"at": [40,0,40], "width": 6}]},
      "start": {"along": 2}, "end": {"along": 70},
      "finish": {"along": 70, "style": "bay", "size": [3.5, 3, 6]},
      "hazards": [{"type": "spikes", "along": 20, "wake": 25},
                  {"type": "mover", "along": 60, "across": -2, "velocity": [2, 0, 0], "travel": 4},
                  {"type": "slide", "along": 30, "axis": "x", "amplitude": 2, "speed": 1, "wake": 20, "phase": 1.5}],
      "drivingLine": {"follow": [[2, 0], [20, 1], [74, 0]], "hints": [{"beforeAlong": 14, "hazard": 0}]}})";
    LevelLoadResult r = ParseLevel(text, "levels/level05.json");
    ASSERT_TRUE(r.level) << r.error;
    const LevelData& l = *r.level;
    EXPECT_EQ(l.road.edges, EdgeKind::Drop);  // a roof ends at a drop
    // The corner's bend of radius 10 takes the place of 20 units of straight with 15.7 of arc.
    EXPECT_NEAR(l.path.length(), 80.f - 20.f + 5.f * Mathf::PI, 0.05f);
    EXPECT_NEAR(l.path.SharpestTurn(30.f), 90.f, 1.f);
    EXPECT_EQ(l.startPosition, (Vector3{0, 0, 2}));
    EXPECT_NEAR(l.startYaw, 0.f, 1e-3f);
    // Past the bend the course heads along +x: 70 units along is 70 - 30 - 15.7 into the last leg.
    EXPECT_NEAR(l.finishPosition.x, 10.f + 70.f - 30.f - 5.f * Mathf::PI, 0.05f);
    EXPECT_NEAR(l.finishPosition.z, 40.f, 0.05f);
    EXPECT_NEAR(l.finishYaw, 90.f, 0.1f);
    EXPECT_EQ(l.finishStyle, FinishStyle::Bay);
    // Spikes placed along the course span it and face along it; they wake as the car comes.
    EXPECT_NEAR(l.hazards[0].width, 8.f, 1e-3f);
    EXPECT_FLOAT_EQ(l.hazards[0].wake, 25.f);
    // The mover's velocity is in its own frame: across the course heading +x is along -z.
    EXPECT_NEAR(l.hazards[1].velocity.z, -2.f, 1e-3f);
    EXPECT_NEAR(l.hazards[1].position.z, 42.f, 0.05f);  // 2 left of a course heading +x
    EXPECT_FLOAT_EQ(l.hazards[1].travel, 4.f);
    EXPECT_FLOAT_EQ(l.hazards[2].phase, 1.5f);
    // The road narrows evenly towards its last point.
    EXPECT_NEAR(l.path.At(l.path.length()).width, 6.f, 1e-3f);
    // 45 along is just before the end of the bend at 45.7, where the narrowing must not be
    // complete yet.
    EXPECT_GT(l.path.At(45.f).width, 6.f);
    // The followed line: a point every 2 units from 2 to 74, offset 1 to the right at 20.
    ASSERT_EQ(l.drivingLine.points.size(), 37u);
    EXPECT_NEAR(l.drivingLine.points[9].x, 1.f, 1e-3f);
    EXPECT_NEAR(l.drivingLine.points[9].z, 20.f, 1e-3f);
    ASSERT_EQ(l.drivingLine.hints.size(), 1u);
    EXPECT_EQ(l.drivingLine.hints[0].beforePoint, 6);  // the point at 14
}

// One refused file. `what` labels the case in a failure, `text` is the whole file, and `message`
// is only the start of the expected error, so a case can leave out a tail such as the details of a
// JSON syntax error.
struct BadCase {
    const char* what;
    std::string text;
    const char* message;
};

// Each text breaks one rule, and the expected message shows which entry gets the blame. List
// entries are named by their index from 0, so the second hazard is hazards[1].
TEST(LevelLoader, RefusesABadFileNamingTheFileAndTheEntry) {
    // Several texts stop right after the piece under test, which ties them to the order of the
    // reader's checks: a bad levelType, id or road has to be reported before the absent start, end
    // or finish. The "missing start" case therefore carries a valid road. In the bend case a width
    // of 10 asks for a radius of at least 10 / 2 + 1 = 6, so 4 is refused.
    const BadCase cases[] = {
        {"not JSON", "{\"id\": 7,", "levels/level07.json: not valid JSON"},
        {"not an object", "[1, 2]", "levels/level07.json: expected an object at the top"},
        {"unknown hazard",
         Level(R"([{"type": "cone", "position": [0,0,1]}, {"type": "spinner", "position": [0,0,2]}])"),
         "levels/level07.json: hazards[1]: unknown type 'spinner'"},
        {"hazard without a position", Level(R"([{"type": "cone"}])"),
         "levels/level07.json: hazards[0]: missing 'position'"},
        {"short vector", Level(R"([{"type": "cone", "position": [0, 1]}])"),
         "levels/level07.json: hazards[0].position: expected 3 numbers [x, y, z]"},
        {"bad axis",
         Level(R"([{"type": "slide", "position": [0,0,1], "axis": "w", "amplitude": 2, "speed": 1}])"),
         "levels/level07.json: hazards[0].axis: expected \"x\", \"y\" or \"z\""},
        {"swing that cannot move", Level(R"([{"type": "swing", "position": [0,0,1]}])"),
         "levels/level07.json: hazards[0]: a swing or slide needs 'amplitude' and 'speed' above 0"},
        {"mover standing still", Level(R"([{"type": "mover", "position": [0,0,1]}])"),
         "levels/level07.json: hazards[0]: a mover needs a 'velocity'"},
        {"speed out of range",
         Level(R"([{"type": "slide", "position": [0,0,1], "amplitude": 2, "speed": 99}])"),
         "levels/level07.json: hazards[0].speed: out of range 0..20"},
        {"tutorial on a cone", Level(R"([{"type": "cone", "position": [0,0,1], "tutorial": true}])"),
         "levels/level07.json: hazards[0]: only a gate can be the tutorial gate"},
        {"unknown environment", R"({"id": 7, "levelType": "moon"})",
         "levels/level07.json: levelType: unknown environment 'moon'"},
        {"missing start",
         R"({"id": 7, "levelType": 0, "road": {"points": [[0,0,0], [0,0,9]]}, "end": [0,0,1]})",
         "levels/level07.json: missing 'start'"},
        {"zero id", R"({"id": 0, "levelType": 0})",
         "levels/level07.json: id: expected a whole number from 1"},
        {"night level without Night in its name", Level("[]", R"( "name": "Dark7", "levelType": "night",)"),
         "levels/level07.json: name: a night level's name holds \"Night\""},
        {"bonus level without coins", Level("[]", R"( "isBonusLevel": true,)"),
         "levels/level07.json: coins: a bonus level needs coins"},
        {"coins on a plain level", Level("[]", R"( "coins": [[0,0,1]],)"),
         "levels/level07.json: coins: coins belong to bonus levels only"},
        {"one-point line", Level("[]", "", R"({"points": [[0,0,0]]})"),
         "levels/level07.json: drivingLine.points: needs at least 2 points"},
        {"old road strips", R"({"id": 7, "levelType": 0, "road": [{"from": [0,0,0], "to": [0,0,9]}]})",
         "levels/level07.json: road: expected an object with 'points'"},
        {"bend tighter than the road",
         R"({"id": 7, "levelType": 0, "road": {"width": 10, "points": [[0,0,0], {"at": [0,0,20], "radius": 4}, [20,0,20]]}})",
         "levels/level07.json: road.points[1].radius: a bend's radius must be at least half the road's width "
         "plus 1"},
        {"unknown edges",
         R"({"id": 7, "levelType": 0, "road": {"edges": "fence", "points": [[0,0,0], [0,0,9]]}})",
         "levels/level07.json: road.edges: expected \"wall\" or \"drop\""},
        {"unknown finish",
         R"({"id": 7, "levelType": 0, "road": {"points": [[0,0,0], [0,0,9]]}, "start": {"position": [0,0,0]},
                               "end": [0,0,9], "finish": {"position": [0,0,8], "style": "flag"}})",
         "levels/level07.json: finish.style: expected \"arch\" or \"bay\""},
        {"travelling cone", Level(R"([{"type": "cone", "position": [0,0,1], "travel": 3}])"),
         "levels/level07.json: hazards[0].travel: only a mover travels"},
        {"line going back", Level("[]", "", R"({"follow": [[5, 0], [3, 0]]})"),
         "levels/level07.json: drivingLine.follow[1]: places must go forward along the course"},
        {"hint naming no hazard",
         Level("[]", "", R"({"points": [[0,0,0],[0,0,9]], "hints": [{"beforePoint": 1, "hazard": 3}]})"),
         "levels/level07.json: drivingLine.hints[0].hazard: names no hazard of this level"},
        {"hint at the start point",
         Level(R"([{"type": "cone", "position": [1, 0, 5]}])", "",
               R"({"points": [[0,0,0],[0,0,9]], "hints": [{"beforePoint": 0, "hazard": 0}]})"),
         "levels/level07.json: drivingLine.hints[0].beforePoint: not a point of the line after the first"},
    };
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it; `what` tells
    // which case it was.
    for (const BadCase& c : cases) {
        LevelLoadResult r = ParseLevel(c.text, "levels/level07.json");
        EXPECT_FALSE(r.level) << c.what;
        // The label passed to ParseLevel has to open the error, since every expected message
        // starts with it.
        EXPECT_THAT(r.error, ::testing::StartsWith(c.message)) << c.what;
    }
}

// Repeats `item` `n` times as a JSON list.
std::string ListOf(const std::string& item, int n) {
    std::string list = "[";
    // The comma goes before each item except the first, so the list has no trailing comma, and n =
    // 0 gives "[]".
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + item;
    return list + "]";
}

// The bounds of the format: each file is refused before anything is built from it, with the
// entry named, however large or strange its numbers and lists.
TEST(LevelLoader, RefusesWhatOverstepsTheFormatsBounds) {
    // 1e39 is beyond the range of a float while 1e38 still fits in one, so the limits have to hold
    // on both sides of that edge. The long road is blamed on points[1] because its first leg
    // alone, 4000 units, passes the 2000 allowed. The 101 road points all coincide, yet the count
    // is what must be reported. A misspelt key is an error by itself: "hazrd" is reported as
    // unknown, not as a hint that lacks its hazard.
    const BadCase cases[] = {
        {"a coordinate of 2^31", Level(R"([{"type": "cone", "position": [2147483648, 0, 5]}])"),
         "levels/level07.json: hazards[0].position: coordinates must be within -5000..5000"},
        {"a coordinate of 1e39", Level(R"([{"type": "cone", "position": [0, 1e39, 5]}])"),
         "levels/level07.json: hazards[0].position: coordinates must be within -5000..5000"},
        {"a size of 1e38", Level(R"([{"type": "cone", "position": [0, 0, 5], "size": [1, 1e38, 1]}])"),
         "levels/level07.json: hazards[0].size: coordinates must be within -5000..5000"},
        {"a road 10 km long",
         R"({"id": 7, "levelType": 0, "road": {"points": [[0,0,0], [0,0,4000], [4000,0,4000], [4000,0,0]]}})",
         "levels/level07.json: road.points[1]: the course is longer than 2000 units through its points"},
        {"a far driving-line place", Level("[]", "", R"({"follow": [[0, 0], [1e30, 0]]})"),
         "levels/level07.json: drivingLine.follow[1]: along must be within -50..2000"},
        {"10,000 hazards", Level(ListOf(R"({"type": "cone", "position": [1, 0, 5]})", 10000)),
         "levels/level07.json: hazards: more than 200 entries"},
        {"101 road points",
         R"({"id": 7, "levelType": 0, "road": {"points": )" + ListOf("[0,0,0]", 101) + "}}",
         "levels/level07.json: road.points: more than 100 entries"},
        {"a misspelt hazards list", Level("[]", R"( "hazrds": [],)"),
         "levels/level07.json: hazrds: unknown key"},
        {"a misspelt hazard key", Level(R"([{"type": "cone", "position": [1, 0, 5], "colour": "#FF0000"}])"),
         "levels/level07.json: hazards[0].colour: unknown key"},
        {"a misspelt road key",
         R"({"id": 7, "levelType": 0, "road": {"widht": 10, "points": [[0,0,0], [0,0,9]]}})",
         "levels/level07.json: road.widht: unknown key"},
        {"a misspelt hint key",
         Level(R"([{"type": "cone", "position": [1, 0, 5]}])", "",
               R"({"points": [[0,0,0],[0,0,9]], "hints": [{"beforePoint": 1, "hazrd": 0}]})"),
         "levels/level07.json: drivingLine.hints[0].hazrd: unknown key"},
    };
    for (const BadCase& c : cases) {
        LevelLoadResult r = ParseLevel(c.text, "levels/level07.json");
        // A refusal leaves no level at all, not one with its values clamped or its list cut short.
        EXPECT_FALSE(r.level) << c.what;
        EXPECT_THAT(r.error, ::testing::StartsWith(c.message)) << c.what;
    }
}

// The tests that write level files rely on this padding: level 1 is looked for as level01.json. A
// number that already has two digits stays as it is.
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
    // Only Resources/ is handed over as the root; the level files are found in levels/ next to it,
    // so both folders must sit under the same parent.
    void SetUp() override {
        std::filesystem::create_directories(root.Path() / "Resources");
        std::filesystem::create_directories(root.Path() / "levels");
        Resources::SetRoot((root.Path() / "Resources").string());
    }
    // The root is shared by the whole process, so it is put back here before later tests run; the
    // temporary folder still exists at this point, as members are destroyed after TearDown.
    void TearDown() override { Resources::ResetRoot(); }
    // Takes the bare file name, such as "level01.json", and puts the file under levels/.
    void Write(const std::string& name, const std::string& text) { root.Write("levels/" + name, text); }

    test::TempDir root;
    // Being a member, it is in place before SetUp and the test body run, so it sees the errors
    // logged while the levels load.
    test::LogCapture log;
};

TEST_F(LevelFolder, ARefusedLevelIsLoggedAndTheOthersStillLoad) {
    // This file has two faults, no road and an unknown hazard type. The missing road is the one
    // expected in the log, so a refused file gives one error and the road is checked before the
    // hazards.
    Write("level01.json", R"({"id": 1, "levelType": "port", "hazards": [{"type": "spinner"}]})");
    // The shared rest of a valid file: it has no opening brace but does have the closing one, so
    // each use puts the brace and its own id in front.
    const std::string course = R"("levelType": 0, "start": {"position": [0,0,0]}, "end": [0,0,30],
        "finish": {"position": [0,0,29]}, "road": {"points": [[0,0,-5], [0,0,40]]},
        "drivingLine": {"points": [[0,0,0],[0,0,35]]}})";
    Write("level02.json", R"({"id": 2, )" + course);
    // A valid course whose id 4 disagrees with the 3 in its file name. It must not fill slot 3,
    // nor stand in for level 4, whose file is never written.
    Write("level03.json", R"({"id": 4, )" + course);
    // The result has a slot for each level asked for, with level n at index n - 1. A refused level
    // leaves its slot empty instead of moving the later ones up, so level 2 is still at index 1.
    const auto levels = LoadAllLevels(4);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_FALSE(levels[0]);
    ASSERT_TRUE(levels[1]);
    EXPECT_EQ(levels[1]->id, 2);
    EXPECT_FALSE(levels[2]);
    EXPECT_FALSE(levels[3]);
    const std::vector<std::string> errors = log.Errors();
    // One error for each empty slot, in the order of the level numbers; the count is asserted
    // before the entries are read.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("levels/level01.json: missing 'road'"));
    EXPECT_THAT(errors[1], ::testing::HasSubstr("levels/level03.json: id: 4 does not match the file"));
    EXPECT_THAT(errors[2], ::testing::HasSubstr("levels/level04.json: cannot read"));
}

TEST(FallbackLevel, IsAPlainPlayableCourse) {
    // The world has to exist before BuildCourse creates any objects.
    World world;
    const LevelData level = FallbackLevel(9);
    GameObject* root = BuildCourse(level, nullptr);
    EXPECT_EQ(root->name, "Level9");
    // The course is built switched off, which is why the component searches below pass true to
    // take in inactive objects.
    EXPECT_FALSE(root->activeSelf());
    EXPECT_NE(root->GetComponentInChildren<CarPosition>(true), nullptr);
    EXPECT_NE(root->GetComponentInChildren<EndLevelLocation>(true), nullptr);
    Transform* finish = root->transform()->Find(kFinishName);
    // Stops here when there is no finish, since the tag check dereferences it.
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->gameObject()->tag, "Finish");
}

}  // namespace
}  // namespace td::content
