#include "app/desktop/desktop_app.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "app/desktop/window_system.h"
#include "backends/gl/gl_render_backend.h"
#include "backends/gl/gl_renderer.h"
#include "backends/sdl/sdl_audio_output.h"
#include "backends/stb/png_write.h"
#ifdef __EMSCRIPTEN__
#include "backends/web/browser_frame_loop.h"
#endif
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace td::desktop {

std::unique_ptr<DesktopApp> DesktopApp::Open(World& world, const DesktopOptions& options,
                                             std::string& error) {
    std::unique_ptr<DesktopApp> app(new DesktopApp());
    app->world_ = &world;
    app->window_ = sdl::SdlWindow::Open(options.window, error);
    if (!app->window_) return nullptr;
    app->renderer_ = std::make_unique<gl::GlRenderer>();
    if (!app->renderer_->Init(error)) {
        error = "the renderer cannot start: " + error;
        app->renderer_.reset();
        return nullptr;
    }
    AttachWindow(world, app->window_.get(), app->renderer_.get());
    if (options.sound) {
        std::string soundError;
        if (auto output = sdl::SdlAudioOutput::Open(soundError)) {
            Log::Info("Sound: playing through ", output->deviceName, " at ", output->deviceRate(), " Hz");
            Audio::InstallOutput(std::move(output));
            app->hasSound_ = true;
        } else {
            Log::Error("Sound: ", soundError, "; the game runs silent");
        }
    }
    return app;
}

DesktopApp::~DesktopApp() {
    if (!world_) return;
    AttachWindow(*world_, nullptr, nullptr);
    // Whatever draws with this window's renderer goes with it.
    if (RenderSystem* render = world_->FindSystem<RenderSystem>()) {
        const auto* drawing = dynamic_cast<const gl::GlRenderBackend*>(render->backend());
        if (drawing && &drawing->renderer() == renderer_.get()) render->SetBackend(nullptr);
    }
    if (hasSound_ && World::CurrentOrNull() == world_) Audio::InstallOutput(nullptr);  // back to the recorder
    if (renderer_) renderer_->Shutdown();
}

int DesktopApp::RunRealTime(const volatile std::sig_atomic_t* stop, int64_t maxFrames) {
#ifdef __EMSCRIPTEN__
    // The browser runs the frames for the page's life; this never returns.
    (void)stop;
    (void)maxFrames;
    web::HandFramesToBrowser(*world_);
    return 0;
#else
    using Clock = std::chrono::steady_clock;
    World& world = *world_;
    Clock::time_point last{};
    // With vertical sync the swap does the fine pacing; the loop only keeps a faster display to
    // the target rate, waking a little early so it never misses the blank it aims for.
    const double margin = window_->vsync() ? 0.002 : 0.0;
    for (int64_t frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (world.quitRequested() || (stop && *stop)) break;
        const Clock::time_point start = Clock::now();
        const int fps = world.time.targetFrameRate;
        double elapsed =
            frame == 0 ? 1.0 / (fps > 0 ? fps : 60) : std::chrono::duration<double>(start - last).count();
        if (elapsed < 0) elapsed = 0;
        last = start;
        world.Tick(elapsed);
        // Wait for this frame's slot to end; a frame that took longer starts the next at once.
        if (fps > 0) std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / fps - margin));
    }
    return world.exitCode();
#endif
}

bool DesktopApp::RunUntilGameTime(double seconds, std::string& error) {
    World& world = *world_;
    // A scene load takes effect at the end of a frame: a world that has not run yet runs one
    // frame first, undrawn, so that the first picture shows the scene asked for at start-up
    // (the boot splash) rather than an empty black.
    if (world.time.frameCount == 0) {
        RenderSystem& render = world.System<RenderSystem>();
        std::unique_ptr<RenderBackend> drawing = render.SetBackend(nullptr);
        world.RunFrames(1);
        render.SetBackend(std::move(drawing));
    }
    const double giveUpAt = world.time.unscaledTime + seconds + 60.0;
    while (world.time.time + 1e-7 < seconds || world.System<WindowPresenter>().framesDrawn == 0) {
        if (world.quitRequested()) {
            error = "the game quit before " + std::to_string(seconds) + " s of game time";
            return false;
        }
        if (world.time.unscaledTime > giveUpAt) {
            error = "the game clock stood still (time scale " + std::to_string(world.time.timeScale) + ")";
            return false;
        }
        world.RunFrames(1);
    }
    return true;
}

gl::FrameTarget DesktopApp::frameTarget() const {
    constexpr float kBars[3] = {0.035f, 0.045f, 0.11f};
    const sdl::GameArea area = window_->gameArea();
    gl::FrameTarget target;
    target.width = area.width;
    target.height = area.height;
    target.x = area.x;
    target.y = area.y;
    target.framebufferWidth = window_->drawableWidth();
    target.framebufferHeight = window_->drawableHeight();
    std::copy(std::begin(kBars), std::end(kBars), target.bars);
    return target;
}

std::vector<uint8_t> DesktopApp::LastFrame(int& width, int& height) const {
    return world_->System<WindowPresenter>().LastFrame(width, height);
}

bool DesktopApp::WriteScreenshot(const std::string& file, std::string& error) const {
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = LastFrame(width, height);
    if (pixels.empty()) {
        error = file + ": no frame has been drawn yet";
        return false;
    }
    if (!WritePng(file, width, height, pixels, error)) return false;
    Log::Info("tapdrive: wrote ", file, " (", width, " x ", height, ")");
    return true;
}

}  // namespace td::desktop
