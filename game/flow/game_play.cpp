/*
 * Drives a level from car choice to payout, with `activeCar`, `lives` and `isBonusLevel` as the
 * state its steps share. Awake picks the car, and Start places the level and moves the cars to its
 * mark. The first steering press picks the car again, because the garage may have changed it, and
 * only then starts the game manager and the engine. From then on Update turns the distance to the
 * end marker into published progress, while Hit counts lives down to LevelFail. A finish and a
 * skip share the same closing steps: advance the stored counter, hide the coin counter, settle the
 * bonus.
 */
#include "game/flow/game_play.h"

#include <string>

#include "game/driving/car_controller.h"
#include "game/driving/car_settings.h"
#include "game/flow/car_position.h"
#include "game/flow/end_level_location.h"
#include "game/flow/game_manager.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_keys.h"
#include "game/flow/so_var_float.h"
#include "game/flow/so_var_int.h"
#include "game/garage/stored_index.h"
#include "game/liveops/example_remote_config_abtests.h"
#include "game/rewards/economy_manager.h"
#include "game/rewards/resources_manager.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/zk_haptic_feed_back.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace td {

namespace {

// An unset reference is skipped, so callers pass optional scene objects without checking them
// first.
void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go) g->SetActive(value);
}

// The hit and brake-hint pulses need a sound manager whose vibration setting is on.
void Pulse(HapticTypes type) {
    SoundManager* sound = SoundManager::instance;
    if (sound && sound->canHaptic) ZK_HapticFeedBack::Generate(type);
}

// The coin manager of the scene (registered before its first frame; found when not yet).
ResourcesManager* CoinManager() {
    if (ResourcesManager* m = ResourcesManager::instance) return m;
    return FindObjectOfType<ResourcesManager>(true);
}

}  // namespace

int32_t GamePlay::LevelId() const {
    return Keys::LevelId.Get();
}
void GamePlay::SetLevelId(int32_t value) const {
    Keys::LevelId.Set(value);
}
// With no cars listed there is no range to read the index against, so the stored number is
// returned as it is.
int32_t GamePlay::ActivatedCar() const {
    if (playerCars.empty()) return Keys::ActivatedCar.Get();
    return ReadStoredIndex(Keys::ActivatedCar, static_cast<int32_t>(playerCars.size()));
}
void GamePlay::SetActivatedCar(int32_t value) const {
    Keys::ActivatedCar.Set(value);
}

// Null has two causes: an index outside the list, or an entry in range that holds no object.
GameObject* GamePlay::CarAt(int32_t carIndex) const {
    if (carIndex < 0 || carIndex >= static_cast<int32_t>(playerCars.size())) return nullptr;
    return playerCars[static_cast<size_t>(carIndex)];
}

GameObject* GamePlay::ActiveCarObject() const {
    VehicleController* car = activeCar;
    return car ? car->gameObject() : nullptr;
}

// Both references change together. When the stored index names no car both are cleared, so
// ActiveCarObject() returns null and Update stops publishing progress instead of following an
// earlier car.
void GamePlay::TakeActiveCar() {
    GameObject* car = CarAt(ActivatedCar());
    if (!car) {
        Log::Error("GamePlay: \"ActivatedCar\" ", ActivatedCar(), " names no player car");
        activeCar = nullptr;
        activeCarController = nullptr;
        return;
    }
    activeCar = car->GetComponent<VehicleController>();
    activeCarController = car->GetComponent<CarController>();
}

void GamePlay::Awake() {
    Application::SetTargetFrameRate(60);
    if (!instance) instance = this;
    // The test car must be stored before TakeActiveCar(), which reads the choice back from the
    // same key.
    if (testCar) SetActivatedCar(testCarNo);
    firstTimeClicked = false;
    TakeActiveCar();
    // With no game manager alive, this object gets an audio listener unless it already carries
    // one.
    if (!GameManager::instance && !GetComponent<AudioListener>()) gameObject()->AddComponent<AudioListener>();
    // Publishes the starting count; Hit() publishes each later value.
    if (_soLives) _soLives->Value = lives;
}

// Both subscriptions are mirrored in OnDisable with the same object and method pair; keep the two
// lists in step when adding one.
void GamePlay::OnEnable() {
    if (GameManager* gm = GameManager::instance) gm->OnSkipLevelEvent.Subscribe(this, &GamePlay::OnSkipLevel);
    EndLevelLocation::OnSendEndLevelLocation.Subscribe(this, &GamePlay::GetEndLevelPosition);
}

void GamePlay::OnDisable() {
    if (GameManager* gm = GameManager::instance)
        gm->OnSkipLevelEvent.Unsubscribe(this, &GamePlay::OnSkipLevel);
    EndLevelLocation::OnSendEndLevelLocation.Unsubscribe(this, &GamePlay::GetEndLevelPosition);
}

void GamePlay::Start() {
    Init();
}

void GamePlay::Init() {
    if (ResourcesManager* coins = CoinManager()) {
        if (Transform* canvas = coins->targetCanvas) canvas->gameObject()->SetActive(isBonusLevel);
    }
    // Sets `activeLevel`, which the remaining steps of the set-up read.
    Instantiate_Level();
    GameObject* level = activeLevel;
    // Without a level the set-up ends here: the cars stay where the scene put them and
    // `isBonusLevel` keeps its scene value.
    if (!level) return;
    CarPosition* mark = level->GetComponentInChildren<CarPosition>(true);
    carPosition = mark ? mark->gameObject() : nullptr;
    level->SetActive(true);
    // Only the chosen car is switched on here, though the loop below moves the whole list.
    if (GameObject* car = CarAt(ActivatedCar())) {
        car->SetActive(true);
        if (CarSettings* settings = car->GetComponent<CarSettings>()) settings->ActiveLights();
    }
    if (GameObject* start = carPosition) {
        const Vector3 at = start->transform()->position() + Vector3::up() * kStartMarkLift;
        const Quaternion heading = start->transform()->rotation();
        // Every car goes to the same spot, so one picked later in the garage already stands on the
        // mark. A mark at height 0 puts them at height 1, given the lift of 1.
        for (GameObject* car : playerCars) {
            if (car) car->transform()->SetPositionAndRotation(at, heading);
        }
    }
    // From here the level's own flag replaces the scene value; a level without a Level component
    // counts as not a bonus level.
    const Level* info = level->GetComponentInChildren<Level>(true);
    isBonusLevel = info && info->isBonusLevel;
    if (isBonusLevel) {
        SetActive(coinCanvas, true);
        // The counter sits on the coin overlay canvas, which the first step set from the scene's
        // flag before the level was known: on a bonus level the canvas shows too.
        if (ResourcesManager* coins = CoinManager()) {
            if (Transform* canvas = coins->targetCanvas) canvas->gameObject()->SetActive(true);
        }
    }
}

void GamePlay::Instantiate_Level() {
    if (testLevel) {
        index = testLevelNo;
    } else if (LevelManager* lm = LevelManager::instance) {
        // Level ids start at 1 and the list at 0, so id 5 selects index 4.
        index = lm->currentLevelId - 1;
    } else {
        index = 0;  // the level scene played on its own: the first template
    }
    if (allLevels.empty()) {
        Log::Error("GamePlay: no level templates");
        return;
    }
    // An index out of range and an empty slot are treated alike: both fall back to template 0. If
    // that slot is empty too, the function returns before `activeLevel` is assigned.
    if (index < 0 || index >= static_cast<int32_t>(allLevels.size()) ||
        !allLevels[static_cast<size_t>(index)]) {
        Log::Error("GamePlay: level template ", index, " does not exist; placing the first one");
        index = 0;
    }
    GameObject* level = allLevels[static_cast<size_t>(index)];
    if (!level) return;
    // A template whose name contains "Night" is used directly; other templates are copied, leaving
    // the listed object untouched.
    if (level->name.find("Night") == std::string::npos) level = Instantiate(level);
    activeLevel = level;
    if (level) {
        level->transform()->SetParent(nullptr);
        level->SetActive(true);
    }
    if (GameObject* night = nightScene) {
        // Destroying the holder takes its children along. A night environment that has no parent
        // is left alone here, and Level::LoadEnvironment deals with it.
        if (Transform* holder = night->transform()->parent()) Destroy(holder->gameObject());
    }
}

void GamePlay::GetEndLevelPosition(Vector3 pEndLevelPosition) {
    _endLevelPosition = pEndLevelPosition;
    GameObject* car = ActiveCarObject();
    // This distance is the full length for progress, so 0 is where the car stands when the marker
    // reports. With no car it becomes 0, which keeps Update from dividing by it.
    _maxDistanceFromEndLevel = car ? Vector3::Distance(pEndLevelPosition, car->transform()->position()) : 0.f;
}

void GamePlay::OnSteeringButtonClick() {
    // The same control is used throughout the drive, so presses after the first must not run the
    // start again.
    if (firstTimeClicked) return;
    firstTimeClicked = true;
    SetActive(carSelectionButton, false);
    SetActive(steerSelectionButton, false);
    SetActive(shopEmphasisButton, false);
    // The car may have changed in the garage since the scene was created: play starts on the car
    // in use now, which is also the car control the level's failure stops.
    TakeActiveCar();
    if (CarController* control = activeCarController) {
        control->canHit = true;
        // LevelFail() reaches the car through this static reference, so it has to name the car
        // being driven.
        CarController::instance = control;
    }
    if (GameManager* gm = GameManager::instance) gm->GameStart();
    if (VehicleController* car = activeCar) {
        // Lifts all position and rotation constraints from the body before the engine starts,
        // leaving physics free to move it.
        if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::None;
        car->StartEngine();
    }
    if (GameObject* car = ActiveCarObject()) {
        if (Transform* parent = car->transform()->parent()) {
            // The car must leave its parent first, or destroying the parent would destroy the car
            // with it.
            car->transform()->SetParent(nullptr);
            Destroy(parent->gameObject());
        }
    }
}

void GamePlay::Update() {
    if (Input::GetMouseButtonDown(0)) {
        if (GameObject* hint = onBoarding; hint && hint->activeSelf()) hint->SetActive(false);
    }
    GameObject* car = ActiveCarObject();
    if (!car || _maxDistanceFromEndLevel <= 0.f) return;  // no end marker report: progress stays 0
    const float d = Vector3::Distance(car->transform()->position(), _endLevelPosition);
    // A distance of 200 at the report and 50 now gives 1 - 50 / 200 = 0.75. Clamping keeps the
    // value at 0 when the car is farther away than at the report.
    const float p = Mathf::Clamp01(1.f - d / _maxDistanceFromEndLevel);
    _progressionNormalized = p;
    // Adds a tenth of the progress: 0.75 is published as 0.825, and the bar is full from about
    // 0.91, shortly before the marker.
    if (_soLevelProgression) _soLevelProgression->Value = Mathf::Clamp01(p + 0.1f * p);
}

void GamePlay::Hit() {
    lives -= 1;
    if (_soLives) _soLives->Value = lives;
    // `lives` is already reduced, so it is the index of the icon just lost: going from 3 to 2
    // plays the particle beside icon 2. Losing the last life plays none, as index 0 is excluded.
    if (lives >= 1 && lives < static_cast<int32_t>(lifeImg.size())) {
        if (Image* icon = lifeImg[static_cast<size_t>(lives)]) {
            if (Transform* parent = icon->transform()->parent()) {
                if (Transform* particle = parent->Find("particle")) particle->gameObject()->SetActive(true);
            }
        }
    }
    HitFeeback();
    onHitEvent.Invoke(lives);
    ShowLifeIcons();
    // Runs after the publishing, the event and the icons, so listeners have received the 0 before
    // the level fails.
    if (lives <= 0) LevelFail();
}

void GamePlay::ShowLifeIcons() {
    for (size_t i = 0; i < lifeImg.size(); ++i) {
        // With 2 lives left, icons 0 and 1 show and icon 2 is hidden.
        if (Image* icon = lifeImg[i]) icon->gameObject()->SetActive(static_cast<int32_t>(i) < lives);
    }
}

void GamePlay::HitFeeback() {
    Pulse(HapticTypes::HeavyImpact);
}

void GamePlay::LevelFail() {
    // Stopping the car is left to the registered car control; the panel below only stands in when
    // there is no game manager.
    if (CarController* control = CarController::instance) control->LevelFail();
    if (!GameManager::instance) SetActive(levelUpPanel, true);
}

void GamePlay::LevelUp() {
    // Called directly and not through Pulse(), so `canHaptic` is not consulted for the finish.
    ZK_HapticFeedBack::Generate(HapticTypes::HeavyImpact);
    AdvanceLevelId();
    if (GameManager* gm = GameManager::instance)
        gm->LevelComplete(2.f, true, true);
    else
        SetActive(levelUpPanel, true);
    SetActive(coinCanvas, false);
    SettleBonusLevel();
}

// Does the bookkeeping of LevelUp() without calling LevelComplete(), since the event comes from
// the game manager itself.
void GamePlay::OnSkipLevel() {
    UpdateLevelCompletePlayerPref();
}

void GamePlay::UpdateLevelCompletePlayerPref() {
    AdvanceLevelId();
    SetActive(coinCanvas, false);
    SettleBonusLevel();
}

void GamePlay::AdvanceLevelId() const {
    const int32_t id = LevelId();
    // With `maxLevels` at 22 the counter runs from 0 to 21: 20 becomes 21, and 21 or more becomes
    // 0.
    SetLevelId(id < maxLevels - 1 ? id + 1 : 0);
}

void GamePlay::SettleBonusLevel() {
    if (!isBonusLevel || !GameManager::instance) return;
    // The payout comes before the cash display is refreshed, so the display is updated after the
    // amount has been settled.
    if (EconomyManager* economy = EconomyManager::instance) economy->UpdateCashForBonusLevel();
    if (UiManager* ui = UiManager::instance) ui->UpdateCashUI();
}

void GamePlay::Deactive(bool confetti, bool n) {
    SetActive(confettiParticles, confetti);
    SetActive(gear, n);
    SetActive(health, n);
    if (Button* button = steeringBtn) button->interactable = n;
    // The steering picture is the control's image and the images drawn on it (a rim, its halo,
    // spokes): all of them go, or a lone part of the wheel stays on screen.
    if (Image* picture = steeringImg)
        for (Image* part : picture->GetComponentsInChildren<Image>(true)) part->SetEnabled(n);
}

void GamePlay::ActivateUI() {
    Deactive(false, true);
}

void GamePlay::DeactivateUI() {
    GameObject* car = ActiveCarObject();
    if (car && car->activeSelf()) {
        // Applies only to a car that is switched on, and comes before the driving controls are
        // hidden.
        if (CarSettings* settings = car->GetComponent<CarSettings>()) settings->FeedCameraGarage();
    }
    Deactive(false, false);
}

void GamePlay::ShowOnBoarding() {
    // The counter wraps to 0 after the last level, so the hint can appear again on a later round.
    if (LevelId() == 0 && !shownOnce) StartSequence(BrakeHint());
}

Sequence GamePlay::BrakeHint() {
    // Set before the first wait, so another call while the hint is pending or visible starts no
    // second one.
    shownOnce = true;
    co_await Wait::Seconds(1.f);
    SetActive(brakeOnboarding, true);
    Pulse(HapticTypes::MediumImpact);
    // The hint comes on after 1 second and goes off 2 seconds later.
    co_await Wait::Seconds(2.f);
    SetActive(brakeOnboarding, false);
}

void GamePlay::EnableSkipAdButton(bool value) {
    SetActive(levelUpPanelForSkip, value);
}

void GamePlay::OnSkipAdCall() {
    if (GameManager* gm = GameManager::instance) gm->LevelCompleteAfterAd();
}

void GamePlay::EnableCarLightAfterMenu() {
    if (!firstTimeClicked) TakeActiveCar();  // the garage may have changed the car on the mark
    GameObject* car = ActiveCarObject();
    // Once play has started the car in use is kept, and only its lights are switched.
    if (CarSettings* settings = car ? car->GetComponent<CarSettings>() : nullptr) settings->ActiveLights();
}

void GamePlay::Restart() {
    const ExampleRemoteConfigABtests* remote = ExampleRemoteConfigABtests::_instance.get();
    // The hub's scene index can come from remote configuration; the built-in default applies when
    // no holder exists.
    SceneManager::LoadScene(remote ? remote->GamePlaySceneIndex
                                   : ExampleRemoteConfigABtests::DefaultHubSceneIndex);
}

void GamePlay::TestNextLevel() {
    if (CarController* control = activeCarController) control->StartSequence(control->LevelUp());
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}

}  // namespace td
