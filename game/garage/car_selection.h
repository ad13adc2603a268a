#pragma once
// The car tab of the garage: one Car tile per car. Tapping a tile previews that car; an owned
// car also becomes the car in use, which the next level drives. A locked car is bought with cash
// or unlocked with rewarded videos ("car_newSelection_unlock") through the hub's shared unlock
// buttons. Every purchase stores the cash (or the video count) and the ownership in one store
// transaction.
//
// Reach it through CarSelection::ins. Scene contract: the Car tiles are children of the panel
// (inactive ones included, in id order); the hub (SelectionUI::ins) exists.
#include <cstdint>
#include <vector>

#include "game/garage/car.h"
#include "platform/engine.h"

namespace td {

class CarSelection : public Behaviour {
public:
    static inline Ref<CarSelection> ins;

    static constexpr float kRefreshWait = 0.01f;  // game seconds

    std::vector<Ref<GameObject>> allCar_Models;
    std::vector<Ref<Car>> allCars;
    Ref<Car> clicked_Car;
    int32_t clicked_CarIndex = 0;
    SequenceHandle temp;

    // "currentCar_InUse" (checked against the tiles: out of range or of another type reads 0,
    // logged) and "currentCash".
    int32_t current_InUse() const;
    void SetCurrent_InUse(int32_t value) const;
    int32_t totalCoins() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void UpdateCar_OnClick(int index);
    void UpdateTickMark(int index);
    void OpenCarSelection();
    void Buy_Click();
    void Buy_ClickPrice();
    void Buy_ClickVideo();
    void OnVideoWatched();
    void UnlockCar();
    void BackToGame();
    void ApplyColours_ToAllCars();
    void UpdateCar_OnClick_delay();

    // The tile of car `index`, or null.
    Car* TileAt(int32_t index) const;
    // The car in use's tile (the customisation catalogues apply their items to it), or null.
    Car* CarInUse() const;

    Sequence RefreshInUse();

private:
    void BuyWithCash(int32_t price);
    void AskForVideo();
};

}  // namespace td
