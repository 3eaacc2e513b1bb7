/*
 * Shows the current place's mission before a run and settles it afterwards. At the end of a run,
 * the reward is worked out from the distance and the mission's done flag, put into TotalXPEarned,
 * and then paid once, guarded by ExpRewarded. Both screens ask the shared QuorvelSingleRunMissions
 * for the mission, and have to cope with getting none. Settling or skipping can change what the
 * slot holds, so texts are shown before settling, and the mission is fetched again after a skip.
 */
#include "progression/missions/mission_visuals.h"

#include "engine/base/text.h"
#include "engine/engine.h"
#include "progression/economy/player_level_manager.h"
#include "progression/economy/purchasable_item.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"

using missions::DriverMission;

namespace {

// May be null, so callers check it before use.
DriverMission* CurrentMission() {
    return QuorvelSingleRunMissions::Instance()->CurrentTierMission();
}

void LogNoMission(const engine::Component& screen) {
    engine::LogWarning("{}: the current place's slot holds no mission", screen.Path());
}

// Marks the reward as taken before the mission is evaluated. Afterwards the slot may hold another
// mission.
void Settle(DriverMission& mission) {
    QuorvelSingleRunMissions::Instance()->SetRewardTaken(mission);
    QuorvelSingleRunMissions::Instance()->EvaluateMissionPassed(mission);
}

}  // namespace

ENGINE_TYPE(EndRunMissionsVisuals);
ENGINE_TYPE(RunMissionsVisuals);

void EndRunMissionsVisuals::Describe(engine::TypeBuilder<EndRunMissionsVisuals>& type) {
    using Self = EndRunMissionsVisuals;
    type.Field("MissionTitle", &Self::MissionTitle)
        .Field("MissionDescription", &Self::MissionDescription)
        .Field("RewardText", &Self::RewardText)
        .Field("ExpRewarded", &Self::ExpRewarded)
        .Field("DistanceTravelled", &Self::DistanceTravelled)
        .Field("TotalXPEarned", &Self::TotalXPEarned)
        .Field("SkipCost", &Self::SkipCost)
        .Field("PlayerLevelManager", &Self::PlayerLevelManager)
        .Field("MissionIncompleteStatus", &Self::MissionIncompleteStatus)
        .Field("OnMissionSucceeded", &Self::OnMissionSucceeded)
        .Field("OnMissionFailed", &Self::OnMissionFailed)
        .Field("OnNotEnoughCurrencyToSkip", &Self::OnNotEnoughCurrencyToSkip)
        .Field("OnMissionSkipped", &Self::OnMissionSkipped)
        .Method("SkipMission", &Self::SkipMission);
}

void EndRunMissionsVisuals::OnFirstFrame() {
    DriverMission* mission = CurrentMission();
    // No mission counts as not passed, so where this is true the pointer can be used without
    // another check.
    const bool passed = mission && mission->Done();
    // A record of its own, so that the distance is paid even when the slot holds no mission.
    missions::SingleRunMissionsReward reward;
    reward.metersReward = DistanceTravelled.Value();
    reward.ComputeReward(passed);
    const auto gameplay = QuorvelGameplay::Instance();
    // The multiplier applies to mission and distance together: 4500 + 123 at a multiplier of 2
    // gives 9246. Without a gameplay instance it is 1.
    TotalXPEarned.Set(reward.quantity * (gameplay ? gameplay->ExperienceMultiplier() : 1));

    if (mission) {
        // Reward() computes before it returns, so this distance takes effect at the next call.
        mission->Reward().metersReward = reward.metersReward;
        UpdateMissionVisuals(*mission);
    } else {
        LogNoMission(*this);
    }
    if (passed) {
        // Shows the mission's part alone, without the multiplier.
        if (RewardText) RewardText->ReplaceTextWithFormatPattern(reward.ExpForMission());
        Settle(*mission);
        OnMissionSucceeded.Invoke();
    } else {
        OnMissionFailed.Invoke();
    }
    PayExperience();
}

void EndRunMissionsVisuals::PayExperience() {
    // Without a manager the flag stays unset, so the experience is not marked as paid.
    if (!PlayerLevelManager || ExpRewarded.Value()) return;
    // Set before paying, so a second call pays nothing.
    ExpRewarded.Set(true);
    PlayerLevelManager->UpdateExperiencePoints(*TotalXPEarned.Variable);
}

void EndRunMissionsVisuals::UpdateMissionVisuals(const DriverMission& mission) const {
    // The title is the first head, while the description uses the second if there is one. An empty
    // list would make at() throw.
    if (MissionTitle) MissionTitle->ReplaceText(mission.descriptionPrefix.at(0));
    if (MissionDescription) MissionDescription->ReplaceText(mission.description);
    if (MissionIncompleteStatus) {
        // Reads as progress over goal, such as "120/200".
        MissionIncompleteStatus->ReplaceText(engine::FormatNumber(mission.Counter(), "N0") + "/" +
                                             engine::FormatNumber(mission.checkCounter, "N0"));
    }
}

void EndRunMissionsVisuals::SkipMission() {
    DriverMission* mission = CurrentMission();
    if (!SkipCost) return;
    if (!mission) return LogNoMission(*this);
    // Checked before anything changes, so a player who can't pay loses nothing and keeps the
    // mission.
    if (!SkipCost->CanPay()) return OnNotEnoughCurrencyToSkip.Invoke();
    SkipCost->Pay();
    QuorvelSingleRunMissions::Instance()->BuyCurrentTierMission();
    // Still uses the mission fetched at the start, which therefore has to outlive the purchase.
    Settle(*mission);
    // Fetched again, to show what the slot holds now.
    if (const DriverMission* next = CurrentMission()) UpdateMissionVisuals(*next);
    OnMissionSkipped.Invoke();
}

void RunMissionsVisuals::Describe(engine::TypeBuilder<RunMissionsVisuals>& type) {
    type.Field("MissionDescription", &RunMissionsVisuals::MissionDescription)
        .Field("RewardText", &RunMissionsVisuals::RewardText);
}

void RunMissionsVisuals::OnFirstFrame() {
    DriverMission* mission = CurrentMission();
    if (!mission) return LogNoMission(*this);
    if (MissionDescription) MissionDescription.SetText(mission->description);
    if (!RewardText) return;
    // Asks for the full mission reward directly, since the part computed by Reward() is 0 until
    // the mission is done.
    const int reward = mission->Reward().GetRewardPassed();
    engine::Log("#QuorvelSingleRunMission# Reward current mission {}", reward);
    RewardText->ReplaceTextWithFormatPattern(reward);
}
