#pragma once

#include <deque>

#include "engine/scene/component.h"
#include "progression/missions/mission_kinds.h"

class UITextField;

/// A banner that slides up during a run to say that a mission is complete. Place it at rest below the screen, with the
/// text fields "titleText" and "missionText" as children, each with a `UILayoutAndScaling`.
class UIMissionsPanel : public engine::Component {
public:
    using MissionType = missions::MissionType;

    enum class AnimationState { IDLE, ENTER, STAY, LEAVE };

    static void Describe(engine::TypeBuilder<UIMissionsPanel>& type);

    /// Queues that mission's banner, unless it is waiting already.
    void ShowMissionsPanel(MissionType type);
    void ResetMissionsPanel();
    void StartPanelAnimation(MissionType type);
    void OnMissionsPanelEnded();

    void OnFirstFrame() override;
    void OnFrame() override;

    float panelSpeed = 2;  ///< Units a second.
    float stayYPosition = -3.16f;
    float stayIdleTime = 2;

private:
    /// True once it is there.
    bool SlideTo(float y, float maxStep);

    std::deque<MissionType> missionsCompletedList;  ///< The first is the one on show.
    AnimationState state = AnimationState::IDLE;
    float startYPosition = 0;
    float panelTimer = -1;
};

/// Shows the current mission and its progress whenever it is enabled: a part of the pause popup.
class UIMissionsPanelPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIMissionsPanelPopup>& type);

    void OnEnable() override { ShowMission(); }
    /// The first time, its texts are created after it, and could not be measured.
    void OnFirstFrame() override { ShowMission(); }

    engine::Ref<engine::SceneObject> progressGroup;
    engine::Ref<UITextField> titleText, descriptionText, progressTextPrefix, progressTextGoal, progressTextPostfix;
    engine::Ref<engine::SceneObject> iconMissionCompleted, iconDiamond;
    engine::Ref<UITextField> specialText;

private:
    void ShowMission() const;
};

/// Step 1 suggests an upgrade for a mission that keeps failing, and step 2 offers to complete it for diamonds. The
/// scene closes it.
class UISkipMissionPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UISkipMissionPopup>& type);

    void SetupPopup(int step, int buy_cost);
    void Signal_OnSkipButtonRelease() const;
    void Signal_OnOkRelease() const;
    void Signal_OnCancelRelease() const;
    void Advance() const;
    void OnBackButtonAction() const;

    void OnCreate() override;

    engine::Ref<UITextField> title_step1, title_step2, description_step1, description_step2, buttonText;
    engine::Ref<engine::SceneObject> Step1Item, Step2Item;
    int cost = 0;
};
