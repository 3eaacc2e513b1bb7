#pragma once

#include "engine/scene/object.h"

namespace Qel::Core {

/// A pausable clock that turns real time into game time. It runs once it is given to `TimeManager::AddSource`, and
/// drops out of that list by itself when it is destroyed.
///
/// The master clock also drives the engine's time scale, and announces its pauses to the level.
class TimeSource : public engine::Object {
public:
    /// A longer gap between two ticks counts as this long, before the multiplier.
    static constexpr float kMaxDeltaSeconds = 1.0f / 12;

    std::string Path() const override { return "TimeSource"; }

    /// Game seconds since the clock started.
    float TotalTime() const { return static_cast<float>(totalTime); }
    /// These two read 0 while the clock is paused.
    float DeltaTime() const { return IsPaused() ? 0 : deltaTime; }
    float TimeMultiplier() const { return IsPaused() ? 0 : timeMultiplier; }
    /// Never below 0. On the master it sets the engine's time scale at once, even during a pause.
    void SetTimeMultiplier(float value);
    bool IsMaster() const;

    /// Pauses are counted. A `Resume` too many fails an assertion and swallows the next `Pause`, so release only
    /// a pause that you took yourself.
    void Pause();
    void Resume();
    bool IsPaused() const { return pauseCounter > 0; }

    /// Starts again from 0 at normal speed. Outstanding pauses and the engine's time scale stay.
    void Reset();
    /// One tick: for the time manager.
    void Update();

protected:
    /// After the first pause and the last resume have taken effect.
    virtual void OnPause() {}
    virtual void OnResume() {}

private:
    // Sums are kept in double precision: after an hour's play a float would make the steps uneven.
    double lastPauseTime = 0;
    double totalPauseTime = 0;
    double realTime = 0;  ///< Real seconds outside pauses, as of the last tick.
    double totalTime = 0;
    float deltaTime = 0;
    float timeMultiplier = 1;
    int pauseCounter = 0;
    bool lockPause = false;  ///< The first pause is being announced: a listener that pauses too is only counted.
};

}  // namespace Qel::Core
