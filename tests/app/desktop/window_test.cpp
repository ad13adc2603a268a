// The window (needs a display: CTest runs this area through tests/gl_run.sh): its size becomes
// the Screen's, and mouse presses pushed as SDL events reach the interface through the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/desktop/window_system.h"
#include "backends/sdl/sdl_window.h"
#include "engine/core/world.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace td::test {
namespace {

// Pushes a left-button press or release at window point (x, y), as the window system would.
void PushMouseButton(const sdl::SdlWindow& window, int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window.windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = sdl::SdlWindow::Open({}, error);
        ASSERT_NE(window, nullptr) << error;
        desktop::AttachWindow(world, window.get(), nullptr);
    }
    void TearDown() override { desktop::AttachWindow(world, nullptr, nullptr); }

    World world;
    std::unique_ptr<sdl::SdlWindow> window;
};

TEST_F(WindowTest, OpensPortraitAndTheScreenFollowsAResize) {
    EXPECT_EQ(window->drawableWidth(), 540);
    EXPECT_EQ(window->drawableHeight(), 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    SDL_Window* handle = SDL_GetWindowFromID(window->windowId());
    ASSERT_NE(handle, nullptr);
    SDL_SetWindowSize(handle, 600, 800);
    // The window manager of a virtual display answers at its own pace.
    for (int i = 0; i < 600 && Screen::width() != 600; ++i) {
        SDL_Delay(5);
        world.RunFrames(1);
    }
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 600, 800}));
}

TEST_F(WindowTest, AClickPushedIntoTheWindowPressesTheButtonUnderIt) {
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    // A button in the top-left quarter of the screen (y up: the upper half).
    GameObject* buttonObject = GameObject::CreateUI("Button", canvasObject->transform());
    RectTransform* rt = buttonObject->rectTransform();
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    buttonObject->AddComponent<Image>();
    int clicks = 0;
    buttonObject->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    world.RunFrames(1);

    // Window point (100, 100) is near the top-left corner: inside the button.
    PushMouseButton(*window, 100, 100, true);
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the event is seen by the frame it arrived before";
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 860, 0));
    PushMouseButton(*window, 100, 100, false);
    world.RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // Near the bottom-left corner: outside it.
    PushMouseButton(*window, 100, 900, true);
    PushMouseButton(*window, 100, 900, false);
    world.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheGame) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    world.RunFrames(1);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.exitCode(), 0);
}

}  // namespace
}  // namespace td::test
