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

// A pose that maps the moving part's local points to the world.
struct Pose {
    const Transform* parent = nullptr;  // set: the local pose below is under this parent
    Vector3 position;
    Quaternion rotation;
    Vector3 Apply(Vector3 local) const {
        const Vector3 p = position + rotation * local;
        return parent ? parent->TransformPoint(p) : p;
    }
};

Pose FuturePose(const Transform* moving, float ahead) {
    Pose pose;
    if (const auto* swing = moving->gameObject()->GetComponent<PingPongMovement>();
        swing && swing->enabled()) {
        pose.parent = moving->parent();
        const float s = swing->Offset(Time::time() + ahead);
        pose.position = moving->localPosition();
        pose.rotation = moving->localRotation();
        if (swing->type == PingPongMovement::Type::positon)
            pose.position = OnAxis(swing->axis, s);
        else
            pose.rotation = Quaternion::Euler(OnAxis(swing->axis, s));
        return pose;
    }
    pose.position = moving->position();
    pose.rotation = moving->rotation();
    if (const auto* spin = moving->gameObject()->GetComponent<Rotate>(); spin && spin->enabled()) {
        pose.rotation = Quaternion::Euler(spin->angle + Vector3{0, Rotate::kDegreesPerSecond * ahead, 0});
    } else if (const auto* slide = moving->gameObject()->GetComponent<Movement>();
               slide && slide->enabled()) {
        pose.position = pose.position + slide->OffsetAhead(ahead);
    }
    return pose;
}

void AddPoint(std::vector<Circle>& out, Vector3 world, float radius, float clearance) {
    if (world.y - radius > clearance) return;
    out.push_back({{world.x, world.z}, radius});
}

}  // namespace

std::vector<Circle> ForecastFootprint(const GameObject* hazard, float ahead, float clearance) {
    std::vector<Circle> out;
    if (!hazard) return out;
    const Transform* moving = hazard->transform()->Find(content::kMovingPartName);
    if (!moving) return out;
    const Pose pose = FuturePose(moving, ahead);
    for (const auto* sphere : moving->gameObject()->GetComponents<SphereCollider>()) {
        if (!sphere->isTrigger) AddPoint(out, pose.Apply(sphere->center), sphere->radius, clearance);
    }
    for (const auto* box : moving->gameObject()->GetComponents<BoxCollider>()) {
        if (box->isTrigger) continue;
        // Sample the box's footprint on a grid no coarser than half a metre.
        const Vector3 half = box->size * 0.5f;
        const int nx = std::max(1, static_cast<int>(std::ceil(box->size.x / 0.5f)));
        const int nz = std::max(1, static_cast<int>(std::ceil(box->size.z / 0.5f)));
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
                AddPoint(out, pose.Apply(local), radius, clearance);
            }
        }
    }
    return out;
}

}  // namespace td::bot
