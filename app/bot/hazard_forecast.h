#pragma once
// What the bot sees of a moving hazard: where its solid parts will be a little later, as a set
// of circles on the ground plane, from the hazard's own motion (its swing or slide rhythm, its
// spin, its constant velocity). Parts high above the road (a wrecking ball at the top of its
// swing) are left out.
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace td::bot {

struct Circle {
    Vector2 center;  // world x, z
    float radius = 0.f;
};

// The footprint of the hazard whose root is `hazard`, `ahead` seconds of game time from now.
// Parts whose bottom is higher than `clearance` above the ground are skipped.
std::vector<Circle> ForecastFootprint(const GameObject* hazard, float ahead, float clearance);

}  // namespace td::bot
