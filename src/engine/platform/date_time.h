#pragma once

#include <compare>
#include <cstdint>

namespace engine {

/// A length of time in ticks of 100 ns. Arithmetic saturates.
struct TimeSpan {
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    std::int64_t ticks = 0;

    /// To the nearest millisecond.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400); }

    /// The parts of "d.hh:mm:ss.fff", each with the sign of the whole.
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    auto operator<=>(const TimeSpan&) const = default;
};

/// A moment in ticks of 100 ns from the start of year 1. The calendar reads as if it lay within years 1 to 9999.
struct DateTime {
    std::int64_t ticks = 0;

    static DateTime FromCalendar(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromUnixSeconds(double seconds);
    double UnixSeconds() const;

    bool IsOnCalendar() const;  ///< Within years 1 to 9999.
    int Year() const;
    int Month() const;      ///< From 1.
    int Day() const;        ///< From 1.
    int DayOfYear() const;  ///< From 1.
    int DayOfWeek() const;  ///< Sunday is 0.
    DateTime Date() const;  ///< The midnight before.
    TimeSpan TimeOfDay() const { return *this - Date(); }

    DateTime operator+(TimeSpan span) const { return {(TimeSpan{ticks} + span).ticks}; }
    DateTime operator-(TimeSpan span) const { return {(TimeSpan{ticks} - span).ticks}; }
    TimeSpan operator-(DateTime other) const { return TimeSpan{ticks} - TimeSpan{other.ticks}; }
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace engine
