/*
 * Derives game time from the engine's real clock: each tick measures the real time outside pauses
 * since the last one, caps it and scales it by the multiplier. Pauses nest through a counter, and
 * only the first pause and the last resume are announced.
 */
#include "core/time/time_source.h"

#include <algorithm>

#include "core/time/time_manager.h"
#include "core/util/asserts.h"
#include "engine/scene/frame_time.h"

namespace Qel::Core {

void TimeSource::SetTimeMultiplier(float value) {
    timeMultiplier = std::max(0.0f, value);
    if (IsMaster()) engine::Time().SetScale(timeMultiplier);
}

bool TimeSource::IsMaster() const {
    const engine::Ref<TimeManager> manager = TimeManager::Instance();
    return manager && manager->IsMasterSource(*this);
}

void TimeSource::Pause() {
    if (pauseCounter == 0 && !lockPause) {
        lockPause = true;
        lastPauseTime = engine::Time().RealNow();
        if (IsMaster()) {
            engine::Time().SetScale(0);
            TimeManager::Instance()->OnGamePaused();
        }
        OnPause();
        lockPause = false;
    }
    ++pauseCounter;
}

void TimeSource::Resume() {
    Asserts::Assert(pauseCounter > 0, "a clock was resumed that nobody had paused");
    if (--pauseCounter != 0) return;

    totalPauseTime += engine::Time().RealNow() - lastPauseTime;
    if (IsMaster()) {
        engine::Time().SetScale(timeMultiplier);
        TimeManager::Instance()->OnGameResumed();
    }
    OnResume();
}

void TimeSource::Reset() {
    // Moving the pause's start as well means that after a reset during a pause, the resume
    // subtracts only the part of the pause that followed the reset.
    lastPauseTime = realTime = engine::Time().RealNow();
    totalPauseTime = totalTime = 0;
    deltaTime = 0;
    timeMultiplier = 1;
}

void TimeSource::Update() {
    if (IsPaused()) return;
    const double previous = realTime;
    // With a tick at 10 s, a pause from 10 to 15 and a tick at 15.02, this gives 10.02, so the
    // step is 0.02 and not 5.02.
    realTime = engine::Time().RealNow() - totalPauseTime;
    // At a multiplier of 0.5, a gap of 0.4 s is cut to 1/12 and adds about 0.042.
    deltaTime = std::min(kMaxDeltaSeconds, static_cast<float>(realTime - previous)) * timeMultiplier;
    totalTime += deltaTime;
}

}  // namespace Qel::Core
