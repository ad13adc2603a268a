#pragma once
// The command line of tapdrive.
#include <cstdint>
#include <optional>
#include <string>

#include "game/garage/garage_style.h"

namespace td::app {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::string dataDir;            // empty: the user's data directory
    std::string assetDir;           // empty: the built-in default
    std::string script;             // an automation script to run (headless unless it takes screenshots)
    std::optional<int> autoplay;    // the bot plays this many levels
    bool feel = false;              // measure the cars' feel and print it
    // The difficulty report on these levels ("2-22", "1,4,9"; empty text: all of them), with
    // this many start delays per strategy.
    std::optional<std::string> difficulty;
    int starts = 11;
    std::optional<std::string> remoteConfig;  // a URL or a file of remote values
    std::optional<GarageStyle> garage;        // the level's garage, instead of the tuning data's
    std::optional<int> level;                 // the level id every play shows (1 to 22)
    // The window: its size in pixels and whether it fills the screen.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    // Write the frame shown at `screenshotAt` seconds of game time to this PNG file, then exit.
    std::string screenshot;
    double screenshotAt = 0;
    // Render the garage's pictures from the models into this folder and exit.
    std::string renderThumbnails;
    // The seed of the game's random choices; without one a fixed seed headless, a fresh one in a window.
    std::optional<std::uint32_t> seed;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace td::app
