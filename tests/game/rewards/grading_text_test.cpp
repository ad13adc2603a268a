// Grading texts: styled copies of the template, chains of collections with their counts and
// praise, the random success lines and the keyboard shortcuts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/log.h"
#include "tests/game/rewards/grading_support.h"

namespace td::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Color_ = GradingTextController::GradingTextColor;
using Animation_ = GradingTextController::GradingTextAnimation;
using Font_ = GradingTextController::GradingTextFont;

constexpr int kFramesPerSecond = 60;
// Adding a half before the cast rounds to the nearest frame, so a float product just below a whole
// number does not lose one: 0.45 s gives 27 frames, 0.1 s gives 6. Meant for durations of zero or
// more.
int Frames(float seconds) {
    return static_cast<int>(seconds * kFramesPerSecond + 0.5f);
}

class GradingTextTest : public GradingWorld {
protected:
    void SetUp() override { world.RunFrames(1); }

    // Counts OnCombo while alive.
    struct ComboCounter {
        // The event is static and outlives a single test, so the destructor has to unsubscribe.
        // The object's address is both the subscription key and what the callback captures, which
        // is why copying is deleted.
        int count = 0;
        ComboCounter() {
            GradingTextEvents::OnCombo.Subscribe(this, [this] { ++count; });
        }
        ~ComboCounter() { GradingTextEvents::OnCombo.Unsubscribe(this); }
        ComboCounter(const ComboCounter&) = delete;
        ComboCounter& operator=(const ComboCounter&) = delete;
    };
};

TEST_F(GradingTextTest, ACopyIsPlacedStyledAndAnimatedLikeTheRequest) {
    control->DisplayText({"Great", Color_::Red, Animation_::PopUp_Center_Fast, Font_::Outlined});
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    GameObject* copy = copies[0];
    const Text* text = copy->GetComponent<Text>();
    EXPECT_EQ(text->text, "Great");
    EXPECT_EQ(text->colorGradientPreset, singleRed);
    EXPECT_EQ(text->font, outlinedFont);
    EXPECT_EQ(text->effectiveGradient(), ColorGradient::Single(Color::red()));
    EXPECT_EQ(copy->transform()->parent(), templateText->transform()->parent());
    EXPECT_EQ(copy->transform()->position(), templateText->transform()->position());
    // The template is inactive in this fixture, so the copy has to be switched on by itself.
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(control->_textObj.get(), copy);
    EXPECT_EQ(control->_text.get(), text);

    // Text, colour and font are set within the call, but the animator enters the triggered state
    // only when a frame runs.
    world.RunFrames(1);
    EXPECT_EQ(copy->GetComponent<Animator>()->GetCurrentStateName(), "PopUp_Center_Fast");
    // The template itself is untouched.
    EXPECT_EQ(templateText->text, "template");
    EXPECT_FALSE(templateText->gameObject()->activeSelf());
}

TEST_F(GradingTextTest, TheEndOfTheAnimationRemovesTheCopy) {
    control->DisplayText({"Nice", Color_::White, Animation_::BouncyPopUp_Up, Font_::Default});
    // The Ref turns false once its object is destroyed, which a plain pointer could not show.
    const Ref<GameObject> copy = control->_textObj;
    // The clip lasts 60 frames. After 58 the copy must still exist, and after 62 it must be gone;
    // the margin of two frames on each side keeps the check independent of the exact frame of the
    // event.
    world.RunFrames(Frames(kGradingAnimationLength) - 2);
    EXPECT_TRUE(copy);
    world.RunFrames(4);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(control->_textObj);
}

// Every colour, animation and font member selects its own asset or trigger.
struct StyleCase {
    Color_ color;
    Animation_ animation;
    Font_ font;
    const char* preset;  // name of the preset asset
    const char* state;   // the animator state the trigger leads to
    const char* fontName;
};

class GradingStyleTest : public GradingTextTest, public ::testing::WithParamInterface<StyleCase> {};

// The assets are compared by name so that the expected values can be plain strings in the table.
// The animator state is read one frame later, as the trigger needs a frame to act.
TEST_P(GradingStyleTest, EachMemberPicksItsAsset) {
    const StyleCase c = GetParam();
    control->DisplayText({"x", c.color, c.animation, c.font});
    GameObject* copy = control->_textObj.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Text>()->colorGradientPreset->name, c.preset);
    EXPECT_EQ(copy->GetComponent<Text>()->fontName(), c.fontName);
    world.RunFrames(1);
    EXPECT_EQ(copy->GetComponent<Animator>()->GetCurrentStateName(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Members, GradingStyleTest,
    ::testing::Values(StyleCase{Color_::Vertical_Golden, Animation_::BouncyPopUp_Up, Font_::Default, "golden",
                                "BouncyPopUp_Up", "Default"},
                      StyleCase{Color_::Vertical_Red, Animation_::PopUp_Center, Font_::Outlined, "red",
                                "PopUp_Center", "Outlined"},
                      StyleCase{Color_::White, Animation_::PopUp_Center_Fast, Font_::Default, "white",
                                "PopUp_Center_Fast", "Default"},
                      StyleCase{Color_::Red, Animation_::PopUp_Top_Fast_Big, Font_::Outlined, "singleRed",
                                "PopUp_Top_Fast_Big", "Outlined"},
                      StyleCase{Color_::Vertical_Golden_Dark, Animation_::SlideUp_Fast, Font_::Default,
                                "darkGolden", "SlideUp_Fast", "Default"},
                      // Values outside the tables keep the template's look and animation.
                      StyleCase{static_cast<Color_>(5), static_cast<Animation_>(5), static_cast<Font_>(2),
                                "template", "Idle", "template"}));

TEST_F(GradingTextTest, FixedStylesOfSuccessAndFailMessages) {
    grading_->DisplaySuccessMessage("Good");
    // The controller remembers just the latest copy, so this one must be read before the next
    // message takes its place there.
    GameObject* success = control->_textObj.get();
    grading_->DisplayFailMessage("Ouch");
    GameObject* fail = control->_textObj.get();
    ASSERT_NE(success, fail);
    world.RunFrames(1);
    EXPECT_EQ(success->GetComponent<Text>()->colorGradientPreset, golden);
    EXPECT_EQ(success->GetComponent<Text>()->font, defaultFont);
    EXPECT_EQ(success->GetComponent<Animator>()->GetCurrentStateName(), "BouncyPopUp_Up");
    EXPECT_EQ(fail->GetComponent<Text>()->colorGradientPreset, red);
    EXPECT_EQ(fail->GetComponent<Text>()->font, defaultFont);
    EXPECT_EQ(fail->GetComponent<Animator>()->GetCurrentStateName(), "PopUp_Center");
    EXPECT_THAT(CopyTexts(), ElementsAre("Good", "Ouch"));  // neither replaces the other
}

TEST_F(GradingTextTest, ThreeQuickCollectionsCountUpAndArePraised) {
    ComboCounter combos;
    // A fixed draw of 0.5 lies between 0.33 and 0.66 and so selects "Great".
    events->randomValue = [] { return 0.5f; };
    events->CallFriendCollected();
    EXPECT_THAT(CopyTexts(), ElementsAre("+1"));
    const GameObject* first = control->_textObj.get();
    EXPECT_EQ(first->GetComponent<Text>()->colorGradientPreset, white);
    EXPECT_EQ(first->GetComponent<Text>()->font, outlinedFont);
    world.RunFrames(1);
    EXPECT_EQ(first->GetComponent<Animator>()->GetCurrentStateName(), "SlideUp_Fast");

    // One frame has already run since the first collection, so 17 more make up the 18 frames of
    // 0.3 s.
    world.RunFrames(Frames(0.3f) - 1);
    events->CallFriendCollected();
    EXPECT_THAT(CopyTexts(), ElementsAre("+2"));  // the count replaced the old one at once
    world.RunFrames(Frames(0.3f));
    // This collection comes 0.6 s after the first, longer than the 0.5 s window. The chain still
    // holds because each collection restarts the wait.
    events->CallFriendCollected();
    EXPECT_THAT(CopyTexts(), ElementsAre("+3"));
    EXPECT_EQ(events->_friendsCombo, 3);

    // The window is 30 frames from the last collection: after 28 the count is still up, after 31
    // the praise has taken its place.
    world.RunFrames(Frames(0.5f) - 2);
    EXPECT_THAT(CopyTexts(), ElementsAre("+3"));  // no praise before 0.5 s
    world.RunFrames(3);
    EXPECT_THAT(CopyTexts(), ElementsAre("Great"));  // the praise replaces the count
    EXPECT_EQ(events->_friendsCombo, 0);
    GameObject* praise = control->_textObj.get();
    EXPECT_EQ(praise->GetComponent<Text>()->colorGradientPreset, darkGolden);
    EXPECT_EQ(praise->GetComponent<Text>()->font, defaultFont);
    world.RunFrames(1);
    EXPECT_EQ(praise->GetComponent<Animator>()->GetCurrentStateName(), "PopUp_Top_Fast_Big");

    EXPECT_EQ(combos.count, 0);  // raised 0.1 s after the praise
    world.RunFrames(Frames(0.1f) + 1);
    EXPECT_EQ(combos.count, 1);
    // One more second shows that the event is raised once per chain and does not repeat.
    world.RunFrames(Frames(1.f));
    EXPECT_EQ(combos.count, 1);
}

TEST_F(GradingTextTest, TwoCollectionsCountButAreNotPraised) {
    ComboCounter combos;
    events->CallFriendCollected();
    world.RunFrames(Frames(0.3f));
    events->CallFriendCollected();
    EXPECT_THAT(CopyTexts(), ElementsAre("+2"));
    // Runs 32 frames, just past the window of 30. The chain has ended by then, while the "+2" copy
    // still has about half of its 60 frames to go.
    world.RunFrames(Frames(0.5f) + 2);
    EXPECT_EQ(events->_friendsCombo, 0);
    EXPECT_FALSE(events->_coResetCombo);
    EXPECT_THAT(CopyTexts(), ElementsAre("+2"));  // still animating, no praise after it
    // With 92 frames gone since the second collection, the copy's own animation has removed it.
    world.RunFrames(Frames(1.f));
    EXPECT_THAT(CopyTexts(), IsEmpty());
    EXPECT_EQ(combos.count, 0);
}

TEST_F(GradingTextTest, ACollectionAfterTheWindowStartsANewChain) {
    events->CallFriendCollected();
    world.RunFrames(Frames(0.3f));
    events->CallFriendCollected();
    // 36 frames exceed the window of 30, so the chain of two is closed and the next collection
    // counts from one again.
    world.RunFrames(Frames(0.6f));
    events->CallFriendCollected();
    EXPECT_EQ(events->_friendsCombo, 1);
    // The controller's latest text is read instead of the list of copies, since the earlier "+2"
    // is only 36 frames into its 60.
    EXPECT_EQ(control->_text->text, "+1");
    world.RunFrames(Frames(0.3f));
    events->CallFriendCollected();
    // Lets the second chain run out as well. A count starts with '+' and a praise word with a
    // letter, so the first character is enough to tell them apart.
    world.RunFrames(Frames(0.6f));
    // Two plus two collections: neither chain reached three.
    for (const std::string& t : CopyTexts()) EXPECT_EQ(t.front(), '+') << t;
}

TEST_F(GradingTextTest, APraiseIsNotRemovedByTheNextCount) {
    // A draw of 0.1 is below 0.33 and selects "Nice".
    events->randomValue = [] { return 0.1f; };
    for (int i = 0; i < 3; ++i) {
        events->CallFriendCollected();
        world.RunFrames(Frames(0.2f));
    }
    // The loop left 12 frames after the third collection; with these 24 the total is 36, past the
    // window of 30. The praise is then only a few frames old and has most of its animation left.
    world.RunFrames(Frames(0.4f));
    ASSERT_THAT(CopyTexts(), ElementsAre("Nice"));
    const Ref<GameObject> praise = control->_textObj;

    events->CallFriendCollected();
    EXPECT_TRUE(praise);
    EXPECT_THAT(CopyTexts(), ElementsAre("Nice", "+1"));
    // This count replaces the previous count and leaves the praise alone, so the two kinds of copy
    // can be on screen together.
    events->CallFriendCollected();
    EXPECT_THAT(CopyTexts(), ElementsAre("Nice", "+2"));
}

TEST_F(GradingTextTest, ALongChainCountsOnAndIsPraisedOnce) {
    ComboCounter combos;
    events->randomValue = [] { return 0.9f; };
    for (int i = 0; i < 8; ++i) {
        events->CallFriendCollected();
        // 27 frames stay below the window of 30, so all eight collections belong to one chain.
        // Passing three does not bring the praise forward; it waits for the chain to end.
        world.RunFrames(Frames(0.45f));
    }
    EXPECT_EQ(control->_text->text, "+8");
    EXPECT_EQ(combos.count, 0);
    // 27 and 12 frames make 39 since the last collection: enough for the praise at about 30 and
    // for the event 0.1 s, or 6 frames, later.
    world.RunFrames(Frames(0.2f));
    EXPECT_THAT(CopyTexts(), ElementsAre("Perfect"));
    EXPECT_EQ(combos.count, 1);
}

// The praise word by the draw r, through the real chain.
struct PraiseCase {
    float r;
    const char* word;
};

class PraiseWordTest : public GradingTextTest, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(PraiseWordTest, TheDrawPicksTheWord) {
    const PraiseCase c = GetParam();
    events->randomValue = [r = c.r] { return r; };
    // Collections within a single frame count separately, so three calls in a row already make a
    // chain that earns praise.
    for (int i = 0; i < 3; ++i) events->CallFriendCollected();
    world.RunFrames(Frames(0.5f) + 2);
    EXPECT_THAT(CopyTexts(), ElementsAre(c.word));
    // The static function is asked as well, so the word shown by the chain and the mapping itself
    // are held to the same table.
    EXPECT_STREQ(GradingTextEvents::PraiseWord(c.r), c.word);
}

// The draws sit on both sides of each limit: 0.3299 is still "Nice" and 0.33 already "Great",
// 0.6599 is "Great" and 0.66 "Perfect". The upper end, 1, is a valid draw too.
INSTANTIATE_TEST_SUITE_P(Draws, PraiseWordTest,
                         ::testing::Values(PraiseCase{0.f, "Nice"}, PraiseCase{0.3299f, "Nice"},
                                           PraiseCase{0.33f, "Great"}, PraiseCase{0.5f, "Great"},
                                           PraiseCase{0.6599f, "Great"}, PraiseCase{0.66f, "Perfect"},
                                           PraiseCase{1.f, "Perfect"}));

// randomValue is left as it was built, so this runs the default draw. The words vary from run to
// run, and the test accepts any of the three.
TEST_F(GradingTextTest, TheSharedDrawAlwaysGivesAPraiseWord) {
    for (int chain = 0; chain < 12; ++chain) {
        for (int i = 0; i < 3; ++i) events->CallFriendCollected();
        world.RunFrames(Frames(0.5f) + 2);
        // The chains are 32 frames apart and a praise animates for 60, so an earlier one may still
        // be alive. The controller's latest text belongs to the chain just finished.
        const std::string word = control->_text->text;
        EXPECT_TRUE(word == "Nice" || word == "Great" || word == "Perfect") << word;
    }
}

// Random success lines by lives left: 3 -> _textSuccess, 2 -> _textSuccess2, 1 -> _textSuccess3.
struct LivesCase {
    int lives;
    int poolSize;
    const char* lastLine;
};

class RandomSuccessTest : public GradingTextTest, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(RandomSuccessTest, TheLineComesFromThePoolOfTheLivesLeft) {
    const LivesCase c = GetParam();
    // Stays at -1 if the draw is never asked for, a value that matches no pool size.
    int askedFor = -1;
    // Records the size of the pool and picks its last line. With two lives the count is 3, the
    // index 2 and the line "Not bad!", so both the pool and the use of the index are checked.
    grading_->randomIndex = [&](int count) {
        askedFor = count;
        return count - 1;
    };
    grading_->DisplayRandomSuccessMessage(c.lives);
    EXPECT_EQ(askedFor, c.poolSize);
    ASSERT_THAT(CopyTexts(), ElementsAre(c.lastLine));
    EXPECT_EQ(control->_text->colorGradientPreset, golden);  // shown as a success message
}

INSTANTIATE_TEST_SUITE_P(Lives, RandomSuccessTest,
                         ::testing::Values(LivesCase{3, 2, "Untouched!"}, LivesCase{2, 3, "Not bad!"},
                                           LivesCase{1, 1, "Phew!"}));

TEST_F(GradingTextTest, LivesWithoutAPoolShowNothing) {
    std::vector<std::string> errors;
    // The sink captures the local list by reference, so it has to be taken off again before the
    // test returns. Lines arrive as views and are stored as strings of their own.
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // None of these has a pool: each call logs one error and adds no copy.
    for (int lives : {0, 4, -1}) grading_->DisplayRandomSuccessMessage(lives);
    grading_->randomIndex = [](int) { return 7; };  // a bad draw falls back to the first line
    grading_->DisplayRandomSuccessMessage(2);
    Log::SetSink(nullptr);
    EXPECT_THAT(CopyTexts(), ElementsAre("Well driven!"));
    // Three errors come from the lives without a pool and one from the draw of 7, which lies
    // outside the three lines of its pool.
    EXPECT_EQ(errors.size(), 4u);
}

TEST_F(GradingTextTest, DevelopmentKeysShowALineForThreeTwoAndOneLives) {
    // Index 0 makes each key show the first line of its pool, so the text tells which number of
    // lives the key stands for: A three, S two, D one.
    grading_->randomIndex = [](int) { return 0; };
    InputFeed::KeyDown(KeyCode::S);
    world.RunFrames(1);
    InputFeed::KeyUp(KeyCode::S);
    EXPECT_THAT(CopyTexts(), ElementsAre("Well driven!"));

    InputFeed::KeyDown(KeyCode::D);
    InputFeed::KeyDown(KeyCode::A);  // A comes first in a frame
    world.RunFrames(1);
    InputFeed::KeyUp(KeyCode::D);
    InputFeed::KeyUp(KeyCode::A);
    // Both keys went down in the same frame, yet one line was added: A was taken and D was not
    // kept for later.
    EXPECT_THAT(CopyTexts(), ElementsAre("Well driven!", "Flawless!"));

    // D is pressed afresh after its release, and now that A is up it shows its own line.
    InputFeed::KeyDown(KeyCode::D);
    world.RunFrames(1);
    InputFeed::KeyUp(KeyCode::D);
    world.RunFrames(1);  // a held key shows nothing more
    EXPECT_THAT(CopyTexts(), ElementsAre("Well driven!", "Flawless!", "Phew!"));
}

TEST_F(GradingTextTest, WithoutATemplateNothingIsShown) {
    // The chain and the messages must cope with a missing template. Each of the two requests below
    // logs one error, and no copy is made.
    control->_textTemplate = nullptr;
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    grading_->DisplaySuccessMessage("lost");
    events->CallFriendCollected();
    Log::SetSink(nullptr);
    EXPECT_FALSE(control->_textObj);
    EXPECT_EQ(events->_friendsCombo, 1);  // the chain is still counted
    EXPECT_EQ(errors.size(), 2u);
}

// Builds the same scene with the template left visible, so its own animator runs during the test.
class ActiveTemplateTest : public GradingWorld {
protected:
    ActiveTemplateTest() : GradingWorld(true) {}
};

TEST_F(ActiveTemplateTest, AnActiveTemplateIsCopiedTheSameWay) {
    world.RunFrames(1);
    control->DisplayText({"+1", Color_::White, Animation_::SlideUp_Fast, Font_::Outlined});
    control->DisplayText({"+2", Color_::White, Animation_::SlideUp_Fast, Font_::Outlined});
    // The second count replaces the first within the same frame, before the world has run. The
    // visible template is not listed, as Copies leaves it out.
    EXPECT_THAT(CopyTexts(), ElementsAre("+2"));
    world.RunFrames(1);
    EXPECT_EQ(control->_textObj->GetComponent<Animator>()->GetCurrentStateName(), "SlideUp_Fast");
    // The trigger reaches the animator of the copy alone; the template's stays in its resting
    // state.
    EXPECT_EQ(templateText->gameObject()->GetComponent<Animator>()->GetCurrentStateName(), "Idle");
    EXPECT_EQ(templateText->text, "template");
}

}  // namespace
}  // namespace td::test
