#pragma once
// The level-up bar of the complete dialogue (RewardScreen): the dialogue's progress bar fills by
// a share at every won level it opens on, and at 100 % the next reward car is revealed over the
// dialogue with a claim control and a no-thanks control.
#include "content/ui/hub_screens.h"

namespace td::content::ui {

// `dialogue` is the complete dialogue's card; `track` and `fill` its bar's background and fill.
void BuildLevelUpReward(const HubScreenContext& hub, Transform* dialogue, Image* track, Image* fill);

}  // namespace td::content::ui
