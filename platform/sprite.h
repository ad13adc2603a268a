#pragma once
// Sprites: pictures the interface shows (button faces, icons, thumbnails).
//
// A sprite is an immutable asset: packaged resources load them (platform/resources.h) or a builder
// makes one, and components hold them through SpriteHandle, a shared handle, so a sprite lives as
// long as something shows or keeps it. Two handles show the same picture exactly when they point
// to the same sprite. One sprite pixel is one canvas unit at native size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace td {

class Sprite : public Object {
public:
    std::string name;
    int width = 0, height = 0;  // the texture's size in pixels
    Rect rect;                  // the sprite's part of the texture, in pixels (all of it by default)
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rect
    Vector4 border;             // nine-slice borders in pixels: left, bottom, right, top
    std::shared_ptr<const std::vector<uint8_t>>
        pixels;  // RGBA8, top row first (as image files store it); may be null

    // The size shown at native size: the rect, or the texture when the rect is empty.
    Vector2 size() const {
        if (rect.width > 0 && rect.height > 0) return rect.size();
        return {static_cast<float>(width), static_cast<float>(height)};
    }
};

using SpriteHandle = std::shared_ptr<const Sprite>;

}  // namespace td
