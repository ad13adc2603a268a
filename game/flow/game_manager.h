#pragma once
// The game manager: owns the phase of play (`gameState`) and the hand-over at the end of a level.
// The three ways a level ends (won at the finish, lost on the last life or a fatal obstacle,
// skipped by rewarded video) become one ordered sequence: advance the level counters, report
// analytics, offer the rate prompt once, restore normal time, and ask the screen manager for the
// level-complete or level-failed screen exactly once.
//
// Reach it through GameManager::instance (null when none is alive). It sits under the persistent
// root, so it outlives the level scene.
//
// Rules:
// - LevelComplete() acts only while `gameState` is Running; a second end request is ignored.
// - The level-end sequence and the delayed hand-over count real time, so a reduced or stopped
//   time scale does not stretch them. Init() stops both (the screen is then not requested).
// - Every call on another manager is skipped when that manager is absent.
#include <cstdint>
#include <memory>

#include "platform/engine.h"

namespace td {

struct MiniGamesDataScript;

class GameManager : public Behaviour {
public:
    enum class GameStates : int32_t {
        Loading = 0,        // start-up only
        Ready = 1,          // a level waits for the first touch of the steering control
        Running = 2,        // the player is driving
        LevelComplete = 3,  // the level has ended (won, lost or skipped)
        LevelFailed = 4,    // declared only; a lost level also ends in LevelComplete
    };

    static inline Ref<GameManager> instance;

    // Read it anywhere; write it only through SetGameState, which logs every change.
    GameStates gameState = GameStates::Loading;
    // Raised when a level is skipped by rewarded video. Subscribers are (object, method) pairs,
    // a method with no arguments: the game's "OnSkipLevelDelegate".
    Event<> OnSkipLevelEvent;
    // Shadow-distance presets (set in the scene).
    std::shared_ptr<MiniGamesDataScript> miniGamesData;
    // Raised at game start; its entries are set in the scene.
    CallbackList<> onStartEvent;
    // The delay and outcome handed to the screen manager with the end-of-level screen.
    float _delay = 0.f;
    bool _levelBool = false;  // true = won or skipped
    // True while the end-of-level screen is still owed to the screen manager.
    bool onceCheck = false;

    // The one writer of `gameState`: logs "game state: Ready -> Running (why)" on every change.
    void SetGameState(GameStates state, const char* why);
    static const char* StateName(GameStates state);

    // Registers as `instance` unless a live game manager is registered.
    void Awake() override;
    // Loading, Init(), then Ready.
    void Start() override;

    // Stops every timed sequence of this component, time scale 1, screen manager's main menu.
    void Init();
    // Running; the screen manager's start; onStartEvent; payout reset.
    void GameStart();
    // Ends the level (only while Running); `ads` has no effect.
    void LevelComplete(float delay, bool levelBool, bool ads);
    // The rewarded video "gameplay_skip_level" paid out.
    void SkipLevel();
    // The rewarded video "onfail_skip_level" paid out (or the fail screen's test skip).
    void SkipLevelAfterFail();
    template <class T>
    void SubscribeOnSkipLevel(T* target, void (T::*callback)()) {
        OnSkipLevelEvent.Subscribe(target, callback);
    }
    template <class T>
    void UnSubscribeOnSkipLevel(T* target, void (T::*callback)()) {
        OnSkipLevelEvent.Unsubscribe(target, callback);
    }
    // Requests the end-of-level screen if it is still owed.
    void LevelCompleteAfterAd();
    // Time scale 1, fixed step 0.02 s, target frame rate 60.
    void ResetTime();
    // Loads the hub scene at once.
    void OnRestart();
    // Shows the gameplay controller's skip-ad panel, then an interstitial.
    void DisplayAd();
    // Completes the current level as won at once.
    void Jadu();
    // Shadow distance from preset `index` of miniGamesData; an index out of range changes nothing.
    void SetMiniGameShadow(int index);

    // The level-end sequence (real time) and the delayed hand-over after the rate prompt.
    Sequence LevelCompleteSequence(float delay, bool levelBool);
    Sequence LevelCompleteAfterDelay(float duration);

    static constexpr float kFixedStep = 0.02f;
    static constexpr int kFrameRate = 60;
    // "main_levelno" at which the rate prompt is offered, and the hand-over delay after it.
    static constexpr int kRatePromptLevel = 3;
    static constexpr float kRatePromptHandOver = 0.5f;
};

using GameStates = GameManager::GameStates;

}  // namespace td
