/*
 * Works out the three colours and the exponent of a sky, then the colour in a given direction.
 * SkyFor starts from the gradient shader's defaults and replaces them from the material;
 * SkyGradient::At blends from the horizon towards the top or the bottom.
 */
#include "backends/gl/sky_gradient.h"

#include <algorithm>
#include <cmath>

namespace td::gl {
namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

Color Scale(Color c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f), 1.f};
}

}  // namespace

// Elevation 0 gives the horizon colour and 1 or -1 the far colour. A larger exponent leaves the
// horizon sooner: with 2, elevation 0.25 gives 0.25^(1/2) = 0.5, already half way.
Color SkyGradient::At(float elevation) const {
    const float e = std::clamp(elevation, -1.f, 1.f);
    // A zero or negative exponent counts as 1, so the division below stays defined.
    const float k = exponent > 0 ? exponent : 1.f;
    if (e >= 0) return Mix(horizon, top, std::pow(e, 1.f / k));
    return Mix(horizon, bottom, std::pow(-e, 1.f / k));
}

SkyGradient SkyFor(const Material* skybox) {
    const Shader& gradient = *Shader::Find("Skybox/Gradient");
    auto def = [&](const char* name) { return std::get<Color>(gradient.defaults.at(name)); };
    SkyGradient sky{def("_TopColor"), def("_HorizonColor"), def("_BottomColor"), 1.f};
    if (!skybox) return sky;
    const std::string& shader = skybox->shader().name;
    if (shader == "Skybox/Procedural") {
        // The tint colours the zenith deep and the horizon pale; the ground is its own colour.
        const float exposure = skybox->GetFloat("_Exposure", 1.3f) / 1.3f;
        const Color tint = skybox->GetColor("_SkyTint", {0.5f, 0.5f, 0.5f, 1.f});
        // The default grey tint gives about (0.36, 0.58, 0.95), a blue.
        const Color zenith{tint.r * 0.72f, tint.g * 1.16f, tint.b * 1.9f, 1.f};
        sky.top = Scale(zenith, exposure);
        sky.horizon = Scale(Mix(zenith, Color::white(), 0.62f), exposure);
        sky.bottom = Scale(skybox->GetColor("_GroundColor", {0.369f, 0.349f, 0.341f, 1.f}), exposure);
        sky.exponent = 1.5f;
        return sky;
    }
    // Any other shader is read as a gradient, and a value it lacks keeps the default.
    sky.top = skybox->GetColor("_TopColor", sky.top);
    sky.horizon = skybox->GetColor("_HorizonColor", sky.horizon);
    sky.bottom = skybox->GetColor("_BottomColor", sky.bottom);
    sky.exponent = skybox->GetFloat("_Exponent", 1.f);
    return sky;
}

}  // namespace td::gl
