/*
 * Drives a run through its states and steps its timers once a frame. ChangeState does the work of
 * entering a state, much of it by messages to the level root and the loaded place; `OnGameover` is
 * one that this class also answers itself, dropping the boosts and ending the countdown. OnCreate
 * finds the car and the managers and reads the configuration, and InitializeGameplay must follow
 * before the interface sounds are available. The timers share one convention: kOff, which is -1,
 * means not running, while zero still counts as running.
 */
#include "run/control/quorvel_gameplay.h"

#include "core/level/level_root.h"
#include "core/time/interpolated_time_effects.h"
#include "core/time/time_manager.h"
#include "core/util/asserts.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "progression/economy/selected_car_stats.h"
#include "progression/economy/wallet.h"
#include "run/control/control_support.h"
#include "run/control/ui_shared_data.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "services/sound/quorvel_sounds.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(QuorvelGameplay);
ENGINE_ENUM(QuorvelGameplay::GameplayStates, Start, Paused, Racing, GameOver, ReadyToRace, Offgame);
ENGINE_ENUM(QuorvelGameplay::RunParameters, Slipstream, MaxCombo, HitsCount, Booster);

namespace {

// One copy serves the whole class, which is why the static accessors can answer without an object.
struct GameplayClassState {
    engine::Ref<QuorvelGameplay> instance;
    bool oldSystemActive = false;
    bool stopTimeDuringSpecialCars = false;
};

using Self = QuorvelGameplay;

// The public times and slipstream rewards are left out of this list, because ReadConfiguration
// overwrites them at creation.
void DescribeFields(engine::TypeBuilder<QuorvelGameplay>& type) {
    type.Field("CoinsEarnedInGameWallet", &Self::CoinsEarnedInGameWallet)
        .Field("SelectedCarStats", &Self::SelectedCarStats)
        .Field("OnRunStarted", &Self::OnRunStarted)
        .Field("OnCheckpointReached", &Self::OnCheckpointReached)
        .Field("OnTimeRanOut", &Self::OnTimeRanOut)
        .Field("OnTimeStopped", &Self::OnTimeStopped)
        .Field("OnTimeExtended", &Self::OnTimeExtended)
        .Field("OnTurboBonusCollected", &Self::OnTurboBonusCollected)
        .Field("OnTurboActivated", &Self::OnTurboActivated)
        .Field("OnTurboDeactivated", &Self::OnTurboDeactivated)
        .Field("OnFireTruckActivated", &Self::OnFireTruckActivated)
        .Field("OnMonsterTruckActivated", &Self::OnMonsterTruckActivated)
        .Field("OnPlaneActivated", &Self::OnPlaneActivated)
        .Field("OnTankActivated", &Self::OnTankActivated)
        .Field("OnUFOActivated", &Self::OnUFOActivated)
        .Field("TimeLeftInSeconds", &Self::TimeLeftInSeconds)
        .Field("TimeLeftPercent", &Self::TimeLeftPercent)
        .Field("TimeRunningOut", &Self::TimeRunningOut)
        .Field("TimeNotRunningOut", &Self::TimeNotRunningOut)
        .Field("StartWithTurbo", &Self::StartWithTurbo)
        .Field("StartWithSpecialCar", &Self::StartWithSpecialCar)
        .Field("carsList", &Self::carsList)
        .Field("Cars_EU", &Self::Cars_EU)
        .Field("Cars_NY", &Self::Cars_NY)
        .Field("Cars_JP", &Self::Cars_JP)
        .Field("Cars_USA", &Self::Cars_USA)
        .Field("slipstreamFX_1", &Self::slipstreamFX_1)
        .Field("slipstreamFX_2", &Self::slipstreamFX_2)
        .Field("slipstreamFX_3", &Self::slipstreamFX_3)
        .Field("slipstreamFX_4", &Self::slipstreamFX_4)
        .Field("slipstreamFX_5", &Self::slipstreamFX_5)
        .Field("slipstreamFX_6", &Self::slipstreamFX_6)
        .Field("blinkCarSound", &Self::blinkCarSound)
        .Field("helpingHandDistance", &Self::helpingHandDistance)
        .Field("logIsEnabled", &Self::logIsEnabled)
        .Field("restartFromSaveMe", &Self::restartFromSaveMe);
}

void DescribeMethods(engine::TypeBuilder<QuorvelGameplay>& type) {
    // Messages find a method by the string given here, so a renamed string must also change
    // wherever it is sent. `OnBonusCollected` goes through a lambda because the message carries
    // one struct, while the method takes its two values apart.
    type.Method("InitializeGameplay", &Self::InitializeGameplay)
        .Method("ChangeState", &Self::ChangeState)
        .Method("OnGameover", &Self::OnGameover)
        .Method("OnInitGameplayTime", &Self::OnInitGameplayTime)
        .Method("StartGoSequence", &Self::StartGoSequence)
        .Method("OnGoSequenceFinished", &Self::OnGoSequenceFinished)
        .Method("RaceStarted", &Self::RaceStarted)
        .Method("OnEquipBooster", &Self::OnEquipBooster)
        .Method("SetGameplayTime", &Self::SetGameplayTime)
        .Method("OnResetGameplayTime", &Self::OnResetGameplayTime)
        .Method("OnUpdateGameplayTime", &Self::OnUpdateGameplayTime)
        .Method("SetFirstTimeSaveMeShown", &Self::SetFirstTimeSaveMeShown)
        .Method("OnSaveMeTimePressed", &Self::OnSaveMeTimePressed)
        .Method("OnSaveMeBoltPressed", &Self::OnSaveMeBoltPressed)
        .Method("OnSaveMeHelpingHandPressed", &Self::OnSaveMeHelpingHandPressed)
        .Method("ResetRunParameter", &Self::ResetRunParameter)
        .Method(
            "OnBonusCollected",
            [](Self& self, BonusBehaviour::BonusData bonus) { self.OnBonusCollected(bonus.type, bonus.coinsToGain); })
        .Method("ActivateTurbo", &Self::ActivateTurbo)
        .Method("ActivateTruckTurbo", &Self::ActivateTruckTurbo)
        .Method("OnTurboEnd", &Self::OnTurboEnd)
        .Method("OnTruckTurboEnd", &Self::OnTruckTurboEnd)
        .Method("EndExtendGameplay", &Self::EndExtendGameplay)
        .Method("ReactivatePlayer", &Self::ReactivatePlayer)
        .Method("RandomSpecialCar", &Self::RandomSpecialCar)
        .Method("OnChangeCarEvent", &Self::OnChangeCarEvent)
        .Method("BackToDefaultCar", &Self::BackToDefaultCar)
        .Method("ResetEnvironment", &Self::ResetEnvironment)
        .Method("LoadNewLevel", &Self::LoadNewLevel);
}

}  // namespace

void QuorvelGameplay::Describe(engine::TypeBuilder<QuorvelGameplay>& type) {
    DescribeFields(type);
    DescribeMethods(type);
}

// Before its own OnCreate, as while the game scene's other managers run theirs, the one of the scene is found by a
// search, as a manager's is.
engine::Ref<QuorvelGameplay> QuorvelGameplay::Instance() {
    const engine::Ref<QuorvelGameplay> registered = engine::Shared<GameplayClassState>().instance;
    return registered ? registered : engine::FindComponent<QuorvelGameplay>();
}

bool& QuorvelGameplay::oldSystemActive() {
    // This is a reference to the shared switch itself, so assigning to the call's result changes
    // the rule for all callers.
    return engine::Shared<GameplayClassState>().oldSystemActive;
}

bool& QuorvelGameplay::stopTimeDuringSpecialCars() {
    return engine::Shared<GameplayClassState>().stopTimeDuringSpecialCars;
}

void QuorvelGameplay::OnCreate() {
    // Registered before anything else, so that an Instance() call made during the steps below gets
    // this object without a search.
    engine::Shared<GameplayClassState>().instance = this;
    if (const auto car = engine::FindWithTag("Player")) player = car->GetComponent<::PlayerKinematics>();
    Qel::Core::Asserts::Assert(static_cast<bool>(player),
                               "QuorvelGameplay::OnCreate found no car with the tag \"Player\"");
    spawnManager = GetComponent<QuorvelSpawnManager>();
    enemiesManager = GetComponent<QuorvelEnemiesManager>();
    environmentManager = GetComponent<QuorvelEnvironment>();
    Owner().AddComponent<InterpolatedTimeEffects>();
    ReadConfiguration();
}

// Replaces the defaults of the header with the configured values. The slipstream reward must hold
// at least three numbers, in the order base, step, exponent; `at` throws if one is missing.
void QuorvelGameplay::ReadConfiguration() {
    const auto config = QuorvelDataLoader::Instance();
    collisionProtectionTime = config->GetCollisionProtectionTime();
    checkpointTimeList = config->GetCheckpointTimes();
    checkpointInitTime = config->GetCheckpointData("init_time");
    checkpointDecreaseTime = config->GetCheckpointData("decrease_time");
    checkpointMinTime = config->GetCheckpointData("min_time");
    specialCarTime = config->GetSpecialCarData("duration");
    specialCarDeltaTime = config->GetSpecialCarData("delta_time");
    specialCarBoostTime = config->GetSpecialCarData("boost_duration");
    // Two copies are kept because turboDuration belongs to the present turbo and may be shortened,
    // while configuredTurboDuration keeps the full length.
    turboDuration = configuredTurboDuration = config->GetTurboDuration();
    slipstreamDuration = config->GetSlipStreamFromTruckDuration();
    const auto reward = config->GetSlipstreamRewardData();
    coinsBase = reward.at(0);
    coinsStep = reward.at(1);
    coinsExponent = reward.at(2);
}

void QuorvelGameplay::OnFirstFrame() {
    uiSharedData = UISharedData::Find();
    // This object sits under the level root, so keeping the root also keeps the managers and the
    // run's state when one place is replaced by another.
    if (const auto level = LevelRoot::Instance()) engine::KeepAcrossScenes(level->Root());
    blinkCarSource = sound::AddLoopingSource(Owner(), blinkCarSound);
}

void QuorvelGameplay::OnFrame() {
    if (!player) return;
    // The step comes from the master clock, the one that the Paused state stops, so a pause holds
    // the countdown, boosts and vehicle time together.
    const float dt = TimeManager::Master().DeltaTime();
    UpdateCountdown(dt);
    // A turbo holds a special vehicle's time.
    if (carTurboTimer >= 0) {
        UpdateTurboWarning(dt);
    } else {
        UpdateSpecialCarTime(dt);
    }
    // Runs after the choice above, so a turbo that ends in this step has still held the special
    // vehicle's time for this frame.
    UpdateTurbo(dt);
    UpdateTruckTurbo(dt);
    UpdateMagnet(dt);
}

void QuorvelGameplay::InitializeGameplay() {
    CreatePlayerCar(0);
    // Set directly rather than through ChangeState, which would run EnterOffgame and so broadcast
    // a game over, start the menu music and switch off the car just made.
    gameState = GameplayStates::Offgame;
    ResetBoosts();
    checkpointCounter = 0;
    interfaceSounds = QuorvelInterfaceSounds::Instance();
    cameraManager = engine::FindWithTag("MainCamera");
}

void QuorvelGameplay::ChangeState(GameplayStates newState) {
    if (newState == gameState) return;
    // Leaving a pause first puts the state back to Racing, whatever comes next. From Paused to
    // GameOver, the case below therefore sees Racing and broadcasts `OnGameover`; from Paused to
    // Racing, EnterRacing sees Racing and not ReadyToRace, so the enemies are not restarted.
    if (gameState == GameplayStates::Paused) ResumeGameplay();

    switch (newState) {
        case GameplayStates::Start: EnterStart(); break;
        case GameplayStates::Paused:
            // Muted rather than stopped, so that ResumeGameplay only has to restore the volume if
            // a warning was sounding.
            if (blinkCarSource) blinkCarSource->SetVolume(0);
            TimeManager::Master().Pause();
            break;
        case GameplayStates::Racing: EnterRacing(); break;
        case GameplayStates::GameOver:
            if (gameState == GameplayStates::Racing) BroadcastToWorld("OnGameover");
            break;
        case GameplayStates::ReadyToRace: break;
        case GameplayStates::Offgame: EnterOffgame(); break;
        default: return;
    }
    // Assigned last because EnterRacing and the GameOver case look at the state being left.
    // Listeners reached by the broadcasts above therefore still read the old state from
    // GameState().
    gameState = newState;
}

void QuorvelGameplay::ResumeGameplay() {
    // The clock and the volume are touched only if the clock is really paused, but the state
    // becomes Racing either way.
    if (TimeManager::Master().IsPaused()) {
        if (blinkCarSource) blinkCarSource->SetVolume(1);
        TimeManager::Master().Resume();
    }
    gameState = GameplayStates::Racing;
}

void QuorvelGameplay::EnterStart() {
    // Clears what the previous run left behind. It must come before the start messages, since this
    // class's own handler resets the boosts and clears `gameplaystarted`.
    BroadcastToWorld("OnGameover");
    // EnterOffgame switched the car off, so it is switched on again before the start messages go
    // out.
    player->Owner().SetActive(true);
    BroadcastToWorld("OnStartGame");
    LevelRoot::Broadcast("ShiftPlayerForward");
    LevelRoot::Broadcast("OnStartPlayerRun");
}

void QuorvelGameplay::EnterRacing() {
    // A run enters Racing twice, first from Offgame and then from ReadyToRace once it is set up.
    // Only the second restarts the enemies; the two resets below happen on both, and after a pause
    // too.
    if (gameState == GameplayStates::ReadyToRace) LevelRoot::Broadcast("RestartEnemiesManager", true);
    if (uiSharedData) uiSharedData->ResetScoreMultiplier();
    if (spawnManager) spawnManager->SetTurboTrafficMultiplier(1);
}

void QuorvelGameplay::EnterOffgame() {
    if (const auto tutorial = QuorvelTutorialManager::Instance()) tutorial->CheckTutorialEnded();
    carChangedTimer = carTurboTimer = kOff;
    if (const auto sounds = QuorvelSounds::Instance()) {
        sounds->StopSpeech();
        sounds->ResetIngameMusic();
    }
    StopBlinkSound();
    isPlayerSpecialCar = false;
    // Must precede the clearing of specialCarInUse, which is the only sign here that the car is a
    // tank, and the switching off of the car that receives the message.
    if (specialCarInUse == CarId::Tank) player->Owner().Send("OnDestroyTankArea");
    ReleaseTankLanes();
    specialCarInUse = CarId::None;
    if (interfaceSounds) interfaceSounds->PlayOffGameMusic();
    BroadcastToWorld("OnGameover");
    // Last, so the car is still active while the tank and game-over messages are sent.
    player->Owner().SetActive(false);
}

// Answers the message that EnterStart, EnterOffgame and the end of a race send, so it can run
// several times for one run and must stay harmless when repeated. It leaves gameState alone.
void QuorvelGameplay::OnGameover() {
    ResetBoosts();
    gameplaystarted = false;
    if (interfaceSounds) interfaceSounds->StopEndingTimeSound();
}

void QuorvelGameplay::BroadcastToWorld(engine::Name message) {
    LevelRoot::Broadcast(message);
    // The loaded place has a root of its own, which a broadcast through the level root does not
    // cover; with no place held, this part is skipped.
    if (EnvironmentSceneGo) EnvironmentSceneGo->Broadcast(message);
}

engine::Ref<engine::Camera> QuorvelGameplay::MainCamera() {
    // Searches again while the reference is empty, so a call made before InitializeGameplay also
    // works. Without a tagged object the result is null.
    if (!cameraManager) cameraManager = engine::FindWithTag("MainCamera");
    return cameraManager ? cameraManager->GetComponent<engine::Camera>() : nullptr;
}

void QuorvelGameplay::SetIsHelicopterActive(bool active) {
    // The spawn manager is told before the flag changes, and on each call with false, even if no
    // helicopter was active.
    if (!active && spawnManager) spawnManager->MoreTrucksDectivated();
    isHelicopterActive = active;
}

// Clears the counters and booster flags only; the coins and score of the session are kept.
void QuorvelGameplay::ResetRunParameter() {
    slipstreamCounter = maxCombo = hitsCounter = 0;
    initboosters.fill(false);
}

// The meaning of `value` depends on the parameter. Slipstream and HitsCount add it, and MaxCombo
// keeps the larger, so 5 after 7 leaves 7. Booster takes it as an index into eight flags: 0 to 7
// set one, while -1 or 8 is ignored.
void QuorvelGameplay::UpdateRunParameter(RunParameters parameter, int value) {
    switch (parameter) {
        case RunParameters::Slipstream: slipstreamCounter += value; break;
        case RunParameters::MaxCombo: maxCombo = std::max(maxCombo, value); break;
        case RunParameters::HitsCount: hitsCounter += value; break;
        case RunParameters::Booster:
            if (value >= 0 && value < std::ssize(initboosters)) initboosters[static_cast<std::size_t>(value)] = true;
            break;
    }
}

void QuorvelGameplay::Log(const std::string& text) const {
    // The switch stops only the output; the caller has already built the text by then.
    if (logIsEnabled) engine::Log("### QuorvelGameplay - {}", text);
}
