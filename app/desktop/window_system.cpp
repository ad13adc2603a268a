#include "app/desktop/window_system.h"

#include "backends/gl/gl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace td::desktop {

void WindowEvents::Input() {
    if (!window) return;
    if (window->PumpEvents()) {
        Log::Info("tapdrive: the window was closed");
        Application::Quit(0);
    }
}

void WindowPresenter::Render() {
    if (!window || !renderer) return;
    // The game area, with dark bars beside it when the window is wider than the game.
    constexpr float kBars[3] = {0.035f, 0.045f, 0.11f};
    const sdl::GameArea area = window->gameArea();
    lastWidth_ = area.width;
    lastHeight_ = area.height;
    renderer->Draw(area.width, area.height, area.x, area.y, window->drawableWidth(), window->drawableHeight(),
                   kBars);
    window->Swap();
    ++framesDrawn;
}

std::vector<uint8_t> WindowPresenter::LastFrame(int& width, int& height) const {
    width = lastWidth_;
    height = lastHeight_;
    if (!renderer || framesDrawn == 0) return {};
    return renderer->ReadPixels(lastWidth_, lastHeight_);
}

void AttachWindow(World& world, sdl::SdlWindow* window, gl::GlRenderer* renderer) {
    world.System<WindowEvents>().window = window;
    auto& presenter = world.System<WindowPresenter>();
    presenter.window = window;
    presenter.renderer = renderer;
    presenter.framesDrawn = 0;
}

}  // namespace td::desktop
