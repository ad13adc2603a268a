/*
 * Pairs each player car with the catalogue record and the built model of the same index, and
 * passes the resulting list to BuildVehicleShop. The position in that list is the vehicle index,
 * so cars are added in level order and none is skipped. A missing or empty catalogue ends the work
 * without a shop; the other mismatches are logged and the shop is still built.
 */
#include "content/vehicle_shop/vehicle_shop_content.h"

#include <string>
#include <vector>

#include "content/vehicle_shop/vehicle_shop_builder.h"
#include "game/flow/game_play.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/log.h"
#include "platform/rendering.h"

namespace td::content {

namespace {

// The car's customisation parts from its built model: wheel set k's four models, spoiler k, the
// renderers painted in the body material, and the body material of each colour option.
void TakeParts(ShopCar& shop, const CarModel& model, const CarModelData* data) {
    shop.wheelSets = model.wheelSets;
    shop.spoilers = model.spoilers;
    if (const std::shared_ptr<Material>& paint = model.bodyMaterial; paint && model.root) {
        // A renderer counts as bodywork if it shares the very material object of the paint; one
        // with a separate copy of it is left out.
        for (Renderer* r : model.root->GetComponentsInChildren<Renderer>(true)) {
            if (r->sharedMaterial() == paint) shop.bodyRenderers.push_back(r);
        }
    }
    // Without look data the colour list stays empty, while wheels and spoilers are already taken.
    if (!data) return;
    for (int k = 0; k < Vehicle::kOptions; ++k) shop.colors.push_back(CarColorMaterial(*data, k));
}

}  // namespace

void AddVehicleShop(GamePlay& play, const ContentAssets& assets, const std::vector<CarModel>& models) {
    const CarCatalogue* catalogue = assets.cars.get();
    if (!catalogue || catalogue->empty()) {
        Log::Error("VehicleShop: no car catalogue; the level has no vehicle shop");
        return;
    }
    // With 8 records and 6 player cars, the loop below stops at the shorter list and makes entries
    // 0 to 5.
    if (catalogue->size() != static_cast<int32_t>(play.playerCars.size())) {
        Log::Error("VehicleShop: the catalogue lists ", catalogue->size(), " cars but the level has ",
                   play.playerCars.size(), "; the shop offers the cars both have");
    }
    const std::vector<CarModelData> looks = LoadCarModels();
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
        // A car beyond the end of the models still gets its entry, only without parts, so later
        // indices do not shift.
        if (i < models.size()) TakeParts(car, models[i], i < looks.size() ? &looks[i] : nullptr);
        cars.push_back(std::move(car));
    }
    // The shop sells out after this many cash or video cars; more could never be bought.
    int32_t forSale = 0;
    for (const ShopCar& car : cars)
        forSale += !car.ownedFromStart && car.uLock != UnlockType::achivement ? 1 : 0;
    if (forSale > VehicleSelection::kCarsForSale) {
        Log::Error("Config/car_catalogue.json: ", forSale,
                   " cars are sold for cash or videos in the vehicle shop, which sells out after ",
                   VehicleSelection::kCarsForSale, "; the rest can never be bought");
    }
    BuildVehicleShop(play, cars);
}

}  // namespace td::content
