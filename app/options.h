#pragma once
// The command line of tapdrive.
#include <cstdint>
#include <optional>
#include <string>

namespace td::app {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::string dataDir;            // empty: the user's data directory
    std::string assetDir;           // empty: the built-in default
    std::string script;             // an automation script to run (headless)
    std::optional<std::string> remoteConfig;  // a URL or a file of remote values
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace td::app
