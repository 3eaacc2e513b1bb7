#pragma once

#include <cstdint>

namespace engine {

/// The loop's time, in seconds since the application started.
class FrameTime {
public:
    /// A longer frame counts as this long in scaled time, so that a stall is not followed by a storm of steps.
    static constexpr float kLongestFrameSeconds = 1.0f / 3;
    /// Sums of frames miss a round duration by rounding alone; a wait must not last a frame longer for that.
    static constexpr double kToleranceSeconds = 1e-6;

    /// Scaled. Within a physics step, these two give the step's length and its time.
    float Delta() const { return inPhysicsStep ? runningStep : delta; }
    float Now() const { return static_cast<float>(ExactNow()); }
    double ExactNow() const { return inPhysicsStep ? now - unstepped : now; }
    bool HasReached(double scaledTime) const { return ExactNow() + kToleranceSeconds >= scaledTime; }
    float UnscaledDelta() const { return unscaledDelta; }
    /// The real time at which this frame began.
    float UnscaledNow() const { return static_cast<float>(unscaledNow); }
    /// Read from the clock at each call; it counts through pauses.
    double RealNow() const;
    /// The first frame is 1.
    std::int64_t Frame() const { return frame; }

    float Scale() const { return scale; }
    /// Negative values count as 0.
    void SetScale(float value);
    float PhysicsStep() const { return physicsStep; }
    /// At 0 there are no steps.
    void SetPhysicsStep(float seconds) { physicsStep = seconds; }
    bool InPhysicsStep() const { return inPhysicsStep; }
    /// How far the frame is past the last physics step, as a share of a step.
    float PhysicsBlend() const;

private:
    friend class Application;

    void BeginFrame();
    /// False when no further step fits into this frame.
    bool BeginPhysicsStep();
    void EndPhysicsStep() { inPhysicsStep = false; }

    double startUptime = 0, unscaledNow = 0, now = 0;
    double unstepped = 0;  ///< Scaled time that physics has yet to cover.
    float delta = 0, unscaledDelta = 0, scale = 1;
    float physicsStep = 0.02f, runningStep = 0;
    int stepsThisFrame = 0;
    std::int64_t frame = 0;
    bool inPhysicsStep = false;
    bool skipGap = true;  ///< The time since the last frame was a pause or the start-up, and not play.
};

FrameTime& Time();

}  // namespace engine
