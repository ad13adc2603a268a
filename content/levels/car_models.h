#pragma once
// The player cars' looks and handling, read from assets/cars/player_cars.json, and the model
// builder: a rounded body with its cabin, windows, bumpers, head and tail lights, four wheel
// transforms carrying every wheel set of the car, and the car's spoilers, made of composite
// meshes. The driving components are added by player_cars.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/rendering.h"

namespace td::content {

// The customisation slots every player car has: body colours, wheel sets and spoilers.
inline constexpr int kCarColorSlots = 5;
inline constexpr int kCarWheelSlots = 5;
inline constexpr int kCarSpoilerSlots = 5;

// One wheel set's look: a tyre, a rim of `rimSize` times the tyre's diameter and `spokes` spokes
// on its outer face (0: a closed disc with a hub cap).
struct WheelSetLook {
    std::string name;
    Color tyre{0.1f, 0.1f, 0.1f, 1.f};
    Color rim{0.75f, 0.77f, 0.8f, 1.f};
    Color spoke{0.75f, 0.77f, 0.8f, 1.f};
    int spokes = 0;
    float rimSize = 0.62f;
};

// One spoiler's look. Kinds: "none" (slot 0 on every car: no spoiler), "lip" (a ducktail on the
// boot lid), "wing" (a low wing on two posts), "high" (a tall wing with end plates), "gt" (a wide
// two-element wing). `bodyPaint` paints it in the car's body material, else in `color`.
struct SpoilerLook {
    std::string name;
    std::string kind = "none";
    bool bodyPaint = false;
    Color color{0.1f, 0.1f, 0.1f, 1.f};
};

struct CarModelData {
    int id = 0;
    std::string name;
    // hatch, sedan, taxi, sports, suv, pickup, van, muscle, police, wagon, micro, supercar
    std::string style = "hatch";
    float length = 4.f, width = 1.8f, height = 1.45f;  // metres, outside the wheels' bulge
    Color body{0.9f, 0.2f, 0.2f, 1.f};                 // the paint the car is built in (colors[0] when given)
    Color cabin{0.95f, 0.95f, 0.95f, 1.f};
    Color trim{0.15f, 0.15f, 0.15f, 1.f};
    float gloss = 0.75f;  // the body paint's gloss
    float wheelRadius = 0.35f;
    // The vehicle: mass (kg), engine torque (N m), brake torque (N m), top speed (km/h), all per
    // wheel; the handbrake's torque on each rear wheel (0: the brake torque).
    float mass = 1200.f, maxEngineTorque = 250.f, brakeTorque = 2800.f, topSpeed = 45.f;
    float handbrakeTorque = 0.f;
    // The follow camera's level view for this car, and the shake of a hit.
    float cameraDistance = 7.5f, cameraHeight = 3.3f, hitIntensity = 0.6f;
    // The customisations: kCarColorSlots body colours, the wheel sets and the spoilers (slot 0
    // of each is what the car wears new). Empty for scenery cars: one plain wheel set, no spoiler.
    std::vector<Color> colors;
    std::vector<WheelSetLook> wheelSets;
    std::vector<SpoilerLook> spoilers;
};

// The car list; an entry with a bad value is refused with the file and entry named in `error`,
// and the list is empty.
std::vector<CarModelData> ParseCarModels(const std::string& text, const std::string& label,
                                         std::string& error);
// assets/cars/player_cars.json beside the resource folder; logs and returns nothing on error.
std::vector<CarModelData> LoadCarModels();

// The text of assets/cars/<file> beside the resource folder; nullopt (logged) when unreadable.
std::optional<std::string> ReadCarsAsset(const std::string& file);

// The body material of colour `slot` of a car (the car's own paint, one material per colour).
std::shared_ptr<Material> CarColorMaterial(const CarModelData& car, int slot);

// The parts of a built model the driving components and the garage need.
struct CarModel {
    GameObject* root = nullptr;
    GameObject* body = nullptr;        // the painted body; its material is the body material
    GameObject* headLights = nullptr;  // headlight glow and lamps, switched for night themes
    GameObject* brakeLights = nullptr;
    GameObject* reverseLights = nullptr;  // off; the brake rule lights it while reversing
    // The four wheel transforms the vehicle turns and spins: front left, front right, rear left,
    // rear right. Every wheel set hangs under them, so the vehicle moves whichever set shows.
    std::vector<GameObject*> wheels;
    // wheelSets[set][corner]: that set's wheel model at each of the four wheels; set 0 shows.
    std::vector<std::vector<GameObject*>> wheelSets;
    // One object per spoiler slot (slot 0 is empty: no spoiler); only slot 0 is active.
    std::vector<GameObject*> spoilers;
    std::shared_ptr<Material> bodyMaterial;
};

// Builds a car standing on its wheels at the origin of `parent`, facing +z.
CarModel BuildCarModel(const CarModelData& car, Transform* parent);

}  // namespace td::content
