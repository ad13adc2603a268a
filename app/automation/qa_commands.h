#pragma once
// The script commands that reach the rest of the game (docs/scripts.md): driving the level for
// real (`drive ...`), and the expectations on the car, on what the headless services recorded,
// on controls, time, the loaded scene and the error log.
#include <optional>
#include <string>
#include <vector>

namespace td {
class World;
}

namespace td::automation {

// drive bot [until finish|SECONDS] | drive hold | drive release | drive steer X
std::string CheckDriveCommand(const std::vector<std::string>& args);
bool RunDriveCommand(const std::vector<std::string>& args, World& world, std::string& failure);

// The expect forms answered here (args start with the form's word): an error text, empty when
// well formed, or nullopt when the form is not one of them.
std::optional<std::string> CheckQaExpect(const std::vector<std::string>& args);
// nullopt when the form is not one of them; otherwise whether it holds (`failure` says why not).
std::optional<bool> RunQaExpect(const std::vector<std::string>& args, std::string& failure);

// The error lines logged while a script runs, for `expect errors`. Capturing forwards every line
// to stderr as the log would.
void StartErrorCapture();
void StopErrorCapture();

}  // namespace td::automation
