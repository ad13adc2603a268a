#pragma once
// The vehicle shop's script commands (docs/scripts.md, "The vehicle shop"):
//   shop open | back | action | tab shop|garage | select NAME | option color|wheel|spoiler K
//   shop expect NAME owned|locked | equipped | color|wheel|spoiler K [unlocked|locked]
//   shop expect tab shop|garage | soldout yes|no
// NAME is a vehicle's name (its store-key stem). Input commands act as the player's finger would
// where the control is on screen, else as its button's click.
#include <functional>
#include <string>
#include <vector>

namespace td::automation {

// Empty when the words after "shop" are well formed, else what is wrong.
std::string CheckShopCommand(const std::vector<std::string>& args);
// Runs a checked command; `frame` runs one frame. False with `failure` when it fails.
bool RunShopCommand(const std::vector<std::string>& args, const std::function<void()>& frame,
                    std::string& failure);

}  // namespace td::automation
