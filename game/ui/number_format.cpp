#include "game/ui/number_format.h"

#include <cmath>
#include <limits>

#include "platform/tween.h"

namespace td {

std::string FormatN0(long long value) {
    return FormatThousands(value);
}

std::string FormatN0(double value) {
    if (std::isnan(value)) return "0";  // nothing sensible to show: a neutral zero
    constexpr double kMax = 9.2e18;     // inside the 64-bit range, far beyond any balance
    if (value >= kMax) return FormatThousands(std::numeric_limits<long long>::max());
    if (value <= -kMax) return FormatThousands(std::numeric_limits<long long>::min());
    return FormatThousands(std::llround(value));  // halves away from zero
}

}  // namespace td
