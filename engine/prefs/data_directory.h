#pragma once
// Where the game keeps what it writes for the player (the preferences file, event logs, the
// push token). The app's --data-dir replaces the default; these helpers do not read options.
#include <filesystem>
#include <string>

namespace td {

// $XDG_DATA_HOME/tapdrive when XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/tapdrive (HOME must be absolute too; when it is not, the home directory of
// the user's account entry is used). Empty, with an error logged, when no home can be found.
std::filesystem::path DefaultDataDirectory();

// Creates the directory and its missing parents. True when it exists as a directory afterwards;
// otherwise false, with the reason in *error when error is not null.
bool EnsureDirectory(const std::filesystem::path& directory, std::string* error);

}  // namespace td
