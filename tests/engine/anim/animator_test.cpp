/*
 * Steps a small world frame by frame and checks what the Animator and Animation components do with
 * states, triggers, clip events and tracks. The Animator tests start from the same controller
 * setup, may add to it, and then call Build for an object whose Receiver writes down its events.
 * Control runs from Play or a parameter setter through the world's animate step to the bound
 * handlers. Frame counts assume 60 frames to the second, so 30 frames are 0.5 s. The Animation
 * tests at the end use no controller and check the animated objects themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "tests/support/log_capture.h"

namespace td {
namespace {

// Remembers the animation events it receives.
class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    void Begin() { calls.push_back("Begin"); }
    void Tick() { calls.push_back("Tick"); }
    void Mid() { calls.push_back("Mid"); }
    void End() { calls.push_back("End"); }
    void Say(const AnimationEvent& e) { calls.push_back("Say:" + e.stringParameter); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<AnimatorController> controller = AnimatorController::Create("text");
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;

    void SetUp() override {
        // Idle: a 1 s loop with events at its start and middle. Pop: 0.5 s once, back to Idle.
        auto idle = AnimationClip::Create("Idle", 1.f, true);
        // The later event is added first, here and in Pop, yet the tests expect calls in time
        // order, so the order of adding must not matter.
        idle->AddEvent(0.5f, "Tick").AddEvent(0.f, "Begin");
        auto pop = AnimationClip::Create("Pop", 0.5f);
        pop->AddEvent(0.5f, "End").AddEvent(0.25f, "Mid");
        controller->AddState("Idle", idle);
        // The third argument is the state to enter once Pop has run out; without one the animator
        // stays on the finished state, as the Hold test shows.
        controller->AddState("Pop", pop, "Idle");
        controller->AddState("Still", nullptr);
        controller->AddAnyStateTransition("Pop", "pop");
    }

    // The controller and time mode are set before the scope closes, and tests read the default
    // state right after Build without running a frame. A second call makes another object and
    // overwrites animator and receiver, so a test that needs both must save the first pointers.
    void Build(bool unscaled = false) {
        BuildScope scope;
        GameObject* go = GameObject::Create("grading");
        receiver = go->AddComponent<Receiver>();
        animator = go->AddComponent<Animator>();
        animator->controller = controller;
        animator->unscaledTime = unscaled;
        Bind(animator, receiver);
    }
    // The names must equal the event names in the clips. Say takes the event itself because it
    // needs the string parameter.
    static void Bind(Animator* a, Receiver* r) {
        a->events.Bind(r, "Begin", &Receiver::Begin);
        a->events.Bind(r, "Tick", &Receiver::Tick);
        a->events.Bind(r, "Mid", &Receiver::Mid);
        a->events.Bind(r, "End", &Receiver::End);
        a->events.Bind(r, "Say", &Receiver::Say);
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndATriggerMovesItOnce) {
    Build();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetTrigger("pop");
    EXPECT_TRUE(animator->IsInState("Idle")) << "transitions are taken in the animate step";
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Pop"));
    world.RunFrames(30);  // Pop is over: back to Idle by its exit state
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Two more seconds of Idle. A trigger that stayed set would start Pop again in this time and
    // raise the End count above 1.
    world.RunFrames(120);
    EXPECT_TRUE(animator->IsInState("Idle")) << "the trigger was consumed";
    EXPECT_EQ(receiver->Count("End"), 1);
}

TEST_F(AnimatorTest, TriggerSetTwiceBeforeAStepStillFiresOneTransition) {
    Build();
    animator->SetTrigger("pop");
    animator->SetTrigger("pop");
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Pop"));
    world.RunFrames(10);
    EXPECT_TRUE(animator->IsInState("Pop")) << "no second restart of Pop";
    EXPECT_LT(animator->normalizedTime(), 1.f);
    animator->SetTrigger("pop");
    // Takes the trigger back before a step has seen it. Left set, it would restart Pop on the next
    // frame, and 25 frames (0.42 s) would not be enough to finish it.
    animator->ResetTrigger("pop");
    world.RunFrames(25);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, LoopEventsFireOncePerPass) {
    Build();
    world.RunFrames(195);  // 3.25 s of Idle: starts at 0, 1, 2, 3 and middles at 0.5, 1.5, 2.5
    EXPECT_EQ(receiver->Count("Begin"), 4);
    EXPECT_EQ(receiver->Count("Tick"), 3);
    // For a looping clip this keeps counting passes and does not wrap at 1.
    EXPECT_NEAR(animator->normalizedTime(), 3.25f, 1e-3f);
    EXPECT_TRUE(animator->IsPlaying());
}

TEST_F(AnimatorTest, OneShotEventsFireOnceIncludingTheOneAtTheEnd) {
    Build();
    animator->Play("Pop");
    world.RunFrames(29);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Mid"}));
    world.RunFrames(1);  // 0.5 s: the end
    // The frame that ends Pop also enters Idle, whose Begin may follow at once, so the size is a
    // lower bound. The assert stops the test before calls[1] could be read out of range.
    ASSERT_GE(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[1], "End");
    world.RunFrames(60);
    EXPECT_EQ(receiver->Count("Mid"), 1);
    EXPECT_EQ(receiver->Count("End"), 1);
}

TEST_F(AnimatorTest, ALongFrameFiresEveryPassedEventInOrder) {
    Build(true);  // real time, so the long frame is not cut to the longest counted frame
    animator->Play("Pop");
    world.Tick(2.3);
    // Pop's two events, then Idle from 0 to 1.8 s with the rest of the frame.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Mid", "End", "Begin", "Tick", "Begin", "Tick"}));
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Idle has run 2.3 - 0.5 = 1.8 s. Unlike normalizedTime, stateTime wraps with the loop, which
    // leaves 0.8.
    EXPECT_NEAR(animator->stateTime(), 0.8f, 1e-4f);
}

TEST_F(AnimatorTest, AStateChangeFromAnEventStopsTheOldStateAtOnce) {
    Build(true);
    animator->events.Clear();
    animator->events.Bind(receiver, "Mid", [](Receiver& r, const AnimationEvent&) {
        r.calls.push_back("Mid");
        // Changes the state while the animator is still inside the 1 s step that reached Mid. That
        // step also covers End at 0.5 s, but Pop is no longer current, so its remaining events
        // must be dropped.
        r.GetComponent<Animator>()->Play("Still");
    });
    animator->events.Bind(receiver, "End", &Receiver::End);
    animator->Play("Pop");
    world.Tick(1.0);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Mid"}));
    EXPECT_TRUE(animator->IsInState("Still"));
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, AnEventMayDestroyTheObjectAtOnce) {
    Build(true);
    // The handler destroys the animator that is calling it, in the middle of its step. The
    // animator must notice this before it touches its own members again or goes on to End.
    animator->events.Bind(receiver, "Mid",
                          [](Receiver& r, const AnimationEvent&) { DestroyImmediate(r.gameObject()); });
    animator->Play("Pop");
    const Ref<Animator> ref(animator);
    world.Tick(1.0);
    EXPECT_FALSE(ref);
    world.RunFrames(3);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsLoggedOnce) {
    test::LogCapture log;
    {
        BuildScope scope;
        GameObject* go = GameObject::Create("lonely");
        animator = go->AddComponent<Animator>();
        animator->controller = controller;
    }
    world.RunFrames(200);
    int missing = 0;
    // Begin has no receiver either and may log its own error, so the count looks for the quoted
    // name. Tick comes up three times in these 3.33 s.
    for (const auto& l : log.Errors()) missing += l.find("'Tick'") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

TEST_F(AnimatorTest, EventParametersReachTheHandler) {
    auto clip = AnimationClip::Create("Speak", 0.2f);
    AnimationEvent e;
    e.time = 0.1f;
    e.functionName = "Say";
    e.stringParameter = "Nice";
    clip->AddEvent(e);
    controller->AddState("Speak", clip);
    Build();
    animator->Play("Speak");
    world.RunFrames(12);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Say:Nice"}));
}

TEST_F(AnimatorTest, CopiesCallTheirOwnReceivers) {
    Build();
    GameObject* original = animator->gameObject();
    world.RunFrames(1);
    // The copied bindings must point at the copy's Receiver; if they kept the original's, End
    // would land in the wrong list.
    GameObject* copy = Instantiate(original);
    auto* copyReceiver = copy->GetComponent<Receiver>();
    auto* copyAnimator = copy->GetComponent<Animator>();
    ASSERT_NE(copyReceiver, receiver);
    receiver->calls.clear();
    copyReceiver->calls.clear();
    copyAnimator->Play("Pop");
    // The copy ends Pop after 30 frames and has hardly begun Idle, so it has no Tick. The original
    // is at frame 32, 0.53 s, and has passed its Tick once.
    world.RunFrames(31);
    EXPECT_EQ(copyReceiver->Count("End"), 1);
    EXPECT_EQ(receiver->Count("End"), 0);
    EXPECT_EQ(receiver->Count("Tick"), 1) << "the original kept playing its own Idle";
    EXPECT_EQ(copyReceiver->Count("Tick"), 0);
}

TEST_F(AnimatorTest, EnablingAgainStartsOverUnlessTheStateIsKept) {
    Build();
    animator->Play("Pop");
    world.RunFrames(5);
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->keepStateOnDisable = true;
    animator->Play("Pop");
    world.RunFrames(5);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->IsInState("Pop"));
}

TEST_F(AnimatorTest, ATriggerSetWhileInactiveAppliesAfterActivation) {
    Build();
    GameObject* go = animator->gameObject();
    go->SetActive(false);
    animator->SetTrigger("pop");
    world.RunFrames(5);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Activation starts the states over but must keep the trigger that was set meanwhile; the next
    // animate step then consumes it.
    go->SetActive(true);
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Pop"));
}

TEST_F(AnimatorTest, BoolFloatAndIntegerConditions) {
    controller->AddParameter("moving", AnimatorParameterType::Bool);
    controller->AddParameter("speed", AnimatorParameterType::Float);
    controller->AddParameter("gear", AnimatorParameterType::Int, 1);
    controller->AddState("Run", AnimationClip::Create("Run", 1.f, true));
    controller->AddState("Fast", AnimationClip::Create("Fast", 1.f, true));
    controller->AddTransition("Idle", "Run").When("moving");
    controller->AddTransition("Run", "Idle").When("moving", AnimatorConditionMode::IfNot);
    controller->AddTransition("Run", "Fast")
        .When("speed", AnimatorConditionMode::Greater, 3)
        .When("gear", AnimatorConditionMode::Equals, 2);
    Build();
    EXPECT_EQ(animator->GetInteger("gear"), 1);
    animator->SetBool("moving", true);
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Run"));
    animator->SetFloat("speed", 5);
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Run")) << "both conditions must hold";
    animator->SetInteger("gear", 2);
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Fast"));

    // Speed 5 and gear 2 still satisfy the way to Fast, and clearing moving opens the way to Idle
    // in the same step. The transition to Idle was added first, and it is the one taken.
    animator->Play("Run");
    animator->SetBool("moving", false);
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("moving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 5.f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    Build();
    test::LogCapture log;
    animator->Play("Nowhere");
    animator->SetTrigger("nothing");
    animator->SetFloat("pop", 1.f);  // a trigger, not a float
    world.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(AnimatorTest, ExitTimeTransitionAndTheStateSpeed) {
    auto once = AnimationClip::Create("Once", 1.f);
    // At speed 2 the 1 s clip lasts 0.5 s, so frame 29 is at 0.967 of it and frame 30 at its end.
    controller->AddState("Once", once).speed = 2.f;
    controller->AddTransition("Once", "Still").AfterExitTime(1.f);
    Build();
    animator->Play("Once");
    world.RunFrames(29);
    EXPECT_TRUE(animator->IsInState("Once"));
    EXPECT_TRUE(animator->IsPlaying());
    world.RunFrames(1);  // 0.5 s at speed 2: done, and the exit-time transition follows at once
    EXPECT_TRUE(animator->IsInState("Still"));
}

TEST_F(AnimatorTest, FinishedStateWithoutExitStopsPlaying) {
    controller->AddState("Hold", AnimationClip::Create("Hold", 0.25f));
    Build();
    animator->Play("Hold");
    world.RunFrames(20);
    EXPECT_TRUE(animator->IsInState("Hold"));
    EXPECT_FALSE(animator->IsPlaying());
    // 20 frames are 0.33 s of a 0.25 s clip, which would be 1.33 passes; a clip that does not loop
    // stops at 1.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.f);
}

TEST_F(AnimatorTest, TimeScaleFreezesScaledAnimatorsOnly) {
    Build();
    // Build overwrites the member, so the first animator is saved before the second is made.
    Animator* scaled = animator;
    Build(true);
    Animator* unscaled = animator;
    Time::SetTimeScale(0.f);
    scaled->Play("Pop");
    unscaled->Play("Pop");
    world.RunFrames(60);
    EXPECT_TRUE(scaled->IsInState("Pop"));
    EXPECT_EQ(scaled->stateTime(), 0.f);
    EXPECT_TRUE(unscaled->IsInState("Idle"));
}

// --- the Animation component and clip tracks ----------------------------------------------------

TEST(AnimationComponent, ClosingClipHidesItsPanelThroughItsEndEvent) {
    World world;
    auto open = AnimationClip::Create("Bubble_Open", 0.25f);
    open->AddTrack(AnimatedProperty::LocalScale).keys = {{0.f, {0, 0, 0, 0}}, {0.25f, {1, 1, 1, 0}}};
    auto close = AnimationClip::Create("Bubble_Close", 0.25f);
    close->AddTrack(AnimatedProperty::LocalScale).keys = {{0.f, {1, 1, 1, 0}}, {0.25f, {0, 0, 0, 0}}};
    close->AddEvent(0.25f, "Hide");
    GameObject* panel = nullptr;
    Animation* anim = nullptr;
    {
        BuildScope scope;
        panel = GameObject::CreateUI("Force_Update");
        anim = panel->AddComponent<Animation>();
        anim->clips = {open, close};
        anim->events.Bind<GameObject>(panel, "Hide",
                                      [](GameObject& go, const AnimationEvent&) { go.SetActive(false); });
    }
    EXPECT_TRUE(anim->IsPlaying("Bubble_Open")) << "the first clip plays by itself";
    // 0.1 s of 0.25 s: a linear blend from 0 to 1 gives 0.4.
    world.RunFrames(6);
    EXPECT_NEAR(panel->transform()->localScale().x, 0.4f, 1e-3f);
    // 16 frames pass the end at 0.25 s, and the last key must still be applied in full, or the
    // panel would stay slightly too small.
    world.RunFrames(10);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(panel->transform()->localScale(), Vector3::one());

    EXPECT_TRUE(anim->Play("Bubble_Close"));
    world.RunFrames(14);
    EXPECT_TRUE(panel->activeSelf());
    world.RunFrames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(anim->isPlaying());

    test::LogCapture log;
    EXPECT_FALSE(anim->Play("Bubble_Close")) << "an inactive object plays nothing";
    panel->SetActive(true);
    EXPECT_FALSE(anim->Play("Bubble_Pop"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(AnimationComponent, TracksReachChildrenByPathAndSwitchThemOnAndOff) {
    World world;
    auto clip = AnimationClip::Create("Blink", 1.f, true);
    AnimationTrack& light = clip->AddTrack(AnimatedProperty::Active, "Lights/Brake");
    light.keys = {{0.f, {1, 0, 0, 0}}, {0.5f, {0, 0, 0, 0}}};
    AnimationTrack& bob = clip->AddTrack(AnimatedProperty::LocalPosition, "Lights");
    // The easing on a key shapes the way to the next one. After 15 frames, 0.25 s, InQuad gives
    // 0.25 * 0.25 = 0.0625 of the 2 units.
    bob.keys = {{0.f, {0, 0, 0, 0}, EaseType::InQuad}, {1.f, {0, 2, 0, 0}}};
    GameObject* car = nullptr;
    GameObject* brake = nullptr;
    {
        BuildScope scope;
        car = GameObject::Create("Car");
        GameObject* lights = GameObject::Create("Lights", car->transform());
        brake = GameObject::Create("Brake", lights->transform());
        car->AddComponent<Animation>()->clip = clip;
    }
    world.RunFrames(15);
    EXPECT_TRUE(brake->activeSelf());
    EXPECT_NEAR(brake->transform()->parent()->localPosition().y, 2.f * 0.0625f, 1e-3f);
    world.RunFrames(30);
    EXPECT_FALSE(brake->activeSelf());
    world.RunFrames(30);  // 1.25 s: the loop turned it back on
    EXPECT_TRUE(brake->activeSelf());
}

}  // namespace
}  // namespace td
