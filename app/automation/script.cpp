/*
 * Turns the text of a script into a checked list of commands without touching the game. LoadScript
 * reads a file and hands its text to ParseScript, which cuts each line with SplitWords, looks its
 * first word up in Kinds and gives the remaining words to Check. A bad line adds one error and
 * parsing goes on with the next, so a single pass reports the bad lines together. A Script comes
 * back only when there is no error, which lets the runner index and convert arguments without
 * testing them again.
 */
#include "app/automation/script.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "app/automation/data_commands.h"
#include "app/automation/garage_commands.h"
#include "app/automation/liveops_commands.h"
#include "app/automation/qa_commands.h"
#include "app/automation/shop_commands.h"
#include "app/automation/text_pattern.h"
#include "platform/parse_float.h"

namespace td::automation {
namespace {

// A finite number that a float holds ("inf", "nan" and 1e39 are refused).
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    double v = 0;
    const auto [end, ec] = td::FromChars(s.data(), s.data() + s.size(), v);
    // The whole word must be used up: "12px" converts to 12 but stops at the p, so it is refused.
    // 1e39 is finite as a double yet above the float maximum, and the runner later reads these
    // words as floats. The sign is not looked at, so negative numbers pass.
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(v) &&
           std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A whole number written as one, within a 32-bit int ("3.0", "1e3" and 3000000000 are refused).
bool IsInt32(const std::string& s) {
    if (s.empty()) return false;
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Reading into a long long lets 3000000000 convert and then fail the range test; a number too
    // long even for that sets ec. std::from_chars takes no leading plus, so "+5" is refused while
    // "-5" passes.
    return ec == std::errc{} && end == s.data() + s.size() && v >= std::numeric_limits<int32_t>::min() &&
           v <= std::numeric_limits<int32_t>::max();
}

// A count: a whole number from 0 up.
bool IsWholeNumber(const std::string& s) {
    // IsInt32 has already refused the empty word, so s[0] exists. Only the first character is
    // looked at, which refuses "-0" as well.
    return IsInt32(s) && s[0] != '-';
}

bool OneOf(const std::string& s, std::initializer_list<const char*> options) {
    for (const char* o : options) {
        // Compares the characters, not the pointers, and case counts: "Yes" is not "yes".
        if (s == o) return true;
    }
    return false;
}

// The map is built on the first call and the same one is returned afterwards, so an iterator from
// one call may be compared with end() from another, as ParseScript does. A new command needs an
// entry here, a case in Check and a case in the runner's Execute.
const std::map<std::string, CommandKind>& Kinds() {
    static const std::map<std::string, CommandKind> kinds = {
        {"wait", CommandKind::Wait},
        {"press", CommandKind::Press},
        {"move", CommandKind::Move},
        {"release", CommandKind::Release},
        {"tap", CommandKind::Tap},
        {"ad", CommandKind::Ad},
        {"remote", CommandKind::Remote},
        {"call", CommandKind::Call},
        {"level", CommandKind::Level},
        {"store", CommandKind::Store},
        {"expect", CommandKind::Expect},
        {"log", CommandKind::Log},
        {"screenshot", CommandKind::Screenshot},
        {"shop", CommandKind::Shop},
        {"garage", CommandKind::Garage},
        {"clock", CommandKind::Clock},
        {"web", CommandKind::Web},
        {"drive", CommandKind::Drive},
        {"tuning", CommandKind::Tuning},
        {"asset", CommandKind::Asset},
        {"restart", CommandKind::Restart},
    };
    return kinds;
}

// The `until` condition of a wait: state NAME | active NAME yes|no, then optional "within S".
std::string CheckUntil(const std::vector<std::string>& a, size_t from) {
    // `from` is the index of the condition word. This test makes a[from] and a[from + 1] readable
    // below.
    if (a.size() < from + 2) return "wait until needs 'state NAME' or 'active NAME yes|no'";
    // The index of the first word after the condition. With from = 1, `until state Running` gives
    // 3, and `until active Menu yes` moves it on to 4.
    size_t next = from + 2;
    if (a[from] == "state") {
    } else if (a[from] == "active") {
        if (a.size() < from + 3 || !OneOf(a[from + 2], {"yes", "no"}))
            return "wait until active needs NAME yes|no";
        next = from + 3;
    } else {
        return "wait until knows 'state' and 'active', not '" + a[from] + "'";
    }
    if (a.size() == next) return {};
    // The size must fit exactly, so words after the seconds are refused. `until active Menu yes
    // within 5` has six words and next = 4, and 4 + 2 = 6. The runner depends on this when it
    // looks for `within` just before the last word.
    if (a.size() == next + 2 && a[next] == "within" && IsNumber(a[next + 1])) return {};
    return "wait until ends with 'within SECONDS' or nothing";
}

// expect text NAME "TEXT" | NAME one of "A" "B" ... | NAME matches "PATTERN" (ECMAScript, whole text)
std::string CheckExpectText(const std::vector<std::string>& a) {
    // The number of words tells the forms apart, here and in the runner: three is a plain
    // comparison, four a pattern, five or more a list. `one of` with no choice after it has four
    // words and ends in the error.
    if (a.size() == 3) return {};
    if (a.size() >= 5 && a[2] == "one" && a[3] == "of") return {};
    if (a.size() == 4 && a[2] == "matches") {
        // Testing the pattern now reports a bad one with its line before the game has run at all.
        const std::string error = PatternError(a[3]);
        if (!error.empty()) return "expect text matches: '" + a[3] + "' is not a pattern (" + error + ")";
        return {};
    }
    return "expect text needs NAME \"TEXT\", NAME one of \"A\" \"B\" ... or NAME matches \"PATTERN\"";
}

// Returns an error text, or empty when the command is well formed.
std::string Check(const Command& c) {
    // The arguments leave out the command name. Each case must settle how many words there are
    // before it reads one, and what it lets through is what the runner's Execute relies on.
    const auto& a = c.args;
    switch (c.kind) {
        case CommandKind::Wait:
            if (a.size() == 1 && IsNumber(a[0])) return {};
            if (a.size() == 2 && a[0] == "real" && IsNumber(a[1])) return {};
            if (a.size() == 2 && a[0] == "frames" && IsWholeNumber(a[1])) return {};
            // Once the word is `until`, the more exact message of CheckUntil replaces the general
            // one.
            if (!a.empty() && a[0] == "until") return CheckUntil(a, 1);
            return "wait needs SECONDS, 'real SECONDS', 'frames N' or 'until ...'";
        case CommandKind::Press:
            if (a.size() == 2 && IsNumber(a[0]) && IsNumber(a[1])) return {};
            // One word is a name even when it looks like a number: `press 5` looks for an object
            // called 5.
            if (a.size() == 1) return {};
            return "press needs X Y (screen pixels) or the name of an interface object";
        case CommandKind::Move:
            return a.size() == 2 && IsNumber(a[0]) && IsNumber(a[1]) ? "" : "move needs X Y";
        case CommandKind::Release:
            return a.empty() ? "" : "release takes nothing";
        case CommandKind::Tap:
            return a.size() == 1 ? "" : "tap needs the name or path of an interface object";
        case CommandKind::Ad:
            if (a.size() == 2 && a[0] == "ready" && OneOf(a[1], {"yes", "no"})) return {};
            if (a.size() == 2 && a[0] == "interstitial" && OneOf(a[1], {"closed", "failed"})) return {};
            if (a.size() == 2 && a[0] == "shows" && IsWholeNumber(a[1]) && a[1] != "0") return {};
            if ((a.size() == 1 || (a.size() == 2 && IsWholeNumber(a[1]))) &&
                OneOf(a[0], {"rewarded", "closed", "failed", "twice"}))
                return {};
            return "ad needs rewarded|closed|failed|twice [COUNT], 'ready yes|no', 'interstitial "
                   "closed|failed' or "
                   "'shows FRAMES' (1 or more)";
        case CommandKind::Remote:
            // The three-word form goes first. In both fetch forms the first word is taken as the
            // command, so `remote fetch VALUE` cannot set a server value under the key "fetch".
            if (a.size() == 3 && a[0] == "fetch" && a[1] == "release")
                return OneOf(a[2], {"success", "failure", "throttled", "pending", "cancelled"})
                           ? ""
                           : "remote fetch release needs success|failure|throttled|pending|cancelled";
            if (a.size() == 2 && a[0] == "fetch")
                return OneOf(a[1], {"success", "failure", "throttled", "pending", "cancelled"})
                           ? ""
                           : "remote fetch needs success|failure|throttled|pending|cancelled";
            return a.size() == 2 ? "" : "remote needs KEY VALUE or 'fetch OUTCOME'";
        case CommandKind::Call:
            if (a.size() == 1 || (a.size() == 3 && a[1] == "on")) return {};
            return "call needs METHOD [on NAME]";
        case CommandKind::Level:
            return a.size() == 1 && OneOf(a[0], {"start", "win", "lose", "skip", "jadu", "hit"})
                       ? ""
                       : "level needs start|win|lose|skip|jadu|hit";
        case CommandKind::Store:
            // Only int and float values are checked further; a string may be any word, the empty
            // one included.
            if (a.size() != 3 || !OneOf(a[1], {"int", "float", "string"}))
                return "store needs KEY int|float|string VALUE";
            if (a[1] == "int" && !IsInt32(a[2]))
                return "store: '" + a[2] + "' is not a whole number of the int range";
            if (a[1] == "float" && !IsNumber(a[2])) return "store: '" + a[2] + "' is not a finite number";
            return {};
        case CommandKind::Expect: {
            if (a.empty()) return "expect needs what to check";
            const std::string& what = a[0];
            // A result here ends the check even when it is an empty text, since that means well
            // formed. Only nullopt goes on to the forms below. The runner's DoExpect asks in the
            // same order, so both sides agree on who answers a form.
            if (auto qa = CheckQaExpect(a)) return *qa;
            if (what == "key") {
                if (a.size() != 4 || !OneOf(a[2], {"int", "float", "string"}))
                    return "expect key needs KEY int|float|string VALUE";
                if (a[2] == "int" && !IsInt32(a[3]))
                    return "expect key: '" + a[3] + "' is not a whole number of the int range";
                if (a[2] == "float" && !IsNumber(a[3]))
                    return "expect key: '" + a[3] + "' is not a finite number";
                return {};
            }
            if (what == "missing") {
                // Two words always mean a stored key: `expect missing object` asks about a key
                // named "object".
                return a.size() == 2 || (a.size() == 3 && a[1] == "object")
                           ? ""
                           : "expect missing needs KEY or 'object NAME'";
            }
            if (what == "state") return a.size() == 2 ? "" : "expect state needs a game state name";
            if (what == "active")
                return a.size() == 3 && OneOf(a[2], {"yes", "no"}) ? "" : "expect active needs NAME yes|no";
            if (what == "text") return CheckExpectText(a);
            if (what == "event") {
                // Index 0 is `event` and 1 the event name, so parameters start at 2. The runner
                // splits each one at its '=' without testing that there is one.
                for (size_t i = 2; i < a.size(); ++i) {
                    if (a[i].find('=') == std::string::npos)
                        return "expect event parameters are NAME=VALUE, not '" + a[i] + "'";
                }
                return a.size() >= 2 ? "" : "expect event needs an event name";
            }
            if (what == "events")
                return a.size() == 3 && IsWholeNumber(a[2]) ? "" : "expect events needs NAME COUNT";
            if (what == "progression") {
                // The level has to be a number here, but the runner compares it as text, so 03
                // does not match a recorded 3.
                return a.size() == 3 && OneOf(a[1], {"start", "complete", "fail"}) && IsWholeNumber(a[2])
                           ? ""
                           : "expect progression needs start|complete|fail LEVEL";
            }
            if (what == "progressions") {
                return a.size() == 3 && OneOf(a[1], {"start", "complete", "fail", "all"}) &&
                               IsWholeNumber(a[2])
                           ? ""
                           : "expect progressions needs start|complete|fail|all COUNT";
            }
            if (what == "newlevels")
                return a.size() == 2 && IsWholeNumber(a[1]) ? "" : "expect newlevels needs COUNT";
            return "expect knows key, missing, state, active, text, event, events, progression, "
                   "progressions, "
                   "newlevels, car, vibrations, link, links, ads, clipboard, property, interactable, shown, "
                   "toggle, "
                   "fill, count, timescale, volume, scene, errors and ad, not '" +
                   what + "'";
        }
        case CommandKind::Log:
            return {};
        case CommandKind::Screenshot:
            return a.size() == 1 ? "" : "screenshot needs the FILE to write";
        case CommandKind::Shop:
            return CheckShopCommand(a);
        case CommandKind::Garage:
            return CheckGarageCommand(a);
        case CommandKind::Clock:
            return CheckClockCommand(c);
        case CommandKind::Web:
            return CheckWebCommand(c);
        case CommandKind::Drive:
            return CheckDriveCommand(a);
        case CommandKind::Tuning:
            return CheckTuningCommand(a);
        case CommandKind::Asset:
            return CheckAssetCommand(a);
        case CommandKind::Restart:
            return a.empty() ? "" : "restart takes nothing more";
    }
    // Every command kind returns above; this is only for a value outside the enum.
    return "unknown command";
}

}  // namespace

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A '#' counts only where a word would start: `a#b` stays one word, while in `a #b` the
        // comment begins after a.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        // A quote opens a quoted word only at the start of the word. `NAME="x y"` splits at the
        // space and keeps its quotes; to hold the space, the whole pair is quoted: "NAME=x y".
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                word += line[i++];
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A pair of quotes with nothing inside still adds a word, which is how a script passes an
        // empty text.
        words.push_back(std::move(word));
    }
    return true;
}

std::optional<Script> ParseScript(const std::string& text, const std::string& file,
                                  std::vector<std::string>& errors) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int firstFrameLine = 0;  // the first command that lets frames run
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number is the one an editor shows.
        ++number;
        std::vector<std::string> words;
        std::string error;
        if (!SplitWords(line, words, error)) {
            errors.push_back(file + ":" + std::to_string(number) + ": " + error);
            continue;
        }
        if (words.empty()) continue;
        const auto kind = Kinds().find(words[0]);
        if (kind == Kinds().end()) {
            errors.push_back(file + ":" + std::to_string(number) + ": unknown command '" + words[0] + "'");
            continue;
        }
        // The list is not empty here, so begin() + 1 is valid. `wait real 2` gives the arguments
        // real and 2.
        Command c{kind->second, number, {words.begin() + 1, words.end()}};
        if (const std::string problem = Check(c); !problem.empty()) {
            errors.push_back(file + ":" + std::to_string(number) + ": " + problem);
            continue;
        }
        if ((c.kind == CommandKind::Tuning || c.kind == CommandKind::Asset) && firstFrameLine != 0) {
            errors.push_back(file + ":" + std::to_string(number) + ": " + words[0] +
                             " changes the data before the boot: it comes before line " +
                             std::to_string(firstFrameLine) + ", the first command that runs frames");
            continue;
        }
        // Only the first such line is kept. Expectations are left out by name, so one may stand
        // before a tuning or asset line. Malformed lines never get here and so do not set it.
        if (!RunsNoFrame(c.kind) && c.kind != CommandKind::Expect && firstFrameLine == 0)
            firstFrameLine = number;
        script.commands.push_back(std::move(c));
    }
    // The list is not cleared at the start, so an error the caller left in it also gives nullopt.
    // A text with no commands is no error and gives an empty script.
    if (!errors.empty()) return std::nullopt;
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::vector<std::string>& errors) {
    // Binary mode may leave a '\r' at the end of each line; SplitWords skips it as it does spaces.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot read the script");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the stream's fail bit, but str() is then simply empty and the result is a
    // script without commands.
    text << in.rdbuf();
    return ParseScript(text.str(), path, errors);
}

}  // namespace td::automation
