#pragma once
// The script commands of the live operations (docs/scripts.md):
//   clock set YYYY-MM-DD [HH:MM:SS]   the device's local clock stands at that time (noon without one)
//   clock advance AMOUNT              moves it by a whole number of s, m, h or d (1d, -2h, 90m)
//   clock device                      back to the device's own clock
//   web online|offline|hang           the headless web answers, fails as unreachable, or never
//                                     answers (every request ends by its time-out)
#include <string>

#include "app/automation/script.h"

namespace td::automation {

// An error text for a malformed clock or web command, or empty.
std::string CheckClockCommand(const Command& c);
std::string CheckWebCommand(const Command& c);
// Carries the command out; false with `error` when it cannot be.
bool RunClockCommand(const Command& c, std::string& error);
bool RunWebCommand(const Command& c, std::string& error);

}  // namespace td::automation
