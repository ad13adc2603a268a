#pragma once
// The reward tests' fixture: the game's real scenes (content fixture), with helpers that play a
// level to its payout and wait for the car fill reward panel, and that read what it offers.
#include <string>

#include "engine/services/ad_simulator.h"
#include "engine/services/remote_config_simulator.h"
#include "game/flow/player_keys.h"
#include "game/rewards/fill_reward.h"
#include "platform/json.h"
#include "tests/content/content_fixture.h"

namespace td::test {

class RewardTest : public ContentTest {
protected:
    // The remote switch of the progress layout, as the server sends it at boot.
    void UseProgressLayout();
    // Wins the level in play and takes the plain payout; true once the reward panel shows.
    bool WinToRewardPanel();
    // Waits for the next level after the panel closed (no decline: the test already chose).
    bool NextLevelLoads();
    // Boots with level `id` next, the rate prompt already answered.
    void BootToLevelId(int id);
    FillReward* Panel() const { return FillReward::ins.get(); }
    // The garage id of the car on offer, or -1.
    int OfferedCar() const;
    int Progress() const { return static_cast<int>(Keys::ProgressImage.Get()); }
};

}  // namespace td::test
