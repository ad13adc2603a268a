#include "game/flow/game_play.h"

#include "game/flow/game_manager.h"
#include "game/flow/player_keys.h"
#include "game/rewards/economy_manager.h"
#include "game/ui/ui_manager.h"

namespace td {

void GamePlay::Awake() {
    if (!instance) instance = this;
}

void GamePlay::OnEnable() {
    if (GameManager* gm = GameManager::instance) gm->OnSkipLevelEvent.Subscribe(this, &GamePlay::OnSkipLevel);
}

void GamePlay::OnDisable() {
    if (GameManager* gm = GameManager::instance) gm->OnSkipLevelEvent.Unsubscribe(this, &GamePlay::OnSkipLevel);
}

int32_t GamePlay::LevelId() const { return Keys::LevelId.Get(); }

void GamePlay::SetLevelId(int32_t value) const { Keys::LevelId.Set(value); }

void GamePlay::EnableSkipAdButton(bool value) {
    if (GameObject* panel = levelUpPanelForSkip) panel->SetActive(value);
}

void GamePlay::OnSkipAdCall() {
    if (GameManager* gm = GameManager::instance) gm->LevelCompleteAfterAd();
}

void GamePlay::OnSkipLevel() { UpdateLevelCompletePlayerPref(); }

void GamePlay::UpdateLevelCompletePlayerPref() {
    AdvanceLevelId();
    if (GameObject* canvas = coinCanvas) canvas->SetActive(false);
    SettleBonusLevel();
}

void GamePlay::AdvanceLevelId() const {
    const int32_t id = LevelId();
    SetLevelId(id < maxLevels - 1 ? id + 1 : 0);
}

void GamePlay::SettleBonusLevel() {
    if (!isBonusLevel || !GameManager::instance) return;
    if (EconomyManager* economy = EconomyManager::instance) economy->UpdateCashForBonusLevel();
    if (UiManager* ui = UiManager::instance) ui->UpdateCashUI();
}

}  // namespace td
