#pragma once
// Reads level files (assets/levels/levelNN.json) into LevelData. A file that cannot be read, is
// not JSON or holds a bad entry is refused: the result has no level and an error that names the
// file and the entry ("levels/level07.json: hazards[3]: unknown type 'spinner'").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_data.h"

namespace td::content {

struct LevelLoadResult {
    std::optional<LevelData> level;
    std::string error;  // empty when the level was read
};

// Parses one level document; `label` names the file in errors.
LevelLoadResult ParseLevel(std::string_view text, const std::string& label);

// The folder of the level files: "levels" beside the resource folder (assets/levels).
std::string LevelDirectory();
// The file label of a level id: "levels/level07.json".
std::string LevelFileLabel(int id);
// Reads the file of level `id` from LevelDirectory(); a refused file is logged.
LevelLoadResult LoadLevelFile(int id);

// Levels 1..count; a refused level leaves an empty entry (logged), the others load.
std::vector<std::optional<LevelData>> LoadAllLevels(int count);

}  // namespace td::content
