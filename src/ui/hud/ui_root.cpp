/*
 * Carries out the steps that the HUD and its popups share: checkpoints, restart, quit, the way to
 * the next page, and the special vehicle and loading popups. Most of the work is passed on, by
 * direct calls to managers or by messages sent by name to scene objects. Because the root outlives
 * scenes, it looks up missing objects again at each checkpoint. QuitFromGame and RestartFromGame
 * close one popup each, and the Signal_ methods close another before calling them.
 */
#include "ui/hud/ui_root.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "core/util/core_utils.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/missions/mission_kinds.h"
#include "progression/missions/quorvel_achievements.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "services/sound/quorvel_sounds.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_enter_exit_animations.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(UIRoot);

namespace {

constexpr float kSaveMeDelaySeconds = 1.2f;
constexpr std::string_view kLoadingPopup = "LoadingPopup";
constexpr std::string_view alreadyUnlockedBaseId = "kbsunlck_bsid";

// The key contains the enumerator's name. Renaming an enumerator, or changing the base id, loses
// the saved mark, and the vehicle would be announced again.
std::string AnnouncedKey(TruckCargo vehicle) {
    return fmt::format("{}_{}", alreadyUnlockedBaseId, engine::EnumName(vehicle));
}

void PopPopup() {
    if (const auto manager = UIManager::Instance()) manager->PopPopup();
}

// Without a fuel manager the run counts as fuelled. A fuel freeze also allows a restart, even at
// 0.
bool IsOutOfFuel() {
    const auto fuel = QuorvelFuelManager::Instance();
    return fuel && fuel->Fuel() < 1 && !fuel->IsFuelFreezeActive();
}

// Closes only the upper popup; the RestartFromGame or QuitFromGame that follows closes the one
// beneath.
void LeaveRunFromPopup() {
    hud::EndMissionSession();
    hud::StopTutorialSlowMotion();
    PopPopup();
}

// Checks once a frame and ends at once if nothing is running. It relies on each exit animation
// lowering the counter again, which is why UIIngameMissionsAnimation resets it when it cuts
// animations short.
engine::Task ExitAnimations() {
    while (UIEnterExitAnimations::activeAnimationsCounter() > 0) co_await engine::NextFrame();
}

}  // namespace

void UIRoot::Describe(engine::TypeBuilder<UIRoot>& type) {
    type.Method("OnCheckpointEnter", &UIRoot::OnCheckpointEnter)
        .Method("OnChangePlayerCar", &UIRoot::OnChangePlayerCar)
        .Method("RestartFromGame", &UIRoot::RestartFromGame)
        .Method("QuitFromGame", &UIRoot::QuitFromGame)
        .Method("Signal_OnRestart", &UIRoot::Signal_OnRestart)
        .Method("Signal_OnExit", &UIRoot::Signal_OnExit)
        .Method("DelaySequence", &UIRoot::DelaySequence)
        .Method("AdvanceToNextPage", &UIRoot::AdvanceToNextPage)
        .Method("GoToGarage", &UIRoot::GoToGarage)
        .Method("GoToSpecialVehiclesPage", &UIRoot::GoToSpecialVehiclesPage)
        .Method("GoToMissionPage", &UIRoot::GoToMissionPage)
        .Method("SkipMissionsPage", &UIRoot::SkipMissionsPage)
        .Method("ShowSpecialVehicleUnlockedPopup", &UIRoot::ShowSpecialVehicleUnlockedPopup)
        .Method("ShowLoadingPopup", &UIRoot::ShowLoadingPopup)
        .Method("HideLoadingPopup", &UIRoot::HideLoadingPopup);
    // These names get an empty handler, so that sending them to the root finds a receiver and has
    // no effect.
    for (const char* heardOnly :
         {"LaunchFlyer", "LaunchTimeOutFlyer", "GoToRewardSequence", "StopGoingRewardIfNecessary", "OnFlyerEnded",
          "OnTimeOutEnded", "OnCheckpointEnded", "OnReadyEnded", "OnGoEnded", "OnMissionPageAdvance", "ShowFBLogin"}) {
        type.Method(engine::Name(std::string_view(heardOnly)), [](UIRoot&) {});
    }
}

std::string UIRoot::FormatTextNumber(int num) {
    // The comma is fixed, whatever the language.
    return Qel::Core::StringUtils::FormatGroupSeparator(num, ",");
}

void UIRoot::OnCreate() {
    Manager::OnCreate();
    engine::KeepAcrossScenes(Owner());
    FindMissingReferences();
}

// Fills only what is absent, so repeated calls are cheap and keep valid refs. The player is also
// looked up again when its object is inactive, as after a change of car.
void UIRoot::FindMissingReferences() {
    if (!gameplayManager) gameplayManager = FindGameplayManagers();
    if (!interfaceSounds) interfaceSounds = engine::FindWithTag("Sounds");
    if (!player || !player->IsActive()) OnChangePlayerCar();
}

void UIRoot::OnChangePlayerCar() {
    player = engine::FindWithTag("Player");
}

// Each receiver is checked on its own, so a missing player or sound object does not keep the
// missions from hearing of the checkpoint.
void UIRoot::OnCheckpointEnter() {
    FindMissingReferences();
    GetComponent<UISharedData>()->IncCheckpointDistance();
    if (gameplayManager) {
        gameplayManager->Send("OnChangeVehicleSpawnData");
        gameplayManager->Send("OnUpdateGameplayTime", false);
    }
    if (player) player->Send("OnCheckpointEnter");
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlaySpeech(QuorvelSounds::Speech::Checkpoint);

    LevelRoot::Broadcast("OnGenericMissionEvent", missions::MissionType::CheckpointPassed);
    const auto car = player ? player->GetComponent<PlayerKinematics>() : nullptr;
    // Crossing in turbo sends this event on top of the plain one, so a single crossing can count
    // for both kinds of mission.
    if (car && car->TurboOn())
        LevelRoot::Broadcast("OnGenericMissionEvent", missions::MissionType::CheckpointPassedInTurbo);

    if (interfaceSounds) {
        interfaceSounds->Send("PlayCheckpointSound");
        interfaceSounds->Send("StopEndingTimeSound");
    }
}

// Leaving a run

void UIRoot::QuitFromGame() {
    PopPopup();
    hud::StopTutorial();
    hud::SilenceFlyers("SimpleFlyer");
    if (const auto gameplay = QuorvelGameplay::Instance()) {
        gameplay->ChangeState(QuorvelGameplay::GameplayStates::Offgame);
        gameplay->Owner().Send("ResetEnvironment");
    }
    if (const auto rivals = QuorvelIngameHiScoreCheck::Instance()) rivals->OnGameplayFinished();
}

void UIRoot::RestartFromGame() {
    if (IsOutOfFuel()) {
        hud::StopTutorial();
        // Returns right after quitting, because QuitFromGame closes the popup itself; going on
        // would close a second one. The rivals then hear OnGameplayFinished and not
        // OnGameplayRestart.
        QuitFromGame();
        return;
    }
    hud::PlayClick();
    PopPopup();
    hud::StopTutorial();
    if (const auto rivals = QuorvelIngameHiScoreCheck::Instance()) rivals->OnGameplayRestart();
}

void UIRoot::Signal_OnRestart() {
    LeaveRunFromPopup();
    RestartFromGame();
}

void UIRoot::Signal_OnExit() {
    LeaveRunFromPopup();
    QuitFromGame();
}

// The manager is looked up after the wait, not before it. Without one, the camera still moves and
// the session still ends, but no popup opens.
engine::Task UIRoot::DelaySequence() {
    co_await engine::Seconds(kSaveMeDelaySeconds);
    hud::ToggleFinalCamera();
    hud::EndMissionSession();
    if (const auto manager = UIManager::Instance()) manager->PushPopup("SaveMePopup", true);
}

// Pages

void UIRoot::AdvanceToNextPage() {
    StartTask(CheckForSpecialVehicleUnlockedPopup() ? GoToSpecialVehiclesPage() : GoToGarage());
}

engine::Task UIRoot::GoToGarage() {
    return ExitAnimations();
}
engine::Task UIRoot::GoToSpecialVehiclesPage() {
    return ExitAnimations();
}
engine::Task UIRoot::GoToMissionPage() {
    return ExitAnimations();
}
engine::Task UIRoot::SkipMissionsPage() {
    return ExitAnimations();
}

// Popups

TruckCargo UIRoot::SpecialVehicleJustUnlockedByXPPopup() const {
    return UnlockingManager::Instance()->GetUnlockedVehicleByXP();
}

bool UIRoot::CheckForSpecialVehicleUnlockedPopup() const {
    const TruckCargo vehicle = SpecialVehicleJustUnlockedByXPPopup();
    // A stored 0 means not yet announced; ShowSpecialVehicleUnlockedPopup writes 1. This check
    // changes nothing, so it can be repeated.
    return vehicle != TruckCargo::None && EncryptedPlayerPrefs::GetInt(AnnouncedKey(vehicle)) == 0;
}

void UIRoot::ShowSpecialVehicleUnlockedPopup() {
    // Looked up once and kept: after UnlockSpecialCar below, the same lookup may return another
    // vehicle or None.
    const TruckCargo vehicle = SpecialVehicleJustUnlockedByXPPopup();
    EncryptedPlayerPrefs::SetInt(AnnouncedKey(vehicle), 1);
    if (vehicle == TruckCargo::None) return;

    const config::CarId car = UnlockingManager::Instance()->GetSpecialCarData(vehicle)->type;
    // The vehicle is a gift, so it goes through the normal purchase at a price of 0.
    PlayerPersistentData::Instance()->BuyItem(config::CurrencyType::SecondCurrency, 0, true,
                                              hud::Translate("popup_amazing"), hud::Translate("popup_unlocked_special"),
                                              QuorvelGameplay::GetCarLocalizedStr(car));
    UnlockingManager::Instance()->UnlockSpecialCar(car);
    if (const auto achievements = QuorvelAchievements::Instance()) {
        achievements->AchievementEvent(QuorvelAchievements::AchievementType::BUY_SPECIAL_VEHICLE, 1);
    }
}

void UIRoot::ShowLoadingPopup() {
    const auto manager = UIManager::Instance();
    const auto popup = manager ? manager->FindPopup(kLoadingPopup) : nullptr;
    // A popup already in the stack is not pushed again, so several callers may ask for it and one
    // HideLoadingPopup is enough.
    if (!popup || manager->IsPopupInStack(*popup)) return;
    manager->PushPopup(*popup, true);
    popup->Owner().Send("SetText", "");
}

void UIRoot::HideLoadingPopup() {
    // Removes it by name instead of popping the top, as another popup may have opened above it.
    if (const auto manager = UIManager::Instance()) manager->RemovePopupFromStack(kLoadingPopup);
}
