// VehicleController: a car on the physics world's raycast vehicle while it runs.
#include "engine/physics/physics_world.h"
#include "platform/vehicle.h"

namespace td {

void VehicleController::StartEngine() {
    state.engineRunning = true;
}

void VehicleController::KillEngine() {
    state.engineRunning = false;
    state.engineRamp = 0.f;
}

void VehicleController::OnEnable() {
    PhysicsWorld::Get().AddVehicle(*this);
}

void VehicleController::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveVehicle(*this);
}

}  // namespace td
