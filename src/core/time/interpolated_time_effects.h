#pragma once

#include <deque>
#include <optional>

#include "core/objects/manager.h"
#include "core/time/time_source.h"

/// Slow motion: a queue of linear ramps of the master clock's multiplier. The physics step shrinks by the same factor,
/// so that slow motion stays smooth. The run controller adds this component; scenes don't place it.
class InterpolatedTimeEffects : public Manager<InterpolatedTimeEffects> {
public:
    /// One ramp. It ages from when it is made, also while it waits in the queue or the game is paused.
    class InterpEffect {
    public:
        InterpEffect(float duration, float timeFactorStart, float timeFactorEnd, Qel::Core::TimeSource& timesource);

        /// Applies the ramp's present factor; true once that is its last.
        bool Update();
        static float InterpLinear(float t, float b, float c, float d) { return b + t * c / d; }

    private:
        float duration, timeFactorStart, timeFactorEnd;
        float startTime;
        engine::Ref<Qel::Core::TimeSource> timesource;
        float prevFixedDeltaTime;  ///< The physics step that a factor of 1 gives.
    };

    static void Describe(engine::TypeBuilder<InterpolatedTimeEffects>& type);

    /// The clock that times the ramps. It never pauses.
    Qel::Core::TimeSource& TimeSource() { return myTimeSource; }

    /// `duration` is in real seconds.
    void AddInterpEffect(float duration, float startTimeFactor, float endTimeFactor);
    /// Back to normal speed, and to the physics step from before the very first ramp, at once.
    void RemoveAllInterpEffects();
    /// Replaces the queue with one ramp from the present speed to normal.
    void ReturnToNormal(float duration);
    /// Whether the game runs slower than normal, which it does while paused too.
    bool IsRallenty() const;

    void OnFirstFrame() override;
    void OnFrame() override;
    /// A pause needs no work here: the running ramp just isn't applied.
    void OnPause() {}
    void OnResume() {}

private:
    std::deque<InterpEffect> interpEffects;
    Qel::Core::TimeSource myTimeSource;
    std::optional<float> baseFixedDeltaTime;
};
