#pragma once
// The cash economy: the rules of the balance ("currentCash" in the player's store, the one source
// of truth, read and written at each call and never cached) and of the per-level payout, the cash
// that completing the current level is worth before the end screen's multiplier.
//
// Reach it through EconomyManager::instance (null when no economy manager is alive).
#include "platform/engine.h"

namespace td {

class EconomyManager : public Behaviour {
public:
    // The payout of the current level before the multiplier; always a whole number. 300 is the
    // base payout; a scene may set another value, which shows until the first level start.
    float cashToAdd = 300.f;

    static inline Ref<EconomyManager> instance;

    // Registers as `instance` when no live economy manager is registered.
    void OnEnable() override;

    // The balance; 0 when nothing is stored.
    int GetCurrentCash();
    // Balance minus `cashToDeduct`, unchecked: callers test affordability first, and a larger
    // amount leaves a negative balance.
    void DeductCurrentCash(int cashToDeduct);
    // The payout back to its base, 300 (at every level start).
    void ResetCash();
    // On a won bonus level: the payout becomes the coins collected in the level plus 300. Acts only
    // while the game state is LevelComplete and the gameplay controller reports a bonus level.
    void UpdateCashForBonusLevel();
    // The payout as an integer, truncated toward zero.
    int GetCashToAddEachLevel();

    static constexpr int kBasePayout = 300;
};

}  // namespace td
