/*
 * Moves the real scenes from one level to the next by tapping buttons and running the world until
 * a panel or state appears. Waits have a limit, so a missing panel gives false instead of hanging.
 */
#include "tests/game/rewards/reward_fixture.h"

namespace td::test {

void RewardTest::UseProgressLayout() {
    ASSERT_TRUE(headless.remoteConfig);
    headless.remoteConfig->SetServerValue("use_car_fill_reward", Json(true));
}

bool RewardTest::WinToRewardPanel() {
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
    // Stops at whichever comes first, the panel or the loading screen; the second check tells them
    // apart.
    return RunUntil([&] { return Shown("ui_RewardPanel") || Shown("loading2"); }, 10) &&
           Shown("ui_RewardPanel");
}

bool RewardTest::NextLevelLoads() {
    // Waits for the loading screen to appear first, as otherwise a state already Ready could pass
    // at once.
    return RunUntil([&] { return Shown("loading2"); }, 10) &&
           RunUntil([&] { return !Shown("loading2") && State() == GameStates::Ready; }, 10);
}

void RewardTest::BootToLevelId(int id) {
    // The keys hold one less than the id, so id 5 stores 4, and must be set before booting.
    Keys::MainLevelNo.Set(id - 1);
    Keys::ListLevelNo.Set(id - 1);
    Keys::LevelId.Set(id - 1);
    Keys::RateUsDemo.Set(1);
    BootToLevel();
}

int RewardTest::OfferedCar() const {
    const FillReward* panel = Panel();
    const auto item = panel ? panel->OfferedItem() : std::nullopt;
    return item ? item->index : -1;
}

}  // namespace td::test
