/*
 * Works through the queued ramps from the front: each frame the front one sets the master clock's
 * multiplier and the physics step, and is dropped once it has applied its end factor. The ramps
 * are timed by the component's own clock, so slowing the master doesn't stretch them. The first
 * frame hands that clock to the time manager, which ticks it from then on.
 */
#include "core/time/interpolated_time_effects.h"

#include <algorithm>

#include "core/time/time_manager.h"
#include "engine/engine.h"

ENGINE_TYPE(InterpolatedTimeEffects);

InterpolatedTimeEffects::InterpEffect::InterpEffect(float duration, float timeFactorStart, float timeFactorEnd,
                                                    Qel::Core::TimeSource& timesource)
    : duration(duration),
      timeFactorStart(timeFactorStart),
      timeFactorEnd(timeFactorEnd),
      startTime(timesource.TotalTime()),
      timesource(timesource),
      prevFixedDeltaTime(engine::Time().PhysicsStep()) {}

bool InterpolatedTimeEffects::InterpEffect::Update() {
    const float t = timesource->TotalTime() - startTime;
    const bool finished = t >= duration;
    // One second into a 2-second ramp from 1 to 0.2, the factor is 1 + 1 * (0.2 - 1) / 2 = 0.6. A
    // finished ramp skips the formula, so a duration of 0 is never divided by.
    const float factor = std::max(
        0.0f, finished ? timeFactorEnd : InterpLinear(t, timeFactorStart, timeFactorEnd - timeFactorStart, duration));
    TimeManager::Master().SetTimeMultiplier(factor);
    engine::Time().SetPhysicsStep(factor * prevFixedDeltaTime);
    return finished;
}

void InterpolatedTimeEffects::Describe(engine::TypeBuilder<InterpolatedTimeEffects>& type) {
    type.Method("OnPause", &InterpolatedTimeEffects::OnPause).Method("OnResume", &InterpolatedTimeEffects::OnResume);
}

void InterpolatedTimeEffects::AddInterpEffect(float duration, float startTimeFactor, float endTimeFactor) {
    // Kept from the first call only: a later one may come in slow motion, when the step is already
    // shrunk.
    if (!baseFixedDeltaTime) baseFixedDeltaTime = engine::Time().PhysicsStep();
    interpEffects.emplace_back(duration, startTimeFactor, endTimeFactor, myTimeSource);
}

void InterpolatedTimeEffects::RemoveAllInterpEffects() {
    TimeManager::Master().SetTimeMultiplier(1);
    if (baseFixedDeltaTime) engine::Time().SetPhysicsStep(*baseFixedDeltaTime);
    interpEffects.clear();
}

void InterpolatedTimeEffects::ReturnToNormal(float duration) {
    interpEffects.clear();
    interpEffects.emplace_back(duration, TimeManager::Master().TimeMultiplier(), 1, myTimeSource);
}

bool InterpolatedTimeEffects::IsRallenty() const {
    return TimeManager::Master().TimeMultiplier() < 1;
}

void InterpolatedTimeEffects::OnFirstFrame() {
    const engine::Ref<TimeManager> manager = TimeManager::Instance();
    if (!manager) engine::Fail("{} has no clock to time its ramps: no loaded scene holds a TimeManager", Path());
    manager->AddSource(myTimeSource);
}

void InterpolatedTimeEffects::OnFrame() {
    // Applying a ramp during a pause would set the engine's time scale on the master and so undo
    // the pause.
    if (interpEffects.empty() || TimeManager::Master().IsPaused()) return;
    // At most one ramp ends per frame; the next is first applied a frame later.
    if (interpEffects.front().Update()) interpEffects.pop_front();
}
