#include "engine/physics/physics_world.h"

#include "backends/bullet/bullet_physics_world.h"

namespace td {

PhysicsWorld& PhysicsWorld::Get() { return World::Current().System<BulletPhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<BulletPhysicsWorld>() : nullptr;
}

}  // namespace td
