/*
 * Turns the words of the command line into an Options value, or into one error message and no
 * value at all. A single loop matches each word against the known options and stops at the first
 * unknown one or bad value. Rules about pairs of options wait until the loop is over, so the order
 * in which options are written does not matter to them. The usage text stands apart from the
 * parser and nothing ties the two together: a new option or range has to be entered in both by
 * hand.
 */
#include "app/options.h"
#include "content/config/level_config.h"
#include "platform/parse_float.h"

#include <charconv>
#include <string>
#include <string_view>

namespace td::app {

const char* UsageText() {
    // The lines join into one literal with static storage, so the caller has nothing to free. Its
    // numbers are plain text: the 1 to 22 of --level does not follow content::DefaultMaxLevels,
    // which the check uses, and 540x960 and 11 do not follow the defaults in Options.
    return "usage: tapdrive [options]\n"
           "  --headless        run without a window, on the virtual clock (1/60 s per frame)\n"
           "  --frames N        stop after N frames\n"
           "  --autoplay N      the built-in bot plays N levels and prints one line per level\n"
           "                    (exit 0 when all were won)\n"
           "  --feel            measure every car's pull-away, braking and steering and print\n"
           "                    the table (README: tuning) on the virtual clock\n"
           "  --difficulty [LEVELS]  the difficulty report: plays each level (2-22, 1,4,9;\n"
           "                    default all) blind and with the bot over several start\n"
           "                    delays, prints a table and checks the targets (exit 0: met;\n"
           "                    docs/levels.md)\n"
           "  --starts N        start delays per strategy in the report (default 11, 0..10 s)\n"
           "  --script FILE     run an automation script (headless, unless the script takes\n"
           "                    screenshots; docs/scripts.md)\n"
           "  --window WxH      the window's size in pixels (default 540x960, portrait)\n"
           "  --fullscreen      fill the screen\n"
           "  --screenshot FILE write the frame shown at --at SECONDS of game time as a PNG file\n"
           "                    and exit (the virtual clock: the same frame every run)\n"
           "  --at SECONDS      when --screenshot takes its picture (default 0: the first frame)\n"
           "  --remote-config URL|FILE  fetch the remote switches from this JSON document\n"
           "                    (windowed without it: Config/desktop_remote.json, which\n"
           "                    does not hold an offline player at the connection check)\n"
           "  --data-dir DIR    where the store, analytics and push token live\n"
           "                    (default: $XDG_DATA_HOME/tapdrive, else ~/.local/share/tapdrive)\n"
           "  --assets DIR      the packaged data folder (default: the source tree's assets/)\n"
           "  --garage hub|vehicle_shop  the level's garage for this run (default: the tuning\n"
           "                    data's GarageStyle)\n"
           "  --level N         every level played is level N, 1 to 22, instead of the\n"
           "                    player's next one (the counters and the shown number go on)\n"
           "  --render-thumbnails DIR  render the garage's pictures (car colours, wheel sets,\n"
           "                    spoilers, steering wheels) from the models into DIR and exit\n"
           "                    (DIR assets/Resources refreshes the shipped ones)\n"
           "  --seed N          the seed of the game's random choices, 0 to 4294967295 (default:\n"
           "                    1 headless, a fresh one in a window; the log names it)\n"
           "  --quiet           no information lines (errors are always logged)\n"
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n";
}

// `error` is left untouched on success. ApplyPageOptions calls this too, with one option at a
// time, and cuts the message at its last ", not '". The messages of --level, --seed and --garage
// therefore have to keep ending in that quote of the value, or the page's log shows it twice.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // An explicit "--at 0" stores the same number as the default of screenshotAt, so only this
    // flag can tell the check after the loop that the option was given.
    bool sawAt = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the word after the option and moves the loop's own `i` (captured by reference)
        // past it, so the loop does not read the value as an option. The word is taken whatever it
        // looks like: in "--frames --quiet" the value is "--quiet", which then fails as a number.
        // Nullopt means there was no next word; an empty word is still a value.
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--feel") {
            o.feel = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help and --version, so a bad option later on the line still
            // fails the whole parse.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--frames") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            int64_t n = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // Each test catches something different. `ec` reports a text without a leading number
            // ("abc") or one too large for the type; `end` reports leftovers, as in "60fps", where
            // n is 60 but the reading stopped at the 'f'. Zero passes and is stored, which differs
            // from `frames` being unset.
            if (ec != std::errc{} || end != v->data() + v->size() || n < 0) {
                error = "--frames needs a whole number of frames, 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--autoplay") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            int n = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // Since 0 is refused here, a set `autoplay` is at least 1, and the checks after the
            // loop need only ask whether it is set.
            if (ec != std::errc{} || end != v->data() + v->size() || n < 1) {
                error = "--autoplay needs a number of levels, 1 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.autoplay = n;
        } else if (arg == "--difficulty") {
            // The level list is optional: the next word, unless it is another option.
            o.difficulty = i + 1 < argc && argv[i + 1][0] != '-' ? std::string(argv[++i]) : std::string();
        } else if (arg == "--starts") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            int n = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc{} || end != v->data() + v->size() || n < 1 || n > 100) {
                error = "--starts needs a number of starts, 1 to 100, not '" + *v + "'";
                return std::nullopt;
            }
            o.starts = n;
        } else if (arg == "--data-dir") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            // An empty dataDir in Options means the user's own data directory, so an empty value
            // let through here would silently select the default folder.
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (arg == "--script") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (arg == "--remote-config") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            o.remoteConfig = *v;
        } else if (arg == "--garage") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            if (*v == "hub") {
                o.garage = GarageStyle::Hub;
            } else if (*v == "vehicle_shop") {
                o.garage = GarageStyle::VehicleShop;
            } else {
                error = "--garage needs hub or vehicle_shop, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--level") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            int n = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (v->empty() || ec != std::errc{} || end != v->data() + v->size() || n < 1 ||
                n > content::DefaultMaxLevels) {
                error = "--level needs a level from 1 to " + std::to_string(content::DefaultMaxLevels) +
                        ", not '" + *v + "'";
                return std::nullopt;
            }
            o.level = n;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--window") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            const char* text = v->data();
            const char* end = text + v->size();
            const auto [xAt, ec1] = std::from_chars(text, end, w);
            // The height is read only if the width stopped at an 'x'. For "540x960" the first call
            // leaves xAt on the 'x' and the second reads 960 up to the end. For "540" xAt equals
            // `end`, so nothing is read past the text and the made-up invalid_argument result
            // sends it to the same error as any other bad size.
            const auto [hEnd, ec2] = xAt < end && (*xAt == 'x' || *xAt == 'X')
                                         ? std::from_chars(xAt + 1, end, h)
                                         : std::from_chars_result{xAt, std::errc::invalid_argument};
            if (ec1 != std::errc{} || ec2 != std::errc{} || hEnd != end || w < 64 || h < 64 || w > 16384 ||
                h > 16384) {
                error =
                    "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, like 540x960, not '" + *v + "'";
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (arg == "--screenshot") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--screenshot needs a file";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (arg == "--at") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            double at = -1;
            const auto [end, ec] = td::FromChars(v->data(), v->data() + v->size(), at);
            // Written as !(at >= 0) because every comparison with NaN is false: "at < 0" would let
            // NaN through. The upper limit also stops infinity.
            if (ec != std::errc{} || end != v->data() + v->size() || !(at >= 0) || at > 86400) {
                error = "--at needs seconds of game time, 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.screenshotAt = at;
            sawAt = true;
        } else if (arg == "--render-thumbnails") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--render-thumbnails needs a folder";
                return std::nullopt;
            }
            o.renderThumbnails = *v;
        } else if (arg == "--seed") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            // The unsigned type does the range check: from_chars takes no minus sign for it, so
            // "-1" is refused instead of wrapping round, and 4294967296 comes back as out of
            // range.
            std::uint32_t seed = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            if (v->empty() || ec != std::errc{} || end != v->data() + v->size()) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (arg == "--assets") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            o.assetDir = *v;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // These tests ask whether the optionals are set, not what they hold. A --difficulty without a
    // list stores an empty text, which still counts as given.
    if (o.difficulty && (o.autoplay || !o.script.empty())) {
        error = "--difficulty plays the levels itself: it goes with neither --autoplay nor --script";
        return std::nullopt;
    }
    if (o.autoplay && !o.script.empty()) {
        error = "--autoplay and --script both drive the game: give one of them";
        return std::nullopt;
    }
    if (sawAt && o.screenshot.empty()) {
        error = "--at only says when --screenshot takes its picture";
        return std::nullopt;
    }
    // An empty `screenshot` stands for no picture asked for, which is why the loop refuses an
    // empty file name.
    if (!o.screenshot.empty() && (o.headless || !o.script.empty() || o.autoplay || o.difficulty)) {
        error =
            "--screenshot draws in the window: it goes with neither --headless, --autoplay nor --script "
            "(scripts take theirs with the screenshot command)";
        return std::nullopt;
    }
    return o;
}

}  // namespace td::app
