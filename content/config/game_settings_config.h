#pragma once
// The game's own settings from Config/settings.json: the store page the rate prompt opens (an
// address prefix to which the application identifier is appended), the application identifier,
// and the address the connectivity check probes. A bad value is logged and the default used.
#include <string>

#include "platform/json.h"

namespace td::content {

inline constexpr const char* SettingsPath = "Config/settings";

struct GameSettings {
    std::string storePageAddress = "https://play.google.com/store/apps/details?id=";
    std::string applicationIdentifier = "com.tapdrive.game";
    std::string connectivityProbeAddress = "https://clients3.google.com/generate_204";
};

GameSettings ReadGameSettings(const Json* document, const std::string& file);
GameSettings LoadGameSettings();

// An http or https address without blanks or control characters.
bool IsWebAddress(const std::string& text);
// An Android application identifier: two or more dot-separated parts of letters, digits and
// '_', each starting with a letter.
bool IsApplicationIdentifier(const std::string& text);

}  // namespace td::content
