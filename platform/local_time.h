#pragma once
// Local time: the device's calendar date and wall-clock time in its own time zone, for the
// game's once-a-day rules, and a fixed text form to store it in.
//
// Rules:
// - Call from the main thread. Now() reads the device's clock, unless a test or a script has
//   set the clock (Set / Advance): then it stands at the set time until moved again, so a run is
//   the same every time. UseDeviceClock() goes back to the device.
// - The stored form is "yyyy-MM-dd HH:mm:ss" (24-hour clock, Gregorian calendar), the same on
//   every device whatever its language: a date written on one device reads back on any other.
//   Parse accepts exactly that form and only real dates and times.
#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace td {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const LocalDateTime&) const = default;
    // The calendar date alone, as a number that orders like the date: yyyymmdd.
    int DateKey() const { return year * 10000 + month * 100 + day; }
    bool SameDate(const LocalDateTime& other) const { return DateKey() == other.DateKey(); }
};

class LocalTime {
public:
    static LocalDateTime Now();

    // The clock stands at `when` (tests and scripts). An impossible date or time is refused
    // (logged) and changes nothing.
    static void Set(const LocalDateTime& when);
    // Moves the clock by `by` (either way), across days, months and years; a device clock is
    // first fixed at its current time.
    static void Advance(std::chrono::seconds by);
    static void UseDeviceClock();
    static bool IsSet();

    // "yyyy-MM-dd HH:mm:ss".
    static std::string Format(const LocalDateTime& when);
    static std::optional<LocalDateTime> Parse(std::string_view text);
    static bool IsValid(const LocalDateTime& when);
};

}  // namespace td
