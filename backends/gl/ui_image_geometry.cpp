/*
 * Turns an interface image into triangles. BuildImageGeometry chooses the area and the sprite's
 * part of the texture, joins them in a Frame, and hands that to the builder for the image's type.
 * The builders work either in the unit square of that Frame or with a smaller Frame per cell, so
 * position and texture coordinates are always cut together. Quad and RadialFan append the
 * vertices; what `out` already holds is kept.
 */
#include "backends/gl/ui_image_geometry.h"

#include <algorithm>
#include <cmath>

namespace td::gl {
namespace {

// Maps the unit square onto a rect of local space and onto a part of the texture.
struct Frame {
    Rect area;    // local space
    Rect source;  // texture coordinates, y up: (s, v) with v = 0 at the picture's bottom

    ImageVertex At(float x, float y) const {
        const Vector2 p{area.x + x * area.width, area.y + y * area.height};
        const float s = source.x + x * source.width;
        const float v = source.y + y * source.height;
        // Flips v, which grows upwards here, to t, which starts at the top row: v = 0 becomes t =
        // 1.
        return {p, {s, 1.f - v}};
    }
};

// Two triangles sharing the diagonal from (x0, y0) to (x1, y1). With y up and x0 < x1, y0 < y1
// they wind clockwise.
void Quad(const Frame& f, float x0, float y0, float x1, float y1, std::vector<ImageVertex>& out) {
    const ImageVertex a = f.At(x0, y0), b = f.At(x0, y1), c = f.At(x1, y1), d = f.At(x1, y0);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The sprite's part of its texture, y up, as fractions of the texture.
Rect SourceRect(const Sprite* sprite) {
    // Without a sprite, or with an empty size or rect, the whole texture is used, which also
    // avoids dividing by zero.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
    if (sprite->rect.width <= 0 || sprite->rect.height <= 0) return {0, 0, 1, 1};
    // A rect at x 64, 32 wide, in a width of 256 gives x 0.25 and width 0.125.
    return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

// The largest rect of the picture's aspect that fits in `rect`; the pivot shares out the spare
// room. A square picture in a 200 x 100 rect becomes 100 wide, and a pivot of 0.5 moves it 50 to
// the right.
Rect FitAspect(Rect rect, Vector2 size, Vector2 pivot) {
    if (size.x <= 0 || size.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float aspect = size.x / size.y;
    Rect r = rect;
    if (rect.width / rect.height > aspect) {
        r.width = rect.height * aspect;
        r.x = rect.x + (rect.width - r.width) * pivot.x;
    } else {
        r.height = rect.width / aspect;
        r.y = rect.y + (rect.height - r.height) * pivot.y;
    }
    return r;
}

// Cuts the rect and the picture into three columns and three rows each and pairs them cell by
// cell. Corners keep the border's size while the edges and the middle stretch. The image must have
// a sprite.
void Sliced(const Image& image, const Frame& f, std::vector<ImageVertex>& out) {
    const Sprite& s = *image.sprite;
    const Vector2 size = s.size();
    float left = s.border.x, bottom = s.border.y, right = s.border.z, top = s.border.w;
    // Borders wider than the rect shrink together so the corners meet.
    const float w = f.area.width, h = f.area.height;
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, so both cuts fall at 0.5
    // and the middle column vanishes.
    if (left + right > w && left + right > 0) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0) {
        const float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // Cut positions as fractions of the rect: borders of 20 in a width of 200 give 0, 0.1, 0.9, 1.
    const float px[4] = {0, w > 0 ? left / w : 0, w > 0 ? 1 - right / w : 1, 1};
    const float py[4] = {0, h > 0 ? bottom / h : 0, h > 0 ? 1 - top / h : 1, 1};
    // The picture is cut by the sprite's own borders, not the shrunk ones, so a squeezed corner
    // still shows its whole part of the picture.
    const float sx[4] = {0, size.x > 0 ? s.border.x / size.x : 0, size.x > 0 ? 1 - s.border.z / size.x : 1,
                         1};
    const float sy[4] = {0, size.y > 0 ? s.border.y / size.y : 0, size.y > 0 ? 1 - s.border.w / size.y : 1,
                         1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !image.fillCenter) continue;
            // A side without a border, or a middle squeezed away, has no extent and adds no
            // triangles.
            if (px[i + 1] <= px[i] || py[j + 1] <= py[j]) continue;
            // Each cell maps its own part of the picture.
            const Frame cell{{f.area.x + px[i] * w, f.area.y + py[j] * h, (px[i + 1] - px[i]) * w,
                              (py[j + 1] - py[j]) * h},
                             {f.source.x + sx[i] * f.source.width, f.source.y + sy[j] * f.source.height,
                              (sx[i + 1] - sx[i]) * f.source.width, (sy[j + 1] - sy[j]) * f.source.height}};
            Quad(cell, 0, 0, 1, 1, out);
        }
    }
}

// Repeats the picture from the rect's lower left corner. Both tile sizes must be above zero, as
// they divide below; BuildImageGeometry calls this only when that holds.
void Tiled(const Image& image, const Frame& f, std::vector<ImageVertex>& out) {
    const Vector2 tile = image.sprite->size();
    const float w = f.area.width, h = f.area.height;
    const int nx = static_cast<int>(std::ceil(w / tile.x)), ny = static_cast<int>(std::ceil(h / tile.y));
    if (nx * ny > 4096) {  // too many tiles: stretch instead
        Quad(f, 0, 0, 1, 1, out);
        return;
    }
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const float x0 = static_cast<float>(i) * tile.x, y0 = static_cast<float>(j) * tile.y;
            // The last column and row are cut, not squeezed: a width of 250 with tiles of 100
            // makes three columns, the third 50 wide and showing the left half of the picture.
            const float x1 = std::min(w, x0 + tile.x), y1 = std::min(h, y0 + tile.y);
            const Frame cell{{f.area.x + x0, f.area.y + y0, x1 - x0, y1 - y0},
                             {f.source.x, f.source.y, f.source.width * (x1 - x0) / tile.x,
                              f.source.height * (y1 - y0) / tile.y}};
            Quad(cell, 0, 0, 1, 1, out);
        }
    }
}

// The point where a ray from `c` (inside or on the edge of the unit square) leaves the square.
Vector2 Exit(Vector2 c, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e9f;
    // Each axis gives the distance to the side the ray heads for, and the nearest side wins. From
    // (0.5, 0.5) at angle 0 only the right side counts: t = 0.5, leaving at (1, 0.5). Nearly
    // parallel sides are passed over to avoid dividing by almost zero.
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    // Clamping removes rounding that would land just outside the square.
    return {std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f)};
}

// A fan from the centre over the part of the square swept from `start` through `sweep` radians
// (negative: clockwise).
void RadialFan(const Frame& f, Vector2 centre, float start, float sweep, std::vector<ImageVertex>& out) {
    if (std::fabs(sweep) < 1e-6f) return;
    std::vector<float> angles{start, start + sweep};
    // The square's corners inside the sweep become extra fan angles; without them a triangle would
    // cut straight across a corner.
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (const Vector2& k : corners) {
        const float dx = k.x - centre.x, dy = k.y - centre.y;
        // When the centre is itself a corner, that corner has no direction from it.
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
        const float base = std::atan2(dy, dx);
        for (int turn = -2; turn <= 2; ++turn) {  // the corner's angle in every turn the sweep spans
            // atan2 answers within half a turn either side of zero, but a sweep may run beyond
            // that. From 180 to 540 degrees, the lower left corner at -135 is met as 225, one turn
            // on.
            const float a = base + static_cast<float>(turn) * 2.f * Mathf::PI;
            // The margin leaves out a corner lying on an end of the sweep, which would add a
            // triangle without area.
            if (a > lo + 1e-5f && a < hi - 1e-5f) angles.push_back(a);
        }
    }
    std::sort(angles.begin(), angles.end());
    // Restores the order from `start` onwards, so the triangles wind in the direction of the
    // sweep.
    if (sweep < 0) std::reverse(angles.begin(), angles.end());
    const ImageVertex c = f.At(centre.x, centre.y);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 p = Exit(centre, angles[i]), q = Exit(centre, angles[i + 1]);
        out.insert(out.end(), {c, f.At(p.x, p.y), f.At(q.x, q.y)});
    }
}

// Shows the part of the frame given by fillAmount. The picture is cut along with the area rather
// than squeezed into it.
void Filled(const Image& image, const Frame& f, std::vector<ImageVertex>& out) {
    const float amount = image.fillAmount;
    if (amount <= 0.f) return;
    const int origin = image.fillOrigin;
    const float dir = image.fillClockwise ? -1.f : 1.f;  // clockwise turns the angle down
    const float deg = Mathf::Deg2Rad;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the far side: an amount of 0.25 covers x from 0.75 to 1.
            if (origin == 1)
                Quad(f, 1 - amount, 0, 1, 1, out);
            else
                Quad(f, 0, 0, amount, 1, out);
            return;
        case FillMethod::Vertical:
            if (origin == 1)
                Quad(f, 0, 1 - amount, 1, 1, out);
            else
                Quad(f, 0, 0, 1, amount, out);
            return;
        case FillMethod::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right corners.
            const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // From a corner the square spans a quarter turn. At the bottom left that is 0 to 90
            // degrees: clockwise starts at 90 and falls, the other way starts 90 lower, at 0, and
            // rises. Clockwise with an amount of 0.5 sweeps from 90 to 45.
            const float clockwiseStart[4] = {90, 0, -90, 180};
            // Wraps any origin, negative ones included, into 0..3: -1 becomes 3 and 5 becomes 1.
            const int o = ((origin % 4) + 4) % 4;
            const float start = image.fillClockwise ? clockwiseStart[o] : clockwiseStart[o] - 90;
            RadialFan(f, centres[o], start * deg, dir * 90 * amount * deg, out);
            return;
        }
        case FillMethod::Radial180: {
            // Origins: bottom, left, top, right edges.
            const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // From the middle of an edge the square spans half a turn, so the other direction
            // starts 180 lower: at the bottom, 180 falling to 0 or 0 rising to 180.
            const float clockwiseStart[4] = {180, 90, 0, -90};
            const int o = ((origin % 4) + 4) % 4;
            const float start = image.fillClockwise ? clockwiseStart[o] : clockwiseStart[o] - 180;
            RadialFan(f, centres[o], start * deg, dir * 180 * amount * deg, out);
            return;
        }
        case FillMethod::Radial360: {
            // Origins: bottom, right, top, left.
            const float starts[4] = {-90, 0, 90, 180};
            const int o = ((origin % 4) + 4) % 4;
            // A full turn begins at the same angle in both directions; only the sign of the sweep
            // differs.
            RadialFan(f, {0.5f, 0.5f}, starts[o] * deg, dir * 360 * amount * deg, out);
            return;
        }
    }
}

}  // namespace

// The aspect is kept for simple and filled images only; sliced and tiled ones use the whole rect.
void BuildImageGeometry(const Image& image, Rect rect, std::vector<ImageVertex>& out) {
    const Sprite* sprite = image.sprite.get();
    const bool hasPicture = sprite && sprite->size().x > 0 && sprite->size().y > 0;
    Rect area = rect;
    if (hasPicture && image.preserveAspect &&
        (image.type == ImageType::Simple || image.type == ImageType::Filled)) {
        const RectTransform* rt = image.rectTransform();
        // The rect transform's pivot decides where the fitted picture sits; without a transform it
        // is centred.
        area = FitAspect(rect, sprite->size(), rt ? rt->pivot : Vector2{0.5f, 0.5f});
    }
    const Frame frame{area, SourceRect(sprite)};
    const bool bordered = hasPicture && (sprite->border.x > 0 || sprite->border.y > 0 ||
                                         sprite->border.z > 0 || sprite->border.w > 0);
    switch (image.type) {
        case ImageType::Simple:
            Quad(frame, 0, 0, 1, 1, out);
            return;
        case ImageType::Sliced:
            if (bordered)
                Sliced(image, frame, out);
            else
                Quad(frame, 0, 0, 1, 1, out);
            return;
        case ImageType::Tiled:
            // A tiled image whose sprite has borders is drawn as a nine-slice, with its middle
            // stretched rather than repeated.
            if (bordered)
                Sliced(image, frame, out);
            else if (hasPicture)
                Tiled(image, frame, out);
            else
                Quad(frame, 0, 0, 1, 1, out);
            return;
        case ImageType::Filled:
            Filled(image, frame, out);
            return;
    }
}

}  // namespace td::gl
