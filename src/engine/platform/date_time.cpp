/*
 * Turns ticks into calendar fields and back by way of std::chrono's day count. Sums saturate
 * instead of overflowing, and the fields are read through `DayOf`, which holds a moment within the
 * calendar.
 */
#include "engine/platform/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using namespace std::chrono;

constexpr sys_days kFirstDay = year(1) / January / 1;
constexpr sys_days kLastDay = year(9999) / December / 31;
// A default `sys_days` is 1 January 1970, so this is the ticks from year 1 to then.
constexpr DateTime kUnixEpoch{(sys_days() - kFirstDay).count() * TimeSpan::kTicksPerDay};
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

sys_days DayOf(DateTime moment) {
    // A moment before year 1 reads as its first day, and one past 9999 as its last.
    return std::clamp(kFirstDay + days(moment.ticks / TimeSpan::kTicksPerDay), kFirstDay, kLastDay);
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // NaN would pass through the clamp, and rounding it gives no defined number.
    if (std::isnan(seconds)) return {};
    // The limit is in milliseconds, so that multiplying back to ticks can't overflow.
    constexpr auto kMostMilliseconds = static_cast<double>(kMost / kTicksPerMillisecond);
    return {std::llround(std::clamp(seconds * 1000, -kMostMilliseconds, kMostMilliseconds)) * kTicksPerMillisecond};
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t sum = 0;
    // A sum overflows only when both signs agree, so the sign of `other` tells which end was
    // passed.
    return {__builtin_add_overflow(ticks, other.ticks, &sum) ? (other.ticks > 0 ? kMost : -kMost) : sum};
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t difference = 0;
    // Here the signs differ: taking away a negative span can only overflow upwards.
    return {__builtin_sub_overflow(ticks, other.ticks, &difference) ? (other.ticks < 0 ? kMost : -kMost) : difference};
}

DateTime DateTime::FromCalendar(int yearNumber, int monthNumber, int dayNumber, int hour, int minute, int second) {
    // A day beyond the month's end runs on into the next: 30 February 2026 is 2 March.
    const sys_days date = year(yearNumber) / monthNumber / dayNumber;
    return {(date - kFirstDay).count() * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
            minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond};
}

DateTime DateTime::FromUnixSeconds(double unixSeconds) {
    return kUnixEpoch + TimeSpan::FromSeconds(unixSeconds);
}

double DateTime::UnixSeconds() const {
    return (*this - kUnixEpoch).TotalSeconds();
}

bool DateTime::IsOnCalendar() const {
    // The sign is tested on its own because division truncates towards zero: -1 tick would count
    // as day 0.
    return ticks >= 0 && ticks / TimeSpan::kTicksPerDay <= (kLastDay - kFirstDay).count();
}

int DateTime::Year() const {
    return static_cast<int>(year_month_day(DayOf(*this)).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(year_month_day(DayOf(*this)).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(year_month_day(DayOf(*this)).day()));
}

int DateTime::DayOfYear() const {
    return static_cast<int>((DayOf(*this) - sys_days(year(Year()) / January / 1)).count()) + 1;
}

int DateTime::DayOfWeek() const {
    return static_cast<int>(weekday(DayOf(*this)).c_encoding());
}

DateTime DateTime::Date() const {
    // Off the calendar this is midnight of the first or last day, so `TimeOfDay` may then be
    // negative or exceed 24 hours.
    return {(DayOf(*this) - kFirstDay).count() * TimeSpan::kTicksPerDay};
}

}  // namespace engine
