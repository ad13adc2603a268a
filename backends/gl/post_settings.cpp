/*
 * Turns a camera's effect settings into plain numbers for drawing. PostFrom starts from neutral
 * defaults and overwrites an effect's fields only when that effect is enabled, clamping as it
 * goes. IsIdentity then tells whether the result would change the picture at all.
 */
#include "backends/gl/post_settings.h"

#include <algorithm>
#include <cmath>

namespace td::gl {

bool PostParameters::IsIdentity() const {
    return exposure == 1 && contrast == 1 && saturation == 1 && filter == Color::white() && vignette <= 0 &&
           bloom <= 0;
}

PostParameters PostFrom(const PostProcessSettings& s) {
    PostParameters p;
    if (s.colorGrading.enabled) {
        const auto& g = s.colorGrading;
        // One stop doubles the light: 1 gives 2, -1 gives 0.5 and 0 gives the neutral 1.
        p.exposure = std::exp2(g.postExposure);
        // Maps -100..100 to a factor of 0..2: 50 gives 1.5, -100 gives 0.
        p.contrast = std::max(0.f, 1.f + std::clamp(g.contrast, -100.f, 100.f) / 100.f);
        p.saturation = std::max(0.f, 1.f + std::clamp(g.saturation, -100.f, 100.f) / 100.f);
        // Warmer is redder and less blue; a positive tint is more magenta (less green).
        const float warm = std::clamp(g.temperature, -100.f, 100.f) / 100.f;
        const float tint = std::clamp(g.tint, -100.f, 100.f) / 100.f;
        p.filter = {g.colorFilter.r * (1.f + 0.15f * warm), g.colorFilter.g * (1.f - 0.1f * tint),
                    g.colorFilter.b * (1.f - 0.15f * warm), 1.f};
    }
    if (s.vignette.enabled) {
        p.vignette = std::clamp(s.vignette.intensity, 0.f, 1.f);
        // The lower bound keeps the smoothness above zero.
        p.vignetteSmoothness = std::clamp(s.vignette.smoothness, 0.01f, 1.f);
        p.vignetteColor = s.vignette.color;
    }
    if (s.bloom.enabled && s.bloom.intensity > 0) {
        // Capped, then halved: 10 or more gives 5.
        p.bloom = std::min(s.bloom.intensity, 10.f) * 0.5f;
        // The picture is drawn in 0..1: thresholds above the brightest white would never glow.
        p.bloomThreshold = std::min(std::max(s.bloom.threshold, 0.f), 0.85f);
        p.bloomColor = s.bloom.color;
    }
    return p;
}

}  // namespace td::gl
