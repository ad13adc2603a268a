#pragma once
// The triangles of an interface image in its rect's local space: simple (optionally keeping the
// picture's aspect), nine-slice (sprite borders; the middle drawn when fillCenter), tiled
// (the picture repeated at native size) and filled (horizontal, vertical, radial 90 / 180 / 360,
// from the fill origin, clockwise or not, showing fillAmount of it). Texture coordinates address
// the sprite's part of its texture with t = 0 at the texture's top row; without a sprite they
// span 0..1. Pure geometry: no OpenGL.
#include <vector>

#include "platform/ui_graphics.h"

namespace td::gl {

struct ImageVertex {
    Vector2 position;  // local space of the rect transform
    Vector2 uv;
};

// Appends a triangle list (three vertices each) to `out`.
void BuildImageGeometry(const Image& image, Rect rect, std::vector<ImageVertex>& out);

}  // namespace td::gl
