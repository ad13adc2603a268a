#pragma once
// The vehicle shop's pictures: rounded faces with their colour painted in (the shop swaps sprites,
// not colours, to show a state) at the size they are shown, and an outline for selection frames.
#include "platform/math.h"
#include "platform/sprite.h"

namespace td::content {

// A rounded rectangle of `width` x `height` pixels painted `color`, nine-sliced at its corners.
SpriteHandle ShopFaceSprite(const char* name, int width, int height, Color color);
// The outline of a rounded rectangle, `thickness` pixels wide, white (tinted by the image).
SpriteHandle ShopOutlineSprite(const char* name, int width, int height, float thickness);

}  // namespace td::content
