// The garage's script commands: malformed lines are refused before anything runs, and a failed
// expectation says what the garage shows instead.
#include <gtest/gtest.h>

#include "app/automation/garage_commands.h"
#include "tests/game/garage/garage_fixture.h"

namespace td::test {
namespace {

using automation::CheckGarageCommand;
using automation::RunGarageCommand;
using Words = std::vector<std::string>;

TEST(GarageScriptCheck, MalformedLinesAreRefusedWithWhatIsWrong) {
    // Each expected text is matched as a fragment, so a short entry such as "garage tab needs"
    // leaves the rest of the wording open. The price "1,000" is refused for its comma, although
    // the garage's own labels group digits.
    const std::pair<Words, const char*> bad[] = {
        {{}, "garage needs open, tab, close, pick, buy or expect"},
        {{"open", "garage"}, "garage open takes an optional cars|colors|wheels|spoilers|steers"},
        {{"tab"}, "garage tab needs"},
        {{"buy", "coins"}, "garage buy needs cash|video"},
        {{"pick"}, "garage pick needs"},
        {{"drive"}, "garage knows open, tab, close, pick, buy and expect, not 'drive'"},
        {{"expect", "car", "Sedan", "bought"}, "garage expect car needs NAME owned|locked|inuse|shown"},
        {{"expect", "price", "1,000"}, "garage expect price needs a whole number"},
        {{"expect", "wears", "wheel", "5"}, "garage expect wears needs color|wheel|spoiler 0..4"},
        {{"expect", "colour"}, "garage expect needs"},
    };
    for (const auto& [words, message] : bad) {
        const std::string error = CheckGarageCommand(words);
        // An accepted line returns an empty string, in which none of these fragments can be found,
        // so a malformed line that slips through fails here as well.
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // The words arrive already split, so "Unlock 1/3" is one argument despite its space.
    for (const Words& good :
         {Words{"open"}, Words{"open", "steers"}, Words{"buy", "video"}, Words{"pick", "Sedan"},
          Words{"expect", "car", "Sedan", "inuse"}, Words{"expect", "unlock", "Unlock 1/3"},
          Words{"expect", "wears", "spoiler", "4"}, Words{"expect", "drives", "Taxi"}})
        EXPECT_EQ(CheckGarageCommand(good), "");
}

// All steps share one open garage and depend on their order: the tab is switched before a colour
// is asked about, and closing comes last because the final pick needs a closed garage.
TEST_F(GarageTest, FailedExpectationsSayWhatTheGarageShows) {
    OpenGarage();
    std::string failure;
    const auto frame = [&] { world->RunFrames(1); };
    EXPECT_FALSE(RunGarageCommand({"expect", "car", "Sedan", "owned"}, frame, failure));
    EXPECT_EQ(failure, "Sedan is locked");
    ASSERT_TRUE(RunGarageCommand({"pick", "Roadster"}, frame, failure)) << failure;
    EXPECT_FALSE(RunGarageCommand({"expect", "price", "1000"}, frame, failure));
    EXPECT_EQ(failure, "the price reads 2,500");
    EXPECT_FALSE(RunGarageCommand({"expect", "unlock", "Unlock"}, frame, failure));
    EXPECT_EQ(failure, "no video unlock is offered");
    EXPECT_TRUE(RunGarageCommand({"tab", "colors"}, frame, failure)) << failure;
    EXPECT_FALSE(RunGarageCommand({"expect", "color", "2", "owned"}, frame, failure));
    // Hatch is named although Roadster was picked above: picking a locked car leaves the colours
    // tab on the car in use.
    EXPECT_EQ(failure, "colour 2 is locked on Hatch");
    EXPECT_FALSE(RunGarageCommand({"expect", "drives", "Hatch"}, frame, failure));
    EXPECT_EQ(failure, "Hatch is held on its mark") << "play has not started";
    ASSERT_TRUE(RunGarageCommand({"close"}, frame, failure)) << failure;
    // The same words pass CheckGarageCommand, which looks at form alone; whether the garage is
    // open is found out only when the command runs.
    EXPECT_FALSE(RunGarageCommand({"pick", "Sedan"}, frame, failure));
    EXPECT_EQ(failure, "the garage is not open");
}

}  // namespace
}  // namespace td::test
