#pragma once
// A vehicle's name is a store key of its own and the stem of its option keys (vehicle.h), so a name
// must not make any of them equal to another key of the game:
// - letters only: the option keys end in the option number, and every other composed key ends in
//   a number too ("Car" + id, car + "Color" + id ...), so a name with a digit or a separator could
//   meet one of them ("Car1" + "0" = "Car10");
// - not starting with "Wheel" or "Spoiler" ("Unlocked" + "WheelX" + k = "UnlockedWheel" + "X" + k);
// - not containing "Selected" (another car's name + "SelectedColorId" could spell it);
// - none of the game's plain keys ("currentCash", "CarsPurchased", ...), and no two cars alike.
#include <string>
#include <string_view>
#include <vector>

namespace td {

// Empty when `name` is safe beside `others` (the names already taken); otherwise why it is not.
std::string VehicleNameProblem(std::string_view name, const std::vector<std::string>& others);

}  // namespace td
