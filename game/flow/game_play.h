#pragma once
// The gameplay controller of the level scene: runs one level from the scene's creation to its
// end. It places the level template chosen by the level manager, puts the player's car (the
// persisted "ActivatedCar") on the level's start mark, starts play on the first touch of the
// steering control, measures progress to the end marker, counts lives and shows them, and turns
// the finish and the loss of the last life into calls on the game manager. It keeps the
// persisted level counter "LevelId" (wraps after `maxLevels`), used to recognise the first level.
//
// Reach it through GamePlay::instance (null when no level scene is loaded).
//
// Scene contract (what the level scene sets): `playerCars` (each car: a VehicleController, a
// CarController and a CarSettings, under a parent object of its own), `allLevels` (templates,
// index = level id - 1, each with a Level and a CarPosition below it), `carCamera` (with the
// FollowCamera and the PostProcessing), `steeringBtn` with its press bound to
// OnSteeringButtonClick(), and the interface objects below. Every reference may be missing: the
// step that needs it is skipped.
//
// Without a game manager the level still runs: its end shows `levelUpPanel`.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/driving/car_controller.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace td {

struct SOVarInt;
struct SOVarFloat;

class GamePlay : public Behaviour {
public:
    static inline Ref<GamePlay> instance;

    static constexpr float kStartMarkLift = 1.f;  // units above the start mark the cars are put

    // Test switch: place template index testLevelNo instead of the chosen level.
    bool testLevel = false;
    int32_t testLevelNo = 0;
    // Test switch: write testCarNo to "ActivatedCar" when created.
    bool testCar = false;
    int32_t testCarNo = 0;
    // The driving camera (carries the FollowCamera and the PostProcessing).
    Ref<GameObject> carCamera;
    // Every player car, indexed by "ActivatedCar".
    std::vector<Ref<GameObject>> playerCars;
    // The active car's vehicle physics controller and car control.
    Ref<VehicleController> activeCar;
    Ref<CarController> activeCarController;
    // Published lives left (shared with the final grading).
    std::shared_ptr<SOVarInt> _soLives;
    // Lives left; the scene value is the number of lives per level (at most 3).
    int32_t lives = 3;
    // One life icon per life, index 0 first; each icon's parent holds a child named "particle".
    std::vector<Ref<Image>> lifeImg;
    // Wrap length of "LevelId".
    int32_t maxLevels = 22;
    // The level templates; template index = level id - 1.
    std::vector<Ref<GameObject>> allLevels;
    // The night environment, under a holder object.
    Ref<GameObject> nightScene;
    // The level in play and its start mark (the object carrying the level's CarPosition).
    Ref<GameObject> activeLevel;
    Ref<GameObject> carPosition;
    // The level in play is a bonus level (its scene value decides the coin canvas at set-up).
    bool isBonusLevel = false;
    // The brake hint has been shown in this level.
    bool shownOnce = false;
    // First-touch hint, hidden on the first touch anywhere.
    Ref<GameObject> onBoarding;
    // Brake hint.
    Ref<GameObject> brakeOnboarding;
    // Stand-alone end panel, used only when no game manager exists.
    Ref<GameObject> levelUpPanel;
    // Panel with the skip-ad button.
    Ref<GameObject> levelUpPanelForSkip;
    // Finish confetti.
    Ref<GameObject> confettiParticles;
    // In-level gear control and life display.
    Ref<GameObject> gear;
    Ref<GameObject> health;
    // The steering control (its press is bound to OnSteeringButtonClick()) and its picture.
    Ref<Button> steeringBtn;
    Ref<Image> steeringImg;
    // Garage entry buttons shown before play.
    Ref<GameObject> carSelectionButton;
    Ref<GameObject> steerSelectionButton;
    // The shop nudge's emphasised garage button (hidden with the two above at the first touch).
    Ref<GameObject> shopEmphasisButton;
    // Coin counter of bonus levels.
    Ref<GameObject> coinCanvas;
    // Raised by every hit that costs a life, with the lives left (the lost heart's index): the
    // level's look and sound of a hit listen to it.
    CallbackList<int> onHitEvent;
    // Published progress 0..1.
    std::shared_ptr<SOVarFloat> _soLevelProgression;
    // Play has started.
    bool firstTimeClicked = false;
    // The end marker's position, and the car's distance from it when it reported.
    Vector3 _endLevelPosition;
    float _maxDistanceFromEndLevel = 0.f;
    // Progress before the final shaping.
    float _progressionNormalized = 0.f;
    // Template index of the level in play.
    int32_t index = 0;

    // The persisted level counter "LevelId" and the persisted car choice "ActivatedCar".
    int32_t LevelId() const;
    void SetLevelId(int32_t value) const;
    int32_t ActivatedCar() const;
    void SetActivatedCar(int32_t value) const;

    // Creation: frame rate, registration, test car, the active car, lives published.
    void Awake() override;
    // Subscribe / unsubscribe OnSkipLevel() (game manager) and GetEndLevelPosition (end marker).
    void OnEnable() override;
    void OnDisable() override;
    // Init().
    void Start() override;
    // Hides the first-touch hint on a touch; progress.
    void Update() override;

    // Level set-up: coin canvas, level placed, start mark, cars on it, bonus flag.
    void Init();
    void Instantiate_Level();
    void GetEndLevelPosition(Vector3 pEndLevelPosition);
    // Starts play, once per level.
    void OnSteeringButtonClick();
    // One life lost.
    void Hit();
    void HitFeeback();
    void LevelFail();
    void LevelUp();
    // The game manager's OnSkipLevelEvent: UpdateLevelCompletePlayerPref().
    void OnSkipLevel();
    // "LevelId" + 1 (0 after the last level), coin counter hidden, bonus payout settled.
    void UpdateLevelCompletePlayerPref();
    // confetti on/off; in-level controls (gear, health, steering control) shown = n.
    void Deactive(bool confetti, bool n);
    void ActivateUI();
    void DeactivateUI();
    // The brake hint (first level only, once).
    void ShowOnBoarding();
    // levelUpPanelForSkip active = value.
    void EnableSkipAdButton(bool value);
    // The skip-ad button: the game manager's LevelCompleteAfterAd().
    void OnSkipAdCall();
    void EnableCarLightAfterMenu();
    // Loads the hub scene at once.
    void Restart();
    // Runs the car control's finish sequence and reloads the current scene.
    void TestNextLevel();

    // The active car's object (from activeCar), or null.
    GameObject* ActiveCarObject() const;
    // The car at index "ActivatedCar" in playerCars, or null when the index names none.
    GameObject* CarAt(int32_t carIndex) const;

    Sequence BrakeHint();

private:
    void AdvanceLevelId() const;
    void SettleBonusLevel();
    void TakeActiveCar();
    void ShowLifeIcons();
};

}  // namespace td
