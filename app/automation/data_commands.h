#pragma once
// Per-scenario data (docs/scripts.md): `tuning KEY VALUE` overrides a value of the tuning asset
// and `asset PATH FILE` replaces a packaged data file (a level, the remote defaults, ...) for this
// run only. The game reads its data once, before the script's first command runs, so these lines
// are applied before that (PrepareScenarioData, called by the program before the content is
// registered): the packaged data folder is copied to a scratch folder of the run, changed there,
// and the resources point at the copy; the copy goes with the ScenarioData.
#include <string>
#include <vector>

#include "app/automation/script.h"

namespace td::automation {

// Whether a command may come before a `tuning` or `asset` line (it lets no frame run).
bool RunsNoFrame(CommandKind kind);
std::string CheckTuningCommand(const std::vector<std::string>& args);
std::string CheckAssetCommand(const std::vector<std::string>& args);

class ScenarioData {
public:
    explicit ScenarioData(std::string scriptFile) : scriptFile_(std::move(scriptFile)) {}
    ~ScenarioData();
    ScenarioData(const ScenarioData&) = delete;
    ScenarioData& operator=(const ScenarioData&) = delete;

    bool Tuning(const std::string& key, const std::string& value, std::string& failure);
    bool Asset(const std::string& path, const std::string& file, std::string& failure);

private:
    bool EnsureCopy(std::string& failure);

    std::string scriptFile_;
    friend bool PrepareScenarioData(const Script&, ScenarioData&, std::string&);
    std::string copy_;          // the scratch data folder; empty until made
    std::string originalRoot_;  // the resource folder before the copy
};

// Applies every tuning and asset line of the script to `data`; false with "FILE:LINE: reason".
bool PrepareScenarioData(const Script& script, ScenarioData& data, std::string& failure);

}  // namespace td::automation
