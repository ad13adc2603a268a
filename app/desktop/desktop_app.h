#pragma once
// The windowed game: the window, the OpenGL renderer and the sound output attached to a World,
// and the two ways of running its frames:
// - RunRealTime: the player's game. Each frame is fed the real time elapsed since the last one
//   and the loop then waits for the next frame slot at the target frame rate (vertical sync, when
//   the driver gives it, paces the swap too).
// - the virtual clock (World::RunFrames, RunUntilGameTime): exactly 1/60 s per frame, as fast as
//   the machine draws, for screenshots and scripts whose frames must be the same every run.
// Open it after the World exists and destroy it before the World goes.
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_window.h"

namespace td {
class World;
}
namespace td::gl {
class GlRenderer;
struct FrameTarget;
}  // namespace td::gl

namespace td::desktop {

class WindowPresenter;

struct DesktopOptions {
    sdl::WindowOptions window;
    bool sound = true;
};

class DesktopApp {
public:
    // Opens the window, starts the renderer and the sound (a missing sound device is logged and
    // the game runs silent), and attaches them to `world`. Null with `error` on failure.
    static std::unique_ptr<DesktopApp> Open(World& world, const DesktopOptions& options, std::string& error);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs real-time frames until the game quits, the window closes, `*stop` is set or
    // `maxFrames` (when 0 or more) have run. Returns the game's exit code.
    int RunRealTime(const volatile std::sig_atomic_t* stop, int64_t maxFrames = -1);
    // Runs virtual-clock frames until the game clock (scaled time) has reached `seconds`; false
    // when it stands still (time scale 0) for a minute of frames, or the game quits first.
    bool RunUntilGameTime(double seconds, std::string& error);
    // Writes the last drawn frame to a PNG file.
    bool WriteScreenshot(const std::string& file, std::string& error) const;
    // The last drawn frame, RGBA rows from the top.
    std::vector<uint8_t> LastFrame(int& width, int& height) const;

    sdl::SdlWindow& window() { return *window_; }
    // The window's renderer; the render backend that draws with it is installed by
    // app/backend_wiring.h (InstallWindowRenderer) and taken out again when the window goes.
    gl::GlRenderer& renderer() { return *renderer_; }
    // Where this frame goes: the game area inside the window, dark bars beside it when the window
    // is wider than the game.
    gl::FrameTarget frameTarget() const;
    bool hasSound() const { return hasSound_; }

private:
    DesktopApp() = default;
    World* world_ = nullptr;
    std::unique_ptr<sdl::SdlWindow> window_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    bool hasSound_ = false;
};

}  // namespace td::desktop
