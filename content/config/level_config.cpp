/*
 * Reads the level order and the exclusion list, and copies the result into a level manager.
 * ReadLevelConfig takes `maxLevels` first, since it bounds the ids in both lists, and starts from
 * the plain order 1..maxLevels. Each list then passes through ReadIds, which accepts it whole or
 * not at all, and replaces its part of the configuration only when accepted. The two lists are
 * judged separately: refusing one leaves the other in force.
 */
#include "content/config/level_config.h"

#include <optional>

#include "content/config/config_reader.h"
#include "game/flow/level_manager.h"
#include "platform/log.h"

namespace td::content {

namespace {

// Upper bound of the number of levels a configuration may declare.
constexpr int32_t kMaxLevelsLimit = 10000;

// The level ids of a list, or nothing (logged with the entry) when any entry names no level.
std::optional<std::vector<int32_t>> ReadIds(const ConfigReader& in, const char* key, const Json& list,
                                            int32_t maxLevels, const char* refusal) {
    // `refusal` ends each log line by telling what happens instead, so the same checks serve both
    // lists.
    if (!list.IsArray()) {
        in.Error(key, Describe(list) + " is not a list of level ids; " + refusal);
        return std::nullopt;
    }
    std::vector<int32_t> ids;
    for (size_t i = 0; i < list.Size(); ++i) {
        const Json& entry = list.At(i);
        // The entry's index goes into the logged key, as in "levelSequence[3]".
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!entry.IsNumber() || !entry.IsInteger()) {
            in.Error(where, Describe(entry) + " is not a whole number; " + refusal);
            return std::nullopt;
        }
        const double id = entry.AsNumber();
        // Range checked before the cast, so the id always fits. Repeated ids are not looked for: a
        // level may stand in the list more than once.
        if (id < 1 || id > maxLevels) {
            in.Error(where,
                     Describe(entry) + " names no level 1.." + std::to_string(maxLevels) + "; " + refusal);
            return std::nullopt;
        }
        ids.push_back(static_cast<int32_t>(id));
    }
    return ids;
}

}  // namespace

LevelConfig DefaultLevelConfig(int32_t maxLevels) {
    LevelConfig config;
    config.maxLevels = maxLevels;
    // For `maxLevels` 3 the sequence is 1, 2, 3: position 0 holds level 1.
    for (int32_t id = 1; id <= maxLevels; ++id) config.levelSequence.push_back(id);
    return config;
}

LevelConfig ReadLevelConfig(const Json* document, const std::string& file) {
    const ConfigReader in(file, document);
    in.ReportUnknownKeys({"maxLevels", "levelSequence", "excludeLevels"});
    const int32_t maxLevels = in.Int("maxLevels", DefaultMaxLevels, 1, kMaxLevelsLimit);
    // With the plain order already in place, a missing or refused list needs no repair further
    // down.
    LevelConfig config = DefaultLevelConfig(maxLevels);
    const std::string plainOrder =
        "the play order is refused and the plain order 1.." + std::to_string(maxLevels) + " is played";

    if (const Json* list = in.Find("levelSequence")) {
        std::optional<std::vector<int32_t>> ids =
            ReadIds(in, "levelSequence", *list, maxLevels, plainOrder.c_str());
        // Too short a list would leave positions without a level: 20 entries for 22 positions are
        // refused. Resetting `ids` sends this case down the same path as a bad entry.
        if (ids && ids->size() < static_cast<size_t>(maxLevels)) {
            in.Error("levelSequence", "holds " + std::to_string(ids->size()) + " entries for " +
                                          std::to_string(maxLevels) + " positions; " + plainOrder);
            ids.reset();
        }
        if (ids) {
            // A longer list is accepted and kept uncut; with `maxLevels` 22, the entries after
            // position 21 are only mentioned in the log.
            if (ids->size() > static_cast<size_t>(maxLevels)) {
                Log::Info(file, ": levelSequence: entries after position ", maxLevels - 1,
                          " are never played");
            }
            config.levelSequence = std::move(*ids);
        } else {
            config.sequenceAccepted = false;
            Log::Error(file, ": playing the default level order 1..", maxLevels);
        }
    }
    // No length is demanded here, so an empty list is valid and excludes nothing.
    if (const Json* list = in.Find("excludeLevels")) {
        if (auto ids = ReadIds(in, "excludeLevels", *list, maxLevels,
                               "the list is refused and no level is excluded")) {
            config.excludeLevels = std::move(*ids);
        }
    }
    return config;
}

LevelConfig LoadLevelConfig() {
    const std::shared_ptr<const Json> document = LoadConfigDocument(LevelsPath);
    return ReadLevelConfig(document.get(), std::string(LevelsPath) + ".json");
}

void ApplyLevelConfig(const LevelConfig& config, LevelManager& manager) {
    manager.maxLevels = config.maxLevels;
    manager.levelSequence = config.levelSequence;
    manager.excludeLevels = config.excludeLevels;
    // Without a test level the manager's two test fields are left as they are, not switched off.
    if (config.testLevel) {
        manager.isTest_Level = true;
        manager.test_LevelNo = *config.testLevel;
    }
}

}  // namespace td::content
