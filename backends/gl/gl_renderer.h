#pragma once
// The desktop renderer: draws the current World with OpenGL 3.3 core.
//
// One frame, in this order:
//   1. the sun's shadow map (casters within the shadow distance of the first camera);
//   2. every enabled camera by ascending depth into an offscreen scene target (multisampled):
//      its clear (sky gradient or solid colour), opaque items front to back, transparent ones
//      back to front, then the particle effects as camera-facing quads;
//   3. the post pass (exposure, contrast, saturation, vignette of the topmost camera with a
//      post-processing component) into the frame target;
//   4. every interface canvas in the interface's own draw order on top;
//   5. the frame target copied to the framebuffer bound when Draw was called.
// ReadPixels reads the frame target, so it works for hidden windows too.
//
// Rules: every call needs the context Init was given to be current, on the main thread. Draw
// between World frames or at the end of a frame's render step (after the engine's render
// system), never mid-Update. Init installs the real font's glyph advances into the text
// layout; Shutdown restores the default measure and frees the GL objects: call it before the
// context goes. Nothing here throws; GL failures are logged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace td::gl {

class RendererState;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // With a current OpenGL 3.3 core context. False, with `error` filled, on failure.
    bool Init(std::string& error);
    // The current World: cameras by depth, then canvases, into the bound framebuffer of
    // width x height pixels.
    void Draw(int width, int height);
    // The same frame of width x height, copied to (x, y) of a bound framebuffer of
    // targetWidth x targetHeight whose rest is filled with `bars` (RGB 0..1): the side bars of a
    // game area narrower than its window.
    void Draw(int width, int height, int x, int y, int targetWidth, int targetHeight, const float bars[3]);
    // The last drawn frame, RGBA, top row first (width * height * 4 bytes; empty before a Draw).
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    void Shutdown();

private:
    std::unique_ptr<RendererState> state_;
};

}  // namespace td::gl
