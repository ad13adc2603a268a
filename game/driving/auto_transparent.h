#pragma once
// An obstacle that fades while the camera is inside its trigger volume: a collider tagged
// "MainCamera" entering makes every renderer of `hurdleRenderer` draw a faded copy of its
// material (alpha 0.2); any collider leaving makes them opaque again (Init()).
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace td {

class Collider;

class AutoTransparent : public Behaviour {
public:
    enum class BlendMode : int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    static constexpr float kFadedAlpha = 0.2f;

    // The renderers that fade.
    std::vector<Ref<Renderer>> hurdleRenderer;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Every renderer opaque again.
    void Init();
    // Writes the blend settings of `blendMode` into the material.
    static void ChangeRenderMode(Material& standardShaderMaterial, BlendMode blendMode);
};

}  // namespace td
