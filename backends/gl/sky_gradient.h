#pragma once
// The sky a camera clears to (clear flags Skybox): a vertical gradient from the colour below the
// horizon through the horizon's to the zenith's. A "Skybox/Gradient" material gives the three
// colours and the exponent; a "Skybox/Procedural" one its tint, ground colour and exposure;
// without a sky material the gradient shader's own default colours are used.
#include "platform/rendering.h"

namespace td::gl {

struct SkyGradient {
    Color top, horizon, bottom;
    float exponent = 1;

    // The colour looking along a direction whose y is `elevation` (-1 straight down, 1 up).
    Color At(float elevation) const;
};

SkyGradient SkyFor(const Material* skybox);

}  // namespace td::gl
