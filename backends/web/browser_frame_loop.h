#pragma once
// The browser owns the frame loop: HandFramesToBrowser has it call back once per display frame
// (requestAnimationFrame), each call feeding `world` the real time elapsed since the last one.
// It never returns to its caller, whose frame and objects stay as they are for the page's life.
// After the first frame the page's Module.tapdriveFirstFrameMs holds when it was drawn.
namespace td {
class World;
}

namespace td::web {

void HandFramesToBrowser(World& world);

}  // namespace td::web
