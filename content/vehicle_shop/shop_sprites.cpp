/*
 * Paints rounded rectangles into RGBA pixels at the size asked for, with the colour baked in. Both
 * public functions go through one painter, which turns a signed distance into alpha and treats a
 * thickness of zero as a filled face and a positive one as an outline. Each call paints a new
 * sprite and nothing is cached, so callers should keep the handle.
 */
#include "content/vehicle_shop/shop_sprites.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace td::content {

namespace {

constexpr float kCornerRadius = 24.f;

// Signed distance (pixels, negative inside) from the pixel centre to a rounded rectangle.
float RoundedDistance(float px, float py, int width, int height) {
    // The radius is capped at half the shorter side, so a small picture becomes a pill or a disc
    // and the clamp limits below never cross.
    const float r = std::min({kCornerRadius, width / 2.f, height / 2.f});
    const float cx = std::clamp(px, r, width - r);
    const float cy = std::clamp(py, r, height - r);
    const float corner = std::hypot(px - cx, py - cy) - r;
    const bool insideCore = px > r && px < width - r && py > r && py < height - r;
    if (!insideCore) return corner;
    // In the core the corner formula would stop at -r, so the true depth to the nearest side is
    // used instead: the centre of a 200 x 200 face is at -100, not -24. The outline relies on that
    // depth.
    return -std::min({px, py, width - px, height - py});
}

SpriteHandle Paint(const char* name, int width, int height, Color color, float thickness) {
    auto pixels = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width * height * 4));
    const auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = RoundedDistance(x + 0.5f, y + 0.5f, width, height);
            // An outline keeps the band within `thickness` of the edge.
            const float shape = thickness > 0.f ? std::max(d, -thickness - d) : d;
            // With a thickness of 6, a pixel 3 inside the edge has shape -3 and is opaque, while
            // one 10 inside has shape 4 and is transparent.
            const float alpha = std::clamp(0.5f - shape, 0.f, 1.f) * color.a;
            uint8_t* p = pixels->data() + static_cast<size_t>((y * width + x) * 4);
            p[0] = channel(color.r);
            p[1] = channel(color.g);
            p[2] = channel(color.b);
            p[3] = channel(alpha);
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = width;
    sprite->height = height;
    // Two pixels beyond the radius keep the curve within the corner slices, and the cap stops
    // opposite borders from overlapping in a small picture.
    const float border = std::min({kCornerRadius + 2.f, width / 2.f, height / 2.f});
    sprite->border = {border, border, border, border};
    sprite->pixels = std::move(pixels);
    return sprite;
}

}  // namespace

SpriteHandle ShopFaceSprite(const char* name, int width, int height, Color color) {
    return Paint(name, width, height, color, 0.f);
}

SpriteHandle ShopOutlineSprite(const char* name, int width, int height, float thickness) {
    return Paint(name, width, height, Color::white(), thickness);
}

}  // namespace td::content
