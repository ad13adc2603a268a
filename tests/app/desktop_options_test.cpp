// The window's command line: --window, --fullscreen, --screenshot and --at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace td::test {
namespace {

// Builds an argv the way main would receive it. The pointers in argv point into the strings of
// args, so the program name goes in first: an insert after they were taken would leave them
// dangling. Taking args by value gives the parser writable text and keeps it alive for the call.
// No null pointer closes the array, so the count alone marks its end.
std::optional<app::Options> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "tapdrive");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(DesktopOptions, WindowAndScreenshotValues) {
    std::string error;
    auto o = Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 540);
    EXPECT_EQ(o->windowHeight, 960);
    EXPECT_FALSE(o->fullscreen);

    o = Parse({"--window", "720x1280", "--fullscreen", "--screenshot", "/tmp/a.png", "--at", "2.5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(o->screenshot, "/tmp/a.png");
    EXPECT_DOUBLE_EQ(o->screenshotAt, 2.5);
}

TEST(DesktopOptions, BadValuesAndCombinationsAreRefused) {
    // Some rows hold values that are fine by themselves and fail for the company they keep: "--at
    // 3" has no --screenshot beside it, while 2.5 with one is accepted above.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "540"},
        {"--window", "540x"},
        {"--window", "x960"},
        {"--window", "540x960x2"},
        {"--window", "10x10"},
        {"--window", "-540x960"},
        {"--window"},
        {"--at", "3"},
        {"--screenshot", "a.png", "--at", "-1"},
        {"--screenshot", "a.png", "--at", "soon"},
        {"--screenshot", "a.png", "--headless"},
        {"--screenshot", "a.png", "--script", "s.tds"},
        {"--screenshot", ""},
        {"--screenshot", "a.png", "--autoplay", "3"},
        {"--difficulty", "2-5", "--autoplay", "3"},
        {"--difficulty", "--script", "s.tds"},
        {"--starts", "0"},
        {"--starts", "many"},
    };
    for (const auto& args : bad) {
        // Declared afresh for each row, so a message left by an earlier refusal cannot satisfy the
        // check that this one explains itself.
        std::string error;
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_FALSE(Parse(args, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}

TEST(DesktopOptions, TheDifficultyReportsLevelsAreOptional) {
    std::string error;
    auto o = Parse({"--headless", "--difficulty"}, error);
    ASSERT_TRUE(o) << error;
    // An empty string inside the optional means the report was asked for without levels, which
    // differs from an optional with no value, so presence is checked before the text.
    ASSERT_TRUE(o->difficulty);
    EXPECT_EQ(*o->difficulty, "");
    EXPECT_EQ(o->starts, 11);
    o = Parse({"--difficulty", "--quiet"}, error);  // the next word is an option, not a level list
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->difficulty, "");
    EXPECT_TRUE(o->quiet);
    o = Parse({"--difficulty", "2,9", "--starts", "3"}, error);
    ASSERT_TRUE(o) << error;
    // The level list is kept as the text that was typed.
    EXPECT_EQ(*o->difficulty, "2,9");
    EXPECT_EQ(o->starts, 3);
}

TEST(DesktopOptions, AScriptNoLongerForcesHeadless) {
    // The run decides: a script without screenshots runs headless, one with them in the window.
    std::string error;
    auto o = Parse({"--script", "s.tds"}, error);
    // Stops the test on a refusal, before the lines below read through an empty optional.
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_EQ(o->script, "s.tds");
}

}  // namespace
}  // namespace td::test
