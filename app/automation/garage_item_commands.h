#pragma once
// The garage commands' expectations about the customisation catalogues, the steering wheels and
// the shop nudge (docs/scripts.md, "The garage"):
//   garage expect color|wheel|spoiler K owned|locked     slot K on the car in use
//   garage expect steer K owned|locked|inuse|shown       shown: the menu's steering pad shows it
//   garage expect nudge car|steer|none                   the shop nudge's call to action, or none
#include <string>
#include <vector>

namespace td::automation {

// The words after "garage" are one of these expectations (well formed).
bool IsGarageItemExpectation(const std::vector<std::string>& args);
// Checks one; false with `failure` saying what the garage shows.
bool ExpectGarageItem(const std::vector<std::string>& args, std::string& failure);
// The emphasised garage button stands in for CARS on the menu.
bool ShopNudgeShown();

}  // namespace td::automation
