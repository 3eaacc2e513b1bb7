/*
 * Formats tick counts, ten million to the second, as durations and as dates. Both functions split
 * the count with ClockReading and, for anything but the default duration, hand the format to
 * ExpandRuns, which copies quoted and escaped text itself and calls back for each run of a
 * repeated character. The callbacks differ in strictness: FormatDuration fails on a run it does
 * not know, so separators there need quotes or a backslash, while FormatDate copies such a run as
 * it stands.
 */
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace engine {
namespace {

constexpr std::size_t kFractionDigits = 7;
// The largest 64-bit tick count comes to 10675199 days, which has eight digits.
constexpr std::size_t kMostDayDigits = 8;
constexpr std::size_t kShortNameLength = 3;

constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct ClockReading {
    // Each Take leaves the count of the next larger unit in `ticks`: 905000000 ticks give a
    // fraction of 5000000, then 30 seconds, then 1 minute. Members are initialised in the order of
    // their declaration, which therefore has to stay smallest unit first.
    explicit ClockReading(std::uint64_t ticks)
        : fraction(Take(ticks, 10'000'000)),
          seconds(Take(ticks, 60)),
          minutes(Take(ticks, 60)),
          hours(Take(ticks, 24)),
          days(static_cast<int>(ticks)) {}

    static int Take(std::uint64_t& count, unsigned perNextUnit) {
        return static_cast<int>(std::exchange(count, count / perNextUnit) % perNextUnit);
    }

    int fraction, seconds, minutes, hours, days;
};

std::string Padded(int value, std::size_t digits) {
    return fmt::format("{:0{}}", value, digits);
}

// Padding to seven digits first keeps the leading zeros. The cut does not round: a fraction of
// 1990000 at two digits gives "19". Asking for more than seven digits still gives seven.
std::string LeadingFraction(const ClockReading& clock, std::size_t digits) {
    return Padded(clock.fraction, kFractionDigits).substr(0, digits);
}

std::string NameOfLength(std::string_view name, std::size_t letters) {
    return std::string(letters == kShortNameLength ? name.substr(0, kShortNameLength) : name);
}

/// Copies quoted and escaped text, and has `expand(letter, count)` give the text for each other run of one character.
template <class Expand>
std::string ExpandRuns(const std::string_view format, Expand expand) {
    std::string text;
    for (std::string_view rest = format; !rest.empty();) {
        const char symbol = rest.front();
        std::size_t length = std::min(rest.find_first_not_of(symbol), rest.size());
        if (symbol == '\\') {
            if (rest.size() < 2) Fail("The time format \"{}\" ends in a backslash", format);
            text += rest[1];
            length = 2;
        } else if (symbol == '\'' || symbol == '"') {
            const std::size_t closing = rest.find(symbol, 1);
            if (closing == rest.npos) Fail("The time format \"{}\" has an open quote", format);
            text += rest.substr(1, closing - 1);
            length = closing + 1;
        } else if (symbol == '%') {
            length = 1;  // Marks a lone letter as a run, as in "%h".
        } else {
            text += expand(symbol, length);
        }
        rest.remove_prefix(length);
    }
    return text;
}

}  // namespace

std::string FormatDuration(std::int64_t ticks, std::string_view format) {
    const auto bits = static_cast<std::uint64_t>(ticks);
    // Negating the unsigned value also works for the lowest tick count, whose positive counterpart
    // does not fit a signed 64-bit integer.
    const ClockReading clock(ticks < 0 ? 0 - bits : bits);
    if (format.empty()) {
        // 937845000000 ticks give "1.02:03:04.5000000". Days and fraction are left out when zero,
        // and the sign appears in this default form alone.
        return fmt::format("{}{}{:02}:{:02}:{:02}{}", ticks < 0 ? "-" : "",
                           clock.days != 0 ? std::to_string(clock.days) + "." : "", clock.hours, clock.minutes,
                           clock.seconds, clock.fraction != 0 ? "." + Padded(clock.fraction, kFractionDigits) : "");
    }
    return ExpandRuns(format, [&](char letter, std::size_t count) {
        if (letter == 'd' && count <= kMostDayDigits) return Padded(clock.days, count);
        if (letter == 'h' && count <= 2) return Padded(clock.hours, count);
        if (letter == 'm' && count <= 2) return Padded(clock.minutes, count);
        if (letter == 's' && count <= 2) return Padded(clock.seconds, count);
        if (letter == 'f' && count <= kFractionDigits) return LeadingFraction(clock, count);
        Fail("The duration format \"{}\" can't hold \"{}\"", format, std::string(count, letter));
    });
}

std::string FormatDate(std::int64_t ticks, std::string_view format) {
    namespace chrono = std::chrono;
    // Tick 0 is midnight on 1 January of year 1, and negative ticks are taken as that moment.
    const ClockReading clock(static_cast<std::uint64_t>(std::max<std::int64_t>(ticks, 0)));
    const chrono::sys_days day = chrono::sys_days(chrono::year(1) / 1 / 1) + chrono::days(clock.days);
    const chrono::year_month_day date(day);
    const int year = static_cast<int>(date.year());
    const auto month = static_cast<int>(static_cast<unsigned>(date.month()));
    const auto dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));

    return ExpandRuns(format.empty() ? "MM/dd/yyyy HH:mm:ss" : format, [&](char letter, std::size_t count) {
        const bool named = count >= kShortNameLength;
        switch (letter) {
            // The year 2005 gives "5" for y, "05" for yy and "2005" for yyyy.
            case 'y': return Padded(count <= 2 ? year % 100 : year, count);
            case 'M': return named ? NameOfLength(kMonthNames[month - 1], count) : Padded(month, count);
            case 'd':
                // c_encoding counts from Sunday as 0, which is why kDayNames starts with Sunday.
                return named ? NameOfLength(kDayNames[chrono::weekday(day).c_encoding()], count)
                             : Padded(dayOfMonth, count);
            case 'H': return Padded(clock.hours, count);
            // Hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 = 1.
            case 'h': return Padded((clock.hours + 11) % 12 + 1, count);
            case 'm': return Padded(clock.minutes, count);
            case 's': return Padded(clock.seconds, count);
            case 'f': return LeadingFraction(clock, count);
            // A single t gives just "A" or "P".
            case 't': return std::string(clock.hours < 12 ? "AM" : "PM").substr(0, count);
            default: return std::string(count, letter);
        }
    });
}

}  // namespace engine
