#pragma once
// One car of the vehicle shop: its entry in the shop's lists, the drivable car it stands for, how
// it is acquired, whether it is owned, and its three customisation kinds (body colour, wheels,
// spoiler) with five options each. It keeps the car's owned state and its unlocked and selected
// options in the store, puts the option pictures on the shop's option buttons, shows the selected
// wheel and spoiler models and body colour on the car, and freezes the car while the shop shows it.
//
// Stored keys (N = veheicleName, k = option): N (1 = owned), N + "SelectedColorId" /
// "SelectedWheelId" / "SelectedSpoilerId", "Unlocked" / "UnlockedWheel" / "UnlockedSpoiler" + N + k.
// N is a store key of its own: the car catalogue's name rule keeps it from spelling any other key.
//
// Scene contract: `vehicle` is the drivable car (its Rigidbody is frozen and freed here); the option
// records hold the shop's option images, whose parent has the lock mark as child 1 and the selection
// frame as child 2; `colorMaterials` holds the body material of each colour option, put on the
// `bodyRenderers`. Missing references skip their step.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/garage/car_catalogue.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace td {

class VehicleSelection;

enum class VehicleColorStatus : int32_t { locked = 0, unlocked = 1 };
enum class VehicleWheelStatus : int32_t { locked = 0, unlocked = 1 };
enum class VehicleSpoilerStatus : int32_t { locked = 0, unlocked = 1 };

struct VehicleColorImages {
    VehicleColorStatus status = VehicleColorStatus::locked;
    bool selected = false;
    Ref<Image> vehicleColorImage;
};

struct VehicleWheelImages {
    VehicleWheelStatus status = VehicleWheelStatus::locked;
    bool selected = false;
    Ref<Image> vehicleWheelImage;
    // This option's wheel models on the car.
    std::vector<Ref<GameObject>> Wheel;
};

struct VehicleSpoilerImages {
    VehicleSpoilerStatus status = VehicleSpoilerStatus::locked;
    bool selected = false;
    Ref<Image> vehicleSpoilerImage;
    // This option's spoiler model on the car (none: the car has no spoiler in this slot).
    Ref<GameObject> spoiler;
};

class Vehicle : public Behaviour {
public:
    static constexpr int kOptions = 5;

    UnlockType uLock = UnlockType::coins;
    // The drivable car.
    Ref<GameObject> vehicle;
    // Price, video progress or earning condition on the entry.
    Ref<Text> priceTxt;
    Ref<GameObject> lockImgObj;
    Ref<GameObject> highLightImgObj;
    Ref<GameObject> tickImgObj;
    // The stem of every stored key of the car.
    std::string veheicleName;
    // The folder of its option pictures under "CarData/" (the name is a store key and cannot
    // double as the catalogue's folder name "Car" + id, which is the first garage's key).
    std::string imageFolder;
    // Cash (coins) or videos (add) it takes; for an earned car, the levels to complete.
    int32_t price = 0;
    // Owned (the scene value marks cars owned from the start).
    bool unlockedFlag = false;
    bool equipFlag = false;
    // An earned car has been earned.
    bool progressFlag = false;
    Ref<VehicleSelection> vehicleSelection;
    std::vector<VehicleColorImages> vehicleColorImg;
    std::vector<VehicleWheelImages> vehicleWheelImages;
    std::vector<VehicleSpoilerImages> vehicleSpoilerImages;
    // The car's painted parts and the body material of each colour option.
    std::vector<Ref<Renderer>> bodyRenderers;
    std::vector<std::shared_ptr<Material>> colorMaterials;

    // The entry's index in the shop's vehicle list (written by the shop's sorting).
    int32_t positionInArray = 0;

    // Owned state restored (and a scene mark made permanent), equipped mark, video progress.
    void Init();
    void Unlock();
    // Undoes Unlock on this entry after the store refused the purchase (the store holds nothing).
    void Relock();
    void Select();
    void DeSelect();
    void Equip(bool flag);
    // Shop menus for an owned, shown car, with its stored options; otherwise the menus hidden.
    void CheckCarStatus();
    // The stored options applied, menus untouched (a car starting in the level).
    void CheckCarStatusForActiveCar();
    // The car held in place along x and z (height and rotation free) / every constraint removed.
    void FreezCar();
    void UnFreezCar();
    // Option pictures from "CarData/" + imageFolder + "/Color|Wheel|Spoiler/" + k.
    void InitImagesFromResources();
    // Applies option k of a kind (see the option rules in vehicle.cpp).
    void InitImagesColors(int32_t k);
    void InitWheelImagesSprites(int32_t k);
    void InitSpoilerImagesSprites(int32_t k);
    // For interface bindings.
    void ShowCarMaterial(int32_t i);
    void WatchVideoColorCallBack(int32_t i);
    void ShowWheels(int32_t i);
    void ShowSpoiler(int32_t i);

    bool owned() const { return unlockedFlag; }
    // The entry's price line: the cash price, the video count, the level that earns it; none
    // once owned.
    std::string PriceText() const;
    // The stored option of each kind, as stored (may be out of range; see SafeOption).
    int32_t SelectedColorId() const;
    void SetSelectedColorId(int32_t value) const;
    int32_t SelectedWheelId() const;
    void SetSelectedWheelId(int32_t value) const;
    int32_t SelectedSpoilerId() const;
    void SetSelectedSpoilerId(int32_t value) const;

private:
    bool UnLockStatus() const;
    void SetUnLockStatus(bool value) const;
    void PaintBody(int32_t i);
};

}  // namespace td
