#pragma once

#include "core/objects/manager.h"

/// Adds up the real seconds that the game has spent in the foreground.
class QuorvelPlayTimeCounter : public Manager<QuorvelPlayTimeCounter> {
public:
    static constexpr std::string_view kPlayTimeKey = "total_play_time";

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { EndSession(); }

    /// Since the install.
    float GetPlayTime();
    float GetSessionTime();
    void SetSaveOnRead(bool value) { saveOnRead = value; }
    void OverridePlayTime(float seconds);

private:
    void BeginSession();
    void EndSession();
    void Update();
    void Save() const;

    double currentSessionTime = 0, lastRecordedPlayTime = 0, lastRecordedRealtimeSinceStartup = 0;
    bool sessionGuard = false;
    bool saveOnRead = false;
};
