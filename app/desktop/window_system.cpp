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
    lastWidth_ = window->drawableWidth();
    lastHeight_ = window->drawableHeight();
    renderer->Draw(lastWidth_, lastHeight_);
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
