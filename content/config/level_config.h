#pragma once
// The level order from Config/levels.json: the number of positions in the play order
// (`maxLevels`), the play order itself (`levelSequence`, level ids, position 0 first) and the ids
// the "fix_level" rule treats specially (`excludeLevels`).
//
// The play order is checked whole when it is read. It is refused when it is not a list, holds
// fewer than `maxLevels` entries, or any entry is not a whole number naming a level 1..maxLevels:
// the error names the file and the entry, and the plain order 1..maxLevels is played instead
// (logged). A bad exclusion list is refused the same way and no level is excluded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace td {
class LevelManager;
}

namespace td::content {

inline constexpr const char* LevelsPath = "Config/levels";
inline constexpr int32_t DefaultMaxLevels = 22;

struct LevelConfig {
    int32_t maxLevels = DefaultMaxLevels;
    std::vector<int32_t> levelSequence;
    std::vector<int32_t> excludeLevels;
    // False when the file's play order was refused and the plain order stands in.
    bool sequenceAccepted = true;
    // A level id every play shows instead of the play order's (the --level option); the
    // counters still move as they do.
    std::optional<int32_t> testLevel;
};

// The plain order 1..maxLevels with no exclusions.
LevelConfig DefaultLevelConfig(int32_t maxLevels = DefaultMaxLevels);
// Reads a levels document (null reads as empty, which is the plain order). `file` names it in
// log lines.
LevelConfig ReadLevelConfig(const Json* document, const std::string& file);
LevelConfig LoadLevelConfig();

// Sets a level manager's order from the configuration.
void ApplyLevelConfig(const LevelConfig& config, LevelManager& manager);

}  // namespace td::content
