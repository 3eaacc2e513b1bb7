#pragma once

#include <string>
#include <vector>

#include "data/environments.h"
#include "engine/scene/component.h"

namespace engine {
class ClipPlayer;
class Sprite;
}  // namespace engine
namespace missions {
class DriverMission;
}
class UITextField;

/// Shows the current place's mission as the goal of the next run, and announces each new one once, even across
/// restarts. It can also show how a run's mission ended. Given no mission, its methods warn and change nothing.
class UINewMissionsPanel : public engine::Component {
public:
    using DriverMission = missions::DriverMission;

    static void Describe(engine::TypeBuilder<UINewMissionsPanel>& type);

    void UpdatePanel(DriverMission* currentMission);
    /// The mission of another place than the one loaded, as a garage that shows that place's cars shows it.
    void UpdatePanel(DriverMission* mission, Environments place);
    void SkipNewMissionAnim();
    /// `isOnReward` is for after a run, and adds the progress.
    void SetRewardItem(DriverMission* currentMission, bool isOnReward);

    // After a run

    void UpdateRewardPanel(DriverMission* currentMission, bool isOnReward);
    void UpdateRewardPanelForcePassed(DriverMission* currentMission);
    void ResetRewardDiamond() { diamondIcon->SetActive(false); }
    /// Marks the mission as completed or failed. A completed one pays its diamond and leaves its slot.
    void StartMissionRewardAnimation(DriverMission* currentMission);

    void OnCreate() override;
    void OnDisable() override;

    engine::Ref<engine::ClipPlayer> Anim;  ///< Optional. Has the clips "MissionPanel@" and "MissionPanelNewMission@".
    engine::Ref<UITextField> NewMissionText;  ///< Optional.
    engine::Ref<UITextField> titleText, descriptionText, rewardText, rewardValue;
    engine::Ref<engine::SceneObject> coinsRewardItem, expRewardItem, gemsRewardItem, missionCompletedItem;
    engine::Ref<UITextField> progressTextPrefix, progressTextGoal, progressTextPostfix;
    engine::Ref<engine::SceneObject> progressGroup;
    engine::Ref<engine::SceneObject> diamondIcon;  ///< This and `specialText` are found by path when unset.
    engine::Ref<UITextField> specialText;
    engine::Ref<engine::Sprite> missionFailedSprite, missionCompletedSprite;
    /// The objects of the panel itself, and those of the announcement.
    std::vector<engine::Ref<engine::SceneObject>> MissionPanelActiveStuff, MissionPanelNewActiveStuff;

private:
    bool Exists(const DriverMission* mission) const;
    void FindDiamondTag(std::string_view path);
    /// True when it differs from the one last shown in this place.
    static bool RememberShown(const DriverMission& mission, Environments place);
    void ShowObjects(bool panel, bool announcement) const;
    void ShowSpecialText(const DriverMission& mission) const;
    void HideRewardIcons() const;
    void ClearRewardTexts() const;
    void ShowProgress(const DriverMission& mission);
    void ShowOutcome(bool completed) const;
    engine::Task MissionRewardAnimation(DriverMission* currentMission);

    std::string xpPostfix;
    float progressGroupX = 0;  ///< Where the scene put it.
};
