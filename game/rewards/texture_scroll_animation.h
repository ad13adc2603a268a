#pragma once
// `animation`: scrolls the main texture of its renderer's material for a moving surface. Before
// its first frame it takes the renderer on its object; every frame the texture offset is
// (0, game time x scrollSpeed), kept within one repeat of the texture (the repeating texture looks
// the same, and the offset stays precise however long the game runs).
#include "platform/engine.h"
#include "platform/rendering.h"

namespace td {

class animation : public Behaviour {
public:
    float scrollSpeed = 0.1f;
    Ref<Renderer> rend;

    void Start() override;
    void Update() override;
};

}  // namespace td
