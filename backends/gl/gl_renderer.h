#pragma once
// The desktop renderer: draws a frame's draw list (platform/rendering.h) with OpenGL 3.3 core.
// It reads nothing of the World: cameras, items, lights, particle effects and the interface
// all come in the list (GlRenderBackend hands it over from the engine's render step).
//
// One frame, in this order:
//   1. the sun's shadow map (casters within the shadow distance of the first camera);
//   2. every enabled camera by ascending depth into an offscreen scene target (multisampled):
//      its clear (sky gradient or solid colour), opaque items front to back, transparent ones
//      back to front, then the particle effects as camera-facing quads;
//   3. the post pass (exposure, contrast, saturation, vignette, bloom of the topmost camera with
//      a post-processing component) into the frame target; with bloom, two passes before it at
//      a quarter of the size make the glow (the bright parts downsampled, then blurred);
//   4. the interface's graphics in the list's order on top;
//   5. the frame target copied to the framebuffer bound when Draw was called.
// ReadPixels reads the frame target, so it works for hidden windows too.
//
// Rules: every call needs the context Init was given to be current, on the main thread. Init
// installs the real font's glyph advances into the text layout; Shutdown restores the default
// measure and frees the GL objects: call it before the context goes. Nothing here throws; GL
// failures are logged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rendering.h"

namespace td::gl {

class RendererState;

// Where a frame goes: a game area of width x height pixels at (x, y) of the bound framebuffer,
// which is framebufferWidth x framebufferHeight (0: the game area's size) and whose rest is
// filled with `bars` (RGB 0..1), the side bars of a game area narrower than its window.
struct FrameTarget {
    int width = 0, height = 0;
    int x = 0, y = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
    float bars[3] = {0, 0, 0};
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // With a current OpenGL 3.3 core context. False, with `error` filled, on failure.
    bool Init(std::string& error);
    // The list's cameras by depth, then its interface, into the target.
    void Draw(const DrawList& list, const FrameTarget& target);
    // Frames drawn so far, and the size of the last one.
    int64_t framesDrawn() const;
    int lastWidth() const;
    int lastHeight() const;
    // The last drawn frame, RGBA, top row first (width * height * 4 bytes; empty before a Draw).
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    void Shutdown();

private:
    std::unique_ptr<RendererState> state_;
};

}  // namespace td::gl
