/*
 * Converts between screen points, world points and a rect's own space by treating the screen as
 * the world xy plane and looking along z. The hit tests build on each other: the contains test
 * needs the local point, which needs the world point, and a failure at any stage comes back as
 * false with the output left unset. The corner conversion goes the other way and simply drops z.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace td {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    if (!rect) return false;
    // A screen-overlay canvas looks straight down the z axis: intersect the line through the
    // screen point along z with the rect's plane.
    const Vector3 origin{screenPoint.x, screenPoint.y, 0};
    const Vector3 normal = rect->rotation() * Vector3::forward();
    // A rect seen edge-on has no single crossing point, and the division below would blow up.
    if (std::fabs(normal.z) < 1e-6f) return false;
    // The origin has z 0, so t is itself the world z of the hit: an unrotated rect at z 5 gives t
    // = 5.
    const float t = Vector3::Dot(normal, rect->position() - origin) / normal.z;
    worldPoint = {screenPoint.x, screenPoint.y, t};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    const Rect r = rect->rect();
    // Edges count as inside on all four sides, so a point on a border shared by two rects hits
    // both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Rect RectTransformUtility::WorldCornersToScreenRect(const RectTransform* rect) {
    if (!rect) return {};
    Vector3 c[4];
    rect->GetWorldCorners(c);
    // Starts from a real corner, not from zero, which would stretch the box to the screen origin.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace td
