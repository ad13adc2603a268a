#pragma once
// Small 2D geometry helpers of the interface (screen space).
#include <algorithm>

#include "platform/math.h"

namespace td::ui {

inline Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

inline bool ContainsInclusive(Rect r, Vector2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// Whether p lies inside (or on the edge of) the convex quad c[0..3], in x and y, either winding.
inline bool QuadContains(const Vector3 c[4], Vector2 p) {
    bool anyPositive = false, anyNegative = false;
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = c[i], b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) anyPositive = true;
        if (cross < 0) anyNegative = true;
        area += a.x * b.y - b.x * a.y;
    }
    if (area == 0.f) return false;  // edge-on or empty
    return !(anyPositive && anyNegative);
}

}  // namespace td::ui
