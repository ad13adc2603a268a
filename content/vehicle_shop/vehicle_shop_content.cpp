#include "content/vehicle_shop/vehicle_shop_content.h"

#include <string>
#include <vector>

#include "content/vehicle_shop/vehicle_shop_builder.h"
#include "game/flow/game_play.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"

namespace td::content {

namespace {

// The first object named `name` at or below `root` (inactive ones included).
GameObject* FindBelow(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->name == name) return root->gameObject();
    for (Transform* child : root->children()) {
        if (GameObject* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

// The car's customisation parts as the car builder hangs them: wheel set k is the "WheelSet" + k
// model under each of the four wheels the vehicle turns, spoiler k the object "Spoiler" + k, and
// the painted parts the renderers sharing the body's material.
void FindParts(ShopCar& shop) {
    GameObject* car = shop.car;
    if (!car) return;
    if (const VehicleController* vehicle = car->GetComponent<VehicleController>()) {
        const Ref<Transform>* wheels[] = {&vehicle->frontLeftWheel, &vehicle->frontRightWheel, &vehicle->rearLeftWheel,
                                         &vehicle->rearRightWheel};
        for (int k = 0; k < Vehicle::kOptions; ++k) {
            std::vector<GameObject*> models;
            for (const Ref<Transform>* wheel : wheels) {
                if (GameObject* model = FindBelow(wheel->get(), "WheelSet" + std::to_string(k))) models.push_back(model);
            }
            shop.wheelSets.push_back(std::move(models));
        }
    }
    for (int k = 0; k < Vehicle::kOptions; ++k) shop.spoilers.push_back(FindBelow(car->transform(), "Spoiler" + std::to_string(k)));
    GameObject* body = FindBelow(car->transform(), "Body");
    const Renderer* bodyRenderer = body ? body->GetComponent<Renderer>() : nullptr;
    const std::shared_ptr<Material> paint = bodyRenderer ? bodyRenderer->sharedMaterial() : nullptr;
    if (!paint) return;
    for (Renderer* r : car->GetComponentsInChildren<Renderer>(true)) {
        if (r->sharedMaterial() == paint) shop.bodyRenderers.push_back(r);
    }
}

}  // namespace

void AddVehicleShop(GamePlay& play, const ContentAssets& assets) {
    const CarCatalogue* catalogue = assets.cars.get();
    if (!catalogue || catalogue->empty()) {
        Log::Error("VehicleShop: no car catalogue; the level has no vehicle shop");
        return;
    }
    if (catalogue->size() != static_cast<int32_t>(play.playerCars.size())) {
        Log::Error("VehicleShop: the catalogue lists ", catalogue->size(), " cars but the level has ",
                   play.playerCars.size(), "; the shop offers the cars both have");
    }
    std::vector<ShopCar> cars;
    for (size_t i = 0; i < play.playerCars.size() && i < catalogue->cars.size(); ++i) {
        const CarRecord& record = catalogue->cars[i];
        ShopCar car;
        car.car = play.playerCars[i];
        car.name = record.veheicleName;
        car.label = record.name;
        car.imageFolder = "Car" + std::to_string(record.id);
        car.uLock = record.uLock;
        car.price = record.price;
        car.ownedFromStart = record.unlockedFlag;
        FindParts(car);
        cars.push_back(std::move(car));
    }
    // The shop sells out after this many cash or video cars; more could never be bought.
    int32_t forSale = 0;
    for (const ShopCar& car : cars) forSale += !car.ownedFromStart && car.uLock != UnlockType::achivement ? 1 : 0;
    if (forSale > VehicleSelection::kCarsForSale) {
        Log::Error("Config/car_catalogue.json: ", forSale, " cars are sold for cash or videos in the vehicle shop, which sells out after ",
                   VehicleSelection::kCarsForSale, "; the rest can never be bought");
    }
    BuildVehicleShop(play, cars);
}

}  // namespace td::content
