/*
 * Turns car data into cars ready to drive. For each entry BuildPlayerCars makes a holder, builds
 * the model under it, lets SetUpVehicle add the body, chassis collider and wheel physics, then
 * adds the control and the settings and switches the car off. All cars share the one tuning
 * object.
 */
#include "content/levels/player_cars.h"

#include "game/driving/car_controller.h"
#include "game/driving/car_settings.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace td::content {

void SetUpVehicle(GameObject* car, const CarModel& model, const CarModelData& data) {
    auto* body = car->AddComponent<Rigidbody>();
    body->mass = data.mass;
    body->drag = 0.05f;
    body->angularDrag = 0.5f;
    // Kept below the wheel's top, at 0.28 for a radius of 0.35, so that the car resists tipping
    // over in turns.
    body->centerOfMass = {0, data.wheelRadius * 0.8f, 0};
    // Drawn (and followed by the camera) between physics steps, so it glides every frame.
    body->interpolation = RigidbodyInterpolation::Interpolate;
    // Standing on the start mark: it may settle on its wheels but not roll away before play.
    body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                        RigidbodyConstraints::FreezeRotation;
    auto* chassis = car->AddComponent<BoxCollider>();
    const float floorY = data.wheelRadius * 0.6f;
    // The lift of 0.05 and the 0.1 taken off the height raise only the underside; the top stays at
    // the car's height. With radius 0.35 and height 1.4, floorY is 0.21 and the box runs from 0.31
    // to 1.4, leaving the wheels to carry the car.
    chassis->center = {0, (floorY + data.height) / 2.f + 0.05f, 0};
    chassis->size = {data.width, data.height - floorY - 0.1f, data.length};
    chassis->material.dynamicFriction = 0.3f;
    chassis->material.staticFriction = 0.3f;

    auto* vehicle = car->AddComponent<VehicleController>();
    vehicle->topSpeed = data.topSpeed;
    vehicle->maxEngineTorque = data.maxEngineTorque;
    vehicle->brakeTorque = data.brakeTorque;
    // A handbrake torque of zero or less counts as not given, and the foot brake's value is used.
    vehicle->handbrakeTorque = data.handbrakeTorque > 0.f ? data.handbrakeTorque : data.brakeTorque;
    vehicle->engineRampTime = 0.35f;
    vehicle->driveType = VehicleDrive::AllWheels;
    vehicle->maxSteerAngle = 36.f;
    vehicle->steerAngleAtTopSpeed = 18.f;
    vehicle->steerSpeed = 5.f;
    vehicle->wheelRadius = data.wheelRadius;
    vehicle->tyreGrip = 2.2f;
    vehicle->rollInfluence = 0.05f;
    // The model's wheel order is fixed: front left, front right, rear left, rear right. Another
    // order would steer or drive the wrong wheels.
    vehicle->frontLeftWheel = model.wheels[0]->transform();
    vehicle->frontRightWheel = model.wheels[1]->transform();
    vehicle->rearLeftWheel = model.wheels[2]->transform();
    vehicle->rearRightWheel = model.wheels[3]->transform();
}

std::vector<GameObject*> BuildPlayerCars(const std::vector<CarModelData>& cars,
                                         const std::shared_ptr<SOBrunexExtraSettings>& tuning,
                                         std::vector<CarModel>* models) {
    std::vector<GameObject*> roots;
    // The result keeps the order of the input, with no sorting here, so the caller must pass the
    // cars in id order.
    for (const CarModelData& data : cars) {
        GameObject* holder = GameObject::Create("CarHolder" + std::to_string(data.id));
        CarModel model = BuildCarModel(data, holder->transform());
        GameObject* car = model.root;
        car->tag = "Player";
        SetUpVehicle(car, model, data);
        auto* control = car->AddComponent<CarController>();
        control->_extraSettings = tuning;
        auto* settings = car->AddComponent<CarSettings>();
        settings->distance = data.cameraDistance;
        settings->height = data.cameraHeight;
        settings->hitIntensity = data.hitIntensity;
        settings->headLights = model.headLights;
        model.brakeLights->SetActive(false);
        car->SetActive(false);
        // The car itself is returned, not its holder, so activating an entry shows the car.
        roots.push_back(car);
        // Appended without clearing: indices match the returned roots only if the vector came in
        // empty.
        if (models) models->push_back(model);
    }
    return roots;
}

}  // namespace td::content
