#pragma once
// The one car catalogue: what every car costs and earns, for both garage styles and the rewards.
// One record per car; a record's position is the car's number everywhere: the index of its model
// in the level's player-car list (`GamePlay.playerCars`), the value stored under "ActivatedCar",
// the garage tile's `id`, and the vehicle shop's vehicle index.
//
// Looks (body colours, wheel models, spoiler models) belong to the car models; the catalogue holds
// the prices and flags. Loaded from assets/Resources/Config/car_catalogue.json by
// content/config/car_catalogue_config; docs/garage.md describes the file and the stored keys.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/garage/garage_style.h"

namespace td {

// How a first-style garage item is unlocked (nested in `Car` and `Steer`).
enum class PriceType : int32_t { Coins = 0, Videos = 1, Vip = 2 };

// How a vehicle-shop car is acquired.
enum class UnlockType : int32_t { coins = 0, add = 1, achivement = 2 };

struct CarRecord {
    static constexpr int32_t kColors = 5;
    static constexpr int32_t kWheels = 5;
    static constexpr int32_t kMaxSpoilers = 5;

    int32_t id = 0;
    std::string name;  // shown on the tiles

    // First-style garage (the hub's car catalogue).
    PriceType priceType = PriceType::Coins;
    int32_t coins_required = 0;      // cash price while the remote switch NewShop is off
    int32_t NewCoins_required = 0;   // cash price while NewShop is on
    int32_t videos_required = 0;     // rewarded videos that unlock the car
    int32_t Oldvideos_required = 0;  // video count shown on the tile's tag while NewShop is off

    // Second-style garage (the vehicle shop).
    std::string veheicleName;  // stem of the shop's keys; see docs/garage.md for the rule
    UnlockType uLock = UnlockType::coins;
    int32_t price = 0;          // cash price (coins) or number of videos (add)
    bool unlockedFlag = false;  // owned from the start in the shop

    // Rewards: offered by the car fill reward after a won level, and by the level-up bar.
    bool fillReward = false;
    bool levelReward = false;

    // Customisation prices per slot (cash, NewShop on; one rewarded video otherwise). Slot 0 is
    // owned by every car and costs 0. Five colours and five wheel sets; up to five spoilers.
    std::array<int32_t, kColors> colorPrices{};
    std::array<int32_t, kWheels> wheelPrices{};
    std::vector<int32_t> spoilerPrices;

    // The cash price the first-style garage asks, by the NewShop switch.
    int32_t CashPrice(bool newShop) const { return newShop ? NewCoins_required : coins_required; }
};

struct CarCatalogue {
    std::vector<CarRecord> cars;

    int32_t size() const { return static_cast<int32_t>(cars.size()); }
    bool empty() const { return cars.empty(); }
    // The record of car `id`, or null when there is none.
    const CarRecord* Find(int32_t id) const;
    // The ids of the reward cars, in catalogue order.
    std::vector<int32_t> FillRewardCars() const;
    std::vector<int32_t> LevelRewardCars() const;
};

// The purchase rules every garage and reward shares.
// A balance equal to the price buys (the garage and the shop nudge agree).
inline bool CanAfford(int32_t balance, int32_t price) {
    return balance >= price;
}
// Videos unlock once the count reaches the requirement, also when it is already past it.
inline bool VideosReached(int32_t watched, int32_t required) {
    return watched >= required;
}

}  // namespace td
