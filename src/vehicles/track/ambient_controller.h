#pragma once

#include "vehicles/track/neverending_track_modified.h"

namespace engine {
class AudioClip;
}

class PlayerKinematics;
class QuorvelGameplay;

/// Tells the builder beside it when to change ambient: a run goes round a list of stages, by the distance driven.
class AmbientController : public engine::Component {
public:
    using AmbientName = NeverendingTrackModified::AmbientName;

    struct StageConfiguration {
        static void Describe(engine::TypeBuilder<StageConfiguration>& type);

        std::vector<AmbientName> ambientIdList;                  ///< Drawn from; but a run begins with the very first.
        float minDurationInMeters = 0, maxDurationInMeters = 0;  ///< A stage with no length never ends.
        /// Between draws within the stage. With -1 in either, it keeps one ambient.
        float minSingleAmbientDurationInMeters = -1, maxSingleAmbientDurationInMeters = -1;
    };

    static void Describe(engine::TypeBuilder<AmbientController>& type);

    void OnCreate() override;
    void OnFrame() override;
    /// Back to the first stage. "OnStartGame" and "OnGameover" do the same.
    void OnReset();
    void OnChangePlayerCar();
    /// Makes at most one change for that distance into the run. Each frame of a race does so with the car's.
    void Advance(float distance);

    /// Throws when the stage has no ambients.
    AmbientName CurrentAmbient() const;

    engine::Ref<engine::AudioClip> ingameMusic;
    std::vector<StageConfiguration> ambientConfigurationList;

private:
    static constexpr float kNever = -1;

    const StageConfiguration& Stage() const;
    void StartNextStage();
    void ScheduleSwitch(float fromDistance);
    void SwitchAmbient();

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<PlayerKinematics> playerKinematics;
    int currentConfigurationIndex = 0, currentAmbientIndex = 0;
    float currentAmbientLength = kNever;     ///< The distance at which the stage ends,
    float nextSingleAmbientLength = kNever;  ///< and that of the next draw within it.
};
