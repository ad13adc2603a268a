#include "backends/web/browser_frame_loop.h"

#include <emscripten.h>

#include "engine/core/world.h"

// The EM_ASM blocks below are JavaScript, which the C++ formatter would break ("!==" into "!= =").
// clang-format off

namespace td::web {
namespace {

struct BrowserLoop {
    World* world = nullptr;
    double lastMs = -1;
    bool firstFrameDone = false;
};

void BrowserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    const double now = emscripten_get_now();
    const double elapsed = loop.lastMs < 0 ? 1.0 / 60 : (now - loop.lastMs) / 1000.0;
    loop.lastMs = now;
    loop.world->Tick(elapsed > 0 ? elapsed : 0);
    if (!loop.firstFrameDone) {
        loop.firstFrameDone = true;
        EM_ASM({ Module.tapdriveFirstFrameMs = performance.now(); });
    }
}

}  // namespace

void HandFramesToBrowser(World& world) {
    static BrowserLoop loop;
    loop.world = &world;
    emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, 1);
}

}  // namespace td::web
// clang-format on
