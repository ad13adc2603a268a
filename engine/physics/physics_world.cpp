/*
 * Makes each World's physics world on demand from one factory shared by the whole process, which
 * must be installed before the first Get().
 */
#include "engine/physics/physics_world.h"

#include <cstdlib>
#include <utility>

#include "platform/log.h"

namespace td {
namespace {
PhysicsWorld::Factory& InstalledFactory() {
    // A local static is built on the first call, so the factory can be installed even during
    // static initialisation.
    static PhysicsWorld::Factory factory;
    return factory;
}
}  // namespace

void PhysicsWorld::InstallFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

PhysicsWorld& PhysicsWorld::Get() {
    World& world = World::Current();
    if (PhysicsWorld* existing = world.FindSystem<PhysicsWorld>()) return *existing;
    // An empty factory and one that returns null both end in the abort below.
    std::unique_ptr<PhysicsWorld> made = InstalledFactory() ? InstalledFactory()() : nullptr;
    if (!made) {
        Log::Error("physics: no physics backend is installed (the app installs one at start-up)");
        std::abort();
    }
    return world.InstallSystem<PhysicsWorld>(std::move(made));
}

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace td
