/*
 * Reads the system's clocks, or derives a scripted date from a scripted uptime.
 */
#include "engine/platform/clock.h"

#include <cmath>
#include <ctime>

namespace engine {

namespace {

double ReadClock(clockid_t id) {
    timespec now{};
    clock_gettime(id, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

std::int32_t Clock::TickCount() const {
    // Rounds in 64 bits before narrowing: after about 24.9 days, 2147483648 ms becomes
    // -2147483648.
    return static_cast<std::int32_t>(std::llround(Uptime() * 1000));
}

double SystemClock::Uptime() const {
    return ReadClock(CLOCK_BOOTTIME);
}

DateTime SystemClock::UtcNow() const {
    return DateTime::FromUnixSeconds(ReadClock(CLOCK_REALTIME));
}

TimeSpan SystemClock::LocalOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time the offset is zero.
    return localtime_r(&now, &local) ? TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff)) : TimeSpan();
}

DateTime ScriptedClock::UtcNow() const {
    return date + TimeSpan::FromSeconds(uptime - uptimeAtDate);
}

void ScriptedClock::SetUtcNow(DateTime now) {
    date = now;
    uptimeAtDate = uptime;
}

void ScriptedClock::SetUptime(double seconds) {
    // Must come before the uptime changes. After `Advance(60)`, `SetUptime(5)` first moves `date`
    // on by 60 s, then counts from 5.
    date = UtcNow();
    uptime = uptimeAtDate = seconds;
}

}  // namespace engine
