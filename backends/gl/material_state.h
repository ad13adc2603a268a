#pragma once
// How a material draws: read once per draw from its shader name, values and keywords.
//
// The blend rule: "_SrcBlend" / "_DstBlend" hold blend factors (0 zero, 1 one, 2 destination
// colour, 3 source colour, 4 one minus destination colour, 5 source alpha, 6 one minus source
// colour, 7 destination alpha, 8 one minus destination alpha, 9 source alpha saturated, 10 one
// minus source alpha); blending is on unless they are one and zero. "_ZWrite" 0 stops depth
// writes. "_ALPHATEST_ON" discards texels below "_Cutoff"; "_ALPHAPREMULTIPLY_ON" multiplies the
// colour by its alpha before blending. The transparent built-in shaders (Unlit/Transparent,
// Sprites/Default) blend with source alpha and write no depth whatever their values say.
#include <cstdint>

#include "platform/rendering.h"

namespace td::gl {

struct MaterialState {
    Color color = Color::white();
    const Texture2D* texture = nullptr;
    Vector4 uvTransform{1, 1, 0, 0};  // scale xy, offset zw
    bool lit = true;
    Color emission = Color::black();
    float glossiness = 0.5f;
    float metallic = 0;
    bool alphaTest = false;
    float cutoff = 0.5f;
    bool premultiply = false;
    bool blend = false;
    uint32_t srcFactor = 1, dstFactor = 0;  // GL enums
    bool depthWrite = true;
    bool cullBack = true;
};

// A null material draws as a plain light grey lit surface.
MaterialState ReadMaterial(const Material* material);
// The GL blend factor for a blend-mode number (unknown numbers: one).
uint32_t BlendFactor(int mode);

}  // namespace td::gl
