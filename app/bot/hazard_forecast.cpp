/*
 * Predicts where the solid parts of a moving hazard will be some seconds from now, as circles on
 * the ground plane. The constructor does the lookups once: the moving part, the motion that drives
 * it and sample points of its colliders in the part's own space. Footprint then takes the part's
 * pose at the given moment from FuturePose and puts the points through it. Nothing in the scene is
 * moved, so one forecast can answer for many moments of a frame.
 */
#include "app/bot/hazard_forecast.h"

#include <algorithm>
#include <cmath>

#include "content/levels/hazard_builders.h"
#include "game/driving/movement.h"
#include "game/driving/ping_pong_movement.h"
#include "game/driving/rotate.h"
#include "platform/physics.h"

namespace td::bot {

namespace {

Vector3 OnAxis(PingPongMovement::Axis axis, float s) {
    switch (axis) {
        case PingPongMovement::Axis::x:
            return {s, 0, 0};
        case PingPongMovement::Axis::y:
            return {0, s, 0};
        case PingPongMovement::Axis::z:
            return {0, 0, s};
    }
    return {};
}

void AddPoint(std::vector<Circle>& out, Vector3 world, float radius, float clearance) {
    // The lowest reach decides: with a clearance of 2.2, a centre at 3.0 with radius 0.5 reaches
    // down to 2.5 and is dropped.
    if (world.y - radius > clearance) return;
    out.push_back({{world.x, world.z}, radius});
}

}  // namespace

// A pose that maps the moving part's local points to the world.
struct HazardForecast::Pose {
    const Transform* parent = nullptr;  // set: the local pose below is under this parent
    Vector3 position;
    Quaternion rotation;
    Vector3 Apply(Vector3 local) const {
        const Vector3 p = position + rotation * local;
        return parent ? parent->TransformPoint(p) : p;
    }
};

HazardForecast::HazardForecast(const GameObject* hazard, float clearance) : clearance_(clearance) {
    if (!hazard) return;
    moving_ = hazard->transform()->Find(content::kMovingPartName);
    if (!moving_) return;
    const GameObject* part = moving_->gameObject();
    // A disabled motion is passed over; with none enabled the part is forecast as standing still.
    if (const auto* swing = part->GetComponent<PingPongMovement>(); swing && swing->enabled()) {
        swing_ = swing;
    } else if (const auto* spin = part->GetComponent<Rotate>(); spin && spin->enabled()) {
        spin_ = spin;
    } else if (const auto* slide = part->GetComponent<Movement>(); slide && slide->enabled()) {
        slide_ = slide;
    }
    for (const auto* sphere : part->GetComponents<SphereCollider>()) {
        if (!sphere->isTrigger) points_.push_back({sphere->center, sphere->radius});
    }
    for (const auto* box : part->GetComponents<BoxCollider>()) {
        if (box->isTrigger) continue;
        // Sample the box's footprint on a grid no coarser than half a metre.
        const Vector3 half = box->size * 0.5f;
        const int nx = std::max(1, static_cast<int>(std::ceil(box->size.x / 0.5f)));
        const int nz = std::max(1, static_cast<int>(std::ceil(box->size.z / 0.5f)));
        // Half the diagonal of a square cell with the longer side (1.42 is just over the root of
        // two), so the circles leave no gaps. A 1.2 by 0.4 box gives 3 by 1 cells and a radius of
        // 0.284.
        const float radius =
            0.5f * std::max(box->size.x / static_cast<float>(nx), box->size.z / static_cast<float>(nz)) *
            1.42f;
        for (int i = 0; i < nx; ++i) {
            for (int k = 0; k < nz; ++k) {
                const Vector3 local =
                    box->center +
                    Vector3{-half.x + box->size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(nx),
                            -half.y,
                            -half.z + box->size.z * (static_cast<float>(k) + 0.5f) / static_cast<float>(nz)};
                points_.push_back({local, radius});
            }
        }
    }
}

HazardForecast::Pose HazardForecast::FuturePose(float ahead) const {
    Pose pose;
    if (swing_) {
        // The swing's offset replaces the local position or rotation outright, so only this branch
        // goes through the parent; the others work in world space.
        pose.parent = moving_->parent();
        const float s = swing_->Offset(Time::time() + ahead);
        pose.position = moving_->localPosition();
        pose.rotation = moving_->localRotation();
        if (swing_->type == PingPongMovement::Type::positon)
            pose.position = OnAxis(swing_->axis, s);
        else
            pose.rotation = Quaternion::Euler(OnAxis(swing_->axis, s));
        return pose;
    }
    pose.position = moving_->position();
    pose.rotation = moving_->rotation();
    if (spin_) {
        pose.rotation = Quaternion::Euler(spin_->angle + Vector3{0, Rotate::kDegreesPerSecond * ahead, 0});
    } else if (slide_) {
        pose.position = pose.position + slide_->OffsetAhead(ahead);
    }
    return pose;
}

void HazardForecast::Footprint(float ahead, std::vector<Circle>& out) const {
    out.clear();
    if (!moving_) return;
    const Pose pose = FuturePose(ahead);
    for (const Point& p : points_) AddPoint(out, pose.Apply(p.local), p.radius, clearance_);
}

}  // namespace td::bot
