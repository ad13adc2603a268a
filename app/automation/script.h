#pragma once
// Automation scripts: a small line-based language that drives the game headless (docs/scripts.md).
// A script is parsed whole before anything runs; a malformed line is an error with its file and
// line, and nothing runs.
#include <optional>
#include <string>
#include <vector>

namespace td::automation {

enum class CommandKind {
    Wait,        // wait SECONDS | wait real SECONDS | wait frames N | wait until ... [within S]
    Press,       // press X Y | press NAME
    Move,        // move X Y
    Release,     // release
    Tap,         // tap NAME
    Ad,          // ad rewarded|closed|failed|twice [COUNT] | ad ready yes|no | ad interstitial closed|failed
    Remote,      // remote KEY VALUE | remote fetch OUTCOME
    Call,        // call METHOD [on NAME]
    Level,       // level start|win|lose|skip|jadu
    Store,       // store KEY int|float|string VALUE
    Expect,      // expect key|missing|state|active|text|event|events ...
    Log,         // log TEXT
    Screenshot,  // screenshot FILE
    Shop,        // shop open|back|action|tab|select|option|expect ... (shop_commands.h)
    Garage,      // garage open|tab|close|pick|buy|expect ... (garage_commands.h)
    Clock,       // clock set DATE [TIME] | clock advance AMOUNT | clock device
    Web,         // web online|offline|hang
    Drive,       // drive bot [until finish|SECONDS] | drive hold|release|steer X (qa_commands.h)
    Tuning,      // tuning KEY VALUE, before the boot (data_commands.h)
    Asset,       // asset PATH FILE, before the boot (data_commands.h)
    Restart,     // restart: the game quits and starts again on the same store
};

struct Command {
    CommandKind kind;
    int line = 0;
    std::vector<std::string> args;  // the words after the command name (quoted words unquoted)
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Splits a line into words; "double quoted" words may hold spaces and \" escapes. A '#' outside
// quotes starts a comment. False with `error` on an unterminated quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// Parses and checks the whole text. On errors returns nullopt and fills `errors` with
// "FILE:LINE: message" lines.
std::optional<Script> ParseScript(const std::string& text, const std::string& file,
                                  std::vector<std::string>& errors);
std::optional<Script> LoadScript(const std::string& path, std::vector<std::string>& errors);

}  // namespace td::automation
