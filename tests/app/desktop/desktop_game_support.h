#pragma once
// The real game in a real window, on the virtual clock, for the desktop tests: a fresh in-memory
// store and headless services, the synthesised sounds, every scene, then the boot scene. And
// reading the drawn frame: pixels in screen coordinates (origin bottom-left) and which screen
// points the interface covers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/backend_wiring.h"
#include "app/desktop/desktop_app.h"
#include "app/sounds/game_sounds.h"
#include "content/register_content.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "engine/render/render_system.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace td::test {

// One drawn frame with its size; pixels read in screen coordinates.
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    bool Contains(Vector2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
    Color At(Vector2 p) const {
        const int x = static_cast<int>(p.x), row = height - 1 - static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
    // The mean colour of the (2r+1)^2 pixels around p (those inside the frame).
    Color Around(Vector2 p, int r = 3) const {
        float sr = 0, sg = 0, sb = 0;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const Vector2 q{p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)};
                if (!Contains(q)) continue;
                const Color c = At(q);
                sr += c.r;
                sg += c.g;
                sb += c.b;
                ++n;
            }
        }
        return n ? Color(sr / n, sg / n, sb / n, 1) : Color::clear();
    }
};

inline float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// True when any visible interface graphic's rect covers the screen point.
inline bool CoveredByInterface(Vector2 p) {
    for (const UiDrawItem& item : Canvas::CollectDrawList()) {
        if (item.color.a < 0.02f) continue;
        float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
        for (const Vector3& c : item.corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        if (item.clipped && !item.clipRect.Contains(p)) continue;
        if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) return true;
    }
    return false;
}

class DesktopGameTest : public ::testing::Test {
public:
    void SetUp() override {
        Services::Reset();
        Services::InstallHeadlessDefaults();
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        sounds::RegisterGameSounds();
        content::RegisterContent();
        SceneManager::LoadScene(0);
    }
    void TearDown() override {
        app.reset();
        window.reset();
    }
    ~DesktopGameTest() override {
        PlayerPrefs::Install(nullptr);
        Services::Reset();
    }

    // Frames until `done` holds, at most `seconds` of virtual time.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double end = world.time.unscaledTime + seconds;
        while (!done()) {
            if (world.time.unscaledTime > end) return false;
            world.RunFrames(1);
        }
        return true;
    }

    Frame LastFrame() const {
        Frame f;
        f.rgba = app->LastFrame(f.width, f.height);
        return f;
    }

    // Pushes a left-button press or release at a screen point, as the window system would.
    void PushMouse(const sdl::SdlWindow& w, Vector2 screen, bool down) {
        int x = 0, y = 0;
        w.ScreenToWindow(screen.x, screen.y, x, y);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = w.windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    World world{World::Options{false}};
    std::unique_ptr<desktop::DesktopApp> app;
    std::unique_ptr<sdl::SdlWindow> window;  // for tests that need no drawing
};

}  // namespace td::test
