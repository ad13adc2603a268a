#pragma once
// The player cars' looks and handling, read from assets/cars/player_cars.json, and the model
// builder: a body with its cabin, windows, bumpers, four wheels, headlights and brake lights,
// made of composite meshes. The driving components are added by player_cars.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/rendering.h"

namespace td::content {

struct CarModelData {
    int id = 0;
    std::string name;
    std::string style = "hatch";  // hatch, sedan, taxi, sports, suv, pickup, van, muscle
    float length = 4.f, width = 1.8f, height = 1.45f;  // metres, outside the wheels' bulge
    Color body{0.9f, 0.2f, 0.2f, 1.f};
    Color cabin{0.95f, 0.95f, 0.95f, 1.f};
    Color trim{0.15f, 0.15f, 0.15f, 1.f};
    float wheelRadius = 0.35f;
    // The vehicle: mass (kg), engine torque (N m), brake torque (N m), top speed (km/h), all per
    // wheel; the handbrake's torque on each rear wheel (0: the brake torque).
    float mass = 1200.f, maxEngineTorque = 250.f, brakeTorque = 2800.f, topSpeed = 45.f;
    float handbrakeTorque = 0.f;
    // The follow camera's level view for this car, and the shake of a hit.
    float cameraDistance = 7.5f, cameraHeight = 3.3f, hitIntensity = 0.6f;
};

// The car list; an entry with a bad value is refused with the file and entry named in `error`,
// and the list is empty.
std::vector<CarModelData> ParseCarModels(const std::string& text, const std::string& label, std::string& error);
// assets/cars/player_cars.json beside the resource folder; logs and returns nothing on error.
std::vector<CarModelData> LoadCarModels();

// The parts of a built model the driving components need.
struct CarModel {
    GameObject* root = nullptr;
    GameObject* body = nullptr;        // the painted body; its material is the body material
    GameObject* headLights = nullptr;  // headlight glow and lamps, switched for night themes
    GameObject* brakeLights = nullptr;
    GameObject* reverseLights = nullptr;  // off; the brake rule lights it while reversing
    std::vector<GameObject*> wheels;   // front left, front right, rear left, rear right
    std::shared_ptr<Material> bodyMaterial;
};

// Builds a car standing on its wheels at the origin of `parent`, facing +z.
CarModel BuildCarModel(const CarModelData& car, Transform* parent);

}  // namespace td::content
