#include "app/options.h"

#include <charconv>
#include <string_view>

namespace td::app {

const char* UsageText() {
    return "usage: tapdrive [options]\n"
           "  --headless        run without a window, on the virtual clock (1/60 s per frame)\n"
           "  --frames N        stop after N frames\n"
           "  --script FILE     run an automation script (implies --headless; docs/scripts.md)\n"
           "  --remote-config URL|FILE  fetch the remote switches from this JSON document\n"
           "                    (windowed without it: the fetch fails fast, as offline)\n"
           "  --data-dir DIR    where the store, analytics and push token live\n"
           "                    (default: $XDG_DATA_HOME/tapdrive, else ~/.local/share/tapdrive)\n"
           "  --assets DIR      the packaged data folder (default: the source tree's assets/)\n"
           "  --quiet           no information lines (errors are always logged)\n"
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--frames") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            int64_t n = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc{} || end != v->data() + v->size() || n < 0) {
                error = "--frames needs a whole number of frames, 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--data-dir") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (arg == "--script") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            o.script = *v;
            o.headless = true;
        } else if (arg == "--remote-config") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            o.remoteConfig = *v;
        } else if (arg == "--assets") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            o.assetDir = *v;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace td::app
