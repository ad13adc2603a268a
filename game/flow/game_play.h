#pragma once
// The gameplay controller of the level scene. This file holds only the part the game manager
// relies on: the registration, the skip-ad panel, and the skip bookkeeping run through the game
// manager's OnSkipLevelEvent ("LevelId" advanced like a win, a bonus level settled). The rest of
// the controller (level placement, cars, lives, progress, start of play, win and loss) comes with
// the driving.
//
// Reach it through GamePlay::instance (null when no level scene is loaded).
#include <cstdint>

#include "platform/engine.h"

namespace td {

class GamePlay : public Behaviour {
public:
    static inline Ref<GamePlay> instance;

    // Wrap length of "LevelId".
    int32_t maxLevels = 22;
    // The level in play is a bonus level.
    bool isBonusLevel = false;
    // Coin counter of bonus levels.
    Ref<GameObject> coinCanvas;
    // Panel with the skip-ad button.
    Ref<GameObject> levelUpPanelForSkip;

    // Registers as `instance` unless a live gameplay controller is registered.
    void Awake() override;
    // Subscribe / unsubscribe OnSkipLevel() on the game manager's OnSkipLevelEvent.
    void OnEnable() override;
    void OnDisable() override;

    // The persisted level counter "LevelId".
    int32_t LevelId() const;
    void SetLevelId(int32_t value) const;

    // levelUpPanelForSkip active = value.
    void EnableSkipAdButton(bool value);
    // The skip-ad button: the game manager's LevelCompleteAfterAd().
    void OnSkipAdCall();
    // OnSkipLevelEvent: UpdateLevelCompletePlayerPref().
    void OnSkipLevel();
    // "LevelId" + 1 (0 after the last level), coin counter hidden, bonus payout settled.
    void UpdateLevelCompletePlayerPref();

private:
    void AdvanceLevelId() const;
    void SettleBonusLevel();
};

}  // namespace td
