/*
 * Measures how a car drives by running it through scripted inputs in throwaway worlds and reading
 * back speed, position and heading. MeasureCarFeel builds a fresh Probe for the pull-away, for the
 * timed run with its two stops, and for each steering test, so one test's motion can't leak into
 * another. The first run must come first, because the top speed it finds sets the targets of the
 * later ones. PrintCarFeel loads the shipped data once and prints a row per car.
 */
#include "app/feel/car_feel.h"

#include <cmath>
#include <memory>

#include "content/config/tuning_config.h"
#include "content/levels/level_hud.h"
#include "content/levels/player_cars.h"
#include "engine/core/world.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace td::feel {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kFrame = 1.f / 60.f;

struct Probe {
    // Declared first so that it exists before the constructor body creates objects; the two
    // pointers below refer into it and are good only while the probe lives.
    World world;
    VehicleController* car = nullptr;
    Rigidbody* body = nullptr;

    Probe(const content::CarModelData& data, const SOBrunexExtraSettings& tuning) {
        // A flat ground far larger than any run.
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, the box has its top at y = 0. It reaches from z =
        // -300 to 300, so a car placed at -250 has 550 m ahead of it.
        ground->AddComponent<BoxCollider>()->size = {600, 1, 600};
        auto shared = std::make_shared<SOBrunexExtraSettings>(tuning);
        GameObject* root = content::BuildPlayerCars({data}, shared).front();
        root->transform()->SetPosition({0, 0.5f, -250});
        root->SetActive(true);
        car = root->GetComponent<VehicleController>();
        body = root->GetComponent<Rigidbody>();
        body->constraints = RigidbodyConstraints::None;  // as the start of play releases it
        Settle();
    }
    // Engine started, the car standing still on its wheels.
    void Settle() {
        // The first four inputs are throttle, brake, steering and handbrake; here both brakes hold
        // the car while it drops onto its wheels.
        car->vehicleInput = {0.f, 1.f, 0.f, 1.f, 0.f};
        world.RunSeconds(1.5);
        car->StartEngine();
    }
    float Speed() const { return car->speed; }
    float Yaw() const { return car->transform()->eulerAngles().y; }
    void Frame() { world.RunFrames(1); }
};

// Holds a speed with the throttle (as a finger that lifts and presses would on average) and
// steers at `steer`; returns the settled yaw rate in degrees per second.
float YawRateAt(Probe& p, float kmh, float steer) {
    // Six seconds of run-up: the first two go straight to gain speed, and the rest steer so that
    // the turn has settled before it is measured.
    for (int i = 0; i < 60 * 6; ++i) {
        const bool low = p.Speed() < kmh;
        p.car->vehicleInput = {low ? 1.f : 0.f, 0.f, i > 60 * 2 ? steer : 0.f, 0.f, 0.f};
        p.Frame();
    }
    const float before = p.Yaw();
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        const bool low = p.Speed() < kmh;
        p.car->vehicleInput = {low ? 1.f : 0.f, 0.f, steer, 0.f, 0.f};
        p.Frame();
    }
    // DeltaAngle takes the short way round, so a heading going from 350 to 20 counts as 30
    // degrees. The window is 60 frames, or one second, so that is 30 deg/s; a turn of more than
    // 180 degrees within it would be misread.
    return std::fabs(Mathf::DeltaAngle(before, p.Yaw())) / (frames * kFrame);
}

struct Stop {
    float distance = 0.f, time = 0.f, g = 0.f;
};

// From the present speed to a standstill with full handbrake and `brake`.
Stop StopFrom(Probe& p, float brake) {
    Stop s;
    const Vector3 from = p.body->position();
    // Speed is in km/h, so 72 becomes 20 m/s.
    const float v0 = p.Speed() / 3.6f;
    // The time limit ends the run if the car never falls to 0.1 km/h.
    while (s.time < 10.f && p.Speed() > 0.1f) {
        p.car->vehicleInput = {0.f, brake, 0.f, 1.f, 0.f};
        p.Frame();
        s.time += kFrame;
    }
    const Vector3 to = p.body->position();
    // Height is left out so that movement on the suspension adds nothing to the distance.
    s.distance = Vector3::Distance({from.x, 0, from.z}, {to.x, 0, to.z});
    // Mean deceleration from v² = 2ad: stopping from 20 m/s in 25 m gives 400 / 50 = 8 m/s², about
    // 0.82 g. A zero distance gives 0 instead of a division by zero.
    s.g = s.distance > 0.f ? v0 * v0 / (2.f * s.distance) / kGravity : 0.f;
    return s;
}

}  // namespace

CarFeel MeasureCarFeel(const content::CarModelData& data, const SOBrunexExtraSettings& tuning) {
    CarFeel f;
    f.id = data.id;
    f.name = data.name;
    f.length = data.length;
    float best = 0.f;
    {
        Probe p(data, tuning);
        // Pull-away at full throttle, until the speed stops rising.
        float t = 0.f, since = 0.f;
        while (t < 20.f && since < 1.5f) {
            p.car->vehicleInput = {1.f, 0.f, 0.f, 0.f, 0.f};
            p.Frame();
            t += kFrame;
            // Zero means not reached yet, so only the first crossing is kept, and a car that never
            // gets to 20 km/h reports 0.
            if (f.zeroTo20 == 0.f && p.Speed() >= 20.f) f.zeroTo20 = t;
            // Progress is judged against the best so far, so a slow creep still counts once it
            // adds up to more than 0.05 km/h; 1.5 s without that ends the run.
            if (p.Speed() > best + 0.05f) {
                best = p.Speed();
                since = 0.f;
            } else {
                since += kFrame;
            }
        }
    }
    f.topSpeed = best;
    {
        // Again, timed to 95% of what it reached.
        Probe q(data, tuning);
        float t = 0.f;
        while (t < 20.f && q.Speed() < 0.95f * best) {
            q.car->vehicleInput = {1.f, 0.f, 0.f, 0.f, 0.f};
            q.Frame();
            t += kFrame;
        }
        f.zeroToTop = t;
        // Braking on release from there: full brake and full handbrake, as the brake rule gives.
        const Stop full = StopFrom(q, 1.f);
        f.stopDistance = full.distance;
        f.stopTime = full.time;
        f.brakeG = full.g;
        // The first stop left the car at a standstill, so it speeds up again to begin the
        // handbrake stop from the same threshold.
        while (q.Speed() < 0.95f * best) {
            q.car->vehicleInput = {1.f, 0.f, 0.f, 0.f, 0.f};
            q.Frame();
        }
        f.handbrakeG = StopFrom(q, 0.f).g;
    }
    {
        Probe p(data, tuning);
        f.yawRate20 = YawRateAt(p, 20.f, 1.f);
    }
    {
        Probe p(data, tuning);
        // Aiming 1 km/h under the top speed gives the throttle control a target the car can reach.
        f.yawRateTop = YawRateAt(p, f.topSpeed - 1.f, 1.f);
    }
    return f;
}

int PrintCarFeel(std::FILE* out) {
    std::vector<content::CarModelData> cars;
    SOBrunexExtraSettings tuning;
    {
        // Cars and tuning are copied out by value, so they outlast this world, which is gone
        // before the first probe opens its own.
        World reader;  // the shipped data, read as the game reads it
        cars = content::LoadCarModels();
        tuning = *content::LoadTuning();
    }
    if (cars.empty()) return 1;
    std::fprintf(out, "%-3s %-9s %6s %6s %7s %7s %7s %8s %6s %6s %6s %8s %8s\n", "id", "car", "length", "top",
                 "0-20", "0-top", "stop", "stop", "stop", "brake", "hand", "yaw@20", "yaw@top");
    std::fprintf(out, "%-3s %-9s %6s %6s %7s %7s %7s %8s %6s %6s %6s %8s %8s\n", "", "", "m", "km/h", "s",
                 "s", "m", "lengths", "s", "g", "g", "deg/s", "deg/s");
    for (const content::CarModelData& car : cars) {
        const CarFeel f = MeasureCarFeel(car, tuning);
        // Stopping distance is also given in car lengths: 12 m for a 4 m car prints 3.00.
        std::fprintf(out, "%-3d %-9s %6.2f %6.1f %7.2f %7.2f %7.2f %8.2f %6.2f %6.2f %6.2f %8.1f %8.1f\n",
                     f.id, f.name.c_str(), f.length, f.topSpeed, f.zeroTo20, f.zeroToTop, f.stopDistance,
                     f.stopDistance / f.length, f.stopTime, f.brakeG, f.handbrakeG, f.yawRate20,
                     f.yawRateTop);
    }
    // As an example, a share of 0.25 would print 25%, 135 px and 270 px.
    const float share = content::kSteeringFullLockShare;
    std::fprintf(
        out,
        "full lock: a drag of %.0f%% of the screen's width (%.0f px on the 540 px window, %.0f px on a "
        "1080 px phone)\n",
        share * 100.f, share * 540.f, share * 1080.f);
    return 0;
}

}  // namespace td::feel
