/*
 * Derives the offset from total game time, so no scroll state is kept.
 */
#include "game/ui/scroll_texture.h"

#include <cmath>

#include "platform/rendering.h"

namespace td {

Vector2 ScrollTexture::OffsetAt(float seconds) const {
    // At 2 s with both speeds 0.9, 1.8 wraps to 0.8 and -1.8 to 0.2.
    return {Mathf::Repeat(seconds * scrollSpeed2, 1.f), Mathf::Repeat(-seconds * scrollSpeed, 1.f)};
}

void ScrollTexture::FixedUpdate() {
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    if (auto material = renderer->material()) material->SetMainTextureOffset(OffsetAt(Time::time()));
}

}  // namespace td
