#pragma once
// The remote switches' registered defaults from Config/remote_defaults.json: one member per
// remote key with its default value. The keys, their kinds and the game's own defaults are the
// key table (game/liveops/remote_config_keys.h); the file may restate a default, never add a key
// or change its kind. An unknown key, or a value of the wrong kind, is logged and the key keeps
// the table's default; a key left out keeps it quietly.
#include <string>

#include "platform/json.h"

namespace td::content {

inline constexpr const char* RemoteDefaultsPath = "Config/remote_defaults";

// The defaults table to register, in the key table's order. `file` names the document in log
// lines; a null document gives the key table's defaults.
Json ReadRemoteDefaults(const Json* document, const std::string& file);
Json LoadRemoteDefaults();

// The key table's own defaults, as registered when no file is read.
Json BuiltInRemoteDefaults();

}  // namespace td::content
