#pragma once
// The post pass's numbers from a camera's post-processing settings: colour grading (exposure in
// stops, contrast and saturation in -100..100, colour filter, white balance), vignette and a
// cheap bloom. Disabled effects give the values that leave the picture as it is.
#include "platform/rendering.h"

namespace td::gl {

struct PostParameters {
    float exposure = 1, contrast = 1, saturation = 1;
    Color filter = Color::white();  // colour filter times white balance
    float vignette = 0, vignetteSmoothness = 0.2f;
    Color vignetteColor = Color::black();
    float bloom = 0, bloomThreshold = 1;
    Color bloomColor = Color::white();

    bool IsIdentity() const;
};

PostParameters PostFrom(const PostProcessSettings& settings);

}  // namespace td::gl
