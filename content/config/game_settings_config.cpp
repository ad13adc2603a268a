/*
 * Reads the game's settings, each a text with a format check and a built-in default.
 * ReadGameSettings passes the two checks to the reader as its `valid` functions, so a text that
 * fails one is logged and replaced by its default without touching the other settings.
 */
#include "content/config/game_settings_config.h"

#include "content/config/config_reader.h"

namespace td::content {

bool IsWebAddress(const std::string& text) {
    const bool scheme = text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
    if (!scheme) return false;
    const size_t host = text.find("://") + 3;
    if (host >= text.size() || text[host] == '/') return false;
    for (const char c : text) {
        // Without the cast, bytes above 127 could be negative and be refused as control
        // characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    return true;
}

bool IsApplicationIdentifier(const std::string& text) {
    int parts = 0;
    bool partStart = true;
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (partStart) return false;  // an empty part
            partStart = true;
            continue;
        }
        if (partStart) {
            if (!letter) return false;
            ++parts;
            partStart = false;
        } else if (!letter && !digit && c != '_') {
            return false;
        }
    }
    // `partStart` is still true for an empty text or one ending in a dot, as in "com.game.";
    // "game" alone has one part and fails the count.
    return !partStart && parts >= 2;
}

GameSettings ReadGameSettings(const Json* document, const std::string& file) {
    const ConfigReader in(file, document);
    in.ReportUnknownKeys({"storePageAddress", "applicationIdentifier", "connectivityProbeAddress"});
    // An untouched copy, used only as the source of the defaults.
    const GameSettings fresh;
    GameSettings s;
    s.storePageAddress =
        in.Text("storePageAddress", fresh.storePageAddress, IsWebAddress, "an http or https address");
    s.applicationIdentifier =
        in.Text("applicationIdentifier", fresh.applicationIdentifier, IsApplicationIdentifier,
                "an application identifier like com.example.game");
    s.connectivityProbeAddress = in.Text("connectivityProbeAddress", fresh.connectivityProbeAddress,
                                         IsWebAddress, "an http or https address");
    return s;
}

GameSettings LoadGameSettings() {
    const std::shared_ptr<const Json> document = LoadConfigDocument(SettingsPath);
    return ReadGameSettings(document.get(), std::string(SettingsPath) + ".json");
}

}  // namespace td::content
