#pragma once
// The stress course, written once for both of its benchmarks (straight on Bullet, and through
// the engine): sizes, positions and the per-frame rules of coins, movers, rotators and gates,
// and the car's fixed driving input. Keep it exactly as it is so figures stay comparable.
#include <sys/resource.h>
#include <algorithm>
#include <cmath>

namespace td::course {

constexpr int kFrames = 3600;  // 60 s of 1/60 s frames
constexpr double kFrameTime = 1.0 / 60;
constexpr float kFixedStep = 0.02f;

// Ground: 21 boxes 40 x 1 x 100, top at y = 0, centred at z = 0, 100, ..., 2000.
constexpr int kGroundBoxes = 21;
constexpr float kGroundSize[3] = {40.f, 1.f, 100.f};
inline float GroundZ(int i) {
    return 100.f * static_cast<float>(i);
}

// Obstacles: 2 x 1.5 x 4 boxes on the ground at x = -8 and +8, a pair every 10 m, z = 10..2000.
constexpr int kObstaclePairs = 200;
constexpr float kObstacleSize[3] = {2.f, 1.5f, 4.f};
inline float ObstacleZ(int i) {
    return 10.f + 10.f * static_cast<float>(i);
}

// Coins: trigger spheres r = 0.5 at x = 0, y = 1, every 10 m from z = 15.
constexpr int kCoins = 200;
constexpr float kCoinRadius = 0.5f;
inline float CoinZ(int i) {
    return 15.f + 10.f * static_cast<float>(i);
}
constexpr float kCoinMagnetDistance = 5.f;
constexpr float kCoinMagnetShare = 0.2f;

// Movers: 1 m boxes at x = +-14 (alternating), every 40 m from z = 0; x offset 3 sin(2t).
constexpr int kMovers = 50;
inline float MoverX(int i) {
    return i % 2 == 0 ? 14.f : -14.f;
}
inline float MoverZ(int i) {
    return 40.f * static_cast<float>(i);
}
inline float MoverOffset(double t) {
    return 3.f * static_cast<float>(std::sin(2.0 * t));
}

// Rotators: 1 m boxes at x = +-16, every 40 m from z = 0, 100 degrees per second about y.
constexpr int kRotators = 50;
inline float RotatorX(int i) {
    return i % 2 == 0 ? 16.f : -16.f;
}
inline float RotatorZ(int i) {
    return 40.f * static_cast<float>(i);
}
inline float RotatorAngle(double t) {
    return static_cast<float>(std::fmod(100.0 * t, 360.0));
}

// Gates: 1 m boxes at x = +-12, every 100 m from z = 0, a 12 s cycle about z: closed 5 s,
// opening over 1 s to -90 degrees, open 5 s, closing over 1 s.
constexpr int kGates = 20;
inline float GateX(int i) {
    return i % 2 == 0 ? 12.f : -12.f;
}
inline float GateZ(int i) {
    return 100.f * static_cast<float>(i);
}
inline float GateAngle(double t) {
    const double c = std::fmod(t, 12.0);
    if (c < 5.0) return 0.f;
    if (c < 6.0) return static_cast<float>(-90.0 * (c - 5.0));
    if (c < 11.0) return -90.f;
    return static_cast<float>(-90.0 * (1.0 - (c - 11.0)));
}
constexpr float kSmallBoxY = 0.5f;  // movers, rotators and gates stand on the ground

// The car: 1200 kg, chassis box 1.8 x 0.7 x 4.2, wheels r = 0.4, rest length 0.6 at
// x = +-0.9, z = +-1.4, hung from the chassis centre height; starts at (0, 1.5, 0) facing +z.
constexpr float kCarMass = 1200.f;
constexpr float kChassis[3] = {1.8f, 0.7f, 4.2f};
constexpr float kWheelRadius = 0.4f;
constexpr float kRestLength = 0.6f;
constexpr float kWheelX = 0.9f, kWheelZ = 1.4f;
constexpr float kStartY = 1.5f;
// Suspension and tyres: the vehicle controller's defaults.
constexpr float kStiffness = 35.f, kCompression = 3.5f, kRelaxation = 5.f, kTravel = 0.3f, kGrip = 2.f,
                kRoll = 0.1f;

// The fixed input of each physics step.
constexpr float kEngineForce = 3000.f;  // per rear wheel, below 20 m/s
constexpr float kCruise = 20.f;
constexpr float kMaxSteer = 0.3f;  // radians
inline float EngineForce(float forwardSpeed) {
    return forwardSpeed < kCruise ? kEngineForce : 0.f;
}
inline float Steering(float x, float vx) {
    return std::clamp(-(0.08f * x + 0.3f * vx), -kMaxSteer, kMaxSteer);
}

inline double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace td::course
