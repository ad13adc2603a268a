#include "app/bot/clearance.h"

#include <algorithm>
#include <cmath>

#include "content/levels/course_builder.h"
#include "engine/core/world.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace td::bot {

namespace {

constexpr float kRoof = 1.6f;     // m: parts higher than this pass over the car
constexpr float kFloor = -0.15f;  // m: parts lower than this are under the road (lowered spikes)
constexpr float kStep = 0.25f;    // m between the points sampled on a part
constexpr float kReach = 40.f;    // m: hazards farther than this from the car are not sampled
constexpr const char* kFatalTag = "Hit";

struct Footprint {
    Vector2 centre, heading;  // world x, z; unit heading
    float halfLength = 2.25f, halfWidth = 0.95f;
    float ground = 0.f;  // the height of the road under the car

    // Distance from a point to the rectangle (negative inside).
    float Distance(Vector2 p) const {
        const Vector2 d{p.x - centre.x, p.y - centre.y};
        const float along = std::fabs(d.x * heading.x + d.y * heading.y) - halfLength;
        const float across = std::fabs(-d.x * heading.y + d.y * heading.x) - halfWidth;
        const float ox = std::max(along, 0.f), oy = std::max(across, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(along, across), 0.f);
    }
};

Footprint CarFootprint(const GameObject* car) {
    Footprint f;
    const Transform* t = car->transform();
    const Vector3 forward = t->forward();
    const Vector2 heading{forward.x, forward.z};
    const float len = std::sqrt(heading.x * heading.x + heading.y * heading.y);
    f.heading = len > 1e-4f ? Vector2{heading.x / len, heading.y / len} : Vector2{0, 1};
    Vector3 centre = t->position();
    if (const auto* box = car->GetComponent<BoxCollider>()) {
        f.halfLength = box->size.z / 2.f;
        f.halfWidth = box->size.x / 2.f;
        centre = t->TransformPoint(box->center);
        f.ground = centre.y - box->size.y / 2.f - 0.3f;
    } else {
        f.ground = centre.y - 0.5f;
    }
    f.centre = {centre.x, centre.z};
    return f;
}

// Whether a collider is a solid part of the hazard's way, rather than a volume that only listens.
bool Counts(const Collider& c) {
    return !c.isTrigger || c.gameObject()->tag == kFatalTag;
}

float PointClearance(const Footprint& car, Vector3 world, float radius = 0.f) {
    if (world.y - radius > car.ground + kRoof || world.y + radius < car.ground + kFloor) return 1e9f;
    return car.Distance({world.x, world.z}) - radius;
}

// `skipBeyond`: a box that cannot come closer than this is not sampled (the result is then no
// less than it, which is all a caller keeping the least clearance needs).
float BoxClearance(const Footprint& car, const BoxCollider& box, float skipBeyond) {
    // One matrix for the box's samples (walking the hierarchy per point was most of the bot's time).
    const Transform* t = box.transform();
    const Matrix4x4 toWorld = LocalToWorldMatrix(*t);
    const Vector3 half = box.size * 0.5f;
    // Every sample lies within this radius of the box's centre, and the footprint's distance
    // changes no faster than the point moves.
    const Vector3 scale = t->lossyScale();
    const float radius =
        half.magnitude() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vector3 mid = toWorld.MultiplyPoint3x4(box.center);
    if (car.Distance({mid.x, mid.z}) - radius >= skipBeyond) return skipBeyond;
    const int nx = std::max(1, static_cast<int>(std::ceil(box.size.x / kStep)));
    const int ny = std::max(1, static_cast<int>(std::ceil(box.size.y / kStep)));
    const int nz = std::max(1, static_cast<int>(std::ceil(box.size.z / kStep)));
    float least = 1e9f;
    // The box's surface, sampled on a grid that includes its edges and corners.
    for (int i = 0; i <= nx; ++i) {
        for (int j = 0; j <= ny; ++j) {
            for (int k = 0; k <= nz; ++k) {
                const bool surface = i == 0 || i == nx || j == 0 || j == ny || k == 0 || k == nz;
                if (!surface) continue;
                const Vector3 local =
                    box.center +
                    Vector3{-half.x + box.size.x * static_cast<float>(i) / static_cast<float>(nx),
                            -half.y + box.size.y * static_cast<float>(j) / static_cast<float>(ny),
                            -half.z + box.size.z * static_cast<float>(k) / static_cast<float>(nz)};
                least = std::min(least, PointClearance(car, toWorld.MultiplyPoint3x4(local)));
            }
        }
    }
    return least;
}

// The clearance between the footprint and these colliders of one hazard.
float ClearanceOf(const Footprint& f, const std::vector<BoxCollider*>& boxes,
                  const std::vector<SphereCollider*>& spheres, float skipBeyond) {
    float least = skipBeyond;
    for (const BoxCollider* box : boxes) {
        if (box->enabled() && Counts(*box)) least = std::min(least, BoxClearance(f, *box, least));
    }
    for (const SphereCollider* sphere : spheres) {
        if (!sphere->enabled() || !Counts(*sphere)) continue;
        const Transform* t = sphere->transform();
        least = std::min(least, PointClearance(f, t->TransformPoint(sphere->center), sphere->radius));
    }
    return least;
}

}  // namespace

ClearanceWatch::ClearanceWatch(GameObject* levelRoot, GameObject* car) : car_(car) {
    Transform* hazards = levelRoot ? levelRoot->transform()->Find(content::kHazardsName) : nullptr;
    if (!hazards) return;
    for (int i = 0; i < hazards->childCount(); ++i) {
        GameObject* h = hazards->GetChild(i)->gameObject();
        // Driven over on purpose.
        if (h->name == "speed breaker") continue;
        hazards_.push_back({h, {}, {}});
    }
}

float ClearanceWatch::Clearance(const GameObject* hazard, const GameObject* car, float skipBeyond) {
    if (!hazard || !car) return 1e9f;
    return ClearanceOf(CarFootprint(car), hazard->GetComponentsInChildren<BoxCollider>(),
                       hazard->GetComponentsInChildren<SphereCollider>(), skipBeyond);
}

void ClearanceWatch::Measure() {
    GameObject* car = car_;
    if (!car) return;
    const World& world = World::Current();
    const Vector3 at = car->transform()->position();
    const Footprint f = CarFootprint(car);
    for (Hazard& h : hazards_) {
        const GameObject* hazard = h.object;
        if (!hazard || !hazard->activeInHierarchy()) continue;
        if (Vector3::Distance(hazard->transform()->position(), at) > kReach) continue;
        if (h.hierarchyVersion != world.hierarchyVersion() ||
            h.activationVersion != world.activationVersion()) {
            h.boxes = hazard->GetComponentsInChildren<BoxCollider>();
            h.spheres = hazard->GetComponentsInChildren<SphereCollider>();
            h.hierarchyVersion = world.hierarchyVersion();
            h.activationVersion = world.activationVersion();
        }
        least_ = std::min(least_, ClearanceOf(f, h.boxes, h.spheres, least_));
    }
}

}  // namespace td::bot
