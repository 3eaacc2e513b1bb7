/*
 * Advances real and scaled time once a frame and divides the scaled time into physics steps.
 * BeginFrame adds to `unstepped`, and BeginPhysicsStep takes one step from it at each call until
 * it returns false. With steps of 0.02, an `unstepped` of 0.05 gives two steps and leaves 0.01, a
 * PhysicsBlend of 0.5.
 */
#include "engine/scene/frame_time.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/platform/clock.h"
#include "engine/scene/shared.h"

namespace engine {

namespace {

/// However short a step is set, a frame ends.
constexpr int kMostStepsPerFrame = 100;
/// The length of a frame that follows the start or a pause.
constexpr double kNominalFrameSeconds = 0.02;

}  // namespace

double FrameTime::RealNow() const {
    return DeviceClock().Uptime() - startUptime;
}

void FrameTime::SetScale(float value) {
    scale = value > 0 ? value : 0;
}

float FrameTime::PhysicsBlend() const {
    return physicsStep > 0 ? Clamp01(static_cast<float>(unstepped) / physicsStep) : 1;
}

void FrameTime::BeginFrame() {
    const double real = RealNow();
    double elapsed = real - unscaledNow;
    if (std::exchange(skipGap, false)) elapsed = std::min(elapsed, kNominalFrameSeconds);
    // A stall of 0.5 seconds at scale 1 gives an unscaled delta of 0.5, but moves scaled time by a
    // third of a second.
    const double scaled = std::min<double>(elapsed, kLongestFrameSeconds) * scale;

    ++frame;
    unscaledNow = real;
    unscaledDelta = static_cast<float>(elapsed);
    delta = static_cast<float>(scaled);
    now += scaled;
    unstepped += scaled;
    stepsThisFrame = 0;
}

bool FrameTime::BeginPhysicsStep() {
    if (!(physicsStep > 0) || stepsThisFrame == kMostStepsPerFrame) {
        // Time that the steps could not cover is dropped, or it would burden the next frame too.
        unstepped = 0;
        return false;
    }
    if (scale == 0 || unstepped + kToleranceSeconds < physicsStep) return false;
    ++stepsThisFrame;
    unstepped -= physicsStep;
    // Kept apart so that Delta stays the same if the step's length is changed during the step.
    runningStep = physicsStep;
    inPhysicsStep = true;
    return true;
}

FrameTime& Time() {
    return Shared<FrameTime>();
}

}  // namespace engine
