// Textures: RGBA8 images in memory (decoding lives with the image library's backend).
#include <algorithm>
#include <cmath>

#include "platform/rendering.h"

namespace td {
namespace {
// Holds an image as rows of pixels, four bytes each in r, g, b, a order, and converts between
// those bytes and float colours. Coordinates outside the image read as clear and are ignored on
// writing.
uint8_t ToByte(float v) {
    // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f));
}
}  // namespace

Texture2D::Texture2D(int w, int h) : width(std::max(0, w)), height(std::max(0, h)) {
    // Widened before multiplying, so a large image does not overflow int.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= pixels.size()) return Color::clear();
    return Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= pixels.size()) return;
    pixels[i] = ToByte(c.r);
    pixels[i + 1] = ToByte(c.g);
    pixels[i + 2] = ToByte(c.b);
    pixels[i + 3] = ToByte(c.a);
}

}  // namespace td
