/*
 * Lets a script move the local clock and choose how the headless web service behaves. Each command
 * has a check that parses its words and a run step that parses the same words again and
 * dereferences the result, so running an unchecked command is not allowed. The clock commands act
 * on LocalTime; the web command needs the headless service and fails without it.
 */
#include "app/automation/liveops_commands.h"

#include <charconv>
#include <chrono>
#include <optional>

#include "engine/services/headless_services.h"
#include "platform/local_time.h"
#include "platform/services.h"

namespace td::automation {
namespace {

// Joins date and time into the one text LocalTime parses; "set 2024-03-01" becomes "2024-03-01
// 12:00:00".
std::optional<LocalDateTime> ClockTime(const std::vector<std::string>& a) {
    const std::string text = a[1] + " " + (a.size() > 2 ? a[2] : std::string("12:00:00"));
    return LocalTime::Parse(text);
}

std::optional<std::chrono::seconds> Amount(const std::string& word) {
    if (word.size() < 2) return std::nullopt;
    long long n = 0;
    const char* end = word.data() + word.size() - 1;
    // Everything before the last letter must be one whole number: "-2h" gives -2 hours, or -7200
    // s, while "1.5h" stops at the dot and is refused. A leading plus is refused too.
    const auto [stop, ec] = std::from_chars(word.data(), end, n);
    if (ec != std::errc{} || stop != end) return std::nullopt;
    switch (word.back()) {
        case 's':
            return std::chrono::seconds(n);
        case 'm':
            return std::chrono::minutes(n);
        case 'h':
            return std::chrono::hours(n);
        case 'd':
            return std::chrono::hours(24 * n);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string CheckClockCommand(const Command& c) {
    const auto& a = c.args;
    if ((a.size() == 2 || a.size() == 3) && a[0] == "set") {
        return ClockTime(a) ? "" : "clock set needs a real date YYYY-MM-DD and, if given, a time HH:MM:SS";
    }
    if (a.size() == 2 && a[0] == "advance") {
        return Amount(a[1]) ? "" : "clock advance needs a whole number with s, m, h or d (1d, -2h, 90m)";
    }
    if (a.size() == 1 && a[0] == "device") return {};
    return "clock needs 'set YYYY-MM-DD [HH:MM:SS]', 'advance AMOUNT' or 'device'";
}

std::string CheckWebCommand(const Command& c) {
    const auto& a = c.args;
    if (a.size() == 1 && (a[0] == "online" || a[0] == "offline" || a[0] == "hang")) return {};
    return "web needs online, offline or hang";
}

bool RunClockCommand(const Command& c, std::string& error) {
    const auto& a = c.args;
    if (a[0] == "set") {
        // CheckClockCommand has parsed the same words, so the optional holds a value here; the
        // same goes for Amount below.
        LocalTime::Set(*ClockTime(a));
    } else if (a[0] == "advance") {
        LocalTime::Advance(*Amount(a[1]));
    } else {
        LocalTime::UseDeviceClock();
    }
    error.clear();
    return true;
}

bool RunWebCommand(const Command& c, std::string& error) {
    WebFake* web = FindHeadlessServices().web;
    if (!web) {
        error = "web: the web service is not the headless one";
        return false;
    }
    const std::string& mode = c.args[0];
    web->SetOnline(mode != "offline");
    ScriptedWebResponse answer;
    answer.hang = mode == "hang";
    // Each command sets both the online state and the default response, so "web online" after "web
    // hang" also ends the hanging.
    web->SetDefaultResponse(answer);
    return true;
}

}  // namespace td::automation
