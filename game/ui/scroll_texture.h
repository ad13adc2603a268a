#pragma once
// A scrolling texture: at every physics step the main texture of its renderer's own material is
// offset by the game time, sideways by scrollSpeed2 and downwards by scrollSpeed per second.
//
// Scene contract: the object carries a Renderer (missing: nothing scrolls). The texture repeats,
// so the offset is kept within one repeat.
#include "platform/engine.h"

namespace td {

class ScrollTexture : public Behaviour {
public:
    float scrollSpeed = 0.9f;
    float scrollSpeed2 = 0.9f;

    void FixedUpdate() override;

    // The offset at game time `seconds`, each part within one repeat (0 up to 1).
    Vector2 OffsetAt(float seconds) const;
};

}  // namespace td
