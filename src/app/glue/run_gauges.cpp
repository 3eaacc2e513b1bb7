/*
 * Copies the state of the run into variables after each frame and raises the mission's two events.
 * `OnAfterFrame` writes the plain readings itself, then leaves the boost to `ReadBoost` and the
 * mission to `ReadMission`. Those two compare the present frame with what this component
 * remembers: the longest boost time seen, and which events have been raised.
 */
#include "app/glue/run_gauges.h"

#include "engine/engine.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/control/ui_shared_data.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(RunGauges);

namespace {

constexpr float kKilometersPerHour = 3.6f;  // For each unit a second.

// A `whole` of 0 or less gives 0 and no division, and a part beyond the whole gives 1.
float Share(float part, float whole) {
    return whole > 0 ? engine::Clamp01(part / whole) : 0;
}

}  // namespace

void RunGauges::Describe(engine::TypeBuilder<RunGauges>& type) {
    type.Field("seconds", &RunGauges::seconds)
        .Field("speed", &RunGauges::speed)
        .Field("bolts", &RunGauges::bolts)
        .Field("checkpointProgress", &RunGauges::checkpointProgress)
        .Field("boostLeft", &RunGauges::boostLeft)
        .Field("boosting", &RunGauges::boosting)
        .Field("missionProgress", &RunGauges::missionProgress)
        .Field("onMissionText", &RunGauges::onMissionText)
        .Field("onMissionDone", &RunGauges::onMissionDone);
}

void RunGauges::OnAfterFrame() {
    const QuorvelGameplay& run = *QuorvelGameplay::Instance();
    const UISharedData& score = *UISharedData::Find();
    seconds->Set(static_cast<int>(std::ceil(run.GameplayTime())));
    speed->Set(engine::RoundToInt(run.PlayerKinematics()->Speed() * kKilometersPerHour));
    bolts->Set(run.TurboCounter());
    // The distance still to go is turned round: 250 left of 1000 gives 0.75. A base distance of 0
    // reads as 1.
    checkpointProgress->Set(1 - Share(score.CheckpointDistance(), score.BaseCheckPointDistance()));
    ReadBoost(run);
    ReadMission();
}

void RunGauges::ReadBoost(const QuorvelGameplay& run) {
    const float secondsLeft = run.SpecialCarSecondsLeft();
    // The run tells only what is left, so the largest value seen stands for the full time: 10
    // seconds at first and 4 now give 0.4. Going back to 0 at the end lets the next vehicle set
    // its own maximum.
    specialCarSeconds = secondsLeft > 0 ? std::max(specialCarSeconds, secondsLeft) : 0;
    boostLeft->Set(secondsLeft > 0 ? Share(secondsLeft, specialCarSeconds) : run.TurboLeft());
    boosting->Set(boostLeft->Value > 0);
}

void RunGauges::ReadMission() {
    // Missions count nothing during the lessons, so the card waits until they are over rather than stand still.
    if (const auto tutorial = QuorvelTutorialManager::Instance(); tutorial && tutorial->TutorialActive()) return;
    const missions::DriverMission* mission = QuorvelSingleRunMissions::Instance()->CurrentTierMission();
    if (!mission) return;
    if (!std::exchange(missionTold, true)) onMissionText.Invoke(mission->description);
    missionProgress->Set(mission->Done() ? 1 : Share(mission->Counter(), mission->checkCounter));
    // A mission that is done when first read raises both events in one frame, its text first.
    if (mission->Done() && !std::exchange(missionDone, true)) onMissionDone.Invoke();
}
