/*
 * Gives HUD code short calls into the managers of the run, tutorial, sounds, missions and popups.
 * The functions keep no state and look their manager up at each call. Most do nothing, or answer
 * false or null, when it is absent, but Translate and ResumeRun need theirs to exist. Some reach
 * their target by a message name passed to Send, which has to match the receiver's.
 */
#include "ui/hud/hud_support.h"

#include "core/objects/manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/render/camera.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/control/ui_shared_data.h"
#include "run/spawning/quorvel_utils.h"
#include "services/social/quorvel_fb_friends_spawner.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "ui/core/ui_manager.h"

namespace hud {

// A missing child is reported through Fail with both paths, so callers take a reference and make
// no null check.
engine::SceneObject& Child(const engine::SceneObject& parent, std::string_view path) {
    const engine::Ref<engine::SceneObject> child = parent.FindChild(path);
    if (!child) engine::Fail("{} has no child {}", parent.Path(), path);
    return *child;
}

std::string Translate(std::string_view key) {
    return QuorvelDataLoader::Instance()->GetLocaleString(key);
}

// Drops the fraction instead of rounding: 12.9 metres show as 12.
int Meters(float units) {
    return engine::TruncateToInt(units * QuorvelUtils::ToQuorvelMeters);
}

bool StoppedJustShortOfCheckpoint() {
    const engine::Ref<QuorvelGameplay> gameplay = QuorvelGameplay::Instance();
    const engine::Ref<UISharedData> shown = UISharedData::Find();
    if (!gameplay || !shown) return false;
    // The shown distance is converted to metres to match the limit. A distance equal to the limit
    // doesn't count.
    return static_cast<float>(shown->CheckpointDistance()) * QuorvelUtils::ToQuorvelMeters <
           gameplay->helpingHandDistance;
}

void PlayClick() {
    if (const auto sounds = engine::FindWithTag("Sounds")) {
        sounds->Send("PlayGeneralInterfaceSound", QuorvelInterfaceSounds::InterfaceSoundsType::Click);
    }
}

void ToggleFinalCamera() {
    const engine::Ref<QuorvelGameplay> gameplay = QuorvelGameplay::Instance();
    if (const auto camera = gameplay ? gameplay->MainCamera() : nullptr) camera->Owner().Send("OnFinalCameraEvent");
}

// Closes the popup before the run returns to racing. The last call has an effect only during a
// tutorial in the run.
void ResumeRun() {
    PlayClick();
    UIManager::Instance()->PopPopup();
    QuorvelGameplay::Instance()->ChangeState(QuorvelGameplay::GameplayStates::Racing);
    SetTutorialSoundPaused(false);
}

void SilenceFlyers(std::string_view name) {
    const auto manager = UIManager::Instance();
    const UIManager::Flyers* playing = manager ? manager->GetActiveFlyers(name) : nullptr;
    for (engine::Ref<UIFlyer> next = playing ? playing->Head() : nullptr; next;) {
        // Steps to the next flyer before stopping this one, as Stop may take it out of the list
        // being walked.
        UIFlyer& flyer = *std::exchange(next, next->next);
        // Targets go first, so that stopping the flyer can't set off what was waiting for its end.
        flyer.onEnd.RemoveAllTargets();
        flyer.Stop();
    }
}

bool IsTutorialActive() {
    const auto tutorial = QuorvelTutorialManager::Instance();
    return tutorial && tutorial->TutorialActive();
}

void StopTutorial() {
    // A true answer also means that the instance exists, so it is used without a check.
    if (IsTutorialActive()) QuorvelTutorialManager::Instance()->StopTutorial();
}

void StopTutorialSlowMotion() {
    if (const auto tutorial = QuorvelTutorialManager::Instance()) tutorial->StopRallenty();
}

// Leaves the sounds alone outside a tutorial in the run, so callers needn't check for one.
void SetTutorialSoundPaused(bool paused) {
    const auto tutorial = QuorvelTutorialManager::Instance();
    const auto sounds = QuorvelSoundsManager::Instance();
    if (!tutorial || !tutorial->TutorialActiveAndIngame() || !sounds) return;
    if (paused) {
        sounds->PauseMusicForced();
    } else {
        sounds->ResumeForced();
    }
}

// Null without a manager, and callers must allow for that.
const missions::DriverMission* CurrentMission() {
    const auto manager = QuorvelSingleRunMissions::Instance();
    return manager ? manager->CurrentTierMission() : nullptr;
}

void EndMissionSession() {
    if (const auto manager = QuorvelSingleRunMissions::Instance()) manager->Owner().Send("OnEndSession");
}

void RemoveFriendMarkers() {
    if (const auto spawner = FindGameplayManager<QuorvelFBFriendsSpawner>()) spawner->DestroyAll();
}

}  // namespace hud
