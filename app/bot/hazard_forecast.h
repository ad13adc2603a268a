#pragma once
// What the bot sees of a moving hazard: where its solid parts will be a little later, as a set
// of circles on the ground plane, from the hazard's own motion (its swing or slide rhythm, its
// spin, its constant velocity). Parts high above the road (a wrecking ball at the top of its
// swing) are left out.
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace td {
class Movement;
class PingPongMovement;
class Rotate;
}  // namespace td

namespace td::bot {

struct Circle {
    Vector2 center;  // world x, z
    float radius = 0.f;
};

// One hazard as it stands now: its moving part, how that moves and the sample points of its solid
// colliders are looked up once, so that a look far ahead (many moments of one frame's plan)
// costs only the placing of the points. Good until the next frame runs.
class HazardForecast {
public:
    // The hazard whose root is `hazard`; parts whose bottom is higher than `clearance` above the
    // ground are skipped.
    HazardForecast(const GameObject* hazard, float clearance);

    // The footprint `ahead` seconds of game time from now, into `out` (cleared first).
    void Footprint(float ahead, std::vector<Circle>& out) const;

private:
    struct Pose;
    struct Point {
        Vector3 local;  // in the moving part's space
        float radius = 0.f;
    };
    Pose FuturePose(float ahead) const;

    const Transform* moving_ = nullptr;
    // The motion that moves it, if any (a swing, else a spin, else a slide).
    const PingPongMovement* swing_ = nullptr;
    const Rotate* spin_ = nullptr;
    const Movement* slide_ = nullptr;
    std::vector<Point> points_;
    float clearance_ = 0.f;
};

}  // namespace td::bot
