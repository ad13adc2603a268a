/*
 * Scrolls the renderer's main texture vertically, with the offset worked out from the clock.
 */
#include "game/rewards/texture_scroll_animation.h"

namespace td {

void animation::Start() {
    rend = GetComponent<Renderer>();
}

void animation::Update() {
    Renderer* renderer = rend;
    if (!renderer) return;
    if (auto material = renderer->material()) {
        // Repeat wraps the offset below 1: 2.5 s at speed 0.5 gives 1.25, set as 0.25.
        material->SetMainTextureOffset({0.f, Mathf::Repeat(Time::time() * scrollSpeed, 1.f)});
    }
}

}  // namespace td
