// The vehicle shop: opening, the lists and tabs, selecting a car, the action button, leaving and
// the camera hand-over. Buying and the customisation videos are in vehicle_purchase.cpp.
#include "game/vehicle_shop/vehicle_selection.h"

#include <string>

#include "game/driving/car_settings.h"
#include "game/driving/on_boarding_controller.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/rewards/resources_manager.h"
#include "game/ui/number_format.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "game/vehicle_shop/vehicle.h"
#include "platform/follow_camera.h"
#include "platform/log.h"
#include "platform/vehicle.h"

namespace td {

namespace {

void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go) g->SetActive(value);
}

void SetGraphicColor(const Ref<Graphic>& graphic, Color color) {
    if (Graphic* g = graphic) g->color = color;
}

constexpr Color kActiveTab = Color::FromBytes(255, 204, 0);

// The level controller's active car becomes car `index`, so that the start of play frees, starts
// and arms the car the shop handed over.
void HandCarToLevel(int32_t index) {
    // The pose and ownership of the car stay as they are; only the level's two component pointers
    // change. Without a level or without a car at `index` both keep their old values.
    GamePlay* play = GamePlay::instance;
    GameObject* car = play ? play->CarAt(index) : nullptr;
    if (!car) return;
    play->activeCar = car->GetComponent<VehicleController>();
    play->activeCarController = car->GetComponent<CarController>();
}

}  // namespace

bool VehicleShopGarageOn() {
    const VehicleSelection* shop = VehicleSelection::vehicleSelection;
    return shop && shop->garageOnFlag;
}

bool VehicleSelection::SoldOut() {
    return Keys::CarsPurchased.Get() >= kCarsForSale;
}

// With "WatchedAdds" at 1 and `videos` at 3 the text is "1/3".
std::string VehicleSelection::VideoProgressText(int32_t videos) {
    return std::to_string(Keys::WatchedAdds.Get()) + "/" + std::to_string(videos);
}

// The sign is tested before the cast, because a negative index cast to size_t would become huge.
// Callers must still test the result, since a slot inside the range can hold a missing reference.
Vehicle* VehicleSelection::VehicleAt(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(vehicles.size())) return nullptr;
    return vehicles[static_cast<size_t>(i)];
}

// The stored key is left as it is when it names no vehicle: with 6 vehicles and 9 stored, every
// call logs and returns the default, 4. The default itself is not checked against the list, so
// callers still go through VehicleAt.
int32_t VehicleSelection::EquippedIndex() const {
    const int32_t stored = Keys::ActivatedCarInVehicleShop.Get();
    if (VehicleAt(stored)) return stored;
    const int32_t fallback = Keys::ActivatedCarInVehicleShop.defaultValue;
    Log::Error("VehicleSelection: \"ActivatedCar\" ", stored, " names no vehicle; vehicle ", fallback,
               " instead");
    return fallback;
}

// The first living shop keeps the static reference; a second one returns here and binds no option
// buttons.
void VehicleSelection::Awake() {
    if (vehicleSelection && vehicleSelection.get() != this) return;
    vehicleSelection = this;
    // The level reads a missing "ActivatedCar" as car 0, the shop as vehicle 4: store the shop's
    // choice so that a new player drives the car the shop says they own.
    if (!Keys::ActivatedCar.Has()) {
        // The store comes first because the next step reads the index back from the same key.
        Keys::ActivatedCar.Set(Keys::ActivatedCarInVehicleShop.defaultValue);
        // The level controller took its car before this: it takes the stored one now.
        HandCarToLevel(Keys::ActivatedCar.Get());
    }
    // The button listeners can outlive this shop, so each one holds a Ref and tests it before
    // calling instead of capturing `this`.
    const Ref<VehicleSelection> self(this);
    auto bind = [&self](std::vector<Ref<Button>>& buttons, void (VehicleSelection::*listener)(int32_t)) {
        for (size_t k = 0; k < buttons.size(); ++k) {
            Button* button = buttons[k];
            if (!button) continue;
            // The option number is the button's place in the vector, so a missing button leaves a
            // gap and does not shift the rest: with slot 1 empty, the third button still passes 2.
            const auto option = static_cast<int32_t>(k);
            button->onClick.AddListener([self, listener, option] {
                if (VehicleSelection* shop = self) (shop->*listener)(option);
            });
        }
    };
    bind(colorButtons, &VehicleSelection::SetColorListenerValues);
    bind(wheelButtons, &VehicleSelection::SetWheelListenerValues);
    bind(spoilerButtons, &VehicleSelection::SetSpoilerListenerValues);
}

// A second shop that goes away must not clear the reference to the one still registered.
void VehicleSelection::OnDestroy() {
    if (vehicleSelection.get() == this) vehicleSelection = nullptr;
}

void VehicleSelection::PlayClick() const {
    if (SoundManager* sound = SoundManager::instance) sound->PlayGameSound(SoundManager::NameOfSounds::click);
}

void VehicleSelection::PlayConfetti() const {
    if (SoundManager* sound = SoundManager::instance)
        sound->PlayGameSound(SoundManager::NameOfSounds::confetti);
}

// ---------------------------------------------------------------------------------------------
// Opening

void VehicleSelection::Init() {
    garageOnFlag = true;
    // Progress 0 with the flag set restarts the camera damping ramp that Update runs.
    tVal = 0.f;
    dampFlag = true;
    SetActive(carSelectionCanvas, true);
    SetActive(bonusCoins, false);
    HideMenuObjects();
    if (UiManager* ui = UiManager::instance) ui->UpdateCashUIBuyingTurbo();  // the balance, as it is now
}

// Only objects that are showing now are hidden and remembered, so LoadEquipedVehicle does not
// bring up a hint that was already off when the shop opened.
void VehicleSelection::HideMenuObjects() {
    hiddenMenuObjects.clear();
    UiManager* ui = UiManager::instance;
    if (!ui) return;
    for (GameObject* go : {ui->tapToPlay.get(), ui->skipButton.get()}) {
        if (go && go->activeSelf()) {
            go->SetActive(false);
            hiddenMenuObjects.emplace_back(go);
        }
    }
}

// Opening freezes the cars, refreshes the lists, then selects. SortLists has to run before the
// selection because it initialises the entries whose ownership is tested below. Whatever is
// selected on the way, the shop ends on the garage tab with the equipped car.
void VehicleSelection::OnCarSelection() {
    Init();
    // The height damping is read on the first opening only. Update overwrites the camera's damping
    // during every ramp, so a later reading could take a half-finished value as the ramp's end.
    if (!onceFlag) {
        sFollow = FindObjectOfType<FollowCamera>();
        if (FollowCamera* camera = sFollow) rampHeightDamping = camera->damping;
        if (Transform* stand = tempCarPos) {
            if (VehicleController* car = FindObjectOfType<VehicleController>()) {
                stand->SetPositionAndRotation(car->transform()->position(), car->transform()->rotation());
            }
        }
        onceFlag = true;
    }
    if (FollowCamera* camera = sFollow) {
        Transform* stand = tempCarPos;
        if (stand && stand->childCount() > 0) camera->SetTarget(stand->GetChild(0));
    }
    for (Vehicle* v : vehicles) {
        if (v) v->FreezCar();
    }
    SortLists();
    // Set directly and not through SelectCar, so no car is hidden or deselected at this point.
    index = EquippedIndex();
    if (SoldOut()) {
        SoldOutTab1();
        Chapter2();
    } else if (Vehicle* remembered = VehicleAt(tab1CarIndex); remembered && !remembered->owned()) {
        // The shop tab's last car; an owned one is not re-selected, which would equip it.
        SelectCar(tab1CarIndex);
    }
    // With car 4 equipped and car 2 remembered, `index` goes 4, then 2, and this call brings it
    // back to 4. Car 2 is not owned, so passing through it does not change "ActivatedCar".
    Chapter2();
    GamePlay* play = GamePlay::instance;
    if (play && play->LevelId() == 0) {
        GameObject* level = play->activeLevel;
        OnBoardingController* tutorial =
            level ? level->GetComponentInChildren<OnBoardingController>() : nullptr;
        // Looked up on each opening because the active level can change; null when this level has
        // no tutorial, and the later SetActive calls then do nothing.
        steeringTutorial = tutorial ? tutorial->gameObject() : nullptr;
        SetActive(steeringTutorial, false);
    }
}

// Numbers and initialises the entries, then moves the owned ones to the garage list.
// `positionInArray` is how Chapter1 gets from a list entry back to an index for SelectCar, so it
// is set even when a list is missing.
void VehicleSelection::SortLists() {
    for (size_t p = 0; p < vehicles.size(); ++p) {
        if (Vehicle* v = vehicles[p]) {
            v->positionInArray = static_cast<int32_t>(p);
            v->Init();
        }
    }
    Transform* shop = shopContent;
    Transform* garage = garageContent;
    if (!shop || !garage) return;
    // Owned entries are gathered first and moved after the loop, because SetParent changes the
    // child list being walked.
    std::vector<Transform*> owned;
    for (Transform* child : shop->children()) {
        Vehicle* v = child->gameObject()->GetComponent<Vehicle>();
        if (v && v->owned()) {
            child->gameObject()->SetActive(true);
            owned.push_back(child);
        }
    }
    for (Transform* child : owned) child->SetParent(garage, false);
}

// ---------------------------------------------------------------------------------------------
// Tabs

void VehicleSelection::SetTabHeader(bool shopTab) {
    Image* active = shopTab ? chapter1Image.get() : chapter2Image.get();
    Image* other = shopTab ? chapter2Image.get() : chapter1Image.get();
    // A missing sprite leaves the old picture in place, while the colour still marks which tab is
    // active.
    if (active) {
        if (!chapterSprites.empty()) active->sprite = chapterSprites[0];
        active->color = kActiveTab;
    }
    if (other) {
        if (chapterSprites.size() > 1) other->sprite = chapterSprites[1];
        other->color = Color::white();
    }
    for (const Ref<Graphic>& g : shopImgArr) SetGraphicColor(g, shopTab ? kActiveTab : Color::white());
    for (const Ref<Graphic>& g : garageImgArr) SetGraphicColor(g, shopTab ? Color::white() : kActiveTab);
}

// The hidden button does not stay hidden for good: the next SelectCar shows it again through
// CheckVehicleStatus.
void VehicleSelection::SoldOutTab1() {
    if (Image* button = startImg) button->gameObject()->SetActive(false);
    SetActive(cSoon, true);
}

// `check` decides what happens when there is nothing to select: true stays on the shop tab with
// the "coming soon" object, false moves on to the garage.
void VehicleSelection::Chapter1(bool check) {
    SetTabHeader(true);
    PlayClick();
    // Switched on before the entries are gathered, since activeInHierarchy is false for anything
    // under an inactive parent.
    SetActive(normalCarsScrollObj, true);
    SetActive(pripremiumCarsScrollObj, false);
    if (Image* button = startImg) button->gameObject()->SetActive(true);
    if (Image* bg = scrollBg) bg->sprite = ch1ScrollOn;
    // SelectCar files the car under the tab named here, so this must be set before any selection
    // below.
    tabIndex = 0;
    SetActive(customizationPanelObj, false);
    if (Transform* shop = shopContent) {
        for (Transform* child : shop->children()) {
            Vehicle* v = child->gameObject()->GetComponent<Vehicle>();
            if (v && child->gameObject()->activeInHierarchy()) shopVeh.emplace_back(v);
        }
    }
    Vehicle* first = nullptr;
    Vehicle* earned = nullptr;
    for (Vehicle* v : shopVeh) {
        if (!v) continue;
        if (!first) first = v;
        // The first car in list order that is not owned, unlocks by achievement and has its
        // progress complete.
        if (!earned && !v->owned() && v->uLock == UnlockType::achivement && v->progressFlag) earned = v;
    }
    shopVeh.clear();
    if (!SoldOut() && first) {
        SelectCar(first->positionInArray);
        return;
    }
    // Sold out, or nothing left to offer: the tab says more cars are coming. A car earned by
    // progress can still be claimed here.
    SoldOutTab1();
    // SelectCar also brings back the button that SoldOutTab1 has just hidden, so the car can be
    // claimed.
    if (earned) {
        SelectCar(earned->positionInArray);
        return;
    }
    if (!check) Chapter2();
}

// `tabIndex` is set before SelectCar so that the choice is remembered as the garage's car and the
// shop tab's remembered car is left alone.
void VehicleSelection::ShowTab2(int32_t car) {
    SetTabHeader(false);
    SetActive(normalCarsScrollObj, false);
    SetActive(pripremiumCarsScrollObj, true);
    if (Image* bg = scrollBg) bg->sprite = ch2ScrollOn;
    tabIndex = 1;
    tab2CarIndex = car;
    SelectCar(car);
    SetActive(customizationPanelObj, true);
}

// Reads the equipped car from the store, so a car that was only being looked at in the shop tab is
// dropped.
void VehicleSelection::Chapter2() {
    PlayClick();
    ShowTab2(EquippedIndex());
}

// Keeps the car now shown instead of going back to the equipped one.
void VehicleSelection::Chapter2Again() {
    PlayClick();
    ShowTab2(index);
}

// ---------------------------------------------------------------------------------------------
// Selecting

void VehicleSelection::SelectCar(int32_t i) {
    Vehicle* next = VehicleAt(i);
    if (!next) {
        Log::Error("VehicleSelection: no vehicle ", i, " to select");
        return;
    }
    // Selecting the car already shown skips the swap and the click, but still runs Select and
    // CheckVehicleStatus, which refreshes the button after its ownership has changed.
    if (i != index) {
        Log::Info("index =================", index);
        // current() reads `index`, so the old car has to be put away before `index` changes.
        if (Vehicle* previous = current()) {
            if (GameObject* body = previous->vehicle) {
                body->SetActive(false);
                // The hidden body is left one unit higher along its own up axis.
                body->transform()->Translate(Vector3::up(), Space::Self);
            }
            previous->DeSelect();
        }
        index = i;
        SetActive(next->vehicle, true);
        PlayClick();
    }
    if (tabIndex == 1)
        tab2CarIndex = index;
    else
        tab1CarIndex = index;
    next->Select();
    // For an owned car this step also equips it, so merely selecting one changes the stored
    // choice.
    CheckVehicleStatus();
}

// Matches the action button to the selected car and equips the car if it is owned. Without a
// button image it returns at once, and nothing is equipped either.
void VehicleSelection::CheckVehicleStatus() {
    Vehicle* v = current();
    Image* button = startImg;
    if (!v || !button) return;
    // SoldOutTab1 or an unearned achievement car may have hidden the button earlier.
    button->gameObject()->SetActive(true);
    Button* action = button->GetComponent<Button>();
    // Listeners add up, so without this a button that last showed an owned car would start the
    // game and buy on the same click.
    if (action) action->onClick.RemoveAllListeners();
    const Ref<VehicleSelection> self(this);
    if (v->owned()) {
        Keys::ActivatedCar.Set(index);
        // Every entry is unequipped first, the selected one included, so that exactly one is
        // marked equipped afterwards.
        for (Vehicle* other : vehicles) {
            if (other) other->Equip(false);
        }
        v->Equip(true);
        button->sprite = startSprt;
        if (Text* caption = startTxt) caption->text = "START";
        if (action)
            action->onClick.AddListener([self] {
                if (VehicleSelection* shop = self) shop->StartGame();
            });
        return;
    }
    std::string caption;
    switch (v->uLock) {
        case UnlockType::add:
            button->sprite = videoSprt;
            // For a video car `price` counts videos, not cash: with one of three watched, the
            // caption below reads "WATCH VIDEO 1/3".
            if (Text* price = v->priceTxt) price->text = VideoProgressText(v->price);
            caption = "WATCH VIDEO " + VideoProgressText(v->price);
            break;
        case UnlockType::achivement:
            // A car whose progress is not complete has no action to offer, so its button is hidden
            // until another selection shows it again.
            if (v->progressFlag)
                button->sprite = premiumVideoSprt;
            else
                button->gameObject()->SetActive(false);
            caption = "CLAIM";
            break;
        case UnlockType::coins:
            button->sprite = purchaseSprt;
            caption = "BUY " + FormatN0(v->price);
            break;
    }
    if (Text* text = startTxt) text->text = caption;
    if (action)
        action->onClick.AddListener([self] {
            if (VehicleSelection* shop = self) shop->Purchase();
        });
}

// ---------------------------------------------------------------------------------------------
// Customisation menus

void VehicleSelection::ColorMenuBtn() {
    // The same three steps serve all three menus: load the selected car's images, show one menu,
    // then mark its icon. The number passed to SetIconColor is the menu's place in that method's
    // arrays: 0 colour, 1 wheel, 2 spoiler.
    if (Vehicle* v = current()) v->InitImagesFromResources();
    SetActive(colorMenu, true);
    SetActive(wheelMenu, false);
    SetActive(spoilerMenu, false);
    SetIconColor(0);
}

void VehicleSelection::WheelMenuBtn() {
    if (Vehicle* v = current()) v->InitImagesFromResources();
    SetActive(colorMenu, false);
    SetActive(wheelMenu, true);
    SetActive(spoilerMenu, false);
    SetIconColor(1);
}

void VehicleSelection::SpoilerMenuBtn() {
    if (Vehicle* v = current()) v->InitImagesFromResources();
    SetActive(colorMenu, false);
    SetActive(wheelMenu, false);
    SetActive(spoilerMenu, true);
    SetIconColor(2);
}

// Highlights entry `i` and resets the other two. The click sounds even when `i` is out of range,
// and nothing else changes then.
void VehicleSelection::SetIconColor(int32_t i) {
    PlayClick();
    if (i < 0 || i > 2) return;
    const Ref<Graphic>* icons[3] = {&colorIconImg, &tyreIconImg, &spoilerIconImg};
    const Ref<Text>* texts[3] = {&colorTxt, &tyreTxt, &spoilerTxt};
    const Ref<Image>* images[3] = {&colorBtnImg, &tyreBtnImg, &spoilerBtnImg};
    for (int32_t t = 0; t < 3; ++t) {
        const bool on = t == i;
        const Color color = on ? kActiveTab : Color::white();
        SetGraphicColor(*icons[t], color);
        if (Text* text = *texts[t]) text->color = color;
        if (Image* image = *images[t]) {
            image->sprite = on ? selectedSprt : unSelectedSprt;
            // Called after the sprite is assigned, because the native size comes from the sprite.
            image->SetNativeSize();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving

void VehicleSelection::HandOverCar(int32_t car) {
    Vehicle* v = VehicleAt(car);
    GameObject* body = v ? v->vehicle.get() : nullptr;
    // Without a body nothing is handed over, and the camera and the level keep what they had.
    if (!body) return;
    if (FollowCamera* camera = sFollow) camera->SetTarget(body->transform());
    // Opening froze every car; only the one being driven away is released.
    v->UnFreezCar();
    if (ResourcesManager* coins = ResourcesManager::instance) coins->SetActiveCarIndex(car);
    HandCarToLevel(car);
    if (CarSettings* settings = body->GetComponent<CarSettings>()) settings->FeedCamera();
}

// Reached from the START button, which is bound only for an owned car, so `index` is already the
// equipped car here.
void VehicleSelection::StartGame() {
    // Cleared before the hand-over, since a car that becomes enabled while the flag is set does
    // not take the follow camera.
    garageOnFlag = false;
    PlayClick();
    tVal = 0.f;
    dampFlag = true;
    HandOverCar(index);
    if (GamePlay* play = GamePlay::instance) SetActive(play->steerSelectionButton, true);
    StartSequence(LoadEquipedVehicle());
}

void VehicleSelection::Back() {
    garageOnFlag = false;
    const int32_t equipped = EquippedIndex();
    // If an unowned car was on show, this hides it and shows the equipped one before the
    // hand-over. When leaving from the shop tab it also becomes that tab's remembered car, which
    // the next opening skips if it is owned.
    SelectCar(equipped);
    tVal = 0.f;
    dampFlag = true;
    HandOverCar(equipped);
    PlayClick();
    StartSequence(LoadEquipedVehicle());
}

// Brings back the driving interface once the delay has passed. The panel itself stays visible
// during the wait, although `garageOnFlag` is already false.
Sequence VehicleSelection::LoadEquipedVehicle() {
    co_await Wait::Seconds(kLeaveDelay);
    // Fetched after the wait, because the level controller may have changed or gone in the
    // meantime.
    if (GamePlay* play = GamePlay::instance) {
        SetActive(play->carSelectionButton, true);
        play->ActivateUI();
        if (play->isBonusLevel) SetActive(bonusCoins, true);
        if (play->LevelId() == 0) SetActive(steeringTutorial, true);
    }
    for (const Ref<GameObject>& go : hiddenMenuObjects) SetActive(go, true);
    // Emptied so that a later leave does not show the same objects again.
    hiddenMenuObjects.clear();
    SetActive(carSelectionCanvas, false);
}

// Ramps both camera dampings up from 0 after opening or leaving. Progress grows by 0.8 per second,
// so the ramp lasts about 1.25 seconds; at `tVal` 0.5 the rotation damping is 1.5 and the height
// damping is half of `rampHeightDamping`.
void VehicleSelection::Update() {
    if (!dampFlag) return;
    hDampVal = Mathf::Lerp(0.f, rampHeightDamping, tVal);
    rDampVal = Mathf::Lerp(0.f, kRampRotationDamping, tVal);
    tVal += Time::deltaTime() * kRampRate;
    if (FollowCamera* camera = sFollow) {
        camera->damping = hDampVal;
        camera->rotationDamping = rDampVal;
    }
    if (tVal >= 1.f) {
        tVal = 0.f;
        // From here on the camera's damping is no longer written, until Init, StartGame or Back
        // sets the flag again.
        dampFlag = false;
    }
}

}  // namespace td
