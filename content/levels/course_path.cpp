/*
 * Turns a few road points into a dense line of samples and answers questions by distance along it.
 * Build rounds the corners into arcs, then fills in arc lengths, tangents and widths in that
 * order, since each step reads the one before. At looks up a place between samples, and Place and
 * YawAt rest on it. Distances and headings are measured on the flat, so a slope does not lengthen
 * the path.
 */
#include "content/levels/course_path.h"

#include <algorithm>
#include <cmath>

namespace td::content {

namespace {

constexpr float kArcStepDeg = 7.5f;  // the bends are drawn in steps of this many degrees

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
Vector3 RightOf(Vector3 tangent) {
    return {tangent.z, 0, -tangent.x};
}

}  // namespace

float YawOf(Vector3 d) {
    return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}

CoursePath CoursePath::Build(const std::vector<RoadPoint>& points) {
    CoursePath path;
    if (points.size() < 2) return path;
    struct Raw {
        Vector3 position;
        float width;
    };
    std::vector<Raw> raw;
    raw.push_back({points.front().at, points.front().width});
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const Vector3 p = points[i].at;
        const Vector3 in = Flat(p - points[i - 1].at), out = Flat(points[i + 1].at - p);
        const float lenIn = in.magnitude(), lenOut = out.magnitude();
        // A point on top of its neighbour gives no direction and would divide by zero, so it adds
        // no sample; its width still counts further down.
        if (lenIn < 1e-3f || lenOut < 1e-3f) continue;
        const Vector3 d1 = in / lenIn, d2 = out / lenOut;
        const float turn = Vector3::SignedAngle(d1, d2, Vector3::up());  // degrees, + to the right
        const float half = std::fabs(turn) * 0.5f * Mathf::Deg2Rad;
        if (std::fabs(turn) < 0.5f) {
            raw.push_back({p, points[i].width});
            continue;
        }
        // The tangent points sit `t` before and after the corner; the bend shrinks to fit.
        const float limit =
            std::min(i == 1 ? lenIn : lenIn / 2.f, i + 2 == points.size() ? lenOut : lenOut / 2.f);
        // A bend may use half of a leg it shares with another bend, or all of a leg that runs to
        // an end point, so neighbouring bends cannot overlap. For a 90 degree turn between two
        // shared legs of 20, limit is 10 and tan(half) is 1, so a radius of 15 shrinks to 10.
        const float radius = std::min(points[i].radius, limit / std::tan(half));
        const float t = radius * std::tan(half);
        const Vector3 a = p - d1 * t;
        const Vector3 normal = turn > 0 ? RightOf(d1) : RightOf(d1) * -1.f;
        const Vector3 centre = a + normal * radius;
        // A 50 degree turn gives 50 / 7.5 = 6.67, rounded up to 7 steps of about 7.1 degrees,
        // which makes 8 points.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / kArcStepDeg)));
        for (int k = 0; k <= steps; ++k) {
            const float angle = turn * static_cast<float>(k) / static_cast<float>(steps);
            const Quaternion q = Quaternion::AngleAxis(angle, Vector3::up());
            const Vector3 q0 = a - centre;
            Vector3 at = centre + q * q0;
            at.y = p.y;
            raw.push_back({at, points[i].width});
        }
    }
    raw.push_back({points.back().at, points.back().width});

    // Arc lengths, tangents and widths (interpolated between the given points by arc length).
    float along = 0.f;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (i > 0) {
            const float step = Flat(raw[i].position - raw[i - 1].position).magnitude();
            // Two bends that fill the leg between them share a tangent point; the repeat is
            // dropped so that no segment has zero length.
            if (step < 1e-3f) continue;
            along += step;
        }
        CourseSample s;
        s.position = raw[i].position;
        s.along = along;
        s.width = raw[i].width;
        path.samples_.push_back(s);
    }
    const size_t n = path.samples_.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = path.samples_[i > 0 ? i - 1 : 0].position;
        const Vector3 b = path.samples_[i + 1 < n ? i + 1 : n - 1].position;
        Vector3 d = Flat(b - a);
        if (d.magnitude() < 1e-4f) d = {0, 0, 1};
        path.samples_[i].tangent = d.normalized();
        path.samples_[i].right = RightOf(path.samples_[i].tangent);
    }
    // Widths change evenly between the given points: each sample takes the width of its place
    // between the given points' nearest samples.
    std::vector<float> givenAlong;
    // Nearest needs positions and arc lengths, which are final by now. A rounded corner's point
    // lies off its arc, and this finds the place on the path closest to it.
    for (const RoadPoint& p : points) givenAlong.push_back(path.Nearest(p.at));
    for (CourseSample& s : path.samples_) {
        size_t k = 0;
        while (k + 1 < givenAlong.size() && givenAlong[k + 1] < s.along) ++k;
        if (k + 1 >= points.size()) {
            s.width = points.back().width;
            continue;
        }
        const float span = givenAlong[k + 1] - givenAlong[k];
        const float f = span > 1e-3f ? Mathf::Clamp01((s.along - givenAlong[k]) / span) : 0.f;
        // Between widths 8 and 12 given at 0 and 40, a sample at 10 gets f 0.25 and width 9. This
        // replaces the width copied from the raw points.
        s.width = Mathf::Lerp(points[k].width, points[k + 1].width, f);
    }
    return path;
}

CourseSample CoursePath::At(float along) const {
    if (samples_.empty()) return {};
    // Before its start the path runs on straight: At(-5) lies 5 behind the first sample along its
    // tangent. The end is treated the same way below.
    if (along <= 0.f || samples_.size() == 1) {
        CourseSample s = samples_.front();
        s.position = s.position + s.tangent * along;
        s.along = along;
        return s;
    }
    if (along >= length()) {
        CourseSample s = samples_.back();
        s.position = s.position + s.tangent * (along - length());
        s.along = along;
        return s;
    }
    // The guards above leave `along` greater than 0, and the first sample sits at 0, so the search
    // never stops on the first sample and it - 1 is valid.
    const auto it = std::lower_bound(samples_.begin(), samples_.end(), along,
                                     [](const CourseSample& s, float a) { return s.along < a; });
    const CourseSample& b = *it;
    const CourseSample& a = *(it - 1);
    const float f = (along - a.along) / std::max(1e-4f, b.along - a.along);
    CourseSample s;
    s.position = Vector3::Lerp(a.position, b.position, f);
    s.width = Mathf::Lerp(a.width, b.width, f);
    s.along = along;
    Vector3 d = Flat(b.position - a.position);
    s.tangent = d.magnitude() > 1e-4f ? d.normalized() : a.tangent;
    s.right = RightOf(s.tangent);
    return s;
}

Vector3 CoursePath::Place(float along, float across) const {
    const CourseSample s = At(along);
    return s.position + s.right * across;
}

float CoursePath::YawAt(float along) const {
    return YawOf(At(along).tangent);
}

float CoursePath::Nearest(Vector3 p) const {
    float best = 1e18f, bestAlong = 0.f;
    for (size_t i = 1; i < samples_.size(); ++i) {
        const Vector3 a = Flat(samples_[i - 1].position), b = Flat(samples_[i].position);
        const Vector3 ab = b - a;
        const float len2 = Vector3::Dot(ab, ab);
        const float t = len2 > 0.f ? Mathf::Clamp01(Vector3::Dot(Flat(p) - a, ab) / len2) : 0.f;
        const float d = Vector3::Distance(a + ab * t, Flat(p));
        // A later segment has to be closer by more than 0.0001 to win, so at a joint or a tie the
        // earlier place stays.
        if (d < best - 1e-4f) {
            best = d;
            bestAlong = samples_[i - 1].along + std::sqrt(len2) * t;
        }
    }
    return bestAlong;
}

float CoursePath::SharpestTurn(float window) const {
    float sharpest = 0.f;
    for (size_t i = 0; i < samples_.size(); ++i) {
        for (size_t k = i + 1; k < samples_.size() && samples_[k].along - samples_[i].along <= window; ++k)
            sharpest = std::max(sharpest, std::fabs(Vector3::SignedAngle(
                                              samples_[i].tangent, samples_[k].tangent, Vector3::up())));
    }
    return sharpest;
}

bool CoursePath::HasS(float sLimb) const {
    // Heading relative to the start, and whether it swings by sLimb one way and then the other.
    float lo = 0.f, hi = 0.f;
    bool right = false, left = false;
    float heading = 0.f;
    for (size_t i = 1; i < samples_.size(); ++i) {
        heading += Vector3::SignedAngle(samples_[i - 1].tangent, samples_[i].tangent, Vector3::up());
        // With sLimb 30, a heading that climbs to 40 counts as a right swing; once it falls back
        // to 10, hi - heading reaches 30 and the S is found. Wiggles smaller than the limit just
        // move lo and hi.
        if (heading - lo >= sLimb) {
            right = true;
            if (left) return true;
            lo = heading;  // the next swing is measured from here
            hi = heading;
        }
        if (hi - heading >= sLimb) {
            left = true;
            if (right) return true;
            hi = heading;
            lo = heading;
        }
        lo = std::min(lo, heading);
        hi = std::max(hi, heading);
    }
    return false;
}

}  // namespace td::content
