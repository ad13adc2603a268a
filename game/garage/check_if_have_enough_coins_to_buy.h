#pragma once
// The shop nudge's scan: when the level scene is created, the cheapest cash price of a car and of
// a steering wheel the player does not own yet, published in two single-value assets for the
// nudge (ShopEmphasisController) to compare with the balance before its first frame. No price:
// 2147483647, which no balance reaches.
//
// Scene contract: `_carsHolder` is the parent of the car tiles, `_steersHolder` of the
// steering-wheel tiles; the two assets are shared with the nudge.
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/flow/so_var_int.h"
#include "game/garage/car.h"
#include "game/garage/steer.h"
#include "platform/engine.h"

namespace td {

class CheckIfHaveEnoughCoinsToBuy : public Behaviour {
public:
    static constexpr int32_t kNoPrice = INT32_MAX;

    Ref<Transform> _carsHolder;
    Ref<Transform> _steersHolder;
    std::shared_ptr<SOVarInt> _soCheapestCar;
    std::shared_ptr<SOVarInt> _soCheapestSteer;
    int32_t _cheapestCar = kNoPrice;
    int32_t _cheapestSteer = kNoPrice;
    std::vector<Ref<Car>> _listCars;
    std::vector<Ref<Steer>> _listSteer;

    void Awake() override;
};

}  // namespace td
