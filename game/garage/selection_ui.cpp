/*
 * Runs the level scene's garage: swaps the level's interface for the garage canvas, moves between
 * tabs and puts the items in use back when a preview is left. OpenGarage records the tab and hands
 * over to ShowTab, which the tab controls also use. Leaving takes HideUI(true), BackToGame and
 * CloseGarage, in that order. The chosen car is read from its stored key each time, so opening,
 * closing and the lights follow the latest value.
 */
#include "game/garage/selection_ui.h"

#include "game/driving/car_settings.h"
#include "game/driving/garage_flags.h"
#include "game/driving/ui_turbo_booster.h"
#include "game/flow/game_play.h"
#include "game/flow/level_manager.h"
#include "game/garage/car_selection.h"
#include "game/garage/stored_index.h"
#include "game/ui/number_format.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/zk_haptic_feed_back.h"
#include "platform/follow_camera.h"

namespace td {

bool FirstGarageOpen() {
    const SelectionUI* hub = SelectionUI::ins;
    return hub && hub->isInIap;
}

namespace {

void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go) g->SetActive(value);
}

void PlayState(const Ref<GameObject>& go, const char* state) {
    if (GameObject* g = go)
        if (Animator* animator = g->GetComponent<Animator>()) animator->Play(state);
}

int32_t PlayerCarCount() {
    const GamePlay* play = GamePlay::instance;
    return play ? static_cast<int32_t>(play->playerCars.size()) : 0;
}

// The garage's canvas: the first child of the hub's object.
Canvas* GarageCanvas(const SelectionUI& hub) {
    Transform* t = hub.transform();
    return t->childCount() > 0 ? t->GetChild(0)->GetComponent<Canvas>() : nullptr;
}

}  // namespace

int32_t SelectionUI::current_Car() const {
    const int32_t cars = PlayerCarCount();
    // The car count gives the stored index its range. With no cars listed there is no range to
    // apply, so the raw stored number comes back and may match no car.
    return cars > 0 ? ReadStoredIndex(Keys::CarToShowInStart, cars) : Keys::CarToShowInStart.Get();
}
void SelectionUI::SetCurrent_Car(int32_t value) const {
    Keys::CarToShowInStart.Set(value);
}

void SelectionUI::Awake() {
    // The first hub to wake keeps the slot; a later one does not replace it while it is set.
    if (!ins) ins = this;
    if (GameObject* image = steerImage) _imgSteer = image->GetComponent<Image>();
}

void SelectionUI::Start() {
    StartSequence(StartUp());
}

Sequence SelectionUI::StartUp() {
    iapCam = FindObjectOfType<CameraSettings>(true);
    SetDefaultValues();
    // The customisation panels stay active for 0.3 seconds to set themselves up and are then
    // hidden. The test unlock comes last, about 0.31 seconds after the start, when they have had
    // that time.
    co_await Wait::Seconds(kStartUpWait);
    SetMenuActive(true);
    ActiveUI(true);
    co_await Wait::Seconds(kPanelsSetUpWait);
    ActiveUI(false);
    UnlockAll_Test();
}

void SelectionUI::OnEnable() {
    UITurboBooster::OnActivateLevelTurbo.Subscribe(this, &SelectionUI::SetTurboSteer);
}

void SelectionUI::OnDisable() {
    UITurboBooster::OnActivateLevelTurbo.Unsubscribe(this, &SelectionUI::SetTurboSteer);
    Image* image = _imgSteer;
    // An empty saved picture means the turbo never replaced it, so there is nothing to put back.
    if (image && _spriteCurrentSteer && _spriteCurrentSteer != image->sprite)
        image->sprite = _spriteCurrentSteer;
}

void SelectionUI::SetTurboSteer() {
    Image* image = _imgSteer;
    if (!image) return;
    // The picture in place is saved before it is overwritten, because OnDisable restores it from
    // here.
    _spriteCurrentSteer = image->sprite;
    image->sprite = _spriteTurboSteer;
}

void SelectionUI::UpdatePostion(float x) {
    Button* coins = unlockBtn_coins;
    if (!coins) return;
    const Vector3 at = coins->transform()->localPosition();
    // The video button takes the coin button's height and depth, so the pair stays on one row.
    // With x = 300 the coins go to -300 and the video to 300; with x = 0 both share the centre.
    coins->transform()->SetLocalPosition({-x, at.y, at.z});
    if (Button* video = unlockBtn_video) video->transform()->SetLocalPosition({x, at.y, at.z});
}

void SelectionUI::PlayClickSound() {
    SoundManager* sound = SoundManager::instance;
    if (sound && sound->canPlaySound) sound->PlayGameSound(SoundManager::NameOfSounds::click);
}

void SelectionUI::PlaySound_Click() {
    PlayClickSound();
    ZK_HapticFeedBack::Generate(HapticTypes::LightImpact);
}

void SelectionUI::SetMenuActive(bool status) {
    if (UiManager* ui = UiManager::instance) {
        SetActive(ui->ui_MainMenu, status);
        SetActive(ui->ui_UpperPanel, status);
    }
}

void SelectionUI::HideUI(bool status) {
    // Set whether status hides (false) or shows (true) the level's interface. On closing,
    // BackToGame must therefore come after HideUI(true), or the flag would stay set and
    // FirstGarageOpen would keep answering true.
    isInIap = true;
    SetActive(healthUI, status);
    if (const GamePlay* play = GamePlay::instance; play && play->isBonusLevel) SetActive(coinsUI, status);
    if (!onboarding) onboarding = FindObjectOfType<OnBoardingController>(true);
    if (OnBoardingController* tutorial = onboarding) tutorial->gameObject()->SetActive(status);
    SetMenuActive(status);
}

void SelectionUI::BackToGame() {
    isInIap = false;
    if (CarSelection* cars = car) cars->BackToGame();
    // Follows the car panel's own BackToGame, so ActivatedCar is copied from the key as that call
    // leaves it.
    SetDefaultValues();
    SteeringUI(true);
    ActiveUI_delay();
    Update_AllPanelData();
    PlayClickSound();
    if (GamePlay* play = GamePlay::instance) play->EnableCarLightAfterMenu();
}

void SelectionUI::SelectCarInUse() {
    if (CarSelection* cars = car) cars->UpdateCar_OnClick(cars->current_InUse());
}

void SelectionUI::Update_AllPanelData() {
    // The car in use is selected before the other panels re-apply their items.
    SelectCarInUse();
    for (GaragePanel* panel : {steer.get(), color.get(), wheel.get(), spoiler.get()})
        if (panel) panel->SelectInUse();
}

void SelectionUI::SetDefaultValues() {
    Keys::ActivatedCar.Set(current_Car());
}

void SelectionUI::ActiveUI(bool status) {
    // The car panel is switched on whatever the status; only the four customisation panels follow
    // it.
    if (CarSelection* cars = car) cars->gameObject()->SetActive(true);
    SetPanelsActive(status);
}

void SelectionUI::SetPanelsActive(bool status) {
    for (GaragePanel* panel : {steer.get(), color.get(), wheel.get(), spoiler.get()})
        if (panel) panel->gameObject()->SetActive(status);
}

void SelectionUI::SteeringUI(bool status) {
    SetActive(steerImage, status);
    if (Image* image = _imgSteer) image->SetEnabled(status);
    SetActive(gear, status);
}

void SelectionUI::SteeringTween(bool status) {
    SetActive(steerFad, status);
    PlayState(steerImage, status ? "steerUp" : "steerIdle");
    PlayState(gear, status ? "gearUp" : "gearIdle");
}

void SelectionUI::UpdateTitle_Txt(std::string title) {
    if (Text* text = titleTxt) text->text = std::move(title);
    PlayClickSound();
}

void SelectionUI::HideBuyBtns() {
    if (Button* b = unlockBtn_coins) b->gameObject()->SetActive(false);
    if (Button* b = unlockBtn_video) b->gameObject()->SetActive(false);
}

void SelectionUI::ActiveCarLights() {
    const GamePlay* play = GamePlay::instance;
    GameObject* model = play ? play->CarAt(current_Car()) : nullptr;
    if (CarSettings* settings = model ? model->GetComponent<CarSettings>() : nullptr)
        settings->ActiveLights();
}

void SelectionUI::ActiveUI_delay() {
    // A refresh still waiting is stopped first. Otherwise, with calls at 0 and 0.3 seconds, the
    // first would hide the panels at 0.4, only 0.1 seconds into the second one's wait.
    StopSequence(temp);
    temp = StartSequence(PanelRefresh());
}

// The menu is not shown again at the end: the closing garage showed it at once (HideUI(true)),
// and a level started or a garage opened meanwhile keeps it hidden.
Sequence SelectionUI::PanelRefresh() {
    ActiveUI(true);
    co_await Wait::Seconds(kPanelRefreshWait);
    ActiveUI(false);
}

void SelectionUI::UnlockAll_Test() {
    const LevelManager* levels = LevelManager::instance;
    if (!levels || !levels->isTest_UnlockAllCars) return;
    if (CarSelection* cars = car) {
        for (size_t i = 0; i < cars->allCars.size(); ++i) {
            Car* tile = cars->allCars[i];
            // A missing tile is skipped without shifting i, so each claimed key still matches its
            // place in allCars.
            if (!tile) continue;
            tile->SetUnlocked(1);
            Keys::CarClaimed(static_cast<int32_t>(i)).Set(1);
            // Runs after the flag is stored, so the tile repaints as owned.
            tile->UpdateMyLockStatus();
        }
    }
    for (GaragePanel* panel : {steer.get(), wheel.get(), spoiler.get(), color.get()})
        if (panel) panel->UnlockAll_Test();
}

// ---- the garage's own layout: opening, tabs, closing ----

bool SelectionUI::IsShown() const {
    const Canvas* canvas = GarageCanvas(*this);
    return canvas && canvas->enabled();
}

void SelectionUI::OpenGarage(int tab) {
    if (Canvas* canvas = GarageCanvas(*this)) canvas->SetEnabled(true);
    if (Canvas* hud = hudCanvas) hud->SetEnabled(false);
    HideUI(false);
    SteeringUI(false);
    UpdateCashText();
    if (UiManager* ui = UiManager::instance) {
        GameObject* skip = ui->skipButton;
        // Read before the button is hidden on the next line; CloseGarage brings it back only if it
        // was showing here.
        skipWasShown = skip && skip->activeSelf();
        SetActive(ui->skipButton, false);
    }
    GamePlay* play = GamePlay::instance;
    if (play) play->DeactivateUI();
    // The views stand around the car in use, wherever the level put it.
    GameObject* model = play ? play->CarAt(current_Car()) : nullptr;
    if (GameObject* views = cameraViews; views && model)
        views->transform()->SetPositionAndRotation(model->transform()->position(),
                                                   model->transform()->rotation());
    // The follow camera is switched off so that it does not pull against the garage's views.
    if (CameraSettings* camera = iapCam)
        if (auto* follow = camera->GetComponent<FollowCamera>()) follow->SetEnabled(false);
    // The canvas is already enabled, so IsShown is true by now; making the two tabs equal is what
    // keeps ShowTab from taking off a preview.
    currentTab = tab;  // nothing is previewed yet: closing put every item in use back
    ShowTab(tab);
}

GaragePanel* SelectionUI::PanelOfTab(int tab) const {
    switch (tab) {
        case ColorsTab:
            return color;
        case WheelsTab:
            return wheel;
        case SpoilersTab:
            return spoiler;
        case SteersTab:
            return steer;
        default:
            return nullptr;
    }
}

void SelectionUI::TakeOffPreview(int tab) {
    if (tab == CarsTab) {
        SelectCarInUse();
    } else if (GaragePanel* panel = PanelOfTab(tab)) {
        panel->SelectInUse();
    }
}

void SelectionUI::ShowTab(int tab) {
    // A locked item previewed on the tab being left comes off: the item in use is shown again.
    if (tab != currentTab && IsShown()) TakeOffPreview(currentTab);
    currentTab = tab;
    // A tab outside the list hides every panel and leaves the title as it was.
    for (size_t i = 0; i < tabPanels.size(); ++i) SetActive(tabPanels[i], static_cast<int>(i) == tab);
    if (tab >= 0 && tab < static_cast<int>(tabTitles.size()))
        UpdateTitle_Txt(tabTitles[static_cast<size_t>(tab)]);
    // The steering wheels share the cars' view, so tab 4 asks the camera for view 0.
    if (CameraSettings* camera = iapCam) camera->OnChangeTab(tab == SteersTab ? CarsTab : tab);
    // The car tab always acts on the car in use first (a steering wheel tab keeps the buttons too).
    if (tab == CarsTab) SelectCarInUse();
}

void SelectionUI::CloseGarage() {
    if (Canvas* canvas = GarageCanvas(*this)) canvas->SetEnabled(false);
    if (Canvas* hud = hudCanvas) hud->SetEnabled(true);
    if (UiManager* ui = UiManager::instance; ui && skipWasShown) SetActive(ui->skipButton, true);
    // The camera goes round the car to the follow view; the follow camera takes the car in use
    // again there.
    if (CameraSettings* camera = iapCam) camera->ReturnToFollow();
    if (GamePlay* play = GamePlay::instance) {
        play->ActivateUI();
        // The car is looked up afresh, so one chosen during this visit is the one the camera
        // receives.
        if (GameObject* model = play->CarAt(current_Car()))
            if (auto* settings = model->GetComponent<CarSettings>()) settings->FeedCamera();
    }
}

void SelectionUI::Update() {
    if (!IsShown()) return;
    cashRefreshIn -= Time::deltaTime();
    if (cashRefreshIn > 0.f) return;
    // The countdown starts at zero, so the first shown frame refreshes at once. At 0.1 seconds a
    // frame it then runs 0.15, 0.05, -0.05 and refreshes on the third frame. It stands still while
    // the garage is hidden.
    cashRefreshIn = kCashRefreshPeriod;
    UpdateCashText();
}

void SelectionUI::UpdateCashText() {
    if (Text* cash = cashTxt) cash->text = FormatN0(Keys::CurrentCash.Get());
}

void SelectionUI::PlayUnlockConfetti() {
    if (ParticleSystem* confetti = unlockConfetti) {
        confetti->gameObject()->SetActive(true);
        // Stopping first makes a second unlock in quick succession start the burst again from the
        // beginning.
        confetti->Stop(true);
        confetti->Play();
    }
}

}  // namespace td
