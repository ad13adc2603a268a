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
    Color At(Vector2 p) const;
    // The mean colour of the (2r+1)^2 pixels around p (those inside the frame).
    Color Around(Vector2 p, int r = 3) const;
};

// The game's window without sound, drawing through the window's renderer as the game does; null
// with `error` set when it cannot open.
std::unique_ptr<desktop::DesktopApp> OpenDrawingWindow(World& world, std::string& error);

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
    void SetUp() override;
    void TearDown() override;
    ~DesktopGameTest() override;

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

    Frame LastFrame() const;

    // Pushes a left-button press or release at a screen point, as the window system would.
    void PushMouse(const sdl::SdlWindow& w, Vector2 screen, bool down);

    World world{World::Options{false}};
    std::unique_ptr<desktop::DesktopApp> app;
    std::unique_ptr<sdl::SdlWindow> window;  // for tests that need no drawing
};

}  // namespace td::test
