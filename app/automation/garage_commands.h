#pragma once
// The garage hub's script commands (docs/scripts.md, "The garage"):
//   garage open [cars|colors|wheels|spoilers|steers] | tab TAB | close
//   garage pick NAME              a car by its name (Sedan), or any garage tile by object name
//   garage buy cash|video         the shared unlock button
//   garage expect open yes|no | car NAME owned|locked|inuse|shown | price N | unlock "TEXT"
//   garage expect wears color|wheel|spoiler K | drives NAME
// Input commands tap the control as the player's finger would (an error when it cannot be
// tapped) and run one frame after.
#include <functional>
#include <string>
#include <vector>

namespace td::automation {

// Empty when the words after "garage" are well formed, else what is wrong.
std::string CheckGarageCommand(const std::vector<std::string>& args);
// Runs a checked command; `frame` runs one frame. False with `failure` when it fails.
bool RunGarageCommand(const std::vector<std::string>& args, const std::function<void()>& frame,
                      std::string& failure);

}  // namespace td::automation
