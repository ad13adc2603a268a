// Physics: the world-wide settings and queries of the current World's physics world.
#include "engine/physics/physics_world.h"

namespace td {

// The settings live in the current World's physics world, so even reading one creates that world
// on first use, and another World has its own values.
Vector3 Physics::gravity() {
    return PhysicsWorld::Get().Gravity();
}
void Physics::SetGravity(Vector3 g) {
    PhysicsWorld::Get().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Get().queriesHitTriggers = value;
}

namespace {
// UseGlobal is resolved at the time of the query, so a changed setting affects the next query.
bool HitsTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return PhysicsWorld::Get().queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // With the last argument false the list holds at most the nearest hit. On a miss, hit keeps
    // what the caller had in it.
    auto hits =
        PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    // Passing true asks for every hit, nearest first, where Raycast stops at one.
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers),
                                       true);
}

// Both rows are written so the pair reads the same in either order. Ignoring layers 3 and 5 sets
// bit 5 of ignoredLayers[3] and bit 3 of ignoredLayers[5]. A layer outside 0 to 31 changes
// nothing, which also keeps the shifts and indexes in range.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    const uint32_t bit2 = 1u << layer2, bit1 = 1u << layer1;
    if (ignore) {
        w.ignoredLayers[layer1] |= bit2;
        w.ignoredLayers[layer2] |= bit1;
    } else {
        w.ignoredLayers[layer1] &= ~bit2;
        w.ignoredLayers[layer2] &= ~bit1;
    }
}

// A layer outside 0 to 31 gives false, since LayersMeet() lets such layers meet.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Get().LayersMeet(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace td
