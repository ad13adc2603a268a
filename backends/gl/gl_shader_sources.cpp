/*
 * Holds the GLSL text that turns meshes, shadow casters, full-screen passes and interface quads
 * into pixels. Vertex and fragment sources pair up through matching out and in names, and the C++
 * side reaches them through uniform names and attribute locations, so renaming or renumbering one
 * side alone breaks the link without a C++ compile error. The scene pass feeds the mesh pair, the
 * shadow pair provides the depths it compares with, and the post sources work on the finished
 * picture. Each literal opens directly with #version, which GLSL allows only comments and white
 * space to precede.
 */
#include "backends/gl/gl_shader_sources.h"

namespace td::gl::shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Cutout runs first, then lighting, fog and premultiplying, so fog is scaled by alpha too. Back
// faces flip their normal, which relies on the winding set per item. Only the sun is shadowed; the
// depth bias grows from 0.0004 facing it to 0.0019 edge-on, and shadows fade over the last 15% of
// their distance. Glossiness 0 to 1 maps to a specular power of 2 to 1024. A local light at half
// its range gives (1 - 0.5)^2 = 0.25. Linear fog from 10 to 50 keeps half the colour at 30.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
out vec4 outColor;

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uHasTexture;
uniform int uLit;
uniform vec3 uCameraPosition;
uniform vec3 uEmission;
uniform float uGlossiness;
uniform float uMetallic;
uniform int uAlphaTest;
uniform float uCutoff;
uniform int uPremultiply;

uniform vec3 uSunDirection;  // where the light travels
uniform vec3 uSunColor;      // colour x intensity; black without a sun
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;

uniform int uLocalCount;
uniform vec4 uLocalPosition[4];   // xyz, range
uniform vec4 uLocalColor[4];      // colour x intensity, cosine of the half cone (-2: a point light)
uniform vec3 uLocalDirection[4];

uniform int uFogMode;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end

uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowDistance;
uniform int uShadowSoft;

float ShadowAt(vec3 n) {
    if (uShadowOn == 0) return 1.0;
    float far = length(vWorld - uCameraPosition);
    if (far > uShadowDistance) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, -uSunDirection));
    p.z -= 0.0004 + 0.0015 * slope;
    // Each lookup already compares four texels (linear filtering); soft shadows take four
    // lookups around the point.
    float lit;
    if (uShadowSoft != 0) {
        float o = 0.9 * uShadowTexel;
        lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-o, o), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o, o), p.z)));
    } else {
        lit = texture(uShadowMap, p);
    }
    float fade = smoothstep(uShadowDistance * 0.85, uShadowDistance, far);
    return mix(1.0 - uShadowStrength * (1.0 - lit), 1.0, fade);
}

void main() {
    vec4 base = uColor;
    if (uHasTexture != 0) base *= texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
    if (uAlphaTest != 0 && base.a < uCutoff) discard;
    vec3 color = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        vec3 toLight = -uSunDirection;
        float diffuse = max(dot(n, toLight), 0.0);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(toLight + toEye);
        float power = exp2(1.0 + uGlossiness * 9.0);
        float specular = pow(max(dot(n, halfway), 0.0), power) * (0.04 + 0.5 * uGlossiness * uGlossiness) * (diffuse > 0.0 ? 1.0 : 0.0);
        float shadow = ShadowAt(n);
        vec3 albedo = base.rgb * (1.0 - 0.6 * uMetallic);
        vec3 specularColor = mix(vec3(1.0), base.rgb, uMetallic);
        vec3 light = ambient * base.rgb + uSunColor * shadow * (albedo * diffuse + specularColor * specular);
        for (int i = 0; i < 4; ++i) {
            if (i >= uLocalCount) break;
            vec3 d = uLocalPosition[i].xyz - vWorld;
            float dist = length(d);
            float range = max(uLocalPosition[i].w, 0.001);
            if (dist >= range) continue;
            vec3 l = d / max(dist, 0.0001);
            float attenuation = 1.0 - dist / range;
            attenuation *= attenuation;
            if (uLocalColor[i].w > -1.5) {
                float cosAngle = dot(-l, normalize(uLocalDirection[i]));
                attenuation *= smoothstep(uLocalColor[i].w, mix(uLocalColor[i].w, 1.0, 0.2), cosAngle);
            }
            light += uLocalColor[i].rgb * base.rgb * max(dot(n, l), 0.0) * attenuation;
        }
        color = light + uEmission;
    }
    if (uFogMode != 0) {
        float distance = length(vWorld - uCameraPosition);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.z - distance) / max(uFogParams.z - uFogParams.y, 0.0001), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.x * distance);
        else f = exp(-(uFogParams.x * distance) * (uFogParams.x * distance));
        color = mix(uFogColor, color, f);
    }
    if (uPremultiply != 0) color *= base.a;
    outColor = vec4(color, base.a);
}
)";

// The matrices are applied as in kMeshVertex's vLight, so the stored depth and the depth compared
// later describe the same point. It needs the position only and can draw from the mesh's own
// vertex array.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty on purpose: the rasterizer writes depth by itself, and there is no colour to output.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One oversized triangle made from gl_VertexID, without vertex data: corners (-1, -1), (3, -1) and
// (-1, 3). The part inside the screen has vUv from 0 to 1, and there is no diagonal seam as with
// two triangles. Draw three vertices; a core context still wants a vertex array bound.
const char* const kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kPostFragment = R"(#version 330 core
#define WITH_BLOOM 0
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uScene;
uniform float uExposure;      // multiplier
uniform float uContrast;      // 1 keeps the picture
uniform float uSaturation;    // 1 keeps the picture
uniform vec3 uColorFilter;    // filter x white balance
uniform float uVignette;      // 0 off
uniform float uVignetteSmoothness;
uniform float uAspect;       // width / height
uniform vec3 uVignetteColor;
#if WITH_BLOOM
uniform sampler2D uGlow;      // the bloom passes' blurred bright parts, a quarter of the size
uniform float uBloom;
uniform vec3 uBloomColor;
#endif
void main() {
    vec3 c = texture(uScene, vUv).rgb;
#if WITH_BLOOM
    c += texture(uGlow, vUv).rgb * uBloom * uBloomColor;
#endif
    c *= uExposure * uColorFilter;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    if (uVignette > 0.0) {
        // Round on any screen: 0 in the middle, 1 in the corners; a stronger vignette reaches
        // further in.
        vec2 shape = uAspect < 1.0 ? vec2(uAspect, 1.0) : vec2(1.0, 1.0 / uAspect);
        float r = length((vUv - 0.5) * 2.0 * shape) / length(shape);
        float start = 1.0 - uVignette * 0.75;
        float v = smoothstep(start, start + uVignetteSmoothness * 0.9 + 0.05, r);
        c = mix(c, uVignetteColor, v);
    }
    // Highlights roll off instead of clipping: above a knee the brightest channel is eased
    // towards white and the others follow it in proportion, so a bright colour keeps its hue.
    c = max(c, vec3(0.0));
    float top = max(c.r, max(c.g, c.b));
    const float knee = 0.8;
    if (top > knee) {
        float eased = knee + (1.0 - knee) * (1.0 - exp(-(top - knee) / (1.0 - knee)));
        c *= eased / top;
    }
    outColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// The bloom's first pass, into a target a quarter of the scene's size: each texel is the mean of
// the 4 x 4 scene pixels under it, as four filtered reads of 2 x 2 each, every read by how far
// it is past the threshold.
const char* const kBloomDownFragment = R"(#version 330 core
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uScene;
uniform vec2 uSceneTexel;  // one scene pixel in texture units
uniform float uBloomThreshold;
vec3 Bright(vec2 at) {
    return max(texture(uScene, at).rgb - vec3(uBloomThreshold), vec3(0.0));
}
void main() {
    vec3 sum = Bright(vUv + uSceneTexel * vec2(-1.0, -1.0)) + Bright(vUv + uSceneTexel * vec2(1.0, -1.0)) +
               Bright(vUv + uSceneTexel * vec2(-1.0, 1.0)) + Bright(vUv + uSceneTexel * vec2(1.0, 1.0));
    outColor = vec4(sum * 0.25, 1.0);
}
)";

// The bloom's second pass, at the same quarter size: a soft box about four texels (16 scene
// pixels) wide, as 4 x 4 filtered reads between the texels (weights 1/2, 1, 1, 1, 1/2 a side).
const char* const kBloomBlurFragment = R"(#version 330 core
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one texel of the source in texture units
void main() {
    vec3 sum = vec3(0.0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            sum += texture(uSource, vUv + (vec2(x, y) - 1.5) * uTexel).rgb;
        }
    }
    outColor = vec4(sum / 16.0, 1.0);
}
)";

// The mode in aParams.x is interpolated like any other output, so all corners of a triangle must
// carry the same value; the fragment shader splits the two modes at 0.5. Positions go through
// uMatrix alone: identity for the sky grid, view-projection for particles.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;   // mode (0 picture, 1 distance-field text), outline edge
layout(location = 4) in vec4 aOutline;  // outline colour
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    vOutline = aOutline;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The edge width follows fwidth, so glyphs stay equally sharp at any size, and its lower bound
// keeps the smoothstep edges apart. With an outline edge of 0.3, distances from 0.3 to 0.5 show
// the outline and higher ones the fill; an edge of 0, or of 0.5 and above, means no outline. The
// outline's alpha is multiplied by the text's, so both fade together. Nearly invisible pixels are
// discarded and so write neither colour nor depth.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vOutline;
out vec4 outColor;
uniform sampler2D uTexture;
void main() {
    if (vParams.x < 0.5) {
        outColor = texture(uTexture, vUv) * vColor;
    } else {
        // Distance-field glyphs: 0.5 is the outline of the letter.
        float d = texture(uTexture, vUv).r;
        float soft = max(fwidth(d) * 0.75, 0.001);
        float fill = smoothstep(0.5 - soft, 0.5 + soft, d);
        if (vParams.y > 0.0 && vParams.y < 0.5) {
            float outer = smoothstep(vParams.y - soft, vParams.y + soft, d);
            vec4 outline = vec4(vOutline.rgb, vOutline.a * vColor.a);
            vec4 c = mix(outline, vColor, fill);
            outColor = vec4(c.rgb, c.a * outer);
        } else {
            outColor = vec4(vColor.rgb, vColor.a * fill);
        }
    }
    if (outColor.a <= 0.002) discard;
}
)";

}  // namespace td::gl::shaders
