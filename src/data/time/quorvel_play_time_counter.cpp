/*
 * Measures play time by adding the real time since the last reading to a session sum and a running
 * total. The getters and EndSession call Update first, so that what they return or save is
 * current. BeginSession reloads the total from the preferences and EndSession writes it back.
 */
#include "data/time/quorvel_play_time_counter.h"

#include "engine/engine.h"
#include "engine/platform/preferences.h"

ENGINE_TYPE(QuorvelPlayTimeCounter);

void QuorvelPlayTimeCounter::OnCreate() {
    Manager::OnCreate();
    engine::KeepAcrossScenes(Owner());
    lastRecordedRealtimeSinceStartup = engine::Time().RealNow();
}

void QuorvelPlayTimeCounter::OnFirstFrame() {
    BeginSession();
}

void QuorvelPlayTimeCounter::OnApplicationPause(bool paused) {
    paused ? EndSession() : BeginSession();
}

float QuorvelPlayTimeCounter::GetPlayTime() {
    Update();
    if (saveOnRead) Save();
    return static_cast<float>(lastRecordedPlayTime);
}

float QuorvelPlayTimeCounter::GetSessionTime() {
    Update();
    return static_cast<float>(currentSessionTime);
}

void QuorvelPlayTimeCounter::OverridePlayTime(float seconds) {
    lastRecordedPlayTime = seconds;
    lastRecordedRealtimeSinceStartup = engine::Time().RealNow();
}

void QuorvelPlayTimeCounter::BeginSession() {
    // Both the first frame and a resume can ask for a begin; a second one would set the running
    // session back to 0.
    if (std::exchange(sessionGuard, true)) return;
    currentSessionTime = 0;
    // Also moves the reference time to now, which keeps the time spent in the background out of
    // both sums.
    OverridePlayTime(engine::Preferences().GetFloat(kPlayTimeKey));
    if (saveOnRead) Save();
}

void QuorvelPlayTimeCounter::EndSession() {
    if (!std::exchange(sessionGuard, false)) return;
    Update();
    Save();
}

void QuorvelPlayTimeCounter::Update() {
    const double now = engine::Time().RealNow();
    const double elapsed = now - std::exchange(lastRecordedRealtimeSinceStartup, now);
    currentSessionTime += elapsed;
    lastRecordedPlayTime += elapsed;
}

void QuorvelPlayTimeCounter::Save() const {
    engine::Preferences().SetFloat(kPlayTimeKey, static_cast<float>(lastRecordedPlayTime));
    engine::Preferences().Flush();
}
