#include "content/vehicle_shop/vehicle_shop_content.h"

#include <string>
#include <vector>

#include "content/levels/car_models.h"
#include "content/vehicle_shop/vehicle_shop_builder.h"
#include "game/flow/game_play.h"
#include "game/vehicle_shop/vehicle_names.h"
#include "platform/log.h"

namespace td::content {

namespace {

// The vehicle the shop gives every new player.
constexpr size_t kStarterVehicle = 4;

struct Sale {
    UnlockType uLock;
    int32_t price;
};

// How each car is sold (temporary table until the catalogue carries it).
Sale SaleOf(size_t index) {
    switch (index) {
        case 0: return {UnlockType::coins, 1500};
        case 1: return {UnlockType::add, 3};
        case 2: return {UnlockType::coins, 3000};
        case 3: return {UnlockType::add, 3};
        default: return {UnlockType::achivement, static_cast<int32_t>(index) * 3};
    }
}

}  // namespace

void AddVehicleShop(GamePlay& play, const ContentAssets& /*assets*/) {
    const std::vector<CarModelData> models = LoadCarModels();
    std::vector<ShopCar> cars;
    std::vector<std::string> names;
    for (size_t i = 0; i < play.playerCars.size(); ++i) {
        ShopCar car;
        car.car = play.playerCars[i];
        const CarModelData* model = i < models.size() ? &models[i] : nullptr;
        car.label = model ? model->name : "Car " + std::to_string(i);
        car.name = car.label;
        if (const std::string problem = VehicleNameProblem(car.name, names); !problem.empty()) {
            const std::string fallback = "Vehicle" + std::string(1, static_cast<char>('A' + i % 26));
            Log::Error("assets/cars/player_cars.json: car ", i, " \"", car.name, "\": ", problem,
                       "; the shop keeps it as ", fallback);
            car.name = fallback;
        }
        names.push_back(car.name);
        car.imageFolder = "Car" + std::to_string(model ? model->id : static_cast<int>(i));
        const Sale sale = SaleOf(i);
        car.uLock = sale.uLock;
        car.price = sale.price;
        car.ownedFromStart = i == kStarterVehicle;
        cars.push_back(std::move(car));
    }
    BuildVehicleShop(play, cars);
}

}  // namespace td::content
