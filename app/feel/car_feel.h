#pragma once
// The car's feel, measured: each player car, built exactly as the level scene builds it (the
// vehicle set-up, the car control with the shipped tuning), drives on a flat test ground on the
// virtual clock while the probe writes what the finger would give:
// - pull-away: full throttle from a standstill; the time to 20 km/h and to 95% of top speed;
// - braking on release: from 95% of top speed, the brake rule's values (full brake and handbrake);
//   the distance and time to a standstill and the mean deceleration in g; and on the handbrake
//   alone, which stays on once the brake rule's second of full brake is over;
// - steering: full lock at a steady 20 km/h and at top speed; the yaw rate once settled;
// - the drag that gives full lock on the steering pad, as a share of the screen's width, and
//   what it comes to in pixels on the desktop window and on a phone.
// `tapdrive --feel` prints the table (README: tuning).
#include <cstdio>
#include <vector>

#include "content/levels/car_models.h"

namespace td {
struct SOBrunexExtraSettings;
}

namespace td::feel {

struct CarFeel {
    int id = 0;
    std::string name;
    float length = 0.f;        // m, the car's length
    float topSpeed = 0.f;      // km/h reached
    float zeroTo20 = 0.f;      // s
    float zeroToTop = 0.f;     // s to 95% of top speed
    float stopDistance = 0.f;  // m from 95% of top speed, brake rule's values
    float stopTime = 0.f;      // s
    float brakeG = 0.f;        // mean deceleration while stopping, in g
    float handbrakeG = 0.f;    // the same on the handbrake alone (after the brake's second)
    float yawRate20 = 0.f;     // deg/s at full lock, 20 km/h
    float yawRateTop = 0.f;    // deg/s at full lock, top speed
};

// Measures one car in a World of its own (the current World is left as it was).
CarFeel MeasureCarFeel(const content::CarModelData& car, const SOBrunexExtraSettings& tuning);

// Every shipped car with the shipped tuning, printed as a table; 0 on success.
int PrintCarFeel(std::FILE* out);

}  // namespace td::feel
