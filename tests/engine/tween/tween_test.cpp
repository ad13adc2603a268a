/*
 * Covers the tween engine from its easing curves up to text and image animations. A static call
 * such as Tween::MoveX registers a tween on a target and returns a handle for chaining settings;
 * World::RunFrames then advances it, with 60 frames making one second. The tests compute expected
 * positions from frame counts, mostly with a linear ease, and check exact equality at the end of a
 * tween. Later groups cover time scale, loops, killing by target, destroyed targets and callbacks
 * that start new tweens, where the order within a frame matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace td {
namespace {

// Tolerance for values on a curve; the ends of a curve are compared exactly instead.
constexpr float kTol = 1e-4f;

// --- eases ---------------------------------------------------------------------------------------

struct EaseCase {
    EaseType type;
    float half;  // the curve at t = 0.5
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

// Runs once for each ease in the list below. The ends must be exact so that a finished tween lands
// on its target value without rounding error.
TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(Ease::Evaluate(c.type, 0.f), 0.f);
    EXPECT_EQ(Ease::Evaluate(c.type, 1.f), 1.f);
    EXPECT_NEAR(Ease::Evaluate(c.type, 0.5f), c.half, kTol);
    // Outside 0..1 the curve holds its ends.
    EXPECT_EQ(Ease::Evaluate(c.type, -0.5f), 0.f);
    EXPECT_EQ(Ease::Evaluate(c.type, 2.f), 1.f);
}

// Midpoints of Penner's equations (Back with s = 1.70158, Elastic with period 0.3 / 0.45).
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseCurve,
    ::testing::Values(EaseCase{EaseType::Linear, 0.5f}, EaseCase{EaseType::InSine, 0.2928932f},
                      EaseCase{EaseType::OutSine, 0.7071068f}, EaseCase{EaseType::InOutSine, 0.5f},
                      EaseCase{EaseType::InQuad, 0.25f}, EaseCase{EaseType::OutQuad, 0.75f},
                      EaseCase{EaseType::InOutQuad, 0.5f}, EaseCase{EaseType::InCubic, 0.125f},
                      EaseCase{EaseType::OutCubic, 0.875f}, EaseCase{EaseType::InOutCubic, 0.5f},
                      EaseCase{EaseType::InQuart, 0.0625f}, EaseCase{EaseType::OutQuart, 0.9375f},
                      EaseCase{EaseType::InOutQuart, 0.5f}, EaseCase{EaseType::InQuint, 0.03125f},
                      EaseCase{EaseType::OutQuint, 0.96875f}, EaseCase{EaseType::InOutQuint, 0.5f},
                      EaseCase{EaseType::InExpo, 0.03125f}, EaseCase{EaseType::OutExpo, 0.96875f},
                      EaseCase{EaseType::InOutExpo, 0.5f}, EaseCase{EaseType::InCirc, 0.1339746f},
                      EaseCase{EaseType::OutCirc, 0.8660254f}, EaseCase{EaseType::InOutCirc, 0.5f},
                      EaseCase{EaseType::InBack, -0.0876975f}, EaseCase{EaseType::OutBack, 1.0876975f},
                      EaseCase{EaseType::InOutBack, 0.5f}, EaseCase{EaseType::InElastic, -0.015625f},
                      EaseCase{EaseType::OutElastic, 1.015625f}, EaseCase{EaseType::InOutElastic, 0.5f},
                      EaseCase{EaseType::InBounce, 0.234375f}, EaseCase{EaseType::OutBounce, 0.765625f},
                      EaseCase{EaseType::InOutBounce, 0.5f}),
    [](const ::testing::TestParamInfo<EaseCase>& p) { return std::string(Ease::Name(p.param.type)); });

// An exponential curve does not reach 0 by its formula: 2^(10 * (t - 1)) is 2^-10, about 0.00098,
// at t = 0. The exact ends therefore leave a small step, and this bounds it.
TEST(EaseCurve, ExponentialEndsAreExactNearTheEnds) {
    // Just inside the ends the curves are within their 2^-10 step of the end value.
    EXPECT_LT(Ease::Evaluate(EaseType::InExpo, 1e-4f), 0.001f);
    EXPECT_GT(Ease::Evaluate(EaseType::OutExpo, 1.f - 1e-4f), 0.999f);
}

// --- fixture -------------------------------------------------------------------------------------

class TweenTest : public ::testing::Test {
protected:
    World world;
    Transform* MakeTransform(const std::string& name = "box") {
        return GameObject::Create(name)->transform();
    }
};

TEST_F(TweenTest, MoveReachesItsEndExactlyAndCompletesOnce) {
    Transform* t = MakeTransform();
    int completed = 0;
    // The target and settings are chained on one handle, which is kept to show that it goes
    // inactive by itself.
    Tween tw = Tween::Move(t, {10, 0, -4}, 1.f).SetEase(EaseType::Linear).OnComplete([&] { ++completed; });
    EXPECT_TRUE(Tween::IsTweening(t));
    world.RunFrames(30);
    EXPECT_NEAR(t->position().x, 5.f, 1e-3f);
    EXPECT_NEAR(t->position().z, -2.f, 1e-3f);
    world.RunFrames(30);
    // Equality without tolerance: the last frame sets the end value itself, not a sum of steps.
    EXPECT_EQ(t->position(), (Vector3{10, 0, -4}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(Tween::IsTweening(t));
    world.RunFrames(30);
    EXPECT_EQ(completed, 1);
    // A handle of an ended tween does nothing.
    tw.SetDelay(3).Kill(true);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform* t = MakeTransform();
    Tween::LocalMoveX(t, 1.f, 1.f);
    world.RunFrames(30);
    // With no ease set, half the time gives 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-3f);
}

TEST_F(TweenTest, ShorthandsSetTheirProperty) {
    GameObject* ui = GameObject::CreateUI("panel");
    Transform* t = MakeTransform();
    Tween::Scale(t, 3.f, 0.5f);
    Tween::LocalRotate(t, {0, 0, -90}, 0.5f);
    Tween::AnchorPos(ui->rectTransform(), {40, -20}, 0.5f);
    Tween::SizeDelta(ui->rectTransform(), {300, 50}, 0.5f);
    world.RunFrames(30);
    EXPECT_EQ(t->localScale(), (Vector3{3, 3, 3}));
    // The angle may be read back as 270 instead of -90, so the difference is taken around the
    // circle.
    EXPECT_NEAR(Mathf::DeltaAngle(t->localEulerAngles().z, -90.f), 0.f, 1e-3f);
    EXPECT_EQ(ui->rectTransform()->anchoredPosition, (Vector2{40, -20}));
    EXPECT_EQ(ui->rectTransform()->sizeDelta, (Vector2{300, 50}));
}

TEST_F(TweenTest, FastRotationTakesTheShortWayAround) {
    Transform* t = MakeTransform();
    // Going from 350 to 10 degrees is 20 degrees through 0 or 340 the other way; the test is at
    // the midpoint, where the two differ by 180.
    t->SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(t, {0, 10, 0}, 1.f).SetEase(EaseType::Linear);
    world.RunFrames(30);
    // Half way from 350 to 10 through 0, not through 180.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(t->localEulerAngles().y, 0.f)), 0.f, 1e-2f);
}

TEST_F(TweenTest, SnappingRoundsTheValues) {
    Transform* t = MakeTransform();
    // The last argument turns snapping on, so the value written is a whole number on each frame,
    // not only at the end.
    Tween::Move(t, {10, 0, 0}, 1.f, true).SetEase(EaseType::Linear);
    world.RunFrames(20);  // 3.33...
    EXPECT_EQ(t->position().x, 3.f);
}

// --- time ----------------------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    float timeScale;
    bool unscaled;
    // For a scaled tween this equals the time scale, as 60 frames make one real second: at 0.05
    // only 0.05 s of its time has passed.
    float expected;  // linear progress after 60 frames of a 1 s tween
};

class TweenClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TweenClock, ScaledTweensFollowTheTimeScaleUnscaledOnesDoNot) {
    const ClockCase& c = GetParam();
    // The parameterised fixture has no world of its own, so each case makes one.
    World world;
    Transform* t = GameObject::Create("box")->transform();
    Time::SetTimeScale(c.timeScale);
    Tween::MoveX(t, 1.f, 1.f).SetEase(EaseType::Linear).SetUpdate(c.unscaled);
    world.RunFrames(60);
    EXPECT_NEAR(t->position().x, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{"Scale1Scaled", 1.f, false, 1.f},
                                           ClockCase{"Scale0Scaled", 0.f, false, 0.f},
                                           ClockCase{"Scale0Unscaled", 0.f, true, 1.f},
                                           ClockCase{"SlowScaled", 0.05f, false, 0.05f},
                                           ClockCase{"SlowUnscaled", 0.05f, true, 1.f}),
                         [](const ::testing::TestParamInfo<ClockCase>& p) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and, with care, underscores.
                             return std::string(p.param.name);
                         });

// The start value is captured when the delay ends, not when the tween is made. Capturing it early
// would make the object jump back from where it was moved meanwhile.
TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    Transform* t = MakeTransform();
    int started = 0;
    Tween::MoveX(t, 10.f, 0.5f).SetEase(EaseType::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    // 29 frames are about 0.483 s, one frame short of the 0.5 s delay.
    world.RunFrames(29);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(t->position().x, 0.f);
    t->SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    world.RunFrames(1);         // 0.5 s: the delay is over, (almost) no time left in this frame
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(t->position().x, 4.f, 1e-4f);
    world.RunFrames(15);
    // Half of the 0.5 s has run, so the object is half way from 4 to 10.
    EXPECT_NEAR(t->position().x, 7.f, 1e-3f);
    world.RunFrames(15);
    EXPECT_EQ(t->position().x, 10.f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, ScaledDelayDoesNotPassWhileTimeIsStopped) {
    Transform* t = MakeTransform();
    Time::SetTimeScale(0.f);
    Tween::MoveX(t, 1.f, 0.1f).SetDelay(0.1f);
    // Two seconds of frames at time scale 0 add nothing to the delay.
    world.RunFrames(120);
    EXPECT_EQ(t->position().x, 0.f);
    Time::SetTimeScale(1.f);
    // 12 frames are 0.2 s: 0.1 s of delay and then 0.1 s of movement.
    world.RunFrames(12);
    EXPECT_EQ(t->position().x, 1.f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({0, 2, 0});
    Tween::LocalMoveY(t, -1.3f, 0.5f).SetRelative();
    world.RunFrames(30);
    // The end is the start plus the offset, 2 - 1.3 = 0.7. Taken as an absolute end it would be
    // -1.3.
    EXPECT_NEAR(t->localPosition().y, 0.7f, 1e-5f);
}

// --- loops ---------------------------------------------------------------------------------------

TEST_F(TweenTest, YoyoLoopsRunForthAndBackAndCompleteOnce) {
    Transform* t = MakeTransform();
    int steps = 0, completed = 0;
    Tween::MoveX(t, 1.f, 0.5f)
        .SetEase(EaseType::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    // Each pair is a number of further frames and the position expected after them. The second
    // pass begins at frame 30, so x falls again from there.
    const std::vector<std::pair<int, float>> at = {{15, 0.5f}, {15, 1.f}, {15, 0.5f}, {15, 0.f}};
    for (const auto& [frames, x] : at) {
        world.RunFrames(frames);
        EXPECT_NEAR(t->position().x, x, 1e-3f) << "at frame " << Time::frameCount();
    }
    // The step callback runs at the end of each pass, the completion callback only after the last.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(TweenTest, RestartLoopsBeginEachPassFromTheStart) {
    Transform* t = MakeTransform();
    // With no loop type given the passes restart, so each one runs from 0 to 1.
    Tween::MoveX(t, 1.f, 0.5f).SetEase(EaseType::Linear).SetLoops(3);
    world.RunFrames(75);  // 1.25 s: half way through the third pass
    // 1.25 s less two passes of 0.5 s leaves 0.25 s, half of the third pass.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-3f);
    world.RunFrames(15);
    EXPECT_EQ(t->position().x, 1.f);
    EXPECT_FALSE(Tween::IsTweening(t));
}

// An endless tween has no last pass, so completing it by hand needs a rule for where it lands: the
// end of the pass it is in.
TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilledWithComplete) {
    Transform* t = MakeTransform();
    int completed = 0;
    Tween tw =
        Tween::MoveX(t, 1.f, 0.5f).SetEase(EaseType::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completed;
        });
    world.RunFrames(600);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completed, 0);
    // An endless tween reports -1 since its total length has no finite value.
    EXPECT_EQ(tw.Duration(), -1.f);
    // 640 frames are 21.33 passes of 0.5 s. Counting from zero, pass 21 is odd and so runs from 1
    // back to 0.
    world.RunFrames(40);  // 10.67 s: in a backward pass
    tw.Complete();        // ends at the end of that pass: back at the start
    EXPECT_EQ(t->position().x, 0.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
}

// --- kill and lookups by target ------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetWithoutCompleteStopsWhereItIs) {
    Transform* t = MakeTransform();
    int completed = 0, killed = 0;
    Tween::MoveX(t, 1.f, 1.f).SetEase(EaseType::Linear).OnComplete([&] { ++completed; }).OnKill([&] {
        ++killed;
    });
    world.RunFrames(30);
    // Kill returns the number of tweens it ended, here the single move.
    EXPECT_EQ(Tween::Kill(t), 1);
    world.RunFrames(30);
    // The position stays where frame 30 left it, even after another half second.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-3f);
    EXPECT_EQ(completed, 0);
    // A kill without completion still runs the kill callback, though not the completion one.
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(TweenTest, KillByTargetWithCompleteJumpsToTheEnd) {
    Transform* t = MakeTransform();
    int completed = 0, started = 0;
    // Not started yet (in its delay): completing still starts it and lands on the end.
    Tween::MoveX(t, 7.f, 1.f).SetDelay(3).OnStart([&] { ++started; }).OnComplete([&] { ++completed; });
    world.RunFrames(1);
    EXPECT_EQ(Tween::Kill(t, true), 1);
    EXPECT_EQ(t->position().x, 7.f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    // The tween is already gone, so a second call finds nothing and runs no callback again.
    EXPECT_EQ(Tween::Kill(t, true), 0);
    EXPECT_EQ(completed, 1);
}

// A tween belongs to the component it changes. Asking by component finds only its own tweens,
// while asking by game object gathers those of all its components.
TEST_F(TweenTest, GameObjectLookupsCoverItsComponentsButNotOthers) {
    GameObject* a = GameObject::CreateUI("a");
    GameObject* b = GameObject::CreateUI("b");
    auto* image = a->AddComponent<Image>();
    Tween::AnchorPos(a->rectTransform(), {1, 1}, 1.f);
    Tween::Fade(image, 0.f, 1.f);
    Tween::Scale(b->transform(), 2.f, 1.f);
    EXPECT_TRUE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(image));
    // The anchor tween was made on the rectTransform, and transform() finds it because both refer
    // to the same component.
    EXPECT_TRUE(Tween::IsTweening(a->transform()));
    EXPECT_EQ(Tween::Kill(a->transform()), 1);  // a component: only its own tweens
    EXPECT_TRUE(Tween::IsTweening(a));
    // Only the fade on the image is left on this object, so the count is 1.
    EXPECT_EQ(Tween::Kill(a), 1);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    EXPECT_EQ(Tween::ActiveCount(), 1);
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedAndPausedTweensCountAsTweening) {
    Transform* t = MakeTransform();
    Tween tw = Tween::MoveX(t, 1.f, 1.f).SetDelay(5);
    EXPECT_TRUE(Tween::IsTweening(t));
    // IsTweening covers a tween that is still waiting, whereas IsPlaying turns true only after the
    // delay.
    EXPECT_FALSE(tw.IsPlaying());
    // 5.5 s: the 5 s delay has passed and half of the movement is done, so the pause catches it
    // under way.
    world.RunFrames(330);
    EXPECT_TRUE(tw.IsPlaying());
    tw.Pause();
    const float x = t->position().x;
    world.RunFrames(60);
    EXPECT_EQ(t->position().x, x);
    EXPECT_TRUE(Tween::IsTweening(t));
    tw.Play();
    // More than the half second left, so pausing must have kept the progress and the movement now
    // finishes.
    world.RunFrames(60);
    EXPECT_EQ(t->position().x, 1.f);
}

// --- destroyed targets ---------------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetEndsItsTweenWithoutCallbacks) {
    GameObject* go = GameObject::Create("coin");
    int calls = 0;
    Tween tw = Tween::Move(go->transform(), {5, 5, 5}, 1.f)
                   .OnUpdate([&] { ++calls; })
                   .OnComplete([&] { ++calls; })
                   .OnKill([&] { ++calls; });
    world.RunFrames(10);
    // Counted just before the destroy, so the check below does not depend on how many updates came
    // earlier.
    const int before = calls;
    Destroy(go);
    world.RunFrames(1);                             // the destroy lands at the end of this frame
    DestroyImmediate(GameObject::Create("other"));  // slots come and go around it
    world.RunFrames(5);
    EXPECT_EQ(calls, before + 1);  // the update of the frame it was destroyed in, nothing after
    EXPECT_FALSE(tw.IsActive());
    // The tween is removed silently: even its kill callback is not run, since nothing has killed
    // it on purpose.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// The object goes away while the engine is still walking its tweens. After the callback returns,
// neither the tween that ran it nor the second one may write to the target.
TEST_F(TweenTest, TargetDestroyedAtOnceInsideItsOwnCallbackIsNotTouchedAgain) {
    GameObject* go = GameObject::Create("coin");
    int completed = 0;
    Tween::Move(go->transform(), {1, 0, 0}, 1.f).OnUpdate([go] { DestroyImmediate(go); }).OnComplete([&] {
        ++completed;
    });
    Tween::Scale(go->transform(), 2.f, 1.f);  // a second tween on the same target in the same walk
    world.RunFrames(5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// --- callbacks -----------------------------------------------------------------------------------

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextFrame) {
    Transform* t = MakeTransform();
    // A tween of zero length ends on its first frame, and its completion callback adds another
    // while the frame's tweens are being advanced.
    Tween::MoveX(t, 1.f, 0.f).OnComplete([t] { Tween::MoveX(t, 2.f, 1.f).SetEase(EaseType::Linear); });
    world.RunFrames(1);
    EXPECT_EQ(t->position().x, 1.f);  // the chained tween has not advanced yet
    // The chained tween gets the full 30 frames after the first: from 1 it is half way to 2.
    world.RunFrames(30);
    EXPECT_NEAR(t->position().x, 1.5f, 1e-3f);
}

TEST_F(TweenTest, OpenCloseCycleDrivenByCompletions) {
    // A gate: wait 5 s, turn in 1 s, and on completion start the opposite movement.
    Transform* bar = MakeTransform("bar");
    std::vector<std::string> flags;
    // The function is named so that the completion callback can call it again. The tweens hold
    // references to it and to `flags`, so both must live as long as the cycle runs.
    std::function<void(bool)> move = [&](bool open) {
        Tween::LocalRotate(bar, {0, 0, open ? -90.f : 0.f}, 1.f)
            .SetDelay(5.f)
            .OnStart([&flags, open] { flags.push_back(open ? "opening" : "closing"); })
            .OnComplete([&move, open] { move(!open); });
    };
    move(true);
    // One movement takes 5 s of delay and 1 s of turning, 360 frames in all.
    world.RunFrames(6 * 60);
    ASSERT_EQ(flags, (std::vector<std::string>{"opening"}));
    EXPECT_NEAR(Mathf::DeltaAngle(bar->localEulerAngles().z, -90.f), 0.f, 1e-3f);
    world.RunFrames(6 * 60 + 1);  // the closing starts one frame late: it is made in a callback
    EXPECT_EQ(flags, (std::vector<std::string>{"opening", "closing"}));
    EXPECT_NEAR(Mathf::DeltaAngle(bar->localEulerAngles().z, 0.f), 0.f, 1e-3f);
    // By now the next opening has been made and is waiting in its delay, so the kill must reach a
    // tween that has not started. Otherwise a third flag would appear during the next 20 s.
    Tween::Kill(bar);  // the player holds the gate: the cycle stops
    world.RunFrames(20 * 60);
    EXPECT_EQ(flags.size(), 2u);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    Tween::DelayedCall(0.25f, [&] { ++calls; });
    // 14 frames are about 0.233 s; the fifteenth reaches 0.25 s and fires the call.
    world.RunFrames(14);
    EXPECT_EQ(calls, 0);
    world.RunFrames(1);
    EXPECT_EQ(calls, 1);
    world.RunFrames(60);
    EXPECT_EQ(calls, 1);
}

// --- interface values ----------------------------------------------------------------------------

struct ThousandsCase {
    long long value;
    const char* text;
};

class Thousands : public ::testing::TestWithParam<ThousandsCase> {};

// A separator goes before each full group of three digits, counted from the right, and never
// directly after a minus sign: -999 stays "-999" and -1000 becomes "-1,000".
TEST_P(Thousands, FormatsLikeN0) {
    EXPECT_EQ(FormatThousands(GetParam().value), GetParam().text);
}

// LLONG_MIN is the hard case: its magnitude does not fit into a long long, so a formatter that
// simply negates the value would overflow.
INSTANTIATE_TEST_SUITE_P(Numbers, Thousands,
                         ::testing::Values(ThousandsCase{0, "0"}, ThousandsCase{7, "7"},
                                           ThousandsCase{999, "999"}, ThousandsCase{1000, "1,000"},
                                           ThousandsCase{1300, "1,300"}, ThousandsCase{100000, "100,000"},
                                           ThousandsCase{1234567, "1,234,567"}, ThousandsCase{-999, "-999"},
                                           ThousandsCase{-1000, "-1,000"},
                                           ThousandsCase{LLONG_MIN, "-9,223,372,036,854,775,808"}));

TEST_F(TweenTest, CountTextCountsWholeNumbersWithSeparators) {
    GameObject* go = GameObject::CreateUI("cash");
    auto* text = go->AddComponent<Text>();
    std::vector<std::string> shown;
    Tween::CountText(text, 1000, 1300, 1.f).SetEase(EaseType::Linear).OnUpdate([&] {
        // The update callback must run after the text has been written, so each entry is what that
        // frame shows.
        shown.push_back(text->text);
    });
    world.RunFrames(1);
    // The count covers 300 in 60 frames, 5 per frame, so the first frame gives 1,005 and the
    // thirtieth 1,150.
    EXPECT_EQ(text->text, "1,005");
    world.RunFrames(29);
    EXPECT_EQ(text->text, "1,150");
    world.RunFrames(30);
    EXPECT_EQ(text->text, "1,300");
    // Rounding to whole numbers must never make the count step backwards.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);
}

TEST_F(TweenTest, CountTextWithAFormatAndTypeText) {
    GameObject* go = GameObject::CreateUI("progress");
    auto* percent = go->AddComponent<Text>();
    auto* typed = GameObject::CreateUI("typed")->AddComponent<Text>();
    // The caller's function replaces the separator format. This tween has the default ease, so
    // only its end value is checked.
    Tween::CountText(percent, 50, 75, 1.f, [](long long v) { return std::to_string(v) + "%"; });
    // \xC3\xA9 is one code point in two UTF-8 bytes. Counting bytes would make six steps and could
    // show half a character; counting code points gives five.
    Tween::TypeText(typed, "Caf\xC3\xA9!", 1.f).SetEase(EaseType::Linear);  // five code points
    // 0.6 of five code points is three, so the two-byte character is not shown yet.
    world.RunFrames(36);                                                    // 0.6 s: three characters
    EXPECT_EQ(typed->text, "Caf");
    world.RunFrames(12);  // 0.8 s: four, the two-byte one whole
    EXPECT_EQ(typed->text, "Caf\xC3\xA9");
    world.RunFrames(12);
    EXPECT_EQ(percent->text, "75%");
    EXPECT_EQ(typed->text, "Caf\xC3\xA9!");
}

TEST_F(TweenTest, FillColourAndFadeOfGraphics) {
    GameObject* go = GameObject::CreateUI("bar");
    auto* image = go->AddComponent<Image>();
    image->fillAmount = 0.f;
    image->color = Color::white();
    Tween::Fill(image, 0.75f, 1.f).SetEase(EaseType::OutBack);  // overshoots, the fill clamps at 1
    Tween::ColorTo(image, Color::red(), 1.f).SetEase(EaseType::Linear);
    world.RunFrames(30);
    // From white to red the green part goes from 1 to 0, so it is 0.5 half way.
    EXPECT_NEAR(image->color.g, 0.5f, 1e-3f);
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
    EXPECT_EQ(image->color, Color::red());
    Tween::Fade(image, 0.f, 0.5f);
    world.RunFrames(30);
    // The fade changes only alpha; the red set by the finished colour tween stays.
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));
}

TEST_F(TweenTest, GenericToTiesTheTweenToItsTarget) {
    GameObject* go = GameObject::Create("holder");
    float value = 0;
    // This form names a target besides the getter and setter, and the tween ends when that object
    // is destroyed.
    Tween::To(
        go, [&] { return value; }, [&](float v) { value = v; }, 8.f, 1.f)
        .SetEase(EaseType::Linear);
    Vector3 v3;
    // Here no target is given, so only the captured variable ties the tween to anything; it must
    // outlive the tween.
    Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 6, 9}, 0.5f);
    world.RunFrames(30);
    // Half of the way from 0 to 8 after 30 of 60 frames.
    EXPECT_NEAR(value, 4.f, 1e-3f);
    EXPECT_EQ(v3, (Vector3{3, 6, 9}));
    DestroyImmediate(go);
    world.RunFrames(30);
    EXPECT_NEAR(value, 4.f, 1e-3f);  // never set again once the target is gone
}

TEST_F(TweenTest, LoopsOfZeroAreLoggedAndPlayOnce) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Transform* t = MakeTransform();
    // The error is reported by SetLoops itself, before any frame runs, which is why the sink can
    // be removed on the next line.
    Tween::MoveX(t, 1.f, 0.5f).SetLoops(0);
    Log::SetSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Tween:"), std::string::npos);
    // 30 frames are exactly one pass of 0.5 s, after which the tween must be gone.
    world.RunFrames(30);
    EXPECT_EQ(t->position().x, 1.f);
    EXPECT_FALSE(Tween::IsTweening(t));
}

}  // namespace
}  // namespace td
