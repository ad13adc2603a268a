#pragma once
// The window inside the frame: two frame systems. WindowEvents, at the input step before the
// input latch, feeds the window's events to the engine (so input that arrived before a frame is
// seen by that frame) and asks the game to quit when the window is closed. WindowPresenter, last
// in the render step (after the render system has handed the frame's list to the OpenGL
// renderer, installed as the render backend by app/backend_wiring.h), shows the frame the
// renderer drew. So every frame the World runs, whoever runs it (the real-clock loop, an
// automation script, the bot, a test), is drawn and presented.
#include <cstdint>
#include <vector>

#include "engine/core/world.h"

namespace td::sdl {
class SdlWindow;
}
namespace td::gl {
class GlRenderer;
}

namespace td::desktop {

class WindowEvents final : public FrameSystem {
public:
    int Order() const override { return -2000; }  // before the input system's latch (-1000)
    void Input() override;
    sdl::SdlWindow* window = nullptr;
};

class WindowPresenter final : public FrameSystem {
public:
    int Order() const override { return 2000; }  // after the render system (1000)
    void Render() override;

    sdl::SdlWindow* window = nullptr;
    gl::GlRenderer* renderer = nullptr;
    // Frames drawn and shown so far.
    int64_t framesDrawn = 0;
    // The last drawn frame, RGBA rows from the top, with its size; empty before the first.
    std::vector<uint8_t> LastFrame(int& width, int& height) const;

private:
    friend void AttachWindow(World& world, sdl::SdlWindow* window, gl::GlRenderer* renderer);
    int64_t shown_ = 0;  // the renderer's frame count when the last frame was shown
};

// Puts both systems into the current World, driving `window` and `renderer` (null detaches).
void AttachWindow(World& world, sdl::SdlWindow* window, gl::GlRenderer* renderer);

}  // namespace td::desktop
