/*
 * Refills the shelf of claimed cars each time it is enabled. One pass pulls every tile back to the
 * holding area, a second deals the claimed ones into tabs, then each tab is laid out.
 */
#include "game/rewards/car_selection_reward.h"

#include "game/flow/player_keys.h"
#include "game/garage/car.h"
#include "game/garage/car_selection.h"

namespace td {

namespace {

int Held(const Ref<Transform>& tab) {
    return tab ? tab->childCount() : 0;
}

}  // namespace

void CarSelectionReward::OnEnable() {
    for (const Ref<Car>& car : allCars) {
        if (!car) continue;
        // All tiles leave the tabs before any is placed, so places filled on an earlier showing
        // are not counted again.
        car->transform()->SetParent(parent.get(), false);
        car->gameObject()->SetActive(false);
    }
    for (const Ref<Car>& car : allCars) {
        if (!car || Keys::CarClaimed(car->id).Get() != 1) continue;
        car->gameObject()->SetActive(true);
        Transform* into = nullptr;
        // With empty tabs and eight claimed cars, six go to `tab1` and two to `tab2`.
        if (tab1 && Held(tab1) < kPlaces) {
            into = tab1;
        } else if (tab2 && Held(tab1) == kPlaces && Held(tab2) < kPlaces) {
            into = tab2;
        } else if (tab3 && Held(tab1) == kPlaces && Held(tab2) == kPlaces && Held(tab3) <= kPlaces - 1) {
            into = tab3;
        }
        if (into) car->transform()->SetParent(into, false);
    }
    for (Transform* tab : {tab1.get(), tab2.get(), tab3.get()}) LayOut(tab);
    StartSequence(ShowLockOfCarOnShow());
}

Sequence CarSelectionReward::ShowLockOfCarOnShow() {
    co_await Wait::NextFrame();  // the tiles switched on have started
    if (CarSelection* cars = CarSelection::ins)
        if (Car* shown = cars->clicked_Car) shown->UpdateMyLockStatus();
}

void CarSelectionReward::LayOut(Transform* tab) const {
    if (!tab) return;
    const int n = tab->childCount();
    for (int i = 0; i < n; ++i) {
        if (RectTransform* place = tab->GetChild(i)->gameObject()->rectTransform()) {
            // Centres six places on zero: at 170 apart, index 0 sits at (0 - 2.5) * 170 = -425 and
            // index 5 at 425.
            place->anchoredPosition = {
                (static_cast<float>(i) - static_cast<float>(kPlaces - 1) / 2.f) * placeWidth, 0.f};
        }
    }
}

}  // namespace td
