/*
 * Turns a material into the plain values and GL enums that a draw needs. ReadMaterial reads each
 * property with a fallback, passes the blend numbers through BlendFactor, and finally lets two
 * shader names override blending and depth writing. No result is kept between calls, so a changed
 * material shows at the next read.
 */
#include "backends/gl/material_state.h"

#include "backends/gl/gl_api.h"

#include <string>

namespace td::gl {

// Materials store blend modes as small numbers, not GL enums: 5 and 10 together give ordinary
// alpha blending. Unknown numbers become GL_ONE.
uint32_t BlendFactor(int mode) {
    switch (mode) {
        case 0:
            return GL_ZERO;
        case 1:
            return GL_ONE;
        case 2:
            return GL_DST_COLOR;
        case 3:
            return GL_SRC_COLOR;
        case 4:
            return GL_ONE_MINUS_DST_COLOR;
        case 5:
            return GL_SRC_ALPHA;
        case 6:
            return GL_ONE_MINUS_SRC_COLOR;
        case 7:
            return GL_DST_ALPHA;
        case 8:
            return GL_ONE_MINUS_DST_ALPHA;
        case 9:
            return GL_SRC_ALPHA_SATURATE;
        case 10:
            return GL_ONE_MINUS_SRC_ALPHA;
        default:
            return GL_ONE;
    }
}

MaterialState ReadMaterial(const Material* material) {
    // Read for every item drawn, every frame: the names are made once (a longer one would be a
    // heap allocation per read).
    static const std::string kColor = "_Color", kEmission = "_EmissionColor", kGlossiness = "_Glossiness",
                             kMetallic = "_Metallic", kAlphaTest = "_ALPHATEST_ON", kCutoff = "_Cutoff",
                             kPremultiply = "_ALPHAPREMULTIPLY_ON", kSrcBlend = "_SrcBlend",
                             kDstBlend = "_DstBlend", kZWrite = "_ZWrite";
    MaterialState s;
    // Without a material the item is light grey, and every other field keeps its MaterialState
    // default.
    if (!material) {
        s.color = {0.8f, 0.8f, 0.8f, 1.f};
        return s;
    }
    const std::string& shader = material->shader().name;
    s.color = material->GetColor(kColor, Color::white());
    // This is a plain pointer that does not keep the texture alive, so the state should be used
    // only while something else holds it.
    if (const auto texture = material->mainTexture()) s.texture = texture.get();
    const Vector2 scale = material->mainTextureScale(), offset = material->mainTextureOffset();
    s.uvTransform = {scale.x, scale.y, offset.x, offset.y};
    s.lit = shader == "Standard";
    s.emission = material->GetColor(kEmission, Color::black());
    s.glossiness = material->GetFloat(kGlossiness, 0.5f);
    s.metallic = material->GetFloat(kMetallic, 0.f);
    s.alphaTest = material->IsKeywordEnabled(kAlphaTest);
    s.cutoff = material->GetFloat(kCutoff, 0.5f);
    s.premultiply = material->IsKeywordEnabled(kPremultiply);
    const int src = material->GetInt(kSrcBlend, 1), dst = material->GetInt(kDstBlend, 0);
    s.srcFactor = BlendFactor(src);
    s.dstFactor = BlendFactor(dst);
    // Factors one and zero simply replace the target, so blending is off. They are also the result
    // of the defaults 1 and 0.
    s.blend = !(s.srcFactor == GL_ONE && s.dstFactor == GL_ZERO);
    s.depthWrite = material->GetInt(kZWrite, 1) != 0;
    // This comes after the property reads because it must win over them. Sprites are also drawn
    // from both sides, while the other shader still culls back faces.
    if (shader == "Unlit/Transparent" || shader == "Sprites/Default") {
        s.blend = true;
        s.srcFactor = GL_SRC_ALPHA;
        s.dstFactor = GL_ONE_MINUS_SRC_ALPHA;
        s.depthWrite = false;
        s.cullBack = shader != "Sprites/Default";
    }
    return s;
}

}  // namespace td::gl
