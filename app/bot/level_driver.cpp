#include "app/bot/level_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/bot/hazard_forecast.h"
#include "content/levels/course_builder.h"
#include "content/levels/hazard_builders.h"
#include "game/driving/parking_gate.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace td::bot {

namespace {

constexpr float kCruise = 10.f;       // m/s on a clear road
constexpr float kCorner = 5.5f;       // m/s through a bend
constexpr float kBrakeDecel = 3.5f;   // m/s^2 the bot counts on when braking to a stop
constexpr float kAccel = 6.f;         // m/s^2 the bot counts on when setting off
constexpr float kMargin = 0.6f;       // m kept from anything that moves
constexpr float kWaitingDepth = 7.f;  // m of a gate's waiting volume in front of it

Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

// Distance from a point to an oriented rectangle (centre, unit heading, half sizes).
float DistanceToBox(Vector2 p, Vector2 centre, Vector2 heading, float halfLength, float halfWidth) {
    const Vector2 d{p.x - centre.x, p.y - centre.y};
    const float along = std::fabs(d.x * heading.x + d.y * heading.y) - halfLength;
    const float across = std::fabs(-d.x * heading.y + d.y * heading.x) - halfWidth;
    const float ox = std::max(along, 0.f), oy = std::max(across, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(along, across), 0.f);
}

}  // namespace

LevelDriver::LevelDriver(content::LevelData level, GameObject* levelRoot, VehicleController* car,
                         GameObject* control)
    : level_(std::move(level)), car_(car), control_(control) {
    const auto& pts = level_.drivingLine.points;
    arc_.push_back(0.f);
    for (size_t i = 1; i < pts.size(); ++i)
        arc_.push_back(arc_.back() + Vector3::Distance(Flat3(pts[i - 1]), Flat3(pts[i])));
    if (control) wheel_ = control->GetComponent<SteeringWheel>();
    trace_ = std::getenv("TAPDRIVE_BOT_TRACE") != nullptr;
    if (car) {
        if (const auto* box = car->GetComponent<BoxCollider>()) {
            carLength_ = box->size.z;
            carWidth_ = box->size.x;
        }
    }
    Transform* hazards = levelRoot ? levelRoot->transform()->Find(content::kHazardsName) : nullptr;
    for (const content::DrivingHint& hint : level_.drivingLine.hints) {
        Wait w;
        w.hazard = hint.hazard;
        w.stopAt = arc_[static_cast<size_t>(hint.beforePoint)];
        const Vector3 at = level_.hazards[static_cast<size_t>(hint.hazard)].position;
        w.hazardAt = w.stopAt;
        float best = 1e9f;
        for (float s = w.stopAt; s < arc_.back(); s += 0.25f) {
            const float d = Vector3::Distance(Flat3(PointAt(s)), Flat3(at));
            if (d < best) {
                best = d;
                w.hazardAt = s;
            }
        }
        if (hazards) {
            if (Transform* t = hazards->Find(content::HazardObjectName(hint.hazard)))
                w.object = t->gameObject();
        }
        waits_.push_back(w);
    }
}

Vector3 LevelDriver::Flat3(Vector3 v) {
    return {v.x, 0, v.z};
}

Vector3 LevelDriver::PointAt(float s) const {
    const auto& pts = level_.drivingLine.points;
    if (s <= 0.f) return pts.front();
    if (pts.size() < 2) return pts.back();
    // The first point at or beyond `s` (the last one when `s` is past the end), by bisection: the
    // arc lengths never fall, and the bot asks this hundreds of times a frame.
    const size_t i =
        static_cast<size_t>(std::lower_bound(arc_.begin() + 1, arc_.end() - 1, s) - arc_.begin());
    const float len = arc_[i] - arc_[i - 1];
    const float t = len > 0.f ? (s - arc_[i - 1]) / len : 0.f;
    return Vector3::LerpUnclamped(pts[i - 1], pts[i], t);
}

Vector3 LevelDriver::TangentAt(float s) const {
    return Flat3(PointAt(s + 0.5f) - PointAt(s - 0.5f)).normalized();
}

float LevelDriver::Project(Vector3 p) {
    const auto& pts = level_.drivingLine.points;
    float bestDistance = 1e9f, bestS = along_;
    int bestSegment = segment_;
    for (int i = std::max(0, segment_ - 1); i < std::min(static_cast<int>(pts.size()) - 1, segment_ + 3);
         ++i) {
        const Vector3 a = Flat3(pts[static_cast<size_t>(i)]), b = Flat3(pts[static_cast<size_t>(i) + 1]);
        const Vector3 ab = b - a;
        const float len2 = Vector3::Dot(ab, ab);
        const float t = len2 > 0.f ? Mathf::Clamp01(Vector3::Dot(Flat3(p) - a, ab) / len2) : 0.f;
        const float d = Vector3::Distance(a + ab * t, Flat3(p));
        if (d < bestDistance) {
            bestDistance = d;
            bestS = arc_[static_cast<size_t>(i)] + std::sqrt(len2) * t;
            bestSegment = i;
        }
    }
    segment_ = bestSegment;
    along_ = std::max(along_, bestS);
    return along_;
}

bool LevelDriver::WayClear(const Wait& wait, float speed) const {
    GameObject* hazard = wait.object;
    if (!hazard) return true;
    // A moving obstacle: follow the car along the line, setting off at the bot's pace, and look
    // for a meeting with the obstacle's forecast on the way past it.
    const float passEnd = wait.hazardAt + carLength_ + 6.f;
    float s = along_, v = std::max(speed, 0.f), t = 0.f;
    const float dt = 1.f / 30.f;
    const HazardForecast forecast(hazard, 2.2f);
    std::vector<Circle>& footprint = footprint_;
    while (s < passEnd && t < 10.f) {
        const Vector3 c = PointAt(s);
        const Vector3 h = TangentAt(s);
        // Timing is not exact: the car is taken a little longer than it is.
        const float halfLength = carLength_ / 2.f + 0.6f + 0.15f * v;
        forecast.Footprint(t, footprint);
        for (const Circle& circle : footprint) {
            if (DistanceToBox(circle.center, Flat(c), Flat(h), halfLength, carWidth_ / 2.f) <
                circle.radius + kMargin)
                return false;
        }
        v = std::min(kCruise, v + kAccel * dt);
        s += v * dt;
        t += dt;
    }
    return true;
}

namespace {

enum class Barrier { Open, Shut, Moving };

// What the driver sees of a gate or a spike strip: open (the arm up, the spikes down), shut, or
// on its way; the flags alone lag a movement by its second.
Barrier Look(const ParkingGate& gate) {
    const Transform* part = gate.anim;
    if (!part) return Barrier::Open;
    if (gate.spikeHurdles) {
        const float y = part->localPosition().y;
        if (gate.closed && y <= -ParkingGate::kSpikeDrop + 0.05f) return Barrier::Open;
        if (gate.opened && y >= -0.05f) return Barrier::Shut;
        return Barrier::Moving;
    }
    const float z = Mathf::DeltaAngle(0.f, part->localEulerAngles().z);
    if (gate.opened && std::fabs(z + ParkingGate::kOpenTurn) < 4.f) return Barrier::Open;
    if (gate.closed && std::fabs(z) < 4.f) return Barrier::Shut;
    // Before its first movement a gate stands shut with neither flag set.
    if (!gate.opened && !gate.closed && std::fabs(z) < 4.f) return Barrier::Shut;
    return Barrier::Moving;
}

}  // namespace

float LevelDriver::StopFor(Wait& w, float speed) const {
    GameObject* hazard = w.object;
    if (!hazard) return -1.f;
    if (const auto* gate = hazard->GetComponent<ParkingGate>()) {
        // Driving into the waiting volume holds a gate or strip as it is, also half-way through a
        // movement: so the volume is entered only when it is settled the right way (or, for a gate,
        // shut: waiting in front of a shut gate opens it).
        const float entry = w.hazardAt - kWaitingDepth - carLength_ / 2.f - 0.5f;
        const Barrier look = Look(*gate);
        if (look == Barrier::Open) return -1.f;
        if (gate->spikeHurdles) return along_ < entry + 0.5f ? entry : w.stopAt;
        if (look == Barrier::Moving && along_ < entry + 0.5f) return entry;
        return w.stopAt;
    }
    const bool clear = WayClear(w, speed);
    // Past the waiting point with the way clear, the car goes through: braking in the obstacle's
    // path would be worse than keeping on.
    if (clear && along_ > w.stopAt - 0.5f) w.committed = true;
    return clear ? -1.f : w.stopAt;
}

float LevelDriver::TargetSpeed(float speed) {
    // Slower where the line bends within the next stretch.
    float target = kCruise;
    const Vector3 here = TangentAt(along_);
    for (float ahead = 2.f; ahead <= 14.f; ahead += 2.f) {
        const float bend = Vector3::Angle(here, TangentAt(along_ + ahead));
        if (bend > 15.f) target = std::min(target, bend > 35.f ? kCorner - 1.f : kCorner);
    }
    // Stop short of a hazard that is not letting us through.
    for (Wait& w : waits_) {
        if (w.committed || along_ > w.hazardAt + 1.f || along_ < w.stopAt - 35.f) continue;
        const float stop = StopFor(w, speed);
        if (stop < 0.f) continue;
        const float room = std::max(0.f, stop - along_ - 0.5f);
        target = std::min(target, std::sqrt(2.f * kBrakeDecel * room));
    }
    return target;
}

void LevelDriver::Lift() {
    if (!down_) return;
    InputFeed::PointerReleased(pressAt_);
    down_ = false;
}

void LevelDriver::Step() {
    VehicleController* car = car_;
    GameObject* control = control_;
    if (!car || !control) return;
    Transform* t = car->transform();
    Project(t->position());
    const float speed = car->speed / 3.6f;

    // Speed: hold below the target, lift above it.
    const float target = neverLift_ ? 1e9f : TargetSpeed(speed);
    if (trace_ && (traceFrame_++ % 30) == 0) {
        const Vector3 p = t->position();
        std::fprintf(stderr, "bot: t %.1f at (%.1f, %.1f, %.1f) along %.1f speed %.1f target %.1f %s\n",
                     Time::time(), p.x, p.y, p.z, along_, speed, target, down_ ? "down" : "up");
    }
    const bool drive = speed < target - 0.3f || (target > 0.5f && speed < target + 0.3f && down_);
    if (!drive) {
        Lift();
        return;
    }

    // Steering: aim at a point ahead on the line.
    const float lookAhead = 4.5f + 0.45f * std::max(speed, 0.f);
    const Vector3 aim = Flat3(PointAt(along_ + lookAhead)) - Flat3(t->position());
    const Vector3 forward = Flat3(t->forward());
    const float angle = Vector3::SignedAngle(forward, aim, Vector3::up());
    const float steer = Mathf::Clamp(angle / 25.f, -1.f, 1.f);

    if (!down_) {
        const UiActionResult r = UiAutomation::CanTap(control);
        if (!r.ok()) return;
        pressAt_ = r.screenPosition;
        InputFeed::PointerPressed(pressAt_);
        down_ = true;
        return;
    }
    const float range = wheel_ ? wheel_->FullLockPixels() : 150.f;
    InputFeed::PointerMoved({pressAt_.x + steer * range, pressAt_.y});
}

}  // namespace td::bot
