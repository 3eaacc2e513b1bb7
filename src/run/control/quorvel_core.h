#pragma once

#include "engine/scene/component.h"

/// Brings the game scene to life: loads the profile and initialises the level root. It saves the profile when the
/// application goes to the background, and loads it again on the way back.
class QuorvelCore : public engine::Component {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Task UpdateDeviceMusicPlayingDelayed();
};
