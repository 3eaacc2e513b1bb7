// The start of a run, its countdown, and the save-me that continues it.

#include "core/level/level_root.h"
#include "engine/engine.h"
#include "progression/economy/quorvel_booster.h"
#include "progression/economy/wallet.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/control_support.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "services/sound/quorvel_sounds.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"

using run_control::Raise;

namespace {

constexpr float kFreezeSeconds = 1.5f;  ///< The countdown rests for this long after the start and each checkpoint.
// Below this many seconds the ending sound plays, once per extension of the time.
constexpr float kTimeWarningSeconds = 5;
// How long restartFromSaveMe outlives OnInitGameplayTime, which starts the task that clears it.
constexpr float kSaveMeMemorySeconds = 0.5f;
constexpr float kHelpingHandSeconds = 2;
constexpr float kFarCheckpointDistance = 120;
constexpr int kCheckpointBonusSeconds = 1;
constexpr int kBoosterMultiplier = 2;

constexpr int kOpeningCars = 4;
constexpr float kOpeningCarsGap = 28;

void Publish(const engine::Ref<FloatVariable>& variable, float value) {
    if (variable) variable->Set(value);
}

}  // namespace

// Prepares counters and clock before a run. After a save-me the session's coins are kept and the
// use is counted; otherwise both start from zero. The score is cleared in either case.
void QuorvelGameplay::OnInitGameplayTime() {
    if (restartFromSaveMe) {
        ++saveMeCounter;
    } else {
        saveMeCounter = coinsForSession = 0;
    }
    scoreForSession = 0;
    StartTask(OnResetRestartFromSaveMe());

    // Only a car that has not moved yet gets the vehicle and turbo timers and the shared interface
    // data reset.
    if (const bool atStartLine = player->Distance() == 0; atStartLine) {
        checkpointCounter = 1;
        carChangedTimer = carTurboTimer = kOff;
        uiSharedData = UISharedData::Find();
        if (uiSharedData) uiSharedData->OnRestartRace();
    }
    // Boosters must be equipped after this, or their multipliers would be lost.
    moneyMultiplier = expMultiplier = 1;
    boosterMoreCheckpointTimeSeconds = kCheckpointBonusSeconds;
    gameplayTime = checkpointShowTime = FirstStretchSeconds();
    freezeGameplayTimeTimer = kFreezeSeconds;
    endingTimePlayed = false;
    isMagnetActive = isBoltMagnetActive = false;
    StopBlinkSound();
}

// Clears the flag after a delay, so that code running shortly after the restart can still see it.
engine::Task QuorvelGameplay::OnResetRestartFromSaveMe() {
    co_await engine::Seconds(kSaveMeMemorySeconds);
    restartFromSaveMe = false;
}

void QuorvelGameplay::StartGoSequence() {
    if (const auto tutorial = QuorvelTutorialManager::Instance()) tutorial->SetDeactivatePlayerInputs(false);
    if (interfaceSounds && !run_control::IsTutorialActive()) {
        interfaceSounds->PlayGeneralInterfaceSound(QuorvelInterfaceSounds::InterfaceSoundsType::Ready);
    }
}

// Boosters are activated and the opening traffic is placed before the listeners of OnRunStarted
// hear of the run.
void QuorvelGameplay::OnGoSequenceFinished() {
    if (const auto boosters = QuorvelBooster::Instance()) boosters->ActivateEquippedBoosters();
    if (spawnManager) spawnManager->SpawnTrafficRandomly(0, kOpeningCars, kOpeningCarsGap);
    Raise(OnRunStarted);
}

// The turbo and the special car are only noted here, and ApplyStartBoosters uses them up; the
// multipliers take effect at once.
void QuorvelGameplay::OnEquipBooster(config::BoosterType type) {
    using enum config::BoosterType;
    switch (type) {
        case Turbo: startWithTurbo = true; break;
        // The second flag outlives the first and lengthens the blink warning in
        // UpdateSpecialCarTime.
        case SpecialCar: startWithSpecialCar = wasStartWithSpecialCar = true; break;
        case DoubleCoins: moneyMultiplier = kBoosterMultiplier; break;
        case DoubleExp: expMultiplier = kBoosterMultiplier; break;
        case MoreCheckpointTime:
            // Every run has this second already, and the checkpoint times are tuned with it.
            boosterMoreCheckpointTimeSeconds = kCheckpointBonusSeconds;
            break;
        default:  // The car answers for the shield.
            break;
    }
}

// Starts the run proper. The clock is set before the boosters, and gameplaystarted must be true by
// then for CarryOverState to treat a vehicle swap as part of a run.
void QuorvelGameplay::RaceStarted() {
    if (CoinsEarnedInGameWallet) CoinsEarnedInGameWallet->Set(0);
    if (uiSharedData) uiSharedData->distanceTravelled.Set(0);
    gameplaystarted = true;
    // After a tutorial, the turbo collected in it is kept.
    if (!run_control::WasTutorialActive()) {
        turboCounter = 0;
        turboRatio = kOff;
    }
    truckTurboRatio = kOff;
    // OnResetGameplayTime raises this to 1, so the first checkpoint reads entry 1 of the list;
    // entry 0 was the first stretch.
    checkpointCounter = 0;
    OnResetGameplayTime();
    ApplyStartBoosters();
    if (spawnManager && enemiesManager) FavourCurrentMission();
}

// Each flag is cleared after its use, so a booster works for one start.
void QuorvelGameplay::ApplyStartBoosters() {
    if (startWithTurbo) StartTurboFromHere();
    startWithTurbo = false;
    if (startWithSpecialCar) RandomSpecialCar();
    startWithSpecialCar = false;
    // The page's choice is spent, so later calls of RandomSpecialCar ask the spawn manager.
    TruckBehaviour::randomTruckFromInAppPage() = TruckCargo::None;
}

// Puts the spawn settings back to normal first, so that nothing is left of an earlier mission when
// there is none now or it is already done. The caller checks both managers.
void QuorvelGameplay::FavourCurrentMission() {
    spawnManager->ResetSpecialVehiclesActivated();
    enemiesManager->forcePoliceSpawn = false;
    enemiesManager->helicopterMultiplier = 1;
    enemiesManager->policeMultiplier = 1;

    const auto missions = QuorvelSingleRunMissions::Instance();
    if (!missions) return;
    const auto mission = missions->CurrentTierMission();
    if (!mission || mission->Done()) return;

    spawnManager->MoreSpecialVehiclesActivated(mission->SpecialVehicleNeeded());
    using Category = QuorvelSingleRunMissions::MissionCategory;
    if (mission->category == Category::OnAir) enemiesManager->ForceHelicopterSpawn();
    if (mission->category == Category::DestroyPolice) enemiesManager->ForcePoliceSpawn();
}

void QuorvelGameplay::OnResetGameplayTime() {
    // With true this adds no time but resets the flags and moves the counter on; the line below
    // then sets the clock.
    OnUpdateGameplayTime(true);
    checkpointShowTime = gameplayTime = initGameplayTime = FirstStretchSeconds();
}

void QuorvelGameplay::OnUpdateGameplayTime(bool justStarted) {
    if (!justStarted) {
        resumeEndTimeSound = false;
        // Whole seconds only: with 12.7 left, 20 for the checkpoint and 1 extra, the clock shows
        // 33. CheckpointSeconds must be read before the counter goes up below.
        const int seconds = static_cast<int>(gameplayTime) + CheckpointSeconds() + boosterMoreCheckpointTimeSeconds;
        gameplayTime = static_cast<float>(seconds);
        Publish(TimeLeftInSeconds, gameplayTime);
        Publish(TimeLeftPercent, 1);
    }
    // The full length of this stretch, by which UpdateCountdown divides to get the percentage.
    initGameplayTime = checkpointShowTime = gameplayTime;
    freezeGameplayTimeTimer = kFreezeSeconds;
    endingTimePlayed = false;
    ++checkpointCounter;
    gameplaystarted = wasgameplaystarted = true;

    if (justStarted) {
        player->Owner().Send("OnTutorialEnd");
    } else {
        Raise(OnCheckpointReached);
    }
    Raise(OnTimeExtended, checkpointShowTime);
}

float QuorvelGameplay::FirstStretchSeconds() const {
    return checkpointTimeList.empty() ? checkpointInitTime : checkpointTimeList.front();
}

// Takes the time from the list while it lasts, then shrinks it with each further checkpoint down
// to a minimum. With 3 entries, a start of 30, a decrease of 4 and a minimum of 10, counter 3
// gives 30, counter 5 gives 22 and counter 9 gives 10.
int QuorvelGameplay::CheckpointSeconds() const {
    const auto beyondList = checkpointCounter - std::ssize(checkpointTimeList);
    if (beyondList < 0) return static_cast<int>(checkpointTimeList[static_cast<std::size_t>(checkpointCounter)]);
    const float shrinking = checkpointInitTime - checkpointDecreaseTime * static_cast<float>(beyondList);
    return static_cast<int>(std::max(shrinking, checkpointMinTime));
}

// True only if the next checkpoint is more than 120 ahead along z; at exactly 120 it is false.
bool QuorvelGameplay::CheckpointCheck() const {
    return spawnManager->NextCheckpointPosition() - player->Owner().Position().z > kFarCheckpointDistance;
}

// Runs the clock down and ends the run at zero. Nothing happens outside a run or while the player
// is dead.
void QuorvelGameplay::UpdateCountdown(float dt) {
    if (!gameplaystarted || player->PlayerIsDead()) return;

    // The clock rests during the freeze, in a vehicle that stops time, and in the tutorial;
    // nothing is published then.
    const bool held = freezeGameplayTimeTimer >= 0 || (isPlayerSpecialCar && stopTimeDuringSpecialCars()) ||
                      run_control::IsTutorialActive();
    gameplayTime = std::max(held ? gameplayTime : gameplayTime - dt, 0.0f);
    if (!held) {
        Publish(TimeLeftInSeconds, gameplayTime);
        Publish(TimeLeftPercent, checkpointShowTime > 0 ? gameplayTime / checkpointShowTime : 0);
    }
    if (gameplayTime < kTimeWarningSeconds && !endingTimePlayed) {
        endingTimePlayed = true;
        if (interfaceSounds) interfaceSounds->PlayEndingTimeSound();
    }
    // Turbo delays the end: the clock waits at 0 until it is over. Clearing gameplaystarted makes
    // OnTimeRanOut fire once.
    if (gameplayTime <= 0 && wasgameplaystarted && !player->TurboOn()) {
        gameplaystarted = false;
        Raise(OnTimeRanOut);
    }
    if (freezeGameplayTimeTimer >= 0) freezeGameplayTimeTimer -= dt;
}

void QuorvelGameplay::OnSaveMeTimePressed(int extraTime) {
    // One second more than asked for: 10 gives 11.
    gameplayTime = static_cast<float>(extraTime + 1);
    freezeGameplayTimeTimer = kOff;
    endingTimePlayed = false;
    gameplaystarted = wasgameplaystarted = true;
    player->Owner().Send("OnStartRunning");
    LevelRoot::Broadcast("PlayerIsResurrected");
}

void QuorvelGameplay::OnSaveMeHelpingHandPressed(int extraTime) {
    OnSaveMeTimePressed(extraTime);
    player->SetKeepSpeedTimer(kHelpingHandSeconds);
}

void QuorvelGameplay::OnSaveMeBoltPressed(int extraTime) {
    // The run must be going again before the turbo starts.
    OnSaveMeTimePressed(extraTime);
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlayTurboBonusCollected(kBoltsPerTurbo);
    turboCounter = 0;
    StartTurboFromHere();
}
