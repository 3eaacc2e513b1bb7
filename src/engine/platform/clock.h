#pragma once

#include <cstdint>

#include "engine/platform/date_time.h"

namespace engine {

/// The device's clocks.
class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds since the machine started. It never goes back, and counts on while the machine sleeps.
    virtual double Uptime() const = 0;
    /// What the device believes, which the player can change.
    virtual DateTime UtcNow() const = 0;
    virtual TimeSpan LocalOffset() const = 0;

    DateTime LocalNow() const { return UtcNow() + LocalOffset(); }
    /// The uptime in milliseconds, wrapping through the negative numbers.
    std::int32_t TickCount() const;
};

class SystemClock final : public Clock {
public:
    double Uptime() const override;
    DateTime UtcNow() const override;
    TimeSpan LocalOffset() const override;
};

/// Moves only when it is told to.
class ScriptedClock final : public Clock {
public:
    double Uptime() const override { return uptime; }
    DateTime UtcNow() const override;
    TimeSpan LocalOffset() const override { return localOffset; }

    void Advance(double seconds) { uptime += seconds; }
    /// As a player who sets the date: the uptime stays.
    void SetUtcNow(DateTime now);
    /// The date stays.
    void SetUptime(double seconds);

    TimeSpan localOffset;

private:
    double uptime = 1000;
    double uptimeAtDate = uptime;
    DateTime date = DateTime::FromCalendar(2026, 1, 5, 12);
};

/// The running application's clock.
Clock& DeviceClock();

}  // namespace engine
