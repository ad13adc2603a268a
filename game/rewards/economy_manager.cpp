#include "game/rewards/economy_manager.h"

#include <climits>
#include <cmath>

#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/rewards/resources_manager.h"
#include "platform/log.h"

namespace td {

namespace {

// Coins collected in the level being closed (none without a coin counter in the scene).
int CoinsCollectedThisLevel() {
    const ResourcesManager* coins = ResourcesManager::instance.get();
    return coins ? coins->coinCounter + coins->coinsInFlight : 0;  // every coin picked up is paid
}

}  // namespace

void EconomyManager::OnEnable() {
    if (!instance) instance = this;
}

int EconomyManager::GetCurrentCash() {
    return Keys::CurrentCash.Get();
}

void EconomyManager::DeductCurrentCash(int cashToDeduct) {
    // Unchecked by design (callers test affordability); only kept inside the stored int range.
    const long long balance = static_cast<long long>(Keys::CurrentCash.Get()) - cashToDeduct;
    Keys::CurrentCash.Set(static_cast<int>(balance < INT_MIN   ? INT_MIN
                                           : balance > INT_MAX ? INT_MAX
                                                               : balance));
}

void EconomyManager::ResetCash() {
    cashToAdd = static_cast<float>(kBasePayout);
}

void EconomyManager::UpdateCashForBonusLevel() {
    const GameManager* game = GameManager::instance.get();
    if (!game || game->gameState != GameStates::LevelComplete) return;
    const GamePlay* play = GamePlay::instance.get();
    if (!play || !play->isBonusLevel) return;
    cashToAdd = static_cast<float>(CoinsCollectedThisLevel() + kBasePayout);
}

int EconomyManager::GetCashToAddEachLevel() {
    // A payout outside the int range (a bad scene value) would be undefined to convert: the
    // nearest end of the range is used instead, and not a number pays nothing.
    if (std::isnan(cashToAdd)) {
        Log::Error("EconomyManager: the payout is not a number; paying 0");
        return 0;
    }
    if (cashToAdd >= 2147483520.f) return INT_MAX;
    if (cashToAdd <= -2147483648.f) return INT_MIN;
    return static_cast<int>(cashToAdd);  // truncation toward zero
}

}  // namespace td
