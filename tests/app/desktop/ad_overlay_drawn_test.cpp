// The ad overlay in the window: drawn over everything else, and closed by a click on its close
// control pushed into the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/desktop/desktop_ads.h"
#include "app/desktop/desktop_app.h"
#include "backends/stb/png_write.h"
#include "engine/core/world.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "tests/app/desktop/desktop_game_support.h"

namespace td::test {
namespace {

TEST(AdOverlayDrawn, TheOverlayCoversTheGameAndItsCloseControlAnswersAClick) {
    // Services outlive the inner block: the window closes first, then the world goes, and the last
    // Reset drops the ads service once nothing in the block can still use `ads`.
    Services::Reset();
    auto& ads = Services::Install(std::make_unique<desktop::DesktopAds>(0.5f, 0.5f));
    {
        World world{World::Options{false}};
        // A game screen in plain green under the overlay.
        GameObject* canvasObject = GameObject::CreateUI("GameCanvas");
        // A very high order, so the overlay has to sort above even a game canvas that is nearly
        // always on top.
        canvasObject->AddComponent<Canvas>()->sortingOrder = 30000;
        GameObject* backdrop = GameObject::CreateUI("GameBackdrop", canvasObject->transform());
        backdrop->rectTransform()->StretchToParent();
        backdrop->AddComponent<Image>()->color = Color::green();

        std::string error;
        auto app = OpenDrawingWindow(world, error);
        ASSERT_NE(app, nullptr) << error;
        world.RunFrames(1);
        Frame before;
        before.rgba = app->LastFrame(before.width, before.height);
        ASSERT_FALSE(before.rgba.empty());
        // A control sample: this point is green before the ad, so a change at the same point later
        // comes from the overlay.
        EXPECT_LT(Distance(before.At({270, 30}), Color::green()), 0.05f);

        // Stays empty until the callback runs, which tells "not reported yet" apart from a
        // reported false.
        std::optional<bool> rewarded;
        ads.ShowRewardedVideo("coin3x", [&](bool r) { rewarded = r; });
        world.RunFrames(2);
        Frame shown;
        shown.rgba = app->LastFrame(shown.width, shown.height);
        std::string writeError;
        EXPECT_TRUE(WritePng(::testing::TempDir() + "tapdrive-ad.png", shown.width, shown.height, shown.rgba,
                             writeError));
        // Near the bottom edge only the overlay's dark backdrop is drawn, not the green game.
        EXPECT_GT(Distance(shown.At({270, 30}), Color::green()), 0.5f);
        // The distance alone would also accept a bright colour such as white; a low green channel
        // shows that the point is really dark.
        EXPECT_LT(shown.At({270, 30}).g, 0.1f);

        // Runs past the 0.5 s countdown, so the close below counts as watched to the end; an
        // earlier click would report false.
        world.RunSeconds(0.6);
        const Rect close = RectTransformUtility::WorldCornersToScreenRect(
            UiAutomation::Find("AdCloseButton")->rectTransform());
        int x = 0, y = 0;
        // The rect is in screen coordinates with the origin at the bottom left, while SDL mouse
        // events carry window coordinates, so the centre is converted first.
        app->window().ScreenToWindow(close.center().x, close.center().y, x, y);
        // Press and release each get a frame of their own, so the interface sees a button held
        // down and then let go.
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = app->window().windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            world.RunFrames(1);
        }
        // Gives the overlay time to go and a frame to be drawn without it before the pixels are
        // read again.
        world.RunFrames(2);
        EXPECT_EQ(rewarded, std::optional<bool>(true));
        Frame after;
        after.rgba = app->LastFrame(after.width, after.height);
        EXPECT_LT(Distance(after.At({270, 30}), Color::green()), 0.05f) << "the overlay is gone";
    }
    Services::Reset();
}

}  // namespace
}  // namespace td::test
