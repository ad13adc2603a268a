#pragma once
// The in-level interface's pictures, drawn once per run: a disc, a ring (the steering wheel's
// rim), a heart (a life), a star and a pointing hand, white with soft edges, tinted by each
// image's colour.
#include "platform/sprite.h"

namespace td::content {

SpriteHandle DiscSprite();
SpriteHandle RingSprite();
SpriteHandle HeartSprite();
// A five-pointed star, point up (ratings, reward shines).
SpriteHandle StarSprite();
// A soft glow with twelve rays fading to the rim (behind a prize).
SpriteHandle GlowSprite();
// A hand pointing up (the tutorial's hand on the steering pad).
SpriteHandle HandSprite();

}  // namespace td::content
