#pragma once

#include <optional>

#include "engine/scene/component.h"

/// The countdown of a save-me offer on a canvas, in real time.
class SaveMe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SaveMe>& type);

    /// Until `StopCountdown`, a second call only resumes, even after the time is up.
    void StartCountdown();
    void PauseCountdown() { _paused = true; }
    void ResumeCountdown() { _paused = false; }
    void StopCountdown();

    float TimeLeft() const { return _timeLeft; }
    void SetTimeLeft(float seconds);

    float Duration = 0;  ///< Seconds.
    engine::Event<> TimeIsUp;
    engine::Event<float> NormalizedTimeLeftEvent;

private:
    engine::Task Countdown();

    bool _paused = false;
    float _timeLeft = 0;
    std::optional<engine::TaskHandle> _countdown;
};

/// Chooses, as the offer shows, between more seconds and a push for a car that ran out of time just short of a
/// checkpoint: it shows `near` or `far`, and `Take` answers with `onNear` or `onFar`.
class SaveMeChoice : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SaveMeChoice>& type);

    void OnEnable() override;
    void Take();

    engine::Ref<engine::SceneObject> near, far;
    engine::Event<> onNear, onFar;

private:
    bool isNear = false;
};
