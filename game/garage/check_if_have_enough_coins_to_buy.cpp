#include "game/garage/check_if_have_enough_coins_to_buy.h"

#include "game/garage/garage_controls.h"
#include "platform/log.h"

namespace td {

// The tiles that are active themselves, in hierarchy order (their panels wait inactive for the
// hub's start-up). The price the garage asks right now: the NewShop price while that switch is on, so that
// the nudge never promises what the garage then refuses.
void CheckIfHaveEnoughCoinsToBuy::Awake() {
    const bool newShop = garage::NewShop();
    _listCars.clear();
    _cheapestCar = kNoPrice;
    if (Transform* holder = _carsHolder)
        for (Car* car : holder->GetComponentsInChildren<Car>(true))
            if (car->gameObject()->activeSelf()) _listCars.push_back(car);
    for (Car* car : _listCars) {
        if (!car || car->priceType == PriceType::Videos || car->id == 0 || car->unlocked() == 1) continue;
        const int32_t price = newShop ? car->NewCoins_required : car->coins_required;
        if (price != 0 && price < _cheapestCar) _cheapestCar = price;
    }
    _listSteer.clear();
    _cheapestSteer = kNoPrice;
    if (Transform* holder = _steersHolder)
        for (Steer* steer : holder->GetComponentsInChildren<Steer>(true))
            if (steer->gameObject()->activeSelf()) _listSteer.push_back(steer);
    for (Steer* steer : _listSteer) {
        if (!steer || steer->priceType == Steer::PriceType::Videos || steer->unlocked() == 1) continue;
        const int32_t price = newShop ? steer->NewCoins_required : steer->coins_required;
        if (price != 0 && price < _cheapestSteer) _cheapestSteer = price;
    }
    if (_soCheapestCar) _soCheapestCar->Value = _cheapestCar;
    if (_soCheapestSteer) _soCheapestSteer->Value = _cheapestSteer;
    Log::Info("<size=22><color=lime>Cheapest values loaded!</color></size>");
}

}  // namespace td
