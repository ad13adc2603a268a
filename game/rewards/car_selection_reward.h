#pragma once
// The garage's shelf of claimed reward cars: when it is shown, every car tile of `allCars` goes to
// the holding area `parent`, switched off; then, in array order, every car whose "CarClaimed" key
// is 1 is switched on and placed into the first of the three tabs of six places that has room
// (`tab1` below 6, `tab2` below 6 with `tab1` full, `tab3` at 5 or fewer with both full); a
// claimed car beyond eighteen stays on, in the holding area. Each tab lays its cars out in a row,
// in the order they arrived.
//
// The shelf's tiles are car tiles: switched on for the first time they start and show their own
// car's lock on the hub's shared unlock buttons. On the frame after the shelf is shown, the car on
// show in the garage shows its lock on them again.
#include <vector>

#include "platform/engine.h"

namespace td {

class Car;

class CarSelectionReward : public Behaviour {
public:
    static constexpr int kPlaces = 6;

    Ref<Transform> tab1, tab2, tab3;
    Ref<Transform> parent;
    std::vector<Ref<Car>> allCars;
    // The distance between two places of a tab's row.
    float placeWidth = 170.f;

    void OnEnable() override;

private:
    void LayOut(Transform* tab) const;
    Sequence ShowLockOfCarOnShow();
};

}  // namespace td
