#pragma once
// The payout's coin burst: when the end screen's `cashParticles` is shown (the payout count-up
// starts), a burst of coin icons springs from the payout label and flies into the cash counter
// (which shows over the end screen); the coins are drawn over both.
#include "content/ui/hub_screens.h"

namespace td::content::ui {

// Call after the end screens, the cash counter and the offer panels, before the loading screens.
void BuildPayoutCoinBurst(const HubScreenContext& hub);

}  // namespace td::content::ui
