#pragma once

#include <string>

#include "engine/scene/component.h"

/// Steers its car from the arrow keys, with the messages that the HUD's buttons send. It starts switched off, but
/// always answers a tutorial's popup.
class PlayerInputs : public engine::Component {
public:
    struct CrossPlatformInputState {
        bool LeftDown = false, LeftUp = false, RightDown = false, RightUp = false;
    };

    static void Describe(engine::TypeBuilder<PlayerInputs>& type);

    void OnFrame() override;

    /// This frame's arrow keys, together with the finger or the mouse by the half of the screen that it is on.
    static CrossPlatformInputState CrossPlatformInput();
    /// The two movement axes in x and z.
    engine::Vec3 NewDirection() const { return newDirection; }
    bool IsFinished() const { return isFinished; }
    bool IsTimeout() const { return isTimeout; }
    /// True for a moment after `ReturnFromPause`.
    bool WasPaused() const { return wasPaused; }

    void OnReset();
    void OnFinished();
    void OnTimeout();
    void ReturnFromPause();

private:
    void SwitchOn() { stopInputs = false; }
    void SwitchOff() { stopInputs = true; }

    engine::Vec3 newDirection;
    bool stopInputs = true;
    bool isTimeout = false, isFinished = false, wasPaused = false;
    float pauseTimer = -1;  ///< When the pause ended, on the master clock.
};

/// Lets content reach the `PlayerInputs` of whichever car is on the road.
class InputHelper : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InputHelper>& type);

    void Send(const std::string& message);
};
