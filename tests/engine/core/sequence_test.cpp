/*
 * Runs sequences, the clock and delayed calls frame by frame and checks the exact frame or count
 * at which things happen. Host's sequences write the current frame number into a shared list, so
 * its size tells how many steps ran and its values when. StartSequence runs a body at once up to
 * its first wait, and later frames resume it, so expected counts include that first step. Tests
 * outside the frame loop change the time scale, stop handles or deactivate the host, then run more
 * frames. LiveSequenceCount shows that ended and stopped sequences are gone.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace td {
namespace {

// A host whose sequences record the frame on which each step ran.
class Host : public Behaviour {
public:
    std::vector<int64_t> steps;

    // Marks once before the wait and once after it, so one entry means still waiting and two mean
    // resumed.
    Sequence WaitThenMark(WaitRequest wait) {
        steps.push_back(Time::frameCount());
        co_await std::move(wait);
        steps.push_back(Time::frameCount());
    }
    // Raises the counter on both sides of its wait, so a full run adds 2 and a run still waiting
    // adds 1.
    Sequence Inner(int* counter) {
        ++*counter;
        co_await Wait::NextFrame();
        ++*counter;
    }
    Sequence Outer(int* counter) {
        co_await Inner(counter);
        steps.push_back(Time::frameCount());
        co_await Inner(counter);
        steps.push_back(Time::frameCount());
    }
    // Adds one step when started and one per frame after that: started once and run for two
    // frames, it leaves 3.
    Sequence Forever() {
        for (;;) {
            steps.push_back(Time::frameCount());
            co_await Wait::NextFrame();
        }
    }
};

Host* MakeHost() {
    return GameObject::Create("host")->AddComponent<Host>();
}

struct WaitCase {
    // Becomes part of the test's name, where googletest allows only letters, digits and
    // underscores.
    const char* name;
    float timeScale;
    bool realtime;
    float seconds;
    int64_t resumeFrame;  // -1: never within the run
};

class WaitUnderTimeScale : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitUnderTimeScale, ResumesOnTheExpectedFrame) {
    const WaitCase& c = GetParam();
    World world;
    Host* host = MakeHost();
    world.RunFrames(1);  // frame 1: host started
    // Set after frame 1, so the scale affects the wait but not the frame that started the host.
    Time::SetTimeScale(c.timeScale);
    host->StartSequence(
        host->WaitThenMark(c.realtime ? Wait::Realtime(c.seconds) : Wait::Seconds(c.seconds)));
    ASSERT_EQ(host->steps.size(), 1u) << "a sequence runs at once up to its first wait";
    // Well past frame 61, the latest one expected, so a wait still pending here counts as never
    // resuming.
    world.RunFrames(200);
    if (c.resumeFrame < 0) {
        EXPECT_EQ(host->steps.size(), 1u);
    } else {
        ASSERT_EQ(host->steps.size(), 2u);
        // Half a second is 30 frames, and after frame 1 that gives 31. At scale 0.05 a frame adds
        // a twentieth of its real length, so 0.05 scaled seconds take 60 frames and end on 61,
        // while a real half second still ends on 31. A wait of zero resumes on frame 2 even at
        // scale 0.
        EXPECT_EQ(host->steps[1], c.resumeFrame);
    }
}

// Started outside a frame after frame 1; 60 frames per second.
INSTANTIATE_TEST_SUITE_P(Waits, WaitUnderTimeScale,
                         ::testing::Values(WaitCase{"scaled_half_second", 1.f, false, 0.5f, 31},
                                           WaitCase{"real_half_second", 1.f, true, 0.5f, 31},
                                           WaitCase{"scaled_zero_next_frame", 1.f, false, 0.f, 2},
                                           WaitCase{"real_zero_next_frame", 0.f, true, 0.f, 2},
                                           WaitCase{"real_zero_slow_motion", 0.05f, true, 0.f, 2},
                                           WaitCase{"scaled_slow_motion", 0.05f, false, 0.05f, 61},
                                           WaitCase{"real_in_slow_motion", 0.05f, true, 0.5f, 31},
                                           WaitCase{"scaled_never_at_zero", 0.f, false, 0.1f, -1},
                                           WaitCase{"scaled_zero_at_zero_scale", 0.f, false, 0.f, 2},
                                           WaitCase{"real_at_zero_scale", 0.f, true, 1.f, 61}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Sequences, NestedAwaitRunsInnerToItsEnd) {
    World world;
    Host* host = MakeHost();
    int counter = 0;
    host->StartSequence(host->Outer(&counter));
    EXPECT_EQ(counter, 1);
    world.RunFrames(1);
    // Frame 1 resumes the inner sequence, making 2. The outer one then notes the frame and starts
    // the second inner one, making 3.
    EXPECT_EQ(counter, 3) << "the outer sequence continues in the same frame and starts the next inner one";
    ASSERT_EQ(host->steps.size(), 1u);
    EXPECT_EQ(host->steps[0], 1);
    world.RunFrames(1);
    // The second inner sequence ends in frame 2, and the outer one with it, so no live sequence is
    // left.
    EXPECT_EQ(counter, 4);
    ASSERT_EQ(host->steps.size(), 2u);
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

TEST(Sequences, StopOneStopAllAndDeactivation) {
    World world;
    Host* host = MakeHost();
    auto a = host->StartSequence(host->Forever());
    host->StartSequence(host->Forever());
    world.RunFrames(1);
    // Two starts and two resumes in frame 1 make 4. With one of them stopped, the next frame adds
    // a single step, making 5.
    EXPECT_EQ(host->steps.size(), 4u);
    host->StopSequence(a);
    world.RunFrames(1);
    EXPECT_EQ(host->steps.size(), 5u);
    host->StopAllSequences();
    world.RunFrames(2);
    EXPECT_EQ(host->steps.size(), 5u);
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

TEST(Sequences, DeactivationStopsThemButDisablingDoesNot) {
    World world;
    Host* host = MakeHost();
    host->StartSequence(host->Forever());
    host->SetEnabled(false);
    world.RunFrames(2);
    EXPECT_EQ(host->steps.size(), 3u) << "a disabled host keeps running its sequences";
    host->gameObject()->SetActive(false);
    world.RunFrames(2);
    EXPECT_EQ(host->steps.size(), 3u);
    host->gameObject()->SetActive(true);
    world.RunFrames(2);
    EXPECT_EQ(host->steps.size(), 3u) << "reactivation does not restart stopped sequences";
    // An empty sequence has nothing to run, so the handle that comes back has no id.
    EXPECT_FALSE(host->StartSequence(Sequence()).id);
}

TEST(Sequences, StartingOnAnInactiveObjectIsRefused) {
    World world;
    Host* host = MakeHost();
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartSequence(host->Forever()));
    // The body would note a step before its first wait, so an empty list shows that it was not
    // even begun.
    EXPECT_TRUE(host->steps.empty());
}

TEST(Sequences, DestroyingTheHostStopsThemAndASequenceCanStopItself) {
    struct SelfStopper : Behaviour {
        int runs = 0;
        Sequence Run() {
            for (;;) {
                ++runs;
                // Stops the sequence from inside its own running body, which still goes on to the
                // wait below but is not resumed. The start makes runs 1 and the next two frames
                // make it 3, where it stays.
                if (runs == 3) StopAllSequences();
                co_await Wait::NextFrame();
            }
        }
    };
    World world;
    Host* host = MakeHost();
    host->StartSequence(host->Forever());
    auto* stopper = GameObject::Create("stopper")->AddComponent<SelfStopper>();
    stopper->StartSequence(stopper->Run());
    world.RunFrames(1);
    Destroy(host->gameObject());
    world.RunFrames(5);
    EXPECT_EQ(stopper->runs, 3);
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

// Finished sequences hand their entries and frames to the next ones: a handle of a finished
// sequence stops nothing that came after it, and a frame freed at the sweep may start and stop
// sequences from its destructor.
TEST(Sequences, FinishedOnesMakeRoomForTheNextAndTheirFramesMayStartAndStopOthers) {
    World world;
    Host* host = MakeHost();
    const SequenceHandle first = host->StartSequence(host->WaitThenMark(Wait::NextFrame()));
    world.RunFrames(2);  // ended, swept
    const SequenceHandle second = host->StartSequence(host->Forever());
    EXPECT_NE(first, second);
    host->StopSequence(first);
    world.RunFrames(2);
    // The first sequence left 2 steps; the second adds 1 at its start and 2 in the two frames, 5
    // in total.
    EXPECT_EQ(host->steps.size(), 5u) << "the old handle stopped the sequence that came after it";
    host->StopSequence(second);

    struct OnFree {
        Host* host;
        Host* other;
        // Runs while a stopped sequence is being cleaned up, and both stops and starts sequences
        // there, so the sweep has to cope with its entries changing under it.
        ~OnFree() {
            other->StopAllSequences();
            host->StartSequence(host->WaitThenMark(Wait::NextFrame()));
        }
    };
    struct Freeing : Behaviour {
        Sequence Hold(Host* host, Host* other) {
            // A local of the sequence lives in the coroutine's frame, so its destructor runs when
            // that frame is destroyed, even though the loop below has no end.
            OnFree onFree{host, other};  // goes when the stopped frame is freed
            for (;;) co_await Wait::NextFrame();
        }
    };
    Host* other = MakeHost();
    other->StartSequence(other->Forever());
    auto* freeing = GameObject::Create("freeing")->AddComponent<Freeing>();
    freeing->StartSequence(freeing->Hold(host, other));
    world.RunFrames(1);
    // Taken after the frame, so that both counts differ later only by what the destructor sets
    // off.
    const size_t before = host->steps.size(), otherBefore = other->steps.size();
    freeing->StopAllSequences();  // between frames: swept at once, and the frame freed in the sweep
    EXPECT_EQ(host->steps.size(), before + 1) << "the destructor's sequence did not start";
    world.RunFrames(2);
    // The sequence started by the destructor noted one step at once and the second after its wait,
    // then ended.
    EXPECT_EQ(host->steps.size(), before + 2);
    EXPECT_EQ(other->steps.size(), otherBefore) << "the sequence stopped from the destructor ran on";
    EXPECT_EQ(world.LiveSequenceCount(), 0u);
}

TEST(Sequences, EndOfFrameFixedStepAndPredicateWaits) {
    struct Phases : Behaviour {
        std::vector<std::string> log;
        bool flag = false;
        void LateUpdate() override { log.push_back("late"); }
        Sequence EndOfFrame() {
            co_await Wait::EndOfFrame();
            log.push_back("end");
        }
        Sequence Fixed() {
            co_await Wait::FixedStep();
            log.push_back("fixed");
        }
        Sequence Until() {
            co_await Wait::Until([this] { return flag; });
            log.push_back("until");
        }
    };
    World world;
    auto* p = GameObject::Create("p")->AddComponent<Phases>();
    world.RunFrames(1);
    // Drops the line of frame 1, so the first "late" found below belongs to the frame in which the
    // end-of-frame wait is due.
    p->log.clear();
    p->StartSequence(p->EndOfFrame());
    p->StartSequence(p->Fixed());
    p->StartSequence(p->Until());
    world.RunFrames(1);  // 1/60 s: one fixed step of 0.02 s is due on the second frame at the latest
    world.RunFrames(1);
    const auto late = std::find(p->log.begin(), p->log.end(), "late");
    ASSERT_NE(late, p->log.end());
    // The next check reads the entry after "late", so the log must not end there. After both
    // frames it holds fixed, late, end, late.
    ASSERT_NE(late + 1, p->log.end());
    EXPECT_EQ(*(late + 1), "end") << "end-of-frame waits resume after LateUpdate of the same frame";
    EXPECT_NE(std::find(p->log.begin(), p->log.end(), "fixed"), p->log.end());
    EXPECT_EQ(std::find(p->log.begin(), p->log.end(), "until"), p->log.end());
    // The predicate is tested again in the next frame, which is when the waiting sequence sees the
    // change.
    p->flag = true;
    world.RunFrames(1);
    EXPECT_NE(std::find(p->log.begin(), p->log.end(), "until"), p->log.end());
}

TEST(Time, FixedStepsPerFrameFollowTheAccumulatedScaledTime) {
    struct Counter : Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    World world;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    world.RunFrames(1);  // Start runs before the first fixed step of frame 1
    c->fixed = 0;
    world.RunFrames(60);  // one second at 60 fps: 50 steps of 0.02 s
    // Frame 1 left 1/60 s behind, too little for a step. With the 60 frames that makes about 1.017
    // s, or 50 whole steps and a remainder, not a 51st.
    EXPECT_EQ(c->fixed, 50);
    Time::SetTimeScale(0.f);
    c->fixed = 0;
    world.RunFrames(60);
    // At scale 0 no scaled time is added, so no step falls due however many frames run.
    EXPECT_EQ(c->fixed, 0);
    Time::SetTimeScale(1.f);
    c->fixed = 0;
    world.Tick(1.0);  // a long frame is clipped to the maximum delta and the step cap
    // The small term keeps a quotient that rounding leaves just under a whole number from being
    // cut to one step fewer.
    EXPECT_EQ(c->fixed, std::min(Time::maxFixedStepsPerFrame(),
                                 static_cast<int>(Time::maximumDeltaTime() / 0.02f + 1e-3f)));
    Time::SetMaxFixedStepsPerFrame(3);
    c->fixed = 0;
    world.Tick(1.0);
    // The clipped frame still holds more than three steps of time, so the new cap decides the
    // count.
    EXPECT_EQ(c->fixed, 3);
}

TEST(Time, ClockValuesAdvanceScaledAndUnscaled) {
    World world;
    world.RunFrames(30);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
    Time::SetTimeScale(0.5f);
    world.RunFrames(30);
    // The first 30 frames give 0.5 s; the next 30 at half speed add 0.25 s. The unscaled clock
    // counts both halves in full and reaches 1 s.
    EXPECT_NEAR(Time::time(), 0.75f, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60.f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 60);
    Time::SetTimeScale(-1.f);  // refused
    // A refused scale leaves the last accepted one in force.
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST(DelayedCalls, FireOnceRepeatAndCancel) {
    World world;
    Host* host = MakeHost();
    int once = 0, repeated = 0, cancelled = 0;
    host->Invoke("once", 0.5f, [&] { ++once; });
    host->InvokeRepeating("tick", 0.f, 0.25f, [&] { ++repeated; });
    auto h = host->Invoke("gone", 0.1f, [&] { ++cancelled; });
    EXPECT_TRUE(host->IsInvoking("once"));
    // Cancelled through its handle before a frame has run, so the call due at 0.1 s never fires.
    host->CancelInvoke(h);
    world.RunFrames(60);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(repeated, 5) << "due at 0, 0.25, 0.5, 0.75 and 1.0 s";
    host->CancelInvoke("tick");
    world.RunFrames(60);
    EXPECT_EQ(repeated, 5);
    // The repeating call was cancelled by name, "once" has fired and "gone" was cancelled earlier,
    // so nothing is pending.
    EXPECT_FALSE(host->IsInvoking());
}

}  // namespace
}  // namespace td
