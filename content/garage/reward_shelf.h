#pragma once
// The garage's shelf of the reward cars the player has claimed (CarSelectionReward): a PRIZES
// button beside the unlock buttons opens it over the catalogue's panel, in three rows of six; a
// car on it is picked like a car of the catalogue.
#include "content/garage/garage_builder.h"

namespace td::content {

inline constexpr const char* kRewardShelfName = "RewardShelf";
inline constexpr const char* kRewardShelfButtonName = "btn_RewardShelf";

void BuildRewardShelf(GarageParts& parts);

}  // namespace td::content
