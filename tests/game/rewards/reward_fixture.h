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
    void UseProgressLayout() {
        ASSERT_TRUE(headless.remoteConfig);
        headless.remoteConfig->SetServerValue("use_car_fill_reward", Json(true));
    }
    // Wins the level in play and takes the plain payout; true once the reward panel shows.
    bool WinToRewardPanel() {
        PlayLevel(true);
        if (Shown("rateUsPanel")) Tap("btn_RateLater");  // offered once, at the third won level
        // A level-up car revealed on the win card is passed over first.
        world->RunSeconds(1.0);
        if (Shown("loseItBtn")) Tap("loseItBtn");
        if (Shown("HardLevelPanel")) {
            Tap("_btnPlayHardLevel");
        } else {
            Tap("rejectButton");
        }
        return RunUntil([&] { return Shown("ui_RewardPanel") || Shown("loading2"); }, 10) &&
               Shown("ui_RewardPanel");
    }
    // Waits for the next level after the panel closed (no decline: the test already chose).
    bool NextLevelLoads() {
        return RunUntil([&] { return Shown("loading2"); }, 10) &&
               RunUntil([&] { return !Shown("loading2") && State() == GameStates::Ready; }, 10);
    }
    // Boots with level `id` next, the rate prompt already answered.
    void BootToLevelId(int id) {
        Keys::MainLevelNo.Set(id - 1);
        Keys::ListLevelNo.Set(id - 1);
        Keys::LevelId.Set(id - 1);
        Keys::RateUsDemo.Set(1);
        BootToLevel();
    }
    FillReward* Panel() const { return FillReward::ins.get(); }
    // The garage id of the car on offer, or -1.
    int OfferedCar() const {
        const FillReward* panel = Panel();
        const auto item = panel ? panel->OfferedItem() : std::nullopt;
        return item ? item->index : -1;
    }
    int Progress() const { return static_cast<int>(Keys::ProgressImage.Get()); }
};

}  // namespace td::test
