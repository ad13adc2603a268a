#include "content/levels/hud_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace td::content {

namespace {

constexpr int kSize = 128;

// `alpha(x, y)` gives the coverage 0..1 for x, y in -1..1 (y up).
SpriteHandle Paint(const char* name, const std::function<float(float, float)>& alphaAt) {
    auto pixels = std::make_shared<std::vector<uint8_t>>(kSize * kSize * 4);
    const float half = kSize / 2.f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Rows run from the top: flip so that +y is up in the shape's own terms.
            const float px = (x + 0.5f - half) / half, py = (half - (y + 0.5f)) / half;
            const float alpha = std::clamp(alphaAt(px, py), 0.f, 1.f);
            uint8_t* p = pixels->data() + (y * kSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.f));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = kSize;
    sprite->pixels = std::move(pixels);
    return sprite;
}

// `distance(x, y)` gives a signed distance (negative inside) for x, y in -1..1 scaled by half the
// size; a one-pixel ramp smooths the edge.
SpriteHandle Draw(const char* name, const std::function<float(float, float)>& distance) {
    const float half = kSize / 2.f;
    return Paint(name, [&](float x, float y) { return 0.5f - distance(x, y) * half; });
}

}  // namespace

SpriteHandle DiscSprite() {
    static const SpriteHandle disc = Draw("Disc", [](float x, float y) { return std::hypot(x, y) - 0.97f; });
    return disc;
}

SpriteHandle RingSprite() {
    static const SpriteHandle ring =
        Draw("Ring", [](float x, float y) { return std::fabs(std::hypot(x, y) - 0.85f) - 0.12f; });
    return ring;
}

SpriteHandle HeartSprite() {
    // The heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 = 0, scaled into the square; its value is
    // turned into a rough distance by its size.
    static const SpriteHandle heart = Draw("Heart", [](float x, float y) {
        const float hx = x * 1.25f, hy = y * 1.25f + 0.15f;
        const float a = hx * hx + hy * hy - 1.f;
        const float f = a * a * a - hx * hx * hy * hy * hy;
        return f * 0.35f;
    });
    return heart;
}

SpriteHandle GlowSprite() {
    // Twelve soft rays over a soft round glow, both fading out towards the rim.
    static const SpriteHandle glow = Paint("Glow", [](float x, float y) {
        const float r = std::hypot(x, y);
        if (r >= 1.f) return 0.f;
        const float fade = (1.f - r) * (1.f - r);
        const float rays = 0.5f + 0.5f * std::cos(12.f * std::atan2(y, x));
        return fade * (0.35f + 0.65f * rays * rays);
    });
    return glow;
}

namespace {
// Distance to the segment a-b, less the radius: a capsule.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}
float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}
}  // namespace

SpriteHandle HandSprite() {
    // A hand pointing up: the index finger, the curled fingers as a palm, the thumb to the left.
    static const SpriteHandle hand = Draw("Hand", [](float x, float y) {
        float d = Capsule(x, y, 0.02f, -0.05f, 0.02f, 0.72f, 0.15f);
        d = std::min(d, RoundBox(x, y, 0.08f, -0.42f, 0.4f, 0.34f, 0.18f));
        d = std::min(d, Capsule(x, y, -0.32f, -0.38f, -0.6f, -0.02f, 0.12f));
        return d;
    });
    return hand;
}

SpriteHandle StarSprite() {
    // The signed distance to a five-pointed star of outer radius r and inner ratio rf: fold the
    // plane into one tenth of the star, then measure to its edge.
    static const SpriteHandle star = Draw("Star", [](float x, float y) {
        constexpr float r = 0.95f, rf = 0.45f;
        constexpr float k1x = 0.809016994f, k1y = -0.587785252f;
        constexpr float k2x = -k1x, k2y = k1y;
        float px = std::fabs(x), py = y;
        float d = std::max(k1x * px + k1y * py, 0.f) * 2.f;
        px -= d * k1x;
        py -= d * k1y;
        d = std::max(k2x * px + k2y * py, 0.f) * 2.f;
        px -= d * k2x;
        py -= d * k2y;
        px = std::fabs(px);
        py -= r;
        const float bax = rf * -k1y, bay = rf * k1x - 1.f;
        const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.f, r);
        const float ex = px - bax * h, ey = py - bay * h;
        const float side = py * bax - px * bay;
        return std::hypot(ex, ey) * (side > 0.f ? 1.f : -1.f);
    });
    return star;
}

}  // namespace td::content
