#pragma once
// The in-level interface's pictures, drawn once per run: a disc, a ring (the steering wheel's
// rim) and a heart (a life), white with soft edges, tinted by each image's colour.
#include "platform/sprite.h"

namespace td::content {

SpriteHandle DiscSprite();
SpriteHandle RingSprite();
SpriteHandle HeartSprite();

}  // namespace td::content
