#include "content/vehicle_shop/vehicle_shop_content.h"

#include <string>
#include <vector>

#include "content/vehicle_shop/vehicle_shop_builder.h"
#include "game/flow/game_play.h"
#include "game/vehicle_shop/vehicle_selection.h"
#include "platform/log.h"

namespace td::content {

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
