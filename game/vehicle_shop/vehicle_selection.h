#pragma once
// The vehicle shop: the second garage style. A full-screen panel over the level, opened from the
// in-level car button, that shows the player's cars themselves on the course while it is up. Tab 1
// (the shop) lists the cars not yet owned, tab 2 (the garage) the owned ones with their
// customisation (body colour, wheels, spoiler). A car is acquired with cash, with a count of
// rewarded videos, or for free once earned; selecting an owned car equips it at once. Leaving
// (start or back) hands the chosen car to the level and returns to driving.
//
// Reach it through VehicleSelection::vehicleSelection (the first one created; null without a shop).
// While the panel is open `garageOnFlag` is set: a car that becomes enabled does not take the
// follow camera, and collisions cost no life.
//
// Stored keys: "currentCash", "WatchedAdds" (videos towards the next video car, shared by all of
// them), "CarsPurchased" (cars bought with cash or videos), "ActivatedCar" (equipped vehicle index,
// 4 when missing); the per-car keys are the Vehicle's. Every purchase writes in one store
// transaction.
//
// Scene contract: `vehicles[i]` is the entry of player car i; the entries are children of
// `shopContent` or `garageContent`. Every reference may be missing: the step that needs it is
// skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace td {

class FollowCamera;
class ParticleSystem;
class Vehicle;

class VehicleSelection : public Behaviour {
public:
    static inline Ref<VehicleSelection> vehicleSelection;

    // The shop is sold out once this many cars were bought with cash or videos.
    static constexpr int32_t kCarsForSale = 4;
    // Per second of scaled time, the camera damping ramp's progress.
    static constexpr float kRampRate = 0.8f;
    // The ramp ends at the rotation damping 3 and at the camera's own height damping: this
    // camera's height damping also damps its position, so ending lower would leave it trailing
    // further behind the car for the rest of the level.
    static constexpr float kRampRotationDamping = 3.f;
    // Seconds (scaled) between leaving and the level's controls coming back.
    static constexpr float kLeaveDelay = 0.5f;

    Ref<GameObject> carSelectionCanvas;
    std::vector<Ref<Vehicle>> vehicles;
    // Its first child is the camera's target while the panel is open.
    Ref<Transform> tempCarPos;
    Ref<ParticleSystem> coinsDPar;
    // The main action button's image; its first child is the no-video notice.
    Ref<Image> startImg;
    SpriteHandle startSprt, purchaseSprt, videoSprt, premiumVideoSprt;
    Ref<Image> scrollBg;
    SpriteHandle ch1ScrollOn, ch2ScrollOn;
    Ref<GameObject> normalCarsScrollObj, pripremiumCarsScrollObj;
    Ref<Transform> shopContent, garageContent;
    // Shown once the shop is sold out (or has nothing left to offer).
    Ref<GameObject> cSoon;
    Ref<Image> chapter1Image, chapter2Image;
    std::vector<SpriteHandle> chapterSprites;  // [0] active tab, [1] inactive tab
    std::vector<Ref<Graphic>> shopImgArr, garageImgArr;
    Ref<GameObject> customizationPanelObj;
    Ref<GameObject> colorMenu, wheelMenu, spoilerMenu;
    std::vector<Ref<Button>> colorButtons, wheelButtons, spoilerButtons;
    Ref<Graphic> colorIconImg, tyreIconImg, spoilerIconImg;
    Ref<Image> colorBtnImg, tyreBtnImg, spoilerBtnImg;
    Ref<Text> colorTxt, tyreTxt, spoilerTxt;
    SpriteHandle selectedSprt, unSelectedSprt;
    // Shown when a customisation video is not ready.
    Ref<GameObject> noAdsText;
    // Shown when a cash car is not affordable.
    Ref<GameObject> noCashText;
    Ref<GameObject> bonusCoins;
    // The action button's caption (START, BUY and the price, WATCH VIDEO, CLAIM).
    Ref<Text> startTxt;

    int32_t index = 0;
    bool garageOnFlag = false;
    int32_t tabIndex = 0;
    int32_t tab1CarIndex = 0;
    int32_t tab2CarIndex = 0;
    Ref<FollowCamera> sFollow;
    float tVal = 0.f;
    float hDampVal = 0.f;
    float rDampVal = 0.f;
    // The follow camera's height damping when the shop first opened (the ramp's end).
    float rampHeightDamping = 0.f;
    bool dampFlag = false;
    bool onceFlag = false;
    std::vector<Ref<Vehicle>> shopVeh;
    // The option waiting for a customisation video: its key, index and kind (1 colour, 2 wheel,
    // 3 spoiler; 0 nothing asked).
    std::string selectedCustomization;
    int32_t selectedCustomizationIndex = 0;
    int32_t customizationType = 0;
    // The car whose option waits for the video.
    int32_t customizationCar = -1;
    // The first level's steering tutorial, hidden while the panel is open.
    Ref<GameObject> steeringTutorial;
    // The menu's own hints hidden while the panel is open (shown again on leaving).
    std::vector<Ref<GameObject>> hiddenMenuObjects;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Bound to interface buttons.
    void OnCarSelection();
    void Back();
    void Chapter1(bool check);
    void Chapter2();
    void ColorMenuBtn();
    void WheelMenuBtn();
    void SpoilerMenuBtn();
    // The main action button's choices.
    void StartGame();
    // `lastVideoGranted`: a video car's last video was granted and is not counted yet
    // (OnAddComplete); the unlock's transaction stores it with the car.
    void Purchase(bool lastVideoGranted = false);

    void SelectCar(int32_t i);
    void CheckVehicleStatus();
    void WatchAdd();
    void WatchAddForCustomizations();
    // Rewarded-video grants.
    void OnAddComplete();
    void OnAddCompleteSingle();
    // Option button k of each menu.
    void SetColorListenerValues(int32_t k);
    void SetWheelListenerValues(int32_t k);
    void SetSpoilerListenerValues(int32_t k);
    void SetIconColor(int32_t i);

    // The entry of car i, or null.
    Vehicle* VehicleAt(int32_t i) const;
    // The car currently shown and selected.
    Vehicle* current() const { return VehicleAt(index); }
    // The equipped vehicle index ("ActivatedCar", 4 when missing), checked against the list.
    int32_t EquippedIndex() const;
    // True once the shop is sold out.
    static bool SoldOut();
    // The video count shown on a video car: "WatchedAdds" + "/" + the videos it takes.
    static std::string VideoProgressText(int32_t videos);

    Sequence LoadEquipedVehicle();

private:
    void Init();
    void SortLists();
    void SetTabHeader(bool shopTab);
    void Chapter2Again();
    void ShowTab2(int32_t car);
    void SoldOutTab1();
    void PurchaseFeedback();
    void MoveToGarage(Vehicle& entry);
    void CompletePurchase(Vehicle& entry);
    void HandOverCar(int32_t car);
    void ReplayNotice(GameObject* notice);
    void OptionListener(int32_t kind, int32_t k);
    void HideMenuObjects();
    void PlayClick() const;
    void PlayConfetti() const;
};

// VehicleSelection.garageOnFlag of the live shop (false without one).
bool VehicleShopGarageOn();

}  // namespace td
