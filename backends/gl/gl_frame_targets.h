#pragma once
// The offscreen images a frame is drawn into: the scene target (colour and depth, where the
// cameras draw; multisampled for smooth edges when the driver offers it, then resolved into a
// plain colour image), and the frame target (colour: the post pass and the interface), all the
// size of the window, remade when it changes.
#include "backends/gl/gl_api.h"

#include <string>

namespace td::gl {

class FrameTargets {
public:
    FrameTargets() = default;
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;
    ~FrameTargets() { Release(); }

    // False (and logged by the caller) when the framebuffers cannot be made. `samples` above 1
    // asks for a multisampled scene; without driver support the scene is drawn plainly.
    bool Ensure(int width, int height, int samples, std::string& error);
    void Release();

    // Where the cameras draw.
    GLuint drawFramebuffer() const { return multisampled_ ? multisampled_ : scene_; }
    // Copies the multisampled picture into the scene colour image (nothing to do without one).
    void Resolve() const;
    GLuint sceneFramebuffer() const { return scene_; }
    GLuint sceneColor() const { return sceneColor_; }
    GLuint frameFramebuffer() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void ReleaseMultisampled();
    GLuint scene_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint frame_ = 0, frameColor_ = 0, frameStencil_ = 0;
    GLuint multisampled_ = 0, msColor_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace td::gl
