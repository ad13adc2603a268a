// The check a script passes before it runs: numbers that cannot mean what they say are refused
// there, with the line, instead of waiting for ever or storing another value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/automation/script.h"

namespace td::automation {
namespace {

bool Accepted(const std::string& line, std::string* why = nullptr) {
    std::vector<std::string> errors;
    const bool ok = ParseScript(line + "\n", "case.tds", errors).has_value();
    if (why && !errors.empty()) *why = errors.front();
    return ok;
}

TEST(ScriptCheck, RefusesNumbersThatAreNotFiniteOrOutOfRange) {
    // Several values sit just past a limit: 2147483648 is one more than a 32-bit int holds, and
    // 1e39 is beyond the largest float, about 3.4e38. Others fail on form: 1e3 equals a whole
    // number, yet an int has to be written in plain digits.
    const char* refused[] = {
        "wait real inf",
        "wait nan",
        "wait 1e39",
        "wait frames 3e9",
        "wait frames 1.5",
        "wait frames -2",
        "store currentCash int 3000000000",
        "store currentCash int 100.4",
        "store currentCash int 2147483648",
        "store speed float inf",
        "expect key currentCash int 100.4",
        "expect key currentCash int 1e3",
        "press nan 10",
        "move 10 inf",
    };
    for (const char* line : refused) {
        std::string why;
        EXPECT_FALSE(Accepted(line, &why)) << line;
        // Being refused is not enough: the message has to carry the script's name and line. If no
        // error was recorded, `why` is still empty and this fails too.
        EXPECT_NE(why.find("case.tds:1"), std::string::npos) << line << ": " << why;
    }
}

TEST(ScriptCheck, AcceptsTheWholeRangeOfEachKind) {
    // The limits themselves are valid: both ends of the 32-bit int range, zero frames, and
    // -3.4e38, which lies just inside the float range.
    const char* accepted[] = {
        "wait 0.5",
        "wait real 2",
        "wait frames 0",
        "wait frames 2147483647",
        "store currentCash int 2147483647",
        "store currentCash int -2147483648",
        "store speed float -3.4e38",
        "expect key currentCash int 100",
        "press 10 20.5",
    };
    for (const char* line : accepted) {
        std::string why;
        EXPECT_TRUE(Accepted(line, &why)) << line << ": " << why;
    }
}

TEST(ScriptCheck, TheQaFormsAreCheckedWhole) {
    // These lines are only parsed, never run, so the objects, scenes and files they name need not
    // exist.
    const char* accepted[] = {
        "expect missing object noad(Clone)",
        "expect text ui_FinalGrading one of \"FLAWLESS!\" \"NICE ONE!\"",
        "expect text mainCashText matches \"1,[0-9]{3}\"",
        "expect car speed > 20",
        "expect car lives = 3",
        "expect car progress >= 0.5",
        "expect car coins < 4",
        "expect vibrations 2",
        "expect link \"https://x.example\"",
        "expect ads default 1",
        "expect clipboard \"\"",
        "expect property cohort B",
        "expect interactable rejectButton no",
        "expect shown mainCashText yes",
        "expect toggle SoundToggle on",
        "expect fill Bar <= 0.25",
        "expect count Coin0 1",
        "expect timescale = 1",
        "expect volume = 0",
        "expect scene Level",
        "expect errors \"currentCash\" 1",
        "expect ad showing no",
        "expect fetches pending 0",
        "drive bot",
        "drive bot until finish",
        "drive bot 2.5",
        "drive hold",
        "drive steer -1",
        "drive release",
        "ad shows 120",
        "remote fetch release success",
        "restart",
        "tuning HardLevelsInterval 2",
        "asset levels/level01.json data/level.json",
    };
    for (const char* line : accepted) {
        std::string why;
        EXPECT_TRUE(Accepted(line, &why)) << line << ": " << why;
    }
    // Many entries are near misses of accepted lines: steer takes -1 but not 2, a toggle is on or
    // off rather than yes, and fill and timescale need a comparison sign before the number. The
    // pattern "([" is refused because it does not compile as a regular expression, and the asset
    // paths because they climb out of the asset root or start at the file system's root.
    const char* refused[] = {
        "expect missing object a b",
        "expect text X one of",
        "expect text X matches \"([\"",
        "expect car speed ~ 3",
        "expect car fuel > 1",
        "expect car speed > inf",
        "expect vibrations -1",
        "expect ads default",
        "expect toggle X yes",
        "expect fill X 0.5",
        "expect timescale 1",
        "expect errors \"x\"",
        "drive bot until end",
        "drive bot -1",
        "drive steer 2",
        "drive park",
        "ad shows 0",
        "remote fetch release later",
        "restart now",
        "tuning Key notjson",
        "asset ../outside.json data/x.json",
        "asset /etc/passwd data/x.json",
    };
    for (const char* line : refused) {
        std::string why;
        EXPECT_FALSE(Accepted(line, &why)) << line;
        EXPECT_NE(why.find("case.tds:1"), std::string::npos) << line << ": " << why;
    }
}

// Lines that change data are allowed only while no earlier line has let the game run. Three of
// them followed by a wait pass; an asset line after a wait does not.
TEST(ScriptCheck, DataLinesComeBeforeTheFirstFrame) {
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseScript("remote fetch success\nstore a int 1\ntuning HardLevelsInterval 2\nwait 1\n",
                            "case.tds", errors));
    // The same vector is handed to the second parse, so it has to be empty here for the count of
    // one below to belong to that parse alone.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(ParseScript("wait 1\nasset levels/level01.json x.json\n", "case.tds", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The message names two lines: 2, where the asset stands, and 1, the wait it should have
    // preceded.
    EXPECT_NE(errors[0].find("case.tds:2: asset changes the data before the boot: it comes before line 1"),
              std::string::npos)
        << errors[0];
}

}  // namespace
}  // namespace td::automation
