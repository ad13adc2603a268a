/*
 * Connects a window to the frame loop: events are pumped in at input, and buffers are swapped at
 * render when the renderer's frame counter has moved.
 */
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
    if (!window || !renderer || renderer->framesDrawn() == shown_) return;  // nothing new drawn
    shown_ = renderer->framesDrawn();
    window->Swap();
    ++framesDrawn;
}

std::vector<uint8_t> WindowPresenter::LastFrame(int& width, int& height) const {
    width = renderer ? renderer->lastWidth() : 0;
    height = renderer ? renderer->lastHeight() : 0;
    // The sizes are already written by now, so a caller must test the returned vector, not the
    // width, for a missing frame.
    if (!renderer || framesDrawn == 0) return {};
    return renderer->ReadPixels(width, height);
}

void AttachWindow(World& world, sdl::SdlWindow* window, gl::GlRenderer* renderer) {
    world.System<WindowEvents>().window = window;
    auto& presenter = world.System<WindowPresenter>();
    presenter.window = window;
    presenter.renderer = renderer;
    presenter.framesDrawn = 0;
    // Starting at the renderer's present count, say 12, makes frame 13 the first one shown.
    presenter.shown_ = renderer ? renderer->framesDrawn() : 0;
}

}  // namespace td::desktop
