#include "backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/sdl/sdl_input.h"
#include "platform/input.h"
#include "platform/log.h"

namespace td::sdl {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    InputTranslator input;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last part of SDL to go takes SDL's own helpers (its D-Bus link) with it.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
};

GameArea GameAreaOf(int width, int height) {
    constexpr float kWidest = 3.f / 4.f;   // a tablet held upright
    constexpr float kColumn = 9.f / 16.f;  // a phone, in a landscape window
    GameArea area{0, 0, width, height};
    if (width <= 0 || height <= 0) return area;
    if (static_cast<float>(width) <= static_cast<float>(height) * kWidest) return area;
    const float shape = width > height ? kColumn : kWidest;
    area.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * shape)));
    area.x = (width - area.width) / 2;
    return area;
}

namespace {

// SDL falls back to these when no display answers; they draw into memory and show nothing.
bool ShowsNoWindow(const char* driver) {
    if (driver == nullptr) return true;
    const std::string name = driver;
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

std::string WindowlessProblem(const char* driver) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string where;
    if (display && *display) where += std::string("$DISPLAY is \"") + display + "\"";
    if (wayland && *wayland)
        where += std::string(where.empty() ? "" : ", ") + "$WAYLAND_DISPLAY is \"" + wayland + "\"";
    if (driver == nullptr) return "no display (" + where + " but no display server answers there)";
    return "no display (" + where + " but no display server answers; SDL's only video driver here, \"" +
           driver + "\", shows no window)";
}

// With only an X display named, SDL is kept to X: trying Wayland there only prints the Wayland
// library's complaint about its missing runtime folder. An explicit SDL_VIDEODRIVER wins.
void PreferTheNamedDisplay() {
#ifdef __EMSCRIPTEN__
    return;  // the browser has one video driver of its own
#endif
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((wayland == nullptr || *wayland == '\0') && (chosen == nullptr || *chosen == '\0')) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
}

// Starts SDL's video. An X server answers a new connection now and then with a refusal while it
// is busy (seen under a virtual server with several clients coming and going); a few quick
// retries get past that, and a display that is not there fails all of them within a second.
bool StartVideo() {
    constexpr int kTries = 5;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (attempt > 1) Log::Info("Window: the display answered at attempt ", attempt);
            return true;
        }
        if (attempt < kTries) SDL_Delay(100 * attempt);
    }
    return false;
}

}  // namespace

std::string SdlWindow::DisplayProblem() {
#ifdef __EMSCRIPTEN__
    return "";  // the page's canvas is the display
#endif
    auto empty = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    if (empty("DISPLAY") && empty("WAYLAND_DISPLAY"))
        return "no display ($DISPLAY and $WAYLAND_DISPLAY are empty)";
    // A display is named: ask SDL whether it can reach one, rather than let it fall back to a
    // driver that runs the game invisibly.
    PreferTheNamedDisplay();
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && !StartVideo()) return WindowlessProblem(nullptr);
    std::string problem;
    if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNoWindow(driver))
        problem = WindowlessProblem(driver);
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return problem;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    if (std::string problem = DisplayProblem(); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    PreferTheNamedDisplay();
    if (!StartVideo()) {
        error = std::string("cannot start SDL's video: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNoWindow(driver)) {
        error = WindowlessProblem(driver);
        return nullptr;  // the Impl takes the video subsystem down again
    }
#ifdef __EMSCRIPTEN__
    // WebGL2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("Window: no vertical sync (", SDL_GetError(), "); the frame loop paces itself");
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow(std::move(impl)));
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window->impl_->window), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0) {
        Screen::SetDpi(dpi);
    } else {
        Screen::SetDpi(96.f);
    }
    window->RefreshSize();
    return window;
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlWindow::~SdlWindow() = default;

void SdlWindow::RefreshSize() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised: keep the last size
    const GameArea area = GameAreaOf(dw, dh);
    impl_->input.SetSizes(ww, wh, dw, dh, area.x, area.y);
    if (dw != drawableWidth_ || dh != drawableHeight_) {
        drawableWidth_ = dw;
        drawableHeight_ = dh;
        area_ = area;
        Screen::SetSize(area.width, area.height);
    }
}

bool SdlWindow::PumpEvents() {
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        RefreshSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        InputFeed::ReleaseAll();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        closeRequested = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                impl_->input.Feed(event);
                break;
        }
    }
    return closeRequested;
}

void SdlWindow::WindowToScreen(float x, float y, float& screenX, float& screenY) const {
    const Vector2 p = impl_->input.FromWindow(x, y);
    screenX = p.x;
    screenY = p.y;
}

void SdlWindow::ScreenToWindow(float screenX, float screenY, int& x, int& y) const {
    impl_->input.ToWindow({screenX, screenY}, x, y);
}

unsigned SdlWindow::windowId() const {
    return SDL_GetWindowID(impl_->window);
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(impl_->window);
}

bool SdlWindow::vsync() const {
    return SDL_GL_GetSwapInterval() != 0;
}

}  // namespace td::sdl
