/*
 * Fills one panel in two situations: before a run it shows the mission as a goal with its prize,
 * and after a run it shows how the mission ended. UpdatePanel serves the first and picks between
 * the announcing clip and the plain one, by comparing the mission's id with the one kept in the
 * preferences for that place. UpdateRewardPanel serves the second, and StartMissionRewardAnimation
 * then marks the outcome and settles the reward over several frames. Both fill the prize through
 * SetRewardItem, whose flag tells the situations apart. OnCreate has to come first, since it
 * caches the experience suffix and the resting position of the progress group.
 */
#include "menus/popups/ui_new_missions_panel.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/animation/clip_player.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "menus/popups/popup_support.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "ui/core/ui_text_field.h"

using namespace popups;
using Environments = QuorvelEnvironment::Environments;

namespace {

constexpr char kPanelClip[] = "MissionPanel@";
constexpr char kNewMissionClip[] = "MissionPanelNewMission@";
constexpr float kSkippedShare = 0.9f;  ///< Of the panel's clip.
// Space in local units between the goal's text and the text after it. It also counts towards the
// width by which the group is centred.
constexpr float kBracketGap = 0.2f;
constexpr float kOutcomeSeconds = 2;

// One key for each place, built from the enum's name. Changing the prefix or renaming a place
// loses the stored id, and its current mission would be announced again.
std::string ShownMissionKey(Environments place) {
    return "koldm_id_" + engine::EnumName(place);
}

}  // namespace

ENGINE_TYPE(UINewMissionsPanel);

void UINewMissionsPanel::Describe(engine::TypeBuilder<UINewMissionsPanel>& type) {
    using Self = UINewMissionsPanel;
    type.Field("Anim", &Self::Anim)
        .Field("NewMissionText", &Self::NewMissionText)
        .Field("titleText", &Self::titleText)
        .Field("descriptionText", &Self::descriptionText)
        .Field("rewardText", &Self::rewardText)
        .Field("rewardValue", &Self::rewardValue)
        .Field("coinsRewardItem", &Self::coinsRewardItem)
        .Field("expRewardItem", &Self::expRewardItem)
        .Field("gemsRewardItem", &Self::gemsRewardItem)
        .Field("missionCompletedItem", &Self::missionCompletedItem)
        .Field("progressTextPrefix", &Self::progressTextPrefix)
        .Field("progressTextGoal", &Self::progressTextGoal)
        .Field("progressTextPostfix", &Self::progressTextPostfix)
        .Field("progressGroup", &Self::progressGroup)
        .Field("diamondIcon", &Self::diamondIcon)
        .Field("specialText", &Self::specialText)
        .Field("missionFailedSprite", &Self::missionFailedSprite)
        .Field("missionCompletedSprite", &Self::missionCompletedSprite)
        .Field("MissionPanelActiveStuff", &Self::MissionPanelActiveStuff)
        .Field("MissionPanelNewActiveStuff", &Self::MissionPanelNewActiveStuff)
        .Method("SkipNewMissionAnim", &Self::SkipNewMissionAnim)
        .Method("ResetRewardDiamond", &Self::ResetRewardDiamond);
}

// The suffix is translated once here, so a later change of language doesn't reach it.
void UINewMissionsPanel::OnCreate() {
    xpPostfix = Translate("xp_postfix");
    if (NewMissionText) {
        const std::string text = engine::ToUpper(Translate("new_mission"));
        // A text with an underscore, such as a bare key "NEW_MISSION", is taken for a missing
        // translation and replaced by the English words.
        NewMissionText->SetText(engine::Contains(text, "_") ? "NEW MISSION !" : text);
    }
    if (progressGroup) progressGroupX = progressGroup->LocalPosition().x;
}

// Stops the clips and hides both groups, so that neither is showing when the panel is enabled
// again. Without Anim the groups are left as they are.
void UINewMissionsPanel::OnDisable() {
    if (!Anim) return;
    Anim->Stop();
    ShowObjects(false, false);
}

bool UINewMissionsPanel::Exists(const DriverMission* mission) const {
    if (!mission) engine::LogWarning("{} has no mission to show", Path());
    return mission != nullptr;
}

void UINewMissionsPanel::ShowObjects(bool panel, bool announcement) const {
    for (const auto& object : MissionPanelActiveStuff) object->SetActive(panel);
    for (const auto& object : MissionPanelNewActiveStuff) object->SetActive(announcement);
}

// The two layouts keep the diamond under different paths, and the first one found stays. When the
// scene sets diamondIcon nothing is looked up, so it must set specialText as well.
void UINewMissionsPanel::FindDiamondTag(std::string_view path) {
    if (diamondIcon) return;
    diamondIcon = Child(Owner(), path);
    specialText = Child<UITextField>(*diamondIcon, "tape_new_mission/special_text");
}

void UINewMissionsPanel::ShowSpecialText(const DriverMission& mission) const {
    specialText->SetText(mission.DiamondRewardActive() ? Translate("special_mission") : "");
}

void UINewMissionsPanel::HideRewardIcons() const {
    for (const auto& icon : {coinsRewardItem, expRewardItem, gemsRewardItem}) {
        if (icon) icon->SetActive(false);
    }
}

void UINewMissionsPanel::ClearRewardTexts() const {
    rewardText->SetText("");
    rewardValue->SetText("");
}

// Before a run

void UINewMissionsPanel::UpdatePanel(DriverMission* currentMission) {
    UpdatePanel(currentMission, QuorvelGameplay::Instance()->GetComponent<QuorvelEnvironment>()->currentEnvironment);
}

void UINewMissionsPanel::UpdatePanel(DriverMission* currentMission, Environments place) {
    if (!Exists(currentMission)) return;
    const DriverMission& mission = *currentMission;
    FindDiamondTag("RightSide/diamond");
    ShowChild(*diamondIcon, "tape_new_mission", false);

    // RememberShown stands first on purpose: it stores the id as well, and && would skip it for a
    // passed mission if the order were turned round. So a passed mission is recorded but not
    // announced, and the same goes for a panel without Anim.
    const bool announce = RememberShown(mission, place) && !mission.IsPassed();
    if (Anim && announce) {
        // The groups aren't touched on this branch, unlike on the other one; SkipNewMissionAnim
        // switches them itself when the announcement is cut short.
        Anim->Play(kNewMissionClip);
        Anim->PlayQueued(kPanelClip);
    } else if (Anim) {
        ShowObjects(true, false);
        Anim->Play(kPanelClip);
        Anim->Sample();
    }

    titleText->color.a = 1;
    titleText->SetText(Translate("run_goal"));
    descriptionText->SetText(mission.description);
    SetRewardItem(currentMission, false);
    diamondIcon->SetActive(mission.DiamondRewardActive());
    // Turns off just the icon's own sprite once the mission is done. The object stays active for
    // its children, such as the tape.
    diamondIcon->GetComponent<engine::SpriteRenderer>()->SetEnabled(!mission.Done());
    ShowSpecialText(mission);
}

// Asking also records, so a second call with the same mission returns false. With "a" stored,
// mission "b" gives true and stores "b". For None nothing is read or written.
bool UINewMissionsPanel::RememberShown(const DriverMission& mission, Environments place) {
    if (place == Environments::None) return false;
    // Read each time, so that the panels of two pages don't both announce it.
    const std::string key = ShownMissionKey(place);
    const bool isNew = engine::Preferences().GetString(key) != mission.id;
    engine::Preferences().SetString(key, mission.id);
    return isNew;
}

// Jumps to 90 percent of the panel's clip, so only its last tenth still plays, and swaps the
// announcement's objects for the panel's.
void UINewMissionsPanel::SkipNewMissionAnim() {
    if (!Anim) return;
    Anim->Play(kPanelClip);
    Anim->State(kPanelClip).SetNormalizedTime(kSkippedShare);
    ShowObjects(true, false);
}

// Writes the prize when Done() and the flag agree: still open before a run, or won after it.
// Otherwise the texts are emptied. With 50 experience, the suffix "XP" and an active diamond, it
// reads "50 XP+" before a run and "50 +" after it. A mission whose reward type is None reads "0
// XP" in both cases.
void UINewMissionsPanel::SetRewardItem(DriverMission* currentMission, bool isOnReward) {
    if (!Exists(currentMission)) return;
    DriverMission& mission = *currentMission;
    HideRewardIcons();
    // Before a run it is the prize to be had, and afterwards the prize that was won.
    if (mission.Done() == isOnReward) {
        const int experience = mission.Reward().GetRewardPassed();
        std::string value = isOnReward ? std::to_string(experience) : fmt::format("{} {}", experience, xpPostfix);
        if (mission.DiamondRewardActive()) value += isOnReward ? " +" : "+";
        const bool paysNothing = mission.Reward().type == missions::SingleRunMissionsRewardType::None;
        rewardText->SetText(Translate("win"));
        rewardValue->SetText(paysNothing ? "0 " + xpPostfix : value);
    } else {
        ClearRewardTexts();
    }
    // After a run the mark stays hidden here, and ShowOutcome brings it up later with the right
    // sprite.
    missionCompletedItem->SetActive(!isOnReward && mission.Done());
    if (!isOnReward) return;
    if (!mission.Done() && diamondIcon) diamondIcon->SetActive(false);
    ShowProgress(mission);
}

// After a run

void UINewMissionsPanel::ShowProgress(const DriverMission& mission) {
    const float count = mission.Done() ? static_cast<float>(mission.checkCounter) : mission.Counter();
    WriteProgress(*progressTextPrefix, *progressTextGoal, *progressTextPostfix, count, mission.checkCounter);
    const float goalWidth = progressTextGoal->GetTextBounds().width;
    SetLocalX(progressTextPostfix->Owner(), progressTextGoal->Owner().LocalPosition().x + goalWidth + kBracketGap);
    SetLocalX(*progressGroup, progressGroupX - (goalWidth + kBracketGap) / 2);
}

// The description moves up into the title here, and the verdict takes its place below.
void UINewMissionsPanel::UpdateRewardPanel(DriverMission* currentMission, bool isOnReward) {
    if (!Exists(currentMission)) return;
    const DriverMission& mission = *currentMission;
    FindDiamondTag("diamond");
    titleText->SetText(mission.description);
    descriptionText->SetText(Translate(mission.Done() ? "mission_completed" : "mission_failed"));
    // Emptied first, because SetRewardItem writes the progress only when isOnReward is set, and an
    // earlier mission's numbers would otherwise remain.
    for (const auto& field : {progressTextPrefix, progressTextGoal, progressTextPostfix}) field->SetText("");
    SetRewardItem(currentMission, isOnReward);
    diamondIcon->SetActive(mission.DiamondRewardActive() && mission.Done());
    ShowSpecialText(mission);
}

void UINewMissionsPanel::UpdateRewardPanelForcePassed(DriverMission* /*currentMission*/) {
    missionCompletedItem->SetActive(false);  // Starts its animation again.
    ShowOutcome(true);
}

// The sprite is chosen before the object is activated, so it appears with the right picture. Prize
// texts and icons make way for it.
void UINewMissionsPanel::ShowOutcome(bool completed) const {
    ClearRewardTexts();
    HideRewardIcons();
    missionCompletedItem->GetComponent<engine::SpriteRenderer>()->sprite =
        completed ? missionCompletedSprite : missionFailedSprite;
    missionCompletedItem->SetActive(true);
}

void UINewMissionsPanel::StartMissionRewardAnimation(DriverMission* currentMission) {
    if (Exists(currentMission)) StartTask(MissionRewardAnimation(currentMission));
}

// The mission is used again after the wait for the next frame, so it must outlive that wait.
// Done() is read once at the start, so all later steps follow the same answer whatever the manager
// changes in between.
engine::Task UINewMissionsPanel::MissionRewardAnimation(DriverMission* currentMission) {
    const auto manager = QuorvelSingleRunMissions::Instance();
    const bool done = currentMission->Done();
    if (done) manager->SetRewardTaken(*currentMission);
    co_await engine::NextFrame();

    // The configured number only decides whether a diamond is paid, and the amount added is one.
    // Fractions are cut off, so 0.9 counts as 0 and pays nothing, as does the default of -1.
    const int diamonds = engine::TruncateToInt(QuorvelDataLoader::Instance()->GetMissionsRewardData("diamonds", -1));
    if (done && diamonds > 0 && currentMission->DiamondRewardActive()) {
        PlayerPersistentData::Instance()->IncrementCurrency(config::CurrencyType::SecondCurrency, 1);
    }
    ShowOutcome(done);
    // Comes after ShowOutcome, so the result is already on the panel when the manager deals with
    // the passed mission.
    if (done) manager->EvaluateMissionPassed(*currentMission);
    co_await engine::Seconds(kOutcomeSeconds);
}
