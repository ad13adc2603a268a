#pragma once
// The car fill reward panel of the hub's canvas (ui_RewardPanel, carrying the FillReward).
#include <vector>

#include "content/ui/hub_screens.h"

namespace td::content::ui {

// `rewardCars`: the garage ids of the reward cars, in offer order.
void BuildFillRewardPanel(const HubScreenContext& hub, const std::vector<int>& rewardCars);

}  // namespace td::content::ui
