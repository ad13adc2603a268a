// SDL's events as the engine's input: y flipped to the bottom-left origin, window points scaled
// to drawable pixels, touches as fingers, made-up mouse events and key repeats dropped.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_window.h"
#include "engine/core/world.h"
#include "platform/input.h"

namespace td::test {
namespace {

// The event starts zeroed, so fields not set here read as 0. A `which` of SDL_TOUCH_MOUSEID marks
// a mouse event SDL made from a touch; the default 0 passes for a real mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, so x = 0.5 is
// the middle at any size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL sets `repeat` to a nonzero value on the key-down events it sends while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class InputTranslationTest : public ::testing::Test {
protected:
    // Window and drawable have the same size here, so the scale is 1 and tests that keep this
    // setup see just the y flip.
    InputTranslationTest() { input.SetSizes(540, 960, 540, 960); }
    World world;
    // Feed puts translated events in a queue, and world.RunFrames makes them visible through the
    // static Input calls. A check on Input therefore needs a frame after Feed.
    sdl::InputTranslator input;
};

TEST_F(InputTranslationTest, TheMouseIsFingerZeroWithYCountedUpFromTheBottom) {
    input.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60));
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // y is 960 - 60 = 900.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 900, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    input.Feed(MouseButton(SDL_MOUSEBUTTONUP, 100, 60));
    input.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTranslationTest, WindowPointsAreScaledToDrawablePixels) {
    input.SetSizes(540, 960, 1080, 1920);  // a high-density screen
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 270;
    motion.motion.y = 240;
    input.Feed(motion);
    world.RunFrames(1);
    // The scale is 1080 / 540 = 2, so x is 270 * 2 = 540 and y is 1920 - 240 * 2 = 1440. ToWindow
    // then has to undo both steps in reverse.
    EXPECT_EQ(Input::mousePosition(), Vector3(540, 1440, 0));
    int x = 0, y = 0;
    input.ToWindow({540, 1440}, x, y);
    EXPECT_EQ(x, 270);
    EXPECT_EQ(y, 240);
}

// A landscape window shows the game in a portrait column between bars: the column's shape by the
// window's, and points counted from the column's corner.
TEST_F(InputTranslationTest, ALandscapeWindowShowsTheGameInAColumnAndPointsCountFromIt) {
    struct Case {
        int width, height;
        sdl::GameArea area;
    };
    // For 1000x1100 the column is 1100 * 3 / 4 = 825 wide and starts at (1000 - 825) / 2 = 87.5,
    // cut to 87. For 1920x1080 the width 607.5 becomes 608, which leaves bars of (1920 - 608) / 2
    // = 656.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // 9:16: the whole window
        {540, 1170, {0, 0, 540, 1170}},    // 9:19.5
        {768, 1024, {0, 0, 768, 1024}},    // 3:4, the widest shape laid out
        {1000, 1100, {87, 0, 825, 1100}},  // portrait but wider: a 3:4 column
        {1280, 720, {437, 0, 405, 720}},   // landscape: a 9:16 column
        {1920, 1080, {656, 0, 608, 1080}},
    };
    for (const Case& c : cases) {
        const sdl::GameArea a = sdl::GameAreaOf(c.width, c.height);
        EXPECT_EQ(a.x, c.area.x) << c.width << "x" << c.height;
        EXPECT_EQ(a.y, c.area.y) << c.width << "x" << c.height;
        EXPECT_EQ(a.width, c.area.width) << c.width << "x" << c.height;
        EXPECT_EQ(a.height, c.area.height) << c.width << "x" << c.height;
    }
    // The last two arguments are the column's corner in the window. It is taken off before the
    // point is reported: 537 - 437 = 100, and y is 720 - 60 = 660.
    input.SetSizes(1280, 720, 1280, 720, 437, 0);
    input.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 437 + 100, 60));
    world.RunFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 660, 0));
    // The mouse counts as a finger too, so it is released first; otherwise the touch count below
    // would be 2.
    input.Feed(MouseButton(SDL_MOUSEBUTTONUP, 437 + 100, 60));
    world.RunFrames(1);
    // The fraction is of the whole window, not of the column: 0.25 * 1280 = 320, and 320 - 437 =
    // -117.
    input.Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));  // on the left bar
    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_LT(Input::GetTouch(0).position.x, 0.f) << "a press on a bar lands off the screen";
    int x = 0, y = 0;
    input.ToWindow({100, 660}, x, y);
    EXPECT_EQ(x, 537);
    EXPECT_EQ(y, 60);
}

TEST_F(InputTranslationTest, TouchesBecomeFingersAndTheirMadeUpMouseEventsAreDropped) {
    input.Feed(Finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f));
    // This is the same point as finger 501, 0.5 * 540 = 270 and 0.25 * 960 = 240. If it got
    // through, the press would be counted twice.
    input.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.Feed(Finger(SDL_FINGERDOWN, 502, 0.1f, 0.9f));
    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 720));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    // The first finger lifts; a new finger takes the free id 0 again.
    input.Feed(Finger(SDL_FINGERUP, 501, 0.5f, 0.25f));
    // The lift is played out before the next press, so the count of 2 below means finger 502 and
    // the new one.
    world.RunFrames(2);
    input.Feed(Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f));
    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    bool sawZero = false;
    // Looks for id 0 at any index, as the order of the touches is not part of the rule.
    for (int i = 0; i < Input::touchCount(); ++i) sawZero = sawZero || Input::GetTouch(i).fingerId == 0;
    EXPECT_TRUE(sawZero);
    // A finger the window never saw go down is ignored.
    input.Feed(Finger(SDL_FINGERUP, 999, 0.5f, 0.5f));
    // Works as a check because the frames run before it have already emptied the queue.
    EXPECT_EQ(InputFeed::PendingCount(), 0);
}

TEST_F(InputTranslationTest, KeysMapAndRepeatsAreDropped) {
    input.Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
    input.Feed(Key(SDL_KEYDOWN, SDLK_SPACE, 1));
    input.Feed(Key(SDL_KEYDOWN, SDLK_a));
    // Read before RunFrames, which takes the events out of the queue. Space and A are waiting; the
    // repeat is not.
    EXPECT_EQ(InputFeed::PendingCount(), 2);
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(sdl::InputTranslator::KeyOf(SDLK_F5), KeyCode::F5);
    EXPECT_EQ(sdl::InputTranslator::KeyOf(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(sdl::InputTranslator::KeyOf(SDLK_LEFT), KeyCode::LeftArrow);
    // SDLK_AC_BACK is the Android back button, so it acts as Escape. A key without a mapping gives
    // KeyCode::None.
    EXPECT_EQ(sdl::InputTranslator::KeyOf(SDLK_AC_BACK), KeyCode::Escape);
    EXPECT_EQ(sdl::InputTranslator::KeyOf(SDLK_CAPSLOCK), KeyCode::None);
}

}  // namespace
}  // namespace td::test
