/*
 * Runs input of any bytes through the JSON parser, the content loaders, the remote config values
 * and the script parser. Find gives a driver the function for a name, and Quiet silences the log
 * for the whole process, so it belongs before the first run. Only Json checks what it gets back,
 * and reports a mismatch through Broken; the others drop their results and show trouble by
 * crashing or hanging.
 */
#include "fuzz/fuzz_targets.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/automation/script.h"
#include "content/config/car_catalogue_config.h"
#include "content/config/game_settings_config.h"
#include "content/config/level_config.h"
#include "content/config/remote_defaults_config.h"
#include "content/config/tuning_config.h"
#include "content/levels/level_loader.h"
#include "game/flow/so_brunex_extra_settings.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/remote_config.h"

namespace td::fuzz {
namespace {

// Aborts instead of returning a status, so the mutation runner's SIGABRT handler saves the input
// as it does for a crash.
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace

void Quiet() {
    Log::SetInfoEnabled(false);
    // The empty sink drops warnings and errors as well.
    Log::SetSink([](LogLevel, std::string_view) {});
}

void Json(std::string_view input) {
    const std::optional<td::Json> parsed = td::Json::Parse(input);
    if (!parsed) return;
    const std::optional<td::Json> again = td::Json::Parse(parsed->Dump());
    if (!again) Broken("a parsed document dumps to text that does not parse");
    // NaN never parses, so equality is exact; -0 and 0 compare equal as doubles.
    if (!(*again == *parsed)) Broken("a parsed document does not survive a dump and parse");
}

void Level(std::string_view input) {
    (void)content::ParseLevel(input, "fuzz.json");
}

void Config(std::string_view input) {
    const std::optional<td::Json> doc = td::Json::Parse(input);
    // Text that does not parse still goes on, as a null document, so the readers' null case is run
    // too.
    const td::Json* document = doc ? &*doc : nullptr;
    (void)content::ReadTuning(document, "tuning.json");
    (void)content::ReadGameSettings(document, "settings.json");
    (void)content::ReadLevelConfig(document, "levels.json");
    (void)content::ReadRemoteDefaults(document, "remote_defaults.json");
    std::string error;
    (void)content::ReadCarCatalogue(document, "car_catalogue.json", error);
}

void Remote(std::string_view input) {
    std::optional<td::Json> doc = td::Json::Parse(input);
    if (!doc) return;
    RemoteConfigValues values;
    values.SetDefaults(content::BuiltInRemoteDefaults());
    // The keys are copied out first because doc is moved into the values below.
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc->Members()) keys.push_back(key);
    values.SetFetched(std::move(*doc));
    values.Activate();
    // Each key is read as all four types, whatever its value holds, to run the mismatched reads as
    // well.
    for (const std::string& key : keys) {
        (void)values.GetBool(key);
        (void)values.GetLong(key);
        (void)values.GetDouble(key);
        (void)values.GetString(key);
    }
}

void Script(std::string_view input) {
    std::vector<std::string> errors;
    (void)automation::ParseScript(std::string(input), "fuzz.tds", errors);
}

// Names match exactly, case included. A new target needs a line here before either driver can
// reach it.
Target Find(std::string_view name) {
    if (name == "json") return &Json;
    if (name == "level") return &Level;
    if (name == "config") return &Config;
    if (name == "remote") return &Remote;
    if (name == "script") return &Script;
    return nullptr;
}

}  // namespace td::fuzz
