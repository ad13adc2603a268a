/*
 * Paints the interface items in list order, without a depth test, so later ones cover earlier
 * ones. DrawInterface sets the GL state and each item's clip, then passes images to AppendImage
 * and texts to AppendText. Both fill the same batch, so neighbours sharing a texture and clip go
 * out in one draw.
 */
#include "backends/gl/gl_ui_pass.h"

#include <cmath>
#include <vector>

#include "backends/gl/ui_image_geometry.h"

namespace td::gl {
namespace {

// Maps 0..width and 0..height to -1..1 with the origin at the bottom left: at width 800, x = 400
// lands on 0. Both sizes must be above zero.
Matrix4x4 ScreenProjection(float width, float height) {
    Matrix4x4 m;
    m.At(0, 0) = 2.f / width;
    m.At(1, 1) = 2.f / height;
    m.At(2, 2) = -1.f;
    m.At(0, 3) = -1.f;
    m.At(1, 3) = -1.f;
    return m;
}

void AppendImage(const Image& image, Color color, TextureCache& textures, UiBatch& batch, int64_t frame) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    // The scratch vectors keep their memory between calls, so they must be cleared before each
    // use.
    static thread_local std::vector<ImageVertex> local;
    local.clear();
    BuildImageGeometry(image, rt->rect(), local);
    if (local.empty()) return;
    batch.SetTexture(image.sprite ? textures.Get(*image.sprite, frame) : textures.white());
    const Matrix4x4 toScreen = LocalToWorldMatrix(*rt);
    static thread_local std::vector<UiVertex> out;
    out.clear();
    for (const ImageVertex& v : local) {
        const Vector3 p = toScreen.MultiplyPoint3x4({v.position.x, v.position.y, 0});
        UiVertex u;
        u.x = p.x;
        u.y = p.y;
        u.u = v.uv.x;
        u.v = v.uv.y;
        u.r = color.r;
        u.g = color.g;
        u.b = color.b;
        u.a = color.a;
        out.push_back(u);
    }
    batch.Add(out.data(), out.size());
}

}  // namespace

void DrawInterface(InterfaceTools& tools, const std::vector<UiDrawItem>& items, int screenWidth,
                   int screenHeight, int fbWidth, int fbHeight, int64_t frame) {
    if (items.empty()) return;
    const float screenW = static_cast<float>(screenWidth), screenH = static_cast<float>(screenHeight);
    if (screenW <= 0 || screenH <= 0) return;
    // Clip rects are in screen units but the scissor takes framebuffer pixels: 1600 pixels for an
    // 800 wide screen give a factor of 2.
    const float sx = static_cast<float>(fbWidth) / screenW, sy = static_cast<float>(fbHeight) / screenH;
    glViewport(0, 0, fbWidth, fbHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UiBatch& batch = *tools.batch;
    batch.Begin(*tools.ui, ScreenProjection(screenW, screenH));
    for (const UiDrawItem& item : items) {
        if (!item.graphic || item.color.a <= 0.f) continue;
        if (item.clipped) {
            // Rounding outwards keeps partly covered pixels: at scale 1, 10.3 to 20.2 becomes 10
            // to 21.
            const int x0 = static_cast<int>(std::floor(item.clipRect.x * sx));
            const int y0 = static_cast<int>(std::floor(item.clipRect.y * sy));
            const int x1 = static_cast<int>(std::ceil(item.clipRect.xMax() * sx));
            const int y1 = static_cast<int>(std::ceil(item.clipRect.yMax() * sy));
            if (x1 <= x0 || y1 <= y0) continue;  // masked away entirely
            batch.SetClip(true, x0, y0, x1 - x0, y1 - y0);
        } else {
            batch.SetClip(false, 0, 0, 0, 0);
        }
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AppendImage(*image, item.color, *tools.textures, batch, frame);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            AppendText(*text, item.color, *tools.fonts, *tools.layouts, batch, frame);
        }
    }
    batch.Flush();
    tools.layouts->Sweep(frame);
    // The last flush may have left the scissor on, and both it and a closed depth mask would limit
    // a later glClear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace td::gl
