#pragma once
// The offscreen images a frame is drawn into: the scene target (colour and depth, where the
// cameras draw; multisampled for smooth edges when the driver offers it, then resolved into a
// plain colour image), and the frame target (colour: the post pass and the interface), all the
// size of the window, remade when it changes; and the bloom's two colour targets a quarter of
// that size (rounded up), made the first time a frame has bloom.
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

    // The bloom targets for the current size; false when they cannot be made.
    bool EnsureBloom(std::string& error);
    GLuint bloomFramebuffer(int i) const { return bloom_[i]; }
    GLuint bloomColor(int i) const { return bloomColor_[i]; }
    int bloomWidth() const { return (width_ + 3) / 4; }
    int bloomHeight() const { return (height_ + 3) / 4; }

private:
    void ReleaseMultisampled();
    void ReleaseBloom();
    GLuint bloom_[2] = {0, 0}, bloomColor_[2] = {0, 0};
    GLuint scene_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint frame_ = 0, frameColor_ = 0, frameStencil_ = 0;
    GLuint multisampled_ = 0, msColor_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace td::gl
