#include "app/page/page_options.h"

#include <array>
#include <string>
#include <vector>

#include "platform/log.h"

namespace td::app {
namespace {

constexpr std::array<std::string_view, 3> kPageOptions = {"level", "seed", "garage"};
// A value is quoted in the log up to this many characters.
constexpr std::size_t kShownValue = 40;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding: '+' is a space, "%41" is 'A'; a '%' without two hex digits stays as it is.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value as the log shows it: printable ASCII only, cut short.
std::string Shown(const std::string& value) {
    std::string shown;
    for (char c : value.substr(0, kShownValue)) shown += c >= 0x20 && c < 0x7f ? c : '?';
    return value.size() > kShownValue ? shown + "..." : shown;
}

}  // namespace

void ApplyPageOptions(std::string_view query, Options& options) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        const std::string key = Decode(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        bool known = false;
        for (std::string_view name : kPageOptions) known = known || key == name;
        if (!known) continue;
        // The command line's own check: "--level VALUE" alone.
        std::string flag = "--" + key;
        std::string word = value;
        std::string program = "tapdrive";
        std::vector<char*> argv = {program.data(), flag.data(), word.data()};
        std::string error;
        const std::optional<Options> parsed = ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
        if (!parsed) {
            // The rule without the command line's quote of the value, which the line shows itself.
            const std::size_t quote = error.rfind(", not '");
            if (quote != std::string::npos) error.resize(quote);
            const char* fallback = key == "level" ? "the player's next level" : "its default";
            Log::Error("tapdrive: the page's option ?", key, "=", Shown(value), " is refused (", error,
                       "); the game plays with ", fallback);
            continue;
        }
        if (key == "level") options.level = parsed->level;
        if (key == "seed") options.seed = parsed->seed;
        if (key == "garage") options.garage = parsed->garage;
        Log::Info("tapdrive: the page's option ?", key, "=", Shown(value));
    }
}

}  // namespace td::app
