#pragma once
// The player cars of the level scene (`GamePlay.playerCars`): one per entry of
// assets/cars/player_cars.json, in id order, each under a holder object of its own ("CarHolder<id>")
// and inactive until the gameplay controller activates the car in use. Each car is tagged
// "Player" and carries a dynamic Rigidbody held in place (position x/z and rotation frozen) until
// play starts, its chassis collider, the vehicle physics controller tuned for a parking game, the
// car control and the car settings (camera view, hit shake, headlights).
#include <memory>
#include <vector>

#include "content/levels/car_models.h"
#include "platform/engine.h"

namespace td {
struct SOBrunexExtraSettings;
}

namespace td::content {

// The vehicle set-up of one car: mass, torques, top speed and wheels from its data.
void SetUpVehicle(GameObject* car, const CarModel& model, const CarModelData& data);

// Builds every car of `cars`; returns the car roots in id order, and the built models (the
// garage's tiles take their customisation parts) in `models` when given.
std::vector<GameObject*> BuildPlayerCars(const std::vector<CarModelData>& cars,
                                         const std::shared_ptr<SOBrunexExtraSettings>& tuning,
                                         std::vector<CarModel>* models = nullptr);

}  // namespace td::content
