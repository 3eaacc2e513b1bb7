#pragma once

#include "framework/bindings/text_bindings.h"
#include "framework/bindings/text_field.h"
#include "framework/variables/variables.h"

class PlayerLevelManager;
class PurchasableWalletItemCost;
namespace missions {
class DriverMission;
}

/// Settles the run on the results screen: before its first frame it judges the mission and pays the experience. So
/// the screen has to be a new one after each run. Any label may be left out.
class EndRunMissionsVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EndRunMissionsVisuals>& type);

    void OnFirstFrame() override;
    /// Pays `SkipCost` for the next mission. It earns no experience.
    void SkipMission();
    void UpdateMissionVisuals(const missions::DriverMission& mission) const;

    engine::Ref<ReplaceVeskTextString> MissionTitle, MissionDescription, MissionIncompleteStatus;
    engine::Ref<ReplaceVeskTextInt> RewardText;
    BoolReference ExpRewarded;  ///< Set here; whatever starts a run clears it.
    IntReference DistanceTravelled, TotalXPEarned;
    engine::Ref<PurchasableWalletItemCost> SkipCost;
    engine::Ref<::PlayerLevelManager> PlayerLevelManager;
    engine::Event<> OnMissionSucceeded, OnMissionFailed, OnNotEnoughCurrencyToSkip, OnMissionSkipped;

private:
    void PayExperience();
};

/// Shows the current place's mission and its reward before a run.
class RunMissionsVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RunMissionsVisuals>& type);

    void OnFirstFrame() override;

    TextField MissionDescription;
    engine::Ref<ReplaceVeskTextInt> RewardText;
};
