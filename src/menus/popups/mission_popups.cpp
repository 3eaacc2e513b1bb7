/*
 * Runs the mission banner, the pause popup's mission display and the popup that offers to skip a
 * mission. The banner is a queue with a small state machine: ShowMissionsPanel only adds to the
 * queue, and OnFrame takes the front entry through entering, staying and leaving before the next
 * one starts. The other two hold no mission of their own and ask hud::CurrentMission() whenever
 * they need it. The skip popup depends on SetupPopup having stored a cost before its buy button is
 * released.
 */
#include "menus/popups/mission_popups.h"

#include "core/time/time_manager.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "menus/popups/popup_support.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/horrible_helper.h"
#include "ui/core/ui_layout_and_scaling.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using namespace popups;
using missions::DriverMission;

ENGINE_TYPE(UIMissionsPanel);
ENGINE_TYPE(UIMissionsPanelPopup);
ENGINE_TYPE(UISkipMissionPopup);

// The banner

void UIMissionsPanel::Describe(engine::TypeBuilder<UIMissionsPanel>& type) {
    using Self = UIMissionsPanel;
    type.Field("panelSpeed", &Self::panelSpeed)
        .Field("stayYPosition", &Self::stayYPosition)
        .Field("stayIdleTime", &Self::stayIdleTime)
        .Method("ShowMissionsPanel", &Self::ShowMissionsPanel)
        .Method("ResetMissionsPanel", &Self::ResetMissionsPanel);
}

// The height the banner has in the scene is read once here, and is both where it enters from and
// where it leaves to.
void UIMissionsPanel::OnFirstFrame() {
    startYPosition = Owner().Position().y;
    for (const char* text : {"titleText", "missionText"})
        UIManager::Instance()->LayOut(Child<UILayoutAndScaling>(Owner(), text));
}

void UIMissionsPanel::ShowMissionsPanel(MissionType type) {
    // The entry on show stays in the queue until its banner has left, so a repeat of the same type
    // is dropped during its own show too.
    if (!std::ranges::count(missionsCompletedList, type)) missionsCompletedList.push_back(type);
}

void UIMissionsPanel::ResetMissionsPanel() {
    // OnFrame calls this on each frame away from the in-game page, so an empty queue returns at
    // once. Clearing before the call below makes OnMissionsPanelEnded pop nothing and just put the
    // banner back at rest.
    if (missionsCompletedList.empty()) return;
    missionsCompletedList.clear();
    OnMissionsPanelEnded();
}

void UIMissionsPanel::StartPanelAnimation(MissionType type) {
    state = AnimationState::ENTER;
    for (const DriverMission* mission : QuorvelSingleRunMissions::Instance()->ActiveMissions()) {
        if (!mission || mission->type != type) continue;
        WriteAt(Owner(), "titleText", Translate("mission_completed"));
        // Returns at the first match, so the error below is reached only when no active mission
        // has this type.
        return WriteAt(Owner(), "missionText", mission->description);
    }
    engine::LogError("Mission completed error: no active mission found -> {}", engine::EnumName(type));
}

void UIMissionsPanel::OnMissionsPanelEnded() {
    state = AnimationState::IDLE;
    // With an infinite step the banner lands on its resting height in one call. After a normal
    // exit it is there already; this matters when a reset interrupts it halfway.
    SlideTo(startYPosition, engine::kInfinity);
    // A reset arrives here with the queue already cleared, and pop_front on an empty deque is
    // undefined behaviour.
    if (!missionsCompletedList.empty()) missionsCompletedList.pop_front();
}

bool UIMissionsPanel::SlideTo(float y, float maxStep) {
    engine::Vec3 position = Owner().Position();
    position.y = engine::MoveTowards(position.y, y, maxStep);
    Owner().SetPosition(position);
    // Exact comparison works because MoveTowards yields the target itself once it is within
    // maxStep. The local copy is compared, not the position read back. At speed 2 and a frame of
    // 0.05 s, a step is 0.1 units.
    return position.y == y;
}

void UIMissionsPanel::OnFrame() {
    // Leaving the in-game page drops the banners still waiting as well as the one on show.
    if (HorribleHelper::CurrentState() != HorribleHelper::GameState::IngamePage) return ResetMissionsPanel();
    const float dt = TimeManager::Master().DeltaTime();
    switch (state) {
        case AnimationState::IDLE:
            if (!missionsCompletedList.empty()) StartPanelAnimation(missionsCompletedList.front());
            break;
        case AnimationState::ENTER:
            // Rearmed on every frame of the entrance, so the stay begins with the full
            // stayIdleTime however long the slide took.
            panelTimer = stayIdleTime;
            if (SlideTo(stayYPosition, panelSpeed * dt)) state = AnimationState::STAY;
            break;
        case AnimationState::STAY:
            panelTimer -= dt;
            if (panelTimer < 0) state = AnimationState::LEAVE;
            break;
        case AnimationState::LEAVE:
            if (SlideTo(startYPosition, panelSpeed * dt)) OnMissionsPanelEnded();
            break;
    }
}

// The progress

void UIMissionsPanelPopup::Describe(engine::TypeBuilder<UIMissionsPanelPopup>& type) {
    using Self = UIMissionsPanelPopup;
    type.Field("progressGroup", &Self::progressGroup)
        .Field("titleText", &Self::titleText)
        .Field("descriptionText", &Self::descriptionText)
        .Field("progressTextPrefix", &Self::progressTextPrefix)
        .Field("progressTextGoal", &Self::progressTextGoal)
        .Field("progressTextPostfix", &Self::progressTextPostfix)
        .Field("iconMissionCompleted", &Self::iconMissionCompleted)
        .Field("iconDiamond", &Self::iconDiamond)
        .Field("specialText", &Self::specialText);
}

void UIMissionsPanelPopup::ShowMission() const {
    constexpr float kBracketGap = 0.13f, kGroupShift = 0.16f;
    const DriverMission* mission = hud::CurrentMission();
    // Without a current mission the fields keep whatever they showed before.
    if (!mission) return;
    titleText->SetText(Translate("run_goal"));
    descriptionText->SetText(mission->description);
    if (mission->Done()) {
        for (const auto& field : {progressTextPrefix, progressTextGoal, progressTextPostfix}) field->SetText(" ");
    } else {
        WriteProgress(*progressTextPrefix, *progressTextGoal, *progressTextPostfix, mission->Counter(),
                      mission->checkCounter);
        // The goal has to be written before it is measured, as its width changes with its digits.
        // For a width of 0.4, the closing bracket goes 0.53 to the right of the goal's x, and the
        // group moves to -0.2 - 0.16 = -0.36, which keeps the line balanced for short and long
        // numbers.
        const float goalWidth = progressTextGoal->GetTextBounds().width;
        SetLocalX(progressTextPostfix->Owner(), progressTextGoal->Owner().LocalPosition().x + goalWidth + kBracketGap);
        SetLocalX(*progressGroup, -goalWidth / 2 - kGroupShift);
    }
    iconMissionCompleted->SetActive(mission->Done());
    iconDiamond->SetActive(mission->DiamondRewardActive());
    specialText->SetText(mission->DiamondRewardActive() ? Translate("special_mission") : " ");
}

// Skipping

void UISkipMissionPopup::Describe(engine::TypeBuilder<UISkipMissionPopup>& type) {
    using Self = UISkipMissionPopup;
    type.Field("title_step1", &Self::title_step1)
        .Field("title_step2", &Self::title_step2)
        .Field("description_step1", &Self::description_step1)
        .Field("description_step2", &Self::description_step2)
        .Field("buttonText", &Self::buttonText)
        .Field("Step1Item", &Self::Step1Item)
        .Field("Step2Item", &Self::Step2Item)
        .Field("cost", &Self::cost)
        .Method("Signal_OnSkipButtonRelease", &Self::Signal_OnSkipButtonRelease)
        .Method("Signal_OnOkRelease", &Self::Signal_OnOkRelease)
        .Method("Signal_OnCancelRelease", &Self::Signal_OnCancelRelease)
        .Method("Advance", &Self::Advance)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

void UISkipMissionPopup::OnCreate() {
    title_step1->SetText(Translate("skip_popup_title_step1"));
    title_step2->SetText(Translate("skip_popup_title_step2"));
    description_step1->SetText(Translate("skip_popup_text_step1"));
    description_step2->SetText(Translate("skip_popup_text_step2"));
    WriteAt(Owner(), "content/step1/OkButton/tfTextField", Translate("skip_popup_upgrade"));
    WriteAt(Owner(), "content/step2/CancelButton/tfTextField", Translate("cancel"));
}

void UISkipMissionPopup::SetupPopup(int step, int buy_cost) {
    Step1Item->SetActive(step == 1);
    Step2Item->SetActive(step == 2);
    // Step 1 sells nothing, so it leaves the cost and the button's text alone.
    if (step != 2) return;
    cost = buy_cost;
    buttonText->SetText(std::to_string(cost));
}

void UISkipMissionPopup::Signal_OnSkipButtonRelease() const {
    PlayClick();
    const DriverMission* mission = hud::CurrentMission();
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    // The mission is looked up again at the press, so one that is missing or already done costs
    // nothing.
    if (!mission || mission->Done()) return;
    if (!profile.CanAfford(config::CurrencyType::SecondCurrency, static_cast<float>(cost))) return;
    QuorvelSingleRunMissions::Instance()->BuyCurrentTierMission();
    profile.BuyItem(config::CurrencyType::SecondCurrency, static_cast<float>(cost));
}

void UISkipMissionPopup::Signal_OnOkRelease() const {
    PlayClick();
    StopAllTweens();
}

void UISkipMissionPopup::Signal_OnCancelRelease() const {
    PlayClick();
}

void UISkipMissionPopup::Advance() const {
    // The receiver is found by this string, so renaming the handler means changing it here too.
    UIRoot::Instance()->Owner().Send("OnMissionPageAdvance");
}

void UISkipMissionPopup::OnBackButtonAction() const {
    // Back acts as the button of the step on show: cancel in step 2, otherwise the OK of step 1.
    ReleaseIfEnabled(Owner(), Step2Item->IsActiveSelf() ? "content/step2/CancelButton" : "content/step1/OkButton");
}
