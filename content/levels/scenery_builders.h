#pragma once
// Scenery that fits each environment kind, made of primitive and composite meshes: a parking
// deck's pillars, open water, a night street, a port's cranes and containers, rooftops, a rail
// yard, a truck park. Scenery only dresses the view: it stands outside the course corridor
// (|x| < kCourseHalfWidth, z from kCourseNearZ to kCourseFarZ) and has no colliders.
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/math.h"

namespace td::content {

inline constexpr float kCourseHalfWidth = 22.f;
inline constexpr float kCourseNearZ = -40.f;
inline constexpr float kCourseFarZ = 240.f;

// Builds the scenery of `levelType` under `parent`; `palette` may name colours ("ground",
// "accent", ...), missing ones take the kind's own.
void BuildScenery(int levelType, Transform* parent, const Json& palette);

// One kind each (scenery_builders.cpp and scenery_industrial.cpp).
void BuildPillarsScenery(Transform* parent, const Json& palette);
void BuildWaterScenery(Transform* parent, const Json& palette);
void BuildNightScenery(Transform* parent, const Json& palette);
void BuildPortScenery(Transform* parent, const Json& palette);
void BuildRooftopScenery(Transform* parent, const Json& palette);
void BuildTrainScenery(Transform* parent, const Json& palette);
void BuildTruckScenery(Transform* parent, const Json& palette);

// A palette colour or the fallback.
// Gentle ripples drifting over a water surface: a repeating light-streak texture on its own
// material, scrolled by ScrollTexture; `repeats` is how often it repeats across the surface.
void AddWaves(GameObject* water, Vector2 repeats);

Color PaletteColor(const Json& palette, const char* key, const char* fallback);
// A repeatable sequence of numbers 0..1 for varied placement.
class SceneryRandom {
public:
    explicit SceneryRandom(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next();
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

}  // namespace td::content
