// The renderer's frame: shadow map, cameras, post pass, interface, copy out (see the header).
#include "backends/gl/gl_renderer.h"

#include "backends/gl/gl_api.h"

#include <algorithm>
#include <ios>

#include "backends/gl/font_atlas.h"
#include "backends/gl/gl_frame_targets.h"
#include "backends/gl/gl_mesh_cache.h"
#include "backends/gl/gl_program.h"
#include "backends/gl/gl_scene_pass.h"
#include "backends/gl/gl_shader_sources.h"
#include "backends/gl/gl_shadow_map.h"
#include "backends/gl/gl_texture_cache.h"
#include "backends/gl/gl_ui_batch.h"
#include "backends/gl/gl_ui_pass.h"
#include "backends/gl/post_settings.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace td::gl {

namespace {
// Shadow map size passed to ShadowMap::Init.
constexpr int kShadowMapSize = 2048;
// An upper wish: FrameTargets lowers it to the driver's limit.
constexpr int kSceneSamples = 4;      // multisampling of the scene: smooth mesh edges
constexpr int64_t kSweepEvery = 300;  // frames between drops of unused GPU meshes and textures
}  // namespace

// Everything the renderer keeps between frames: programs, caches, targets and the flags that limit
// logging. Init fills it and sets ready last, Draw works only while ready is set, and Shutdown
// empties it so that Init can run again.
class RendererState {
public:
    Program mesh, shadow, post, postBloom, bloomDown, bloomBlur, ui;
    MeshCache meshes;
    TextureCache textures;
    UiBatch batch;
    ShadowMap shadowMap;
    FrameTargets targets;
    FontAtlas fonts;
    GLuint emptyVao = 0;  // the post pass draws a full-screen triangle from gl_VertexID
    TextLayoutCache layouts;
    bool ready = false;
    int64_t framesDrawn = 0;
    int lastWidth = 0, lastHeight = 0;
    // These flags keep a fault that returns every frame from flooding the log. Shutdown leaves
    // them set.
    bool loggedTargetError = false;
    bool loggedGlError = false;
    bool loggedBloomError = false;

    bool BloomPasses(const PostParameters& p);
    void PostPass(const PostParameters& p, int width, int height);
};

// A full-screen triangle into the bound framebuffer's viewport.
static void FullScreen(GLuint emptyVao) {
    // A core-profile context refuses to draw without a vertex array bound, even when no attribute
    // is enabled.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// The bloom's glow into the second bloom target: the scene's bright parts at a quarter of its
// size, then blurred there. False (logged once) when the targets cannot be made.
bool RendererState::BloomPasses(const PostParameters& p) {
    std::string error;
    if (!targets.EnsureBloom(error)) {
        if (!loggedBloomError) Log::Error("GlRenderer: ", error, "; drawing without bloom");
        loggedBloomError = true;
        return false;
    }
    const int w = targets.bloomWidth(), h = targets.bloomHeight();
    // Changes the viewport to the small size; PostPass sets the full one again afterwards.
    glViewport(0, 0, w, h);
    glActiveTexture(GL_TEXTURE0);

    // First pass: reads the full-size scene and writes target 0.
    glBindFramebuffer(GL_FRAMEBUFFER, targets.bloomFramebuffer(0));
    bloomDown.Use();
    glBindTexture(GL_TEXTURE_2D, targets.sceneColor());
    glUniform1i(bloomDown.Uniform("uScene"), 0);
    glUniform2f(bloomDown.Uniform("uSceneTexel"), 1.f / static_cast<float>(targets.width()),
                1.f / static_cast<float>(targets.height()));
    glUniform1f(bloomDown.Uniform("uBloomThreshold"), p.bloomThreshold);
    FullScreen(emptyVao);

    // Second pass: reads target 0 and writes target 1. Two targets are needed because sampling a
    // texture while drawing into it is undefined in GL.
    glBindFramebuffer(GL_FRAMEBUFFER, targets.bloomFramebuffer(1));
    bloomBlur.Use();
    glBindTexture(GL_TEXTURE_2D, targets.bloomColor(0));
    glUniform1i(bloomBlur.Uniform("uSource"), 0);
    glUniform2f(bloomBlur.Uniform("uTexel"), 1.f / static_cast<float>(w), 1.f / static_cast<float>(h));
    FullScreen(emptyVao);
    return true;
}

void RendererState::PostPass(const PostParameters& p, int width, int height) {
    // The full-screen triangles must cover every pixel as they are, so state left over from the
    // cameras or an earlier interface pass is switched off. This covers the bloom passes too.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // The bloom's variant only when the frame has bloom (and its glow could be made).
    const bool bloom = p.bloom > 0.f && BloomPasses(p);
    // Bound only now, because BloomPasses binds its own framebuffers and ends with none of the
    // frame's state in place.
    glBindFramebuffer(GL_FRAMEBUFFER, targets.frameFramebuffer());
    glViewport(0, 0, width, height);
    // The local name hides the member, hence this->post for the plain variant.
    Program& post = bloom ? postBloom : this->post;
    post.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.sceneColor());
    glUniform1i(post.Uniform("uScene"), 0);
    glUniform1f(post.Uniform("uExposure"), p.exposure);
    glUniform1f(post.Uniform("uContrast"), p.contrast);
    glUniform1f(post.Uniform("uSaturation"), p.saturation);
    glUniform3f(post.Uniform("uColorFilter"), p.filter.r, p.filter.g, p.filter.b);
    glUniform1f(post.Uniform("uVignette"), p.vignette);
    glUniform1f(post.Uniform("uVignetteSmoothness"), p.vignetteSmoothness);
    glUniform3f(post.Uniform("uVignetteColor"), p.vignetteColor.r, p.vignetteColor.g, p.vignetteColor.b);
    // Draw has already turned away a height of 0. A 1920 by 1080 frame gives about 1.78.
    glUniform1f(post.Uniform("uAspect"), static_cast<float>(width) / static_cast<float>(height));
    if (bloom) {
        // The scene stays on unit 0, so the glow needs a unit of its own.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, targets.bloomColor(1));
        glUniform1i(post.Uniform("uGlow"), 1);
        glUniform1f(post.Uniform("uBloom"), p.bloom);
        glUniform3f(post.Uniform("uBloomColor"), p.bloomColor.r, p.bloomColor.g, p.bloomColor.b);
    }
    FullScreen(emptyVao);
    if (bloom) {
        // Unit 1 is still active here. Its texture is unbound and unit 0 made active again, so
        // later texture binds do not land on unit 1 by accident.
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
}

// The post pass's source with its bloom switched on.
static std::string PostFragmentWithBloom() {
    std::string source = shaders::kPostFragment;
    const std::string off = "#define WITH_BLOOM 0";
    // The match is exact, spaces included. If the shader's line is worded differently, the source
    // comes back unchanged and the variant is built without its switch.
    if (const size_t at = source.find(off); at != std::string::npos)
        source.replace(at, off.size(), "#define WITH_BLOOM 1");
    return source;
}

GlRenderer::GlRenderer() : state_(std::make_unique<RendererState>()) {}

GlRenderer::~GlRenderer() {
    // GL objects need the context; a renderer destroyed without Shutdown leaves them to the
    // context's own end, and only the layout measure is put back here.
    if (state_ && state_->ready) TextMetrics::SetAdvanceFunction(nullptr);
}

// Needs a current GL context. A second call while ready does nothing; a failure releases what was
// built and leaves ready false.
bool GlRenderer::Init(std::string& error) {
    RendererState& s = *state_;
    if (s.ready) return true;
#ifndef __EMSCRIPTEN__  // the browser's context is WebGL2, which the shaders are adapted to
    // epoxy packs the version as major * 10 + minor, so 3.3 is 33 and 4.6 is 46.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or newer is needed (the context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ")";
        return false;
    }
#endif
    // The chain stops at the first failure, so error describes that program. The string from
    // PostFragmentWithBloom lives until the whole condition is evaluated, which keeps its c_str()
    // valid during Build.
    if (!s.mesh.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !s.shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !s.post.Build("post", shaders::kPostVertex, shaders::kPostFragment, error) ||
        !s.postBloom.Build("post with bloom", shaders::kPostVertex, PostFragmentWithBloom().c_str(), error) ||
        !s.bloomDown.Build("bloom downsample", shaders::kPostVertex, shaders::kBloomDownFragment, error) ||
        !s.bloomBlur.Build("bloom blur", shaders::kPostVertex, shaders::kBloomBlurFragment, error) ||
        !s.ui.Build("interface", shaders::kUiVertex, shaders::kUiFragment, error)) {
        Shutdown();
        return false;
    }
    if (!s.shadowMap.Init(kShadowMapSize, error) || !s.fonts.Init(error)) {
        Shutdown();
        return false;
    }
    s.textures.Init();
    s.batch.Init();
    glGenVertexArrays(1, &s.emptyVao);
    // The measuring function keeps a raw pointer into this renderer's state, so it has to be unset
    // before the font atlas goes away.
    FontAtlas* fonts = &s.fonts;
    TextMetrics::SetAdvanceFunction(
        [fonts](uint32_t codepoint, float size, bool bold, const FontAsset* font) {
            return fonts->Advance(codepoint, size, bold, font);
        });
    // Set last: Shutdown uses it to tell whether the text measure was installed.
    s.ready = true;
    return true;
}

void GlRenderer::Draw(const DrawList& list, const FrameTarget& target) {
    RendererState& s = *state_;
    const int width = target.width, height = target.height;
    if (!s.ready || width <= 0 || height <= 0) return;
    // A target that gives no framebuffer size is taken to be exactly as large as the frame.
    const int targetWidth = target.framebufferWidth > 0 ? target.framebufferWidth : width;
    const int targetHeight = target.framebufferHeight > 0 ? target.framebufferHeight : height;
    // Must be read before Ensure, which may bind other framebuffers while it builds. The finished
    // frame is copied here at the end.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    std::string error;
    if (!s.targets.Ensure(width, height, kSceneSamples, error)) {
        if (!s.loggedTargetError) Log::Error("GlRenderer: ", error);
        s.loggedTargetError = true;
        return;
    }
    const int64_t frame = list.frame;

    // 1. The sun's shadows, fitted to the first camera.
    if (!list.cameras.empty()) s.shadowMap.Render(list, list.cameras.front(), s.shadow, s.meshes, frame);

    // 2. The cameras, by depth, into the scene target (black where no camera draws).
    glBindFramebuffer(GL_FRAMEBUFFER, s.targets.drawFramebuffer());
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor box and the depth mask, so both are reset first; otherwise
    // parts of the colour or depth could keep the last frame's values.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // At least 1, so the scale never divides by zero. A 960-unit-wide screen drawn 1920 pixels
    // wide gives a scale of 2.
    const float screenW = static_cast<float>(std::max(1, list.screenWidth));
    const float screenH = static_cast<float>(std::max(1, list.screenHeight));
    const ViewportScale scale{static_cast<float>(width) / screenW, static_cast<float>(height) / screenH};
    SceneTools tools{&s.mesh, &s.ui, &s.meshes, &s.textures, &s.batch, &s.shadowMap};
    const CameraView* graded = nullptr;  // the topmost camera with post-processing
    for (const CameraView& camera : list.cameras) {
        DrawCamera(list, camera, tools, scale, frame);
        // A later camera replaces an earlier one, so the last with post-processing grades the
        // whole frame, including what the others drew.
        if (camera.hasPostProcessing) graded = &camera;
    }

    // Has to follow the last camera and precede step 3, which reads the plain scene image and not
    // the multisampled one.
    s.targets.Resolve();

    // 3. The post pass into the frame target.
    const PostParameters post = graded ? PostFrom(graded->postProcessing) : PostParameters{};
    // Settings that change nothing need no shader: a same-size copy gives the same picture.
    if (post.IsIdentity()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets.sceneFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.targets.frameFramebuffer());
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        s.PostPass(post, width, height);
    }

    // 4. The interface on top.
    glBindFramebuffer(GL_FRAMEBUFFER, s.targets.frameFramebuffer());
    InterfaceTools ui{&s.ui, &s.batch, &s.textures, &s.fonts, &s.layouts};
    DrawInterface(ui, list.interface, list.screenWidth, list.screenHeight, width, height, frame);

    // 5. Out to the framebuffer the caller had bound, bars first where the frame does not reach.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets.frameFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
    // Skipped when the frame sits at the origin and fills the framebuffer. A 1920 by 1080 frame at
    // y 60 in a 1920 by 1200 framebuffer leaves 60 rows of bar below and above.
    if (target.x != 0 || target.y != 0 || targetWidth != width || targetHeight != height) {
        glViewport(0, 0, targetWidth, targetHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(target.bars[0], target.bars[1], target.bars[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Source and destination have the same size, so pixels are copied one to one, without scaling.
    glBlitFramebuffer(0, 0, width, height, target.x, target.y, target.x + width, target.y + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    // Counts only frames that reached the caller's framebuffer; the early returns above do not add
    // to it.
    ++s.framesDrawn;
    s.lastWidth = width;
    s.lastHeight = height;
    // GL holds an error until it is asked for, so the one reported may stem from a call made
    // before this Draw.
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR && !s.loggedGlError) {
        Log::Error("GlRenderer: OpenGL reported error 0x", std::hex, glError, std::dec,
                   " while drawing frame ", frame, " (reported once)");
        s.loggedGlError = true;
    }

    // Idle meshes go at the first multiple of 300 past the limit: one last drawn on frame 100 has
    // been idle 500 frames at 600 and stays, then 800 at frame 900 and goes.
    if (frame % kSweepEvery == 0) {
        s.meshes.Sweep(frame);
        s.textures.Sweep(frame);
    }
}

int64_t GlRenderer::framesDrawn() const {
    return state_->framesDrawn;
}
int GlRenderer::lastWidth() const {
    return state_->lastWidth;
}
int GlRenderer::lastHeight() const {
    return state_->lastHeight;
}

// Returns width * height RGBA pixels with the top row first, or nothing before the first finished
// frame. It reads the frame target, so the bars around the frame are not included.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    const RendererState& s = *state_;
    if (!s.ready || s.framesDrawn == 0 || width <= 0 || height <= 0) return {};
    // Zero-filled, so any area beyond the frame stays transparent black.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets.frameFramebuffer());
    // Rows arrive without padding, matching the w * 4 step used in the copy below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Limits the read to what exists: asking for 100 by 50 from an 80 by 40 frame reads 80 by 40.
    const int w = std::min(width, s.targets.width()), h = std::min(height, s.targets.height());
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL reads from the bottom row; the caller wants the top row first.
    for (int y = 0; y < h; ++y) {
        // With h at 40, output row 0 comes from GL row 39 and row 39 from GL row 0.
        const uint8_t* from = rows.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        // The two strides differ: source rows are w pixels apart, output rows width pixels.
        std::copy(from, from + static_cast<size_t>(w) * 4,
                  pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    }
    return pixels;
}

// Also the cleanup path of a failed Init, so it must cope with members that were never built. The
// GL context has to be current.
void GlRenderer::Shutdown() {
    RendererState& s = *state_;
    // Done before fonts is released, since the installed function reads from it.
    if (s.ready) TextMetrics::SetAdvanceFunction(nullptr);
    s.mesh.Release();
    s.shadow.Release();
    s.post.Release();
    s.postBloom.Release();
    s.bloomDown.Release();
    s.bloomBlur.Release();
    s.ui.Release();
    s.meshes.Release();
    s.textures.Release();
    s.batch.Release();
    s.shadowMap.Release();
    s.targets.Release();
    s.fonts.Release();
    if (s.emptyVao) glDeleteVertexArrays(1, &s.emptyVao);
    s.emptyVao = 0;
    s.ready = false;
    // With the count back at 0, ReadPixels returns nothing until a new frame is drawn. The last
    // width and height are kept.
    s.framesDrawn = 0;
}

}  // namespace td::gl
