// The end-of-level verdict picked by the lives left in the level's shared lives variable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/world.h"
#include "game/flow/so_var_int.h"
#include "game/rewards/final_grading_text.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace td::test {
namespace {

using ::testing::Contains;

// Checks how the lives left select a pool of verdict lines and how a line from it reaches the text
// component on the same object. The lives variable is shared with the verdict component and read
// at each call, so tests change it after construction. The pools are taken once, at creation.
// Tests replace the random draw when they need a known line and keep the default one to check its
// spread.
class FinalGradingTextTest : public ::testing::Test {
protected:
    FinalGradingTextTest() {
        // The pools are assigned after AddComponent yet still count, because the scope holds back
        // the component's creation step until it closes at the end of this constructor.
        BuildScope scope;
        GameObject* screen = GameObject::CreateUI("ui_FinalGrading");
        text = screen->AddComponent<Text>();
        text->text = "placeholder";
        verdict = screen->AddComponent<FinalGradingText>();
        verdict->_soLives = lives;
        verdict->_grading1Lives = {"Made it!"};
        verdict->_grading2Lives = {"Good run", "Solid drive", "Nearly clean"};
        verdict->_grading3Lives = {"Perfect drive", "Spotless"};
    }

    World world;
    std::shared_ptr<SOVarInt> lives = std::make_shared<SOVarInt>();
    Text* text = nullptr;
    FinalGradingText* verdict = nullptr;
};

struct VerdictCase {
    int livesLeft;
    int poolSize;
    const char* lastLine;
};

class VerdictByLivesTest : public FinalGradingTextTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictByLivesTest, TheVerdictComesFromThePoolOfTheLivesLeft) {
    const VerdictCase c = GetParam();
    lives->Value = c.livesLeft;  // written by the level after the screen was created
    // Starts at a value no pool size can have, so a verdict that skips the draw fails the check.
    int askedFor = -1;
    verdict->randomIndex = [&](int count) {
        askedFor = count;
        return count - 1;
    };
    verdict->SetTextBasedOnLives();
    EXPECT_EQ(askedFor, c.poolSize);
    EXPECT_EQ(text->text, c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(Lives, VerdictByLivesTest,
                         ::testing::Values(VerdictCase{1, 1, "Made it!"}, VerdictCase{2, 3, "Nearly clean"},
                                           VerdictCase{3, 2, "Spotless"}));

TEST_F(FinalGradingTextTest, WithTwoLivesLeftTheSharedDrawStaysInTheTwoLivesPool) {
    lives->Value = 2;
    std::set<std::string> seen;
    // With an even draw over three lines, the chance of 60 equal picks is 3 × (1/3)^60, so the
    // check for variety below does not fail by bad luck in practice.
    for (int i = 0; i < 60; ++i) {
        verdict->SetTextBasedOnLives();
        EXPECT_THAT(verdict->_grading2Lives, Contains(text->text));
        seen.insert(text->text);
    }
    EXPECT_GT(seen.size(), 1u);  // the pick is random, not always the first line
}

TEST_F(FinalGradingTextTest, LivesWithoutAPoolOrNoLivesVariableLeaveTheTextAsItIs) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // None of these values has a pool, and each logs one error; the missing variable below adds
    // the fourth.
    for (int value : {0, 4, -2}) {
        lives->Value = value;
        verdict->SetTextBasedOnLives();
    }
    verdict->_soLives = nullptr;
    verdict->SetTextBasedOnLives();
    lives->Value = 1;
    verdict->_soLives = lives;
    verdict->randomIndex = [](int) { return -1; };  // a bad draw falls back to the first line
    text->text = "placeholder";
    // The sink holds a reference to the local error list, so it has to be removed before the test
    // returns.
    Log::SetSink(nullptr);
    EXPECT_EQ(text->text, "placeholder");
    EXPECT_EQ(errors.size(), 4u);
    verdict->SetTextBasedOnLives();
    EXPECT_EQ(text->text, "Made it!");
}

TEST_F(FinalGradingTextTest, ThePoolsAreTakenWhenTheComponentIsCreated) {
    // Replacing the list now has no effect, while the change to the lives is seen: draw 0 still
    // gives the first of the original three-lives lines.
    verdict->_grading3Lives = {"changed later"};
    lives->Value = 3;
    verdict->randomIndex = [](int) { return 0; };
    verdict->SetTextBasedOnLives();
    EXPECT_EQ(text->text, "Perfect drive");
}

}  // namespace
}  // namespace td::test
