// The input latch: what Input answers in each frame for the raw events fed before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/input.h"
#include "platform/log.h"

namespace td {
namespace {

// Samples the pointer queries from Update, as game code sees them.
class PointerSampler : public Behaviour {
public:
    // The answers are recorded during Update because they hold for one frame only and would be
    // gone after a later RunFrames.
    struct Frame {
        bool down, held, up;
        int touches;
        TouchPhase phase;
        float axisX;
    };
    std::vector<Frame> frames;
    void Update() override {
        // GetTouch(0) is asked only when a touch is listed. Without one, phase is filled with
        // Stationary, so a test must look at touches before it reads anything into phase.
        Frame f{Input::GetMouseButtonDown(0),
                Input::GetMouseButton(0),
                Input::GetMouseButtonUp(0),
                Input::touchCount(),
                Input::touchCount() > 0 ? Input::GetTouch(0).phase : TouchPhase::Stationary,
                Input::GetAxis("Mouse X")};
        frames.push_back(f);
    }
};

// The world member is built before the constructor body runs, so the sampler is created inside a
// living world.
class InputLatch : public ::testing::Test {
protected:
    InputLatch() {
        sampler = GameObject::Create("sampler")->AddComponent<PointerSampler>();
        world.RunFrames(1);  // Start
        // Drops what the warm-up frame recorded, so frames[0] belongs to the first frame a test
        // runs itself.
        sampler->frames.clear();
    }
    // Needs at least one recorded frame. The reference points into the vector, so it may dangle
    // once another frame is pushed.
    const PointerSampler::Frame& Last() const { return sampler->frames.back(); }

    World world;
    PointerSampler* sampler = nullptr;
};

TEST_F(InputLatch, PressAndReleaseWithinOneFrameRegisterBoth) {
    InputFeed::PointerPressed({100, 200});
    InputFeed::PointerReleased({100, 200});
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "nothing is seen before the input step";
    world.RunFrames(1);
    EXPECT_TRUE(Last().down);
    EXPECT_TRUE(Last().up);
    // Held tells the state after the last event of the frame, while down and up tell that an edge
    // occurred, so a quick tap shows both edges without being held.
    EXPECT_FALSE(Last().held);
    ASSERT_EQ(Last().touches, 1);
    EXPECT_EQ(Last().phase, TouchPhase::Ended)
        << "a touch begun and ended in one frame is listed once, ended";

    // An ended touch is listed for just the one frame, and the edges are cleared with it.
    world.RunFrames(1);
    EXPECT_FALSE(Last().down);
    EXPECT_FALSE(Last().up);
    EXPECT_EQ(Last().touches, 0);
}

TEST_F(InputLatch, HeldAcrossFramesWithTouchPhases) {
    // One frame is run per stage, so the indices below read: 0 pressed, 1 nothing fed, 2 moved, 3
    // released.
    InputFeed::PointerPressed({10, 10});
    world.RunFrames(1);
    world.RunFrames(1);
    InputFeed::PointerMoved({40, 10});
    world.RunFrames(1);
    InputFeed::PointerReleased({40, 10});
    world.RunFrames(1);

    ASSERT_EQ(sampler->frames.size(), 4u);
    const auto& f = sampler->frames;
    EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
    EXPECT_EQ(f[0].phase, TouchPhase::Began);
    EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
    EXPECT_EQ(f[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(f[2].phase, TouchPhase::Moved);
    // The pointer went from x 10 to x 40, so the axis is 30 pixels times the scale.
    EXPECT_FLOAT_EQ(f[2].axisX, 30 * Input::kMouseAxisPerPixel);
    EXPECT_TRUE(!f[3].held && f[3].up);
    EXPECT_EQ(f[3].phase, TouchPhase::Ended);
    // The release leaves the last pointer position in place.
    EXPECT_EQ(Input::mousePosition(), (Vector3{40, 10, 0}));
}

TEST_F(InputLatch, MouseAxisCountsMovementNotPressesElsewhere) {
    // Gives the pointer a known starting place; what the axis reads in this frame is not checked.
    InputFeed::PointerMoved({100, 100});
    world.RunFrames(1);
    InputFeed::PointerMoved({110, 100});
    InputFeed::PointerMoved({125, 90});  // several moves in a frame add up
    world.RunFrames(1);
    // The two moves give 10 + 15 = 25 in x and 0 - 10 = -10 in y, measured from (100, 100).
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 25 * Input::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -10 * Input::kMouseAxisPerPixel);

    InputFeed::PointerPressed({900, 900});  // a finger landing far away is not movement
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "the axis is per frame";
}

TEST_F(InputLatch, ReleaseElsewhereCountsAsMovementFirst) {
    InputFeed::PointerPressed({0, 0});
    world.RunFrames(1);
    // No move is fed before this release, so the 50 pixels can come only from the position the
    // release carries.
    InputFeed::PointerReleased({50, 0});
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 50 * Input::kMouseAxisPerPixel);
    // The finger is still listed in the frame of its release, which is what makes GetTouch(0)
    // valid here.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{50, 0}));
}

TEST_F(InputLatch, ReleaseThenPressInOneFrameStaysHeld) {
    InputFeed::PointerPressed({5, 5});
    world.RunFrames(1);
    InputFeed::PointerReleased({5, 5});
    // The order within the frame matters: the same two kinds of event as in a tap, but with the
    // press last, leave the button held and the touch in Began rather than Ended.
    InputFeed::PointerPressed({7, 7});
    world.RunFrames(1);
    EXPECT_TRUE(Last().down);
    EXPECT_TRUE(Last().up);
    EXPECT_TRUE(Last().held);
    EXPECT_EQ(Last().phase, TouchPhase::Began);
}

TEST_F(InputLatch, RepeatedPressesOfAHeldFingerAreIgnored) {
    InputFeed::PointerPressed({5, 5});
    world.RunFrames(1);
    // The finger is already down, so this press must not produce a second down edge.
    InputFeed::PointerPressed({5, 5});
    world.RunFrames(1);
    EXPECT_FALSE(Last().down);
    EXPECT_TRUE(Last().held);
}

TEST_F(InputLatch, EventsFedDuringAFrameAreSeenNextFrame) {
    class FeedsInUpdate : public Behaviour {
    public:
        void Update() override {
            // The fixture has already used frame 1, so frame 3 is the second one run below. The
            // check on the count feeds the key once only.
            if (Time::frameCount() == 3) InputFeed::KeyDown(KeyCode::Space);
        }
    };
    GameObject::Create("feeder")->AddComponent<FeedsInUpdate>();
    world.RunFrames(1);  // frame 2: the feeder starts
    world.RunFrames(1);  // frame 3: it feeds during Update
    // Events are latched before Update runs, so a key fed in Update waits in the queue until the
    // next frame's input step.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST(InputKeys, DownHeldUpAndAnyKey) {
    World world;
    InputFeed::KeyDown(KeyCode::A);
    InputFeed::KeyDown(KeyCode::A);  // a backend's key repeat
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    world.RunFrames(1);
    // Down lasts one frame, whereas GetKey stays true until the key is released.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::anyKeyDown());
    InputFeed::KeyUp(KeyCode::A);
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    // In the frame of the release the key already counts as not held, though GetKeyUp is true.
    EXPECT_FALSE(Input::anyKey());

    InputFeed::PointerPressed({1, 1});
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0)) << "the left button is a key too";
    EXPECT_TRUE(Input::anyKey());
}

TEST(InputKeys, AxesFromKeysAndUnknownAxisLoggedOnce) {
    World world;
    std::vector<std::string> errors;
    // The sink holds a reference to errors, so it has to be removed before errors goes out of
    // scope.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    InputFeed::KeyDown(KeyCode::D);
    InputFeed::KeyDown(KeyCode::DownArrow);
    world.RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.f);
    // D is still held from before, so the axis sums to 1 - 1 = 0.
    InputFeed::KeyDown(KeyCode::LeftArrow);
    world.RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "both directions cancel";
    // The unknown axis is asked for twice and reads 0 both times, but only the first query may
    // log.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
    // Removed ahead of the ASSERT below, which returns from the test when it fails and would
    // otherwise leave the sink pointing at a dead vector.
    Log::SetSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Jump"), std::string::npos);
}

TEST(InputTouches, SecondFingerIsATouchButNotTheMouse) {
    World world;
    InputFeed::PointerPressed({10, 10}, 0);
    // The finger id, 3, differs from the index, 1, so the checks below can tell the two apart.
    InputFeed::PointerPressed({500, 500}, 3);
    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 10, 0}));
    InputFeed::PointerMoved({520, 500}, 3);
    InputFeed::PointerReleased({10, 10}, 0);
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 0 has ended but is still listed in this frame, so finger 3 keeps index 1. A frame
    // later finger 0 is gone and finger 3 moves down to index 0.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "only the primary pointer drives the mouse axes";
    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    InputFeed::PointerMoved({0, 0}, 7);  // a finger that is not down does not exist
    world.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(InputTouches, ReleaseAllLiftsEverything) {
    World world;
    InputFeed::PointerPressed({10, 10});
    InputFeed::PointerPressed({20, 20}, 1);
    // This button is not a touch: the count below stays at 2, for the two pointers.
    InputFeed::MouseButton(1, true);
    InputFeed::KeyDown(KeyCode::W);
    world.RunFrames(1);
    // Lifting everything goes through the normal release path: the next frame shows up edges and
    // Ended touches instead of input that silently vanishes.
    InputFeed::ReleaseAll();
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::anyKey());
}

TEST(InputWorlds, EachWorldStartsClean) {
    {
        // The inner scope destroys this world while the pointer is still pressed and the screen
        // resized, so either would show up in the next world if input or screen state outlived its
        // own.
        World world;
        InputFeed::PointerPressed({10, 10});
        world.RunFrames(1);
        ASSERT_TRUE(Input::GetMouseButton(0));
        Screen::SetSize(640, 480);
    }
    World fresh;
    fresh.RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Screen::width(), 1080);
}

TEST(ScreenTest, SafeAreaFollowsSizeUntilSet) {
    World world;
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
    Screen::SetSize(1170, 2532);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1170, 2532}));
    // The area is inset by 102 at both ends of the height: 102 + 2328 + 102 = 2532.
    Screen::SetSafeArea({0, 102, 1170, 2328});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 102, 1170, 2328}));
    Screen::SetSize(0, 100);  // refused
    EXPECT_EQ(Screen::width(), 1170);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920})) << "a new size resets the safe area";
}

}  // namespace
}  // namespace td
