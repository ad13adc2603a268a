/*
 * Creates, resizes and frees the framebuffers a frame passes through. Ensure comes first: it
 * builds the plain scene and frame targets and, where more than one sample is granted, a
 * multisampled one that Resolve copies into the scene colour. EnsureBloom adds its pair later from
 * the size Ensure stored, and a rebuild drops that pair again. A GL name of 0 means "not made"
 * throughout, so the release methods can run on half-built or already emptied state.
 */
#include "backends/gl/gl_frame_targets.h"

#include <algorithm>

namespace td::gl {
namespace {

GLuint ColorTexture(int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The null pointer only reserves storage: the pixels are undefined until a pass clears or
    // covers them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would count as
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint DepthBuffer(int width, int height) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    return id;
}

// Judges whichever framebuffer is bound at the moment, so call it after the attachments are set
// and before binding another.
bool Complete() {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool FrameTargets::Ensure(int width, int height, int samples, std::string& error) {
    // Called for each frame, so the usual case must end here, before any GL call.
    if (width == width_ && height == height_ && samples == samples_ && scene_ && frame_) return true;
    Release();
    if (width <= 0 || height <= 0) {
        error = "empty frame size";
        return false;
    }
    sceneColor_ = ColorTexture(width, height);
    sceneDepth_ = DepthBuffer(width, height);
    glGenFramebuffers(1, &scene_);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // Both results are collected before either is judged, so the failure branch has one cleanup
    // path for everything made so far.
    const bool sceneOk = Complete();

    frameColor_ = ColorTexture(width, height);
    frameStencil_ = DepthBuffer(width, height);
    glGenFramebuffers(1, &frame_);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameStencil_);
    const bool frameOk = Complete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!sceneOk || !frameOk) {
        error = "offscreen framebuffers incomplete";
        Release();
        return false;
    }
    // Stored only after success. A failed attempt leaves the size at 0, so the next call tries
    // again.
    width_ = width;
    height_ = height;
    // The requested count is stored, not the granted one; otherwise a driver with a lower limit
    // would cause a rebuild on every call.
    samples_ = samples;

    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 4 where the driver allows 8 gives 4; a limit of 1 or less skips the multisampled
    // target, and drawFramebuffer() then returns scene_.
    const int count = std::min(samples, static_cast<int>(most));
    if (count > 1) {
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &multisampled_);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        const bool ok = Complete();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) ReleaseMultisampled();  // draw the scene plainly
    }
    return true;
}

void FrameTargets::Resolve() const {
    if (!multisampled_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_);
    // Resolving samples needs source and destination rectangles of equal size. Only colour is
    // copied, and both framebuffer bindings stay changed afterwards.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTargets::ReleaseMultisampled() {
    if (multisampled_) glDeleteFramebuffers(1, &multisampled_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    multisampled_ = msColor_ = msDepth_ = 0;
}

bool FrameTargets::EnsureBloom(std::string& error) {
    // Checking the first is enough, because a failure below releases both.
    if (bloom_[0]) return true;
    if (!scene_) {
        error = "no frame size for the bloom";
        return false;
    }
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        // Rounding up keeps small frames from reaching 0: 1920 gives 480, 1921 gives 481 and 1
        // gives 1.
        bloomColor_[i] = ColorTexture(bloomWidth(), bloomHeight());
        glGenFramebuffers(1, &bloom_[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, bloom_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloomColor_[i], 0);
        ok = ok && Complete();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        error = "bloom framebuffers incomplete";
        ReleaseBloom();
    }
    return ok;
}

void FrameTargets::ReleaseBloom() {
    for (int i = 0; i < 2; ++i) {
        if (bloom_[i]) glDeleteFramebuffers(1, &bloom_[i]);
        if (bloomColor_[i]) glDeleteTextures(1, &bloomColor_[i]);
        bloom_[i] = bloomColor_[i] = 0;
    }
}

void FrameTargets::Release() {
    ReleaseMultisampled();
    ReleaseBloom();
    if (scene_) glDeleteFramebuffers(1, &scene_);
    if (frame_) glDeleteFramebuffers(1, &frame_);
    if (sceneColor_) glDeleteTextures(1, &sceneColor_);
    if (frameColor_) glDeleteTextures(1, &frameColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (frameStencil_) glDeleteRenderbuffers(1, &frameStencil_);
    scene_ = frame_ = sceneColor_ = frameColor_ = sceneDepth_ = frameStencil_ = 0;
    // Zeroing the size as well makes the next Ensure build everything anew, even for the same
    // dimensions.
    width_ = height_ = samples_ = 0;
}

}  // namespace td::gl
