/*
 * Builds the ground and the car that the vehicle tests drive. The car's root carries the rigidbody
 * and the controller, while the collider and the wheel models are children linked to it.
 */
#pragma once
// A small car on a flat ground for the vehicle tests: 1200 kg, a 1.8 x 0.7 x 4.2 m chassis box,
// four wheel models of radius 0.35 at x = +-0.8, z = +-1.35.
#include "engine/core/world.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace td::test {

inline GameObject* MakeFlatGround() {
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 m thick, so its centre at -0.5 puts the top face at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    return ground;
}

inline VehicleController* MakeCar(Vector3 position = {0, 0.9f, 0}, float headingDeg = 0.f) {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Player";
    car->transform()->SetPosition(position);
    car->transform()->SetRotation(Quaternion::Euler(0, headingDeg, 0));
    auto* body = GameObject::Create("Body", car->transform());
    body->AddComponent<BoxCollider>()->size = {1.8f, 0.7f, 4.2f};
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200.f;
    rb->centerOfMass = {0, -0.2f, 0};
    auto* v = car->AddComponent<VehicleController>();
    // Slots, positions and names are matched by index, so all three arrays must keep the order
    // front left, front right, rear left, rear right.
    Ref<Transform>* slots[4] = {&v->frontLeftWheel, &v->frontRightWheel, &v->rearLeftWheel,
                                &v->rearRightWheel};
    const Vector3 at[4] = {
        {-0.8f, -0.3f, 1.35f}, {0.8f, -0.3f, 1.35f}, {-0.8f, -0.3f, -1.35f}, {0.8f, -0.3f, -1.35f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = GameObject::Create(names[i], car->transform());
        // At the default height of 0.9 the wheel centres start at 0.9 - 0.3 = 0.6 m.
        wheel->transform()->SetLocalPosition(at[i]);
        *slots[i] = wheel->transform();
    }
    return v;
}

}  // namespace td::test
