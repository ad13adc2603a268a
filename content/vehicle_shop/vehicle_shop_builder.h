#pragma once
// The vehicle shop of the level scene (the second garage style): the shop panel over the lower part
// of the screen with its two tabs, one entry per player car, the customisation menus and the main
// action button, the camera stand the follow camera looks from while the panel is open, and the
// car button of the level bound to open it.
#include <memory>
#include <string>
#include <vector>

#include "game/vehicle_shop/vehicle.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace td {
class GamePlay;
class VehicleSelection;
}  // namespace td

namespace td::content {

// What the shop needs of one player car: how it is sold, its key stem, and its parts.
struct ShopCar {
    std::string name;         // the vehicle's store-key stem (checked: vehicle_names.h)
    std::string label;        // shown on the entry
    std::string imageFolder;  // "CarData/" + imageFolder + "/Color|Wheel|Spoiler/" + slot
    UnlockType uLock = UnlockType::coins;
    int32_t price = 0;
    bool ownedFromStart = false;
    GameObject* car = nullptr;
    std::vector<Renderer*> bodyRenderers;
    std::vector<std::shared_ptr<Material>> colors;    // one per colour option
    std::vector<std::vector<GameObject*>> wheelSets;  // one list of models per wheel option
    std::vector<GameObject*> spoilers;                // one per spoiler option (null: none)
};

// Builds the shop over `cars` (index = vehicle index = player car index). Each car's CarSettings
// gets its entry. Returns the shop.
VehicleSelection* BuildVehicleShop(GamePlay& play, const std::vector<ShopCar>& cars);

}  // namespace td::content
