// The ease curves, from tweeny's Penner equations. We only add the ends: tweeny's exponential
// curves never reach their end points (2^-10 short at t = 0 for In, at t = 1 for Out), and its
// elastic ones snap at t >= 0.999; every ease here is exactly 0 at t = 0 and 1 at t = 1.
#include <tweeny/easing.h>

#include "platform/tween.h"

namespace td {
namespace {

// Easing from 0 to 1 makes the result the eased fraction itself. It is a template because each
// tweeny easing is a type of its own, and the float literals matter: tweeny computes in the type
// of the start and end values.
template <class E>
float Run(const E& ease, float t) {
    return ease.run(t, 0.f, 1.f);
}

// Expects t strictly between 0 and 1; Evaluate deals with everything else before calling.
float Curve(EaseType type, float t) {
    using E = tweeny::easing;
    switch (type) {
        case EaseType::Linear:
            return Run(E::linear, t);
        case EaseType::InSine:
            return Run(E::sinusoidalIn, t);
        case EaseType::OutSine:
            return Run(E::sinusoidalOut, t);
        case EaseType::InOutSine:
            return Run(E::sinusoidalInOut, t);
        // In starts slowly, Out ends slowly, InOut does both: at t = 0.5 the three quadratics give
        // 0.25, 0.75 and 0.5.
        case EaseType::InQuad:
            return Run(E::quadraticIn, t);
        case EaseType::OutQuad:
            return Run(E::quadraticOut, t);
        case EaseType::InOutQuad:
            return Run(E::quadraticInOut, t);
        case EaseType::InCubic:
            return Run(E::cubicIn, t);
        case EaseType::OutCubic:
            return Run(E::cubicOut, t);
        case EaseType::InOutCubic:
            return Run(E::cubicInOut, t);
        case EaseType::InQuart:
            return Run(E::quarticIn, t);
        case EaseType::OutQuart:
            return Run(E::quarticOut, t);
        case EaseType::InOutQuart:
            return Run(E::quarticInOut, t);
        case EaseType::InQuint:
            return Run(E::quinticIn, t);
        case EaseType::OutQuint:
            return Run(E::quinticOut, t);
        case EaseType::InOutQuint:
            return Run(E::quinticInOut, t);
        case EaseType::InExpo:
            return Run(E::exponentialIn, t);
        case EaseType::OutExpo:
            return Run(E::exponentialOut, t);
        case EaseType::InOutExpo:
            return Run(E::exponentialInOut, t);
        // The circular curves take the square root of 1 minus a square, which turns into NaN when
        // t is too far out of range, so they depend on Evaluate's limits.
        case EaseType::InCirc:
            return Run(E::circularIn, t);
        case EaseType::OutCirc:
            return Run(E::circularOut, t);
        case EaseType::InOutCirc:
            return Run(E::circularInOut, t);
        // Back curves leave the 0 to 1 range on the way: InBack is about -0.088 at t = 0.5.
        // Callers must accept such values, and the result must not be clamped here. The elastic
        // curves overshoot as well.
        case EaseType::InBack:
            return Run(E::backIn, t);
        case EaseType::OutBack:
            return Run(E::backOut, t);
        case EaseType::InOutBack:
            return Run(E::backInOut, t);
        case EaseType::InElastic:
            return Run(E::elasticIn, t);
        case EaseType::OutElastic:
            return Run(E::elasticOut, t);
        case EaseType::InOutElastic:
            return Run(E::elasticInOut, t);
        // Bounces stay within 0 and 1, and In is Out mirrored: at t = 0.5 OutBounce gives about
        // 0.766 and InBounce about 0.234.
        case EaseType::InBounce:
            return Run(E::bounceIn, t);
        case EaseType::OutBounce:
            return Run(E::bounceOut, t);
        case EaseType::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Reached only by a value without a case above, which then moves linearly.
    return t;
}

}  // namespace

// Limits t as well as picking the curve: -0.2 gives 0 and 1.3 gives 1, so no ease runs on past its
// ends.
float Ease::Evaluate(EaseType type, float t) {
    if (!(t > 0.f)) return 0.f;  // also NaN
    if (t >= 1.f) return 1.f;
    return Curve(type, t);
}

}  // namespace td
