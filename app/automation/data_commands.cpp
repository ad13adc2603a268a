/*
 * Gives a scripted run its own changed data. The check functions test the words of tuning and
 * asset lines; PrepareScenarioData then applies those lines in script order through Tuning and
 * Asset, which index or parse the words without testing them again, so the checks must have passed
 * first. Both begin with EnsureCopy, which copies the data folder on first use and moves the
 * resource root to the copy; a non-empty copy_ is the shared sign that this has happened. A script
 * without such lines makes no copy. The destructor undoes the move.
 */
#include "app/automation/data_commands.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::automation {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTuningFile = "Resources/Config/tuning.json";

// A path inside the data folder: relative, with no '..' step.
bool InsideDataFolder(const std::string& path) {
    const fs::path p(path);
    // Joining an absolute path with operator/ drops the left side, so copy_ / "/x" would be "/x"
    // and Asset would write outside the copy.
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    // Steps are compared whole: levels/../x is refused, while a..b is an ordinary name.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

bool ReadFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

}  // namespace

bool RunsNoFrame(CommandKind kind) {
    switch (kind) {
        case CommandKind::Remote:
        case CommandKind::Store:
        case CommandKind::Clock:
        case CommandKind::Web:
        case CommandKind::Ad:
        case CommandKind::Log:
        case CommandKind::Tuning:
        case CommandKind::Asset:
            return true;
        // A kind not listed above counts as running frames, so a new command has to be added there
        // before it may precede a tuning or asset line.
        default:
            return false;
    }
}

std::string CheckTuningCommand(const std::vector<std::string>& a) {
    if (a.size() != 2) return "tuning needs KEY VALUE (a JSON literal: true, 1.5, \"hub\")";
    // A bare word such as hub is no JSON value: a string must arrive with its quotes still on.
    if (!Json::Parse(a[1])) return "tuning: '" + a[1] + "' is not a JSON value (true, 1.5, \"\\\"hub\\\"\")";
    return {};
}

std::string CheckAssetCommand(const std::vector<std::string>& a) {
    if (a.size() != 2) return "asset needs PATH (inside the data folder, like levels/level03.json) and FILE";
    if (!InsideDataFolder(a[0])) return "asset: '" + a[0] + "' is not a path inside the data folder";
    return {};
}

ScenarioData::~ScenarioData() {
    if (copy_.empty()) return;
    // The root goes back before the folder is deleted, so the resources do not point at a folder
    // that is gone.
    Resources::SetRoot(originalRoot_);
    std::error_code ec;
    fs::remove_all(copy_, ec);
}

bool ScenarioData::EnsureCopy(std::string& failure) {
    if (!copy_.empty()) return true;
    // The packaged data folder holds Resources/ and the level files beside it.
    originalRoot_ = Resources::root();
    const fs::path data = fs::path(originalRoot_).parent_path();
    const fs::path copy = fs::temp_directory_path() / ("tapdrive-scenario-" + std::to_string(::getpid()));
    std::error_code ec;
    // A folder left by an earlier process with the same id would make the copy fail, as it does
    // not overwrite existing files.
    fs::remove_all(copy, ec);
    fs::copy(data, copy, fs::copy_options::recursive, ec);
    if (ec) {
        failure =
            "cannot copy the data folder " + data.string() + " to " + copy.string() + ": " + ec.message();
        return false;
    }
    // Set after the copy has succeeded: on failure it stays empty, the root is unmoved and the
    // next call tries again.
    copy_ = copy.string();
    // With a root of /app/data/Resources, /app/data is copied and the new root is the copy's own
    // Resources folder.
    Resources::SetRoot((copy / fs::path(originalRoot_).filename()).string());
    Log::Info("script: this run's data is a copy in ", copy_);
    return true;
}

bool ScenarioData::Tuning(const std::string& key, const std::string& value, std::string& failure) {
    if (!EnsureCopy(failure)) return false;
    const fs::path file = fs::path(copy_) / kTuningFile;
    std::string text;
    std::optional<Json> tuning;
    if (ReadFile(file, text)) tuning = Json::Parse(text);
    if (!tuning || !tuning->IsObject()) {
        failure = "tuning: cannot read " + file.string() + " as a JSON object";
        return false;
    }
    // A key the asset does not hold would change nothing: most likely misspelt.
    if (!tuning->Contains(key)) {
        failure = "tuning: the tuning asset has no key " + key;
        return false;
    }
    // The dereference relies on CheckTuningCommand having parsed the same value.
    tuning->Set(key, *Json::Parse(value));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << tuning->Dump(2);
    if (!out) {
        failure = "tuning: cannot write " + file.string();
        return false;
    }
    return true;
}

bool ScenarioData::Asset(const std::string& path, const std::string& file, std::string& failure) {
    if (!EnsureCopy(failure)) return false;
    // FILE is found beside the script.
    const fs::path source = fs::path(scriptFile_).parent_path() / file;
    const fs::path target = fs::path(copy_) / path;
    std::error_code ec;
    // A failure here is not tested on its own: copy_file sets ec again and fails when the folder
    // is missing.
    fs::create_directories(target.parent_path(), ec);
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        failure = "asset: cannot put " + source.string() + " in place of " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool PrepareScenarioData(const Script& script, ScenarioData& data, std::string& failure) {
    data.scriptFile_ = script.file;
    // Later lines work on the result of earlier ones, so an asset line that replaces the tuning
    // file discards the tuning lines before it.
    for (const Command& c : script.commands) {
        if (c.kind != CommandKind::Tuning && c.kind != CommandKind::Asset) continue;
        std::string why;
        const bool ok = c.kind == CommandKind::Tuning ? data.Tuning(c.args[0], c.args[1], why)
                                                      : data.Asset(c.args[0], c.args[1], why);
        if (!ok) {
            failure = script.file + ":" + std::to_string(c.line) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace td::automation
