#pragma once
// The course's centre line: the road's corner points joined by straights and by circular bends
// of the corner's radius, sampled finely enough to draw and to bound. Every placement along the
// course ("80 m along, 2 m right of the centre") and every edge, kerb and marking is measured on
// it, so they are drawn once for the whole course and meet at every bend.
#include <vector>

#include "platform/math.h"

namespace td::content {

struct RoadPoint {
    Vector3 at;
    float width = 10.f;   // the road's width here; it changes evenly to the next point's
    float radius = 12.f;  // the bend's radius at this corner (the first and last points have none)
};

struct CourseSample {
    Vector3 position;
    Vector3 tangent;  // unit, on the ground plane
    Vector3 right;    // unit, to the right of the tangent
    float width = 10.f;
    float along = 0.f;  // arc length from the first point
};

class CoursePath {
public:
    // Two or more points; a bend whose radius does not fit between its neighbours is made as
    // large as fits.
    static CoursePath Build(const std::vector<RoadPoint>& points);

    const std::vector<CourseSample>& samples() const { return samples_; }
    float length() const { return samples_.empty() ? 0.f : samples_.back().along; }
    // The centre line `along` metres from the first point (clamped to the course, extended
    // straight past its ends).
    CourseSample At(float along) const;
    // The point `along` metres along and `across` metres right of the centre line.
    Vector3 Place(float along, float across) const;
    // The course's heading there, degrees about y (0 = +z).
    float YawAt(float along) const;
    // The arc length of the centre line's point nearest to `p` (on the ground plane).
    float Nearest(Vector3 p) const;
    // The sharpest single bend (degrees of heading turned within `window` metres) and whether
    // the course turns both ways by at least `sLimb` degrees each (an S).
    float SharpestTurn(float window) const;
    bool HasS(float sLimb) const;

private:
    std::vector<CourseSample> samples_;
};

// Degrees about y of a direction on the ground plane (0 = +z, 90 = +x).
float YawOf(Vector3 direction);

}  // namespace td::content
