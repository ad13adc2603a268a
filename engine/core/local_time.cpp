/*
 * Supplies the local date and time from the device or from a value set on the current World, and
 * converts it to and from text. Now prefers the set value; Advance reads Now and stores the
 * shifted result through Set, which refuses dates that are not real. A set clock stands still
 * until it is changed again. Without a World there is nowhere to keep one, so the device clock
 * answers.
 */
#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/core/local_clock.h"
#include "platform/log.h"

namespace td {
namespace {

LocalDateTime DeviceNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts)) return {};
    // std::tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

LocalClock* Clock() {
    World* world = World::CurrentOrNull();
    return world ? &world->System<LocalClock>() : nullptr;
}

// Reads exactly `digits` decimal digits at `at`; false for anything else.
bool Digits(std::string_view text, size_t at, size_t digits, int& value) {
    if (at + digits > text.size()) return false;
    // Checked up front because from_chars would accept a minus sign and would stop quietly at a
    // stray character, reading "1x" as 1.
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return std::from_chars(text.data() + at, text.data() + at + digits, value).ec == std::errc{};
}

}  // namespace

bool LocalTime::IsValid(const LocalDateTime& t) {
    using namespace std::chrono;
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}};
    // ok() catches days a month lacks, such as 30 February. The explicit ranges are needed too,
    // since chrono's month and day do not keep values above 255 reliably.
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 && date.ok() &&
           t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

LocalDateTime LocalTime::Now() {
    if (LocalClock* clock = Clock(); clock && clock->fixed) return *clock->fixed;
    return DeviceNow();
}

void LocalTime::Set(const LocalDateTime& when) {
    if (!IsValid(when)) {
        Log::Error("LocalTime: ", Format(when), " is not a real date and time; the clock is unchanged");
        return;
    }
    if (LocalClock* clock = Clock()) clock->fixed = when;
}

void LocalTime::Advance(std::chrono::seconds by) {
    using namespace std::chrono;
    // Advancing a clock that is not set fixes it at the device time plus `by`.
    const LocalDateTime from = Now();
    const sys_days days{year_month_day{year{from.year}, month{static_cast<unsigned>(from.month)},
                                       day{static_cast<unsigned>(from.day)}}};
    const auto moved = days + hours{from.hour} + minutes{from.minute} + seconds{from.second} + by;
    // floor rounds towards the past, so the time of day is not negative even before 1970: 00:00:10
    // moved by -20 seconds gives the day before and 23:59:50.
    const sys_days movedDays = floor<std::chrono::days>(moved);
    const year_month_day date{movedDays};
    const hh_mm_ss clock{moved - movedDays};
    Set({static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
         static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
         static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())});
}

void LocalTime::UseDeviceClock() {
    if (LocalClock* clock = Clock()) clock->fixed.reset();
}

bool LocalTime::IsSet() {
    LocalClock* clock = Clock();
    return clock && clock->fixed.has_value();
}

std::string LocalTime::Format(const LocalDateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<LocalDateTime> LocalTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    LocalDateTime t;
    if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
        !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) || !Digits(text, 17, 2, t.second)) {
        return std::nullopt;
    }
    // Well-formed text can still name no real date, such as 2023-02-29.
    if (!IsValid(t)) return std::nullopt;
    return t;
}

}  // namespace td
