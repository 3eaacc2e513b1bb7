// Pickups, and the boosts that they start.

#include "core/level/level_root.h"
#include "engine/engine.h"
#include "progression/economy/wallet.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/control_support.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_sounds.h"
#include "vehicles/player/follow_character.h"
#include "vehicles/player/player_kinematics.h"

using run_control::Raise;
using MissionType = QuorvelSingleRunMissions::MissionType;

namespace {

constexpr float kMagnetSeconds = 8;
constexpr float kTutorialTurboShare = 0.7f;
constexpr float kTurboWarningSeconds = 2;
constexpr float kTurboShakeNoise = 0.4f;
constexpr float kTurboShakeSmoothSeconds = 0.5f;

/// The first half of a turbo packs the road with cars to smash.
constexpr float kTurboTrafficSpacing = 0.002f;
// A turbo of 10 seconds therefore has dense traffic for its first 5.
constexpr float kDenseTrafficUntilRatio = 0.5f;
constexpr float kTutorialTrucksFromRatio = 0.3f;

// Goes out over the whole level, so this code needs no reference to the mission objects.
void ReportToMissions(MissionType type) {
    LevelRoot::Broadcast("OnGenericMissionEvent", type);
}

}  // namespace

// A dead player picks up nothing. Bolts return instead of breaking because CollectBolt plays a
// sound of its own that depends on the count. Kinds without a case return too, so they make no
// pickup sound.
void QuorvelGameplay::OnBonusCollected(ObjectType kind, int coinsToGain) {
    if (player->PlayerIsDead()) return;

    switch (kind) {
        case ObjectType::BonusTurbo: CollectBolt(); return;
        case ObjectType::BonusMoney:
            CollectCoins(coinsToGain);
            ReportToMissions(MissionType::CollectCoins);
            break;
        case ObjectType::BonusMoneyBig:
            CollectCoins(coinsToGain);
            ReportToMissions(MissionType::CollectBigCoins);
            break;
        case ObjectType::BonusMagnet:
            ReportToMissions(MissionType::CollectMagnet);
            CollectMagnet();
            break;
        case ObjectType::BonusShield:
            ReportToMissions(MissionType::CollectShield);
            player->Owner().Send("OnShieldActive", true);
            break;
        default: return;
    }
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlayBonusCollected(kind);
}

// The event and the sound come before the reset, so the bolt that completes the set is still
// announced with the full count, as a share of 1. If four bolts were needed, the second would
// raise 0.5.
void QuorvelGameplay::CollectBolt() {
    ReportToMissions(MissionType::CollectBolt);
    ++turboCounter;
    Raise(OnTurboBonusCollected, static_cast<float>(turboCounter) / kBoltsPerTurbo);
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlayTurboBonusCollected(turboCounter);
    if (turboCounter < kBoltsPerTurbo) return;

    turboCounter = 0;
    StartTurboFromHere();
}

// The session total grows by the multiplied amount even when no wallet is assigned. With a
// multiplier of 2, a pickup of 5 adds 10.
void QuorvelGameplay::CollectCoins(int coins) {
    const int earned = moneyMultiplier * coins;
    coinsForSession += earned;
    if (CoinsEarnedInGameWallet) CoinsEarnedInGameWallet->Add(earned);
}

void QuorvelGameplay::CollectMagnet() {
    isMagnetActive = true;
    // A second magnet refills the time rather than adding to it: picked up with 3 seconds left, it
    // leaves 8, not 11.
    magnetBonusTimer = kMagnetSeconds;
    player->Owner().Send("ActivateMagnetFx", true);
}

void QuorvelGameplay::UpdateMagnet(float dt) {
    // A negative timer means that no magnet is running, so the switch-off below happens once per
    // magnet.
    if (magnetBonusTimer < 0) return;
    magnetBonusTimer -= dt;
    if (magnetBonusTimer >= 0) return;

    player->Owner().Send("ActivateMagnetFx", false);
    magnetBonusTimer = kOff;
    isMagnetActive = false;
}

void QuorvelGameplay::SendRoadPosition(engine::Name message) {
    Owner().Send(message, player->Owner().Position().z);
}

// The turbo's end moves what is scheduled on by the distance covered since this save.
void QuorvelGameplay::StartTurboFromHere() {
    SendRoadPosition("SaveDistancesForSpecialCar");
    ActivateTurbo();
}

// Starts two countdowns over the same length: carTurboTimer, in seconds, drives the blinking at
// the end, while turboRatio, from 1 down to 0, drives the turbo itself.
void QuorvelGameplay::ActivateTurbo() {
    // Starts again from the configured value each time, so the tutorial's shortening below cannot
    // add up over several turbos.
    turboDuration = configuredTurboDuration;
    if (isPlayerSpecialCar) {
        StopBlinkSound();
        player->Owner().Send("ActivateBlink", true);
    } else if (run_control::IsTutorialActive()) {
        const auto tutorial = QuorvelTutorialManager::Instance();
        tutorial->ActivateIngameArrows(true);
        // Gives back the controls that the tutorial froze when it began its turbo step.
        tutorial->SetDeactivatePlayerInputs(false);
        turboDuration *= kTutorialTurboShare;
    }
    carTurboTimer = turboDuration;
    ExtendGameplay();
    turboRatio = 1;
    Raise(OnTurboActivated);
    LevelRoot::Broadcast("ActivateTruckTurbo", false);
    player->Owner().Send("OnTurboActive", true);
    if (cameraManager) {
        cameraManager->Send("StartShakeCamera",
                            FollowCharacter::ShakeData{turboDuration, kTurboShakeNoise, kTurboShakeSmoothSeconds});
    }
    SetTrafficSpacing(kTurboTrafficSpacing);
}

void QuorvelGameplay::SetTrafficSpacing(float multiplier) {
    if (spawnManager) spawnManager->SetTurboTrafficMultiplier(multiplier);
}

// Expects a timer that is running: unlike UpdateTurbo, it has no early return for one that is off.
void QuorvelGameplay::UpdateTurboWarning(float dt) {
    carTurboTimer -= dt;
    if (carTurboTimer < kTurboWarningSeconds) StepBlink(dt);
    if (carTurboTimer >= 0) return;

    carTurboTimer = kOff;
    if (blinkCarSource) blinkCarSource->Stop();
}

void QuorvelGameplay::UpdateTurbo(float dt) {
    if (turboRatio < 0) return;
    // Each frame takes its share of the whole: 0.1 seconds of a 10 second turbo take 0.01. A
    // duration of zero skips the division and ends the turbo on this update.
    turboRatio = turboDuration > 0 ? turboRatio - dt / turboDuration : 0;
    player->Owner().Send("OnTurboUpdate", turboRatio);
    if (turboRatio < kDenseTrafficUntilRatio) SetTrafficSpacing(1);
    if (turboRatio < kTutorialTrucksFromRatio) {
        // Called for its effect, so the result is dropped. Repeating it every frame is harmless,
        // as the tutorial ignores the call once the trucks are due.
        if (const auto tutorial = QuorvelTutorialManager::Instance()) tutorial->CanSpawnTrucks();
    }
    if (turboRatio <= 0) FinishTurbo();
}

// Runs when the ratio is used up. Clearing the counter drops any bolts picked up during the turbo,
// so the next one needs a full set.
void QuorvelGameplay::FinishTurbo() {
    turboCounter = 0;
    turboRatio = kOff;
    SendRoadPosition("RestoreDistancesForSpecialCar");
    if (isPlayerSpecialCar) {
        wasStartWithSpecialCar = false;
        StopBlinkSound();
    }
    player->Owner().Send("OnTurboActive", false);
    Raise(OnTurboDeactivated);
    player->Owner().Send("ActivateBlink", true);
}

// Just marks the turbo as off and tells the listeners. Unlike FinishTurbo, it leaves the bolt
// count and the scheduled road distances alone and sends the car nothing.
void QuorvelGameplay::OnTurboEnd() {
    turboRatio = kOff;
    Raise(OnTurboDeactivated);
}

void QuorvelGameplay::ActivateTruckTurbo(bool active) {
    ExtendGameplay();
    // A slipstream that is already running is not refilled by a second activation; it has to end
    // first.
    if (active && truckTurboRatio >= 0) return;
    truckTurboRatio = active ? 1 : kOff;
    player->Owner().Send("OnSlipstreamActive", active);
}

void QuorvelGameplay::UpdateTruckTurbo(float dt) {
    if (truckTurboRatio < 0) return;
    truckTurboRatio = slipstreamDuration > 0 ? truckTurboRatio - dt / slipstreamDuration : 0;
    // Switching off sets the ratio to kOff, which makes the check at the top return from the next
    // frame on.
    if (truckTurboRatio <= 0) ActivateTruckTurbo(false);
}

// Works silently: no event is raised and the car gets no message.
void QuorvelGameplay::ResetBoosts() {
    turboCounter = 0;
    turboRatio = truckTurboRatio = kOff;
}

// Lets a boost start the gameplay early. The cleared wasgameplaystarted is the note for
// EndExtendGameplay that it may stop the gameplay again. If gameplay is already running, or the
// tutorial was active in this run, nothing changes.
void QuorvelGameplay::ExtendGameplay() {
    if (gameplaystarted || run_control::WasTutorialActive()) return;
    gameplaystarted = true;
    wasgameplaystarted = false;
}

void QuorvelGameplay::EndExtendGameplay() {
    if (!wasgameplaystarted) gameplaystarted = false;
}
