#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/object_type.h"
#include "data/truck_types.h"
#include "framework/events/game_event.h"
#include "framework/variables/variables.h"
#include "run/control/car_id.h"
#include "run/control/quorvel_environment.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
}  // namespace engine

class PlayerKinematics;
class QuorvelEnemiesManager;
class QuorvelInterfaceSounds;
class QuorvelSpawnManager;
class SelectedCarStats;
class UISharedData;
class Wallet;

/// The rules of a run: its states, the countdown that checkpoints extend, pickups and turbo, and the player's car with
/// its swaps into special vehicles. It sits under the level root, on the object tagged "GameplayManagers". Its timers
/// run on the master clock.
///
/// A run goes Offgame, Racing, Start, ReadyToRace (the set-up), then Racing, in and out of Paused. Running out of time
/// changes no state: it only clears `Gameplaystarted`.
class QuorvelGameplay : public engine::Component {
public:
    enum class GameplayStates { Start, Paused, Racing, GameOver, ReadyToRace, Offgame };
    enum class RunParameters { Slipstream, MaxCombo, HitsCount, Booster };
    using CarId = ::CarId;
    using Templates = std::vector<engine::Ref<engine::SceneObject>>;
    using BoosterFlags = std::array<bool, 8>;

    /// The ordinary cars of the garage.
    static constexpr int availableCarsNumber = 20;
    static constexpr int kBoltsPerTurbo = 3;

    static void Describe(engine::TypeBuilder<QuorvelGameplay>& type);
    /// Empty until one has been created.
    static engine::Ref<QuorvelGameplay> Instance();
    /// Two switches of the rules, both off. The first picks the older handling of collisions.
    static bool& oldSystemActive();
    static bool& stopTimeDuringSpecialCars();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // States

    /// Makes the default car and finds the other managers, once the first place has loaded.
    void InitializeGameplay();
    GameplayStates GameState() const { return gameState; }
    void ChangeState(GameplayStates newState);
    void OnGameover();
    engine::Ref<engine::Camera> MainCamera();
    bool IsBadGuyActive() const { return isBadGuyActive; }
    void SetIsBadGuyActive(bool active) { isBadGuyActive = active; }
    bool IsHelicopterActive() const { return isHelicopterActive; }
    void SetIsHelicopterActive(bool active);
    void Log(const std::string& text) const;

    // The start of a run, in the order of the calls. Content makes the last two, as the go sequence ends.

    void OnInitGameplayTime();
    engine::Task OnResetRestartFromSaveMe();
    void StartGoSequence();
    void OnGoSequenceFinished();
    void RaceStarted();
    void OnEquipBooster(config::BoosterType type);

    // The countdown

    /// The run is live: the countdown runs, or a turbo keeps it going.
    bool Gameplaystarted() const { return gameplaystarted; }
    /// Seconds left.
    float GameplayTime() const { return gameplayTime; }
    void SetGameplayTime(float seconds) { gameplayTime = seconds; }
    /// Both give the seconds that there were at the last checkpoint.
    float GameplayTimeForCheckpoint() const { return checkpointShowTime; }
    float InitGameplayTime() const { return initGameplayTime; }
    /// The start counts as the first.
    int CheckpointCounter() const { return checkpointCounter; }
    void OnResetGameplayTime();
    /// Begins the next stretch; unless `justStarted`, with a checkpoint's seconds added.
    void OnUpdateGameplayTime(bool justStarted);
    /// True while the next checkpoint is still far off.
    bool CheckpointCheck() const;

    // The save-me

    /// True when no save-me is to be offered at the next stop.
    bool FirstTimeSaveMeShown() const { return firstTimeSaveMeShown; }
    void SetFirstTimeSaveMeShown(bool shown) { firstTimeSaveMeShown = shown; }
    int SaveMeCounter() const { return saveMeCounter; }
    void OnSaveMeTimePressed(int extraTime);
    void OnSaveMeBoltPressed(int extraTime);
    void OnSaveMeHelpingHandPressed(int extraTime);

    // The run's tally

    int CoinsCollected() const { return coinsForSession; }
    void SetCoinsCollected(int coins) { coinsForSession = coins; }
    int CurrentRunScore() const { return scoreForSession; }
    void SetCurrentRunScore(int score) { scoreForSession = score; }
    int MoneyMultiplier() const { return moneyMultiplier; }
    int ExperienceMultiplier() const { return expMultiplier; }
    int SlipstreamRunCount() const { return slipstreamCounter; }
    int MaxRunCombo() const { return maxCombo; }
    int HitsRunCount() const { return hitsCounter; }
    /// Which boosters the run used, by `QuorvelBooster::BoosterType`.
    const BoosterFlags& InitBoosters() const { return initboosters; }
    void ResetRunParameter();
    void UpdateRunParameter(RunParameters parameter, int value);

    // Pickups, turbo and the slipstream of a turbo truck

    /// As a message, it takes a `BonusBehaviour::BonusData`.
    void OnBonusCollected(ObjectType kind, int coinsToGain);
    /// Bolts towards the next turbo.
    int TurboCounter() const { return turboCounter; }
    bool IsTurboActive() const { return turboRatio >= 0; }
    /// From 1 down to 0, which it stays without a turbo.
    float TurboLeft() const { return std::max(turboRatio, 0.0f); }
    void ActivateTurbo();
    void ActivateTruckTurbo(bool active);
    /// These two cut the boost short, when the time has run out.
    void OnTurboEnd();
    void OnTruckTurboEnd() { truckTurboRatio = kOff; }
    bool IsTruckTurboActive() const { return truckTurboRatio >= 0; }
    /// Revives a run whose time is out, for as long as a boost lasts.
    void ExtendGameplay();
    void EndExtendGameplay();
    bool MagnetActive() const { return isMagnetActive; }
    void SetMagnetActive(bool active) { isMagnetActive = active; }
    /// The magnet pulls bolts too.
    bool TankMagnetActive() const { return isBoltMagnetActive; }
    void SetTankMagnetActive(bool active) { isBoltMagnetActive = active; }

    // The player's car. Every swap destroys the old one.

    engine::Ref<::PlayerKinematics> PlayerKinematics() const { return player; }
    float CollisionProtectionTime() const { return collisionProtectionTime; }
    bool IsSpecialCarActive() const { return isPlayerSpecialCar; }
    float SpecialCarSecondsLeft() const { return isPlayerSpecialCar ? std::max(carChangedTimer, 0.0f) : 0; }
    CarId CurrentSpecialCar() const { return specialCarInUse; }
    /// The templates of the player's own car, and of the first car of its parking lot.
    engine::Ref<engine::SceneObject> LastUsedCar() const { return carSelectedRef; }
    engine::Ref<engine::SceneObject> BaseParkingLotCar() const { return carBaseSelectedRef; }
    const Templates& GetCarsFromIndex(int tierIndex) const;

    /// From `carsList`.
    void CreatePlayerCar(int index);
    void CreatePlayerCarByRef(engine::Ref<engine::SceneObject> selectedCar, engine::Ref<engine::SceneObject> baseCar);
    /// Puts the car that is selected in the garage on the road.
    void ReactivatePlayer();
    /// `newCar` takes over the run. A position other than zero is where a special vehicle starts its time.
    void ChangePlayerCar(engine::Ref<engine::SceneObject> newCar, engine::Vec3 fakeCarPosition);
    /// Announces a special vehicle and makes it, for `ChangePlayerCar`. Empty for a type that names none.
    engine::Ref<engine::SceneObject> SetupSpecialCar(TruckCargo carType);
    /// The booster that starts a run in a special vehicle.
    void RandomSpecialCar();
    /// Into the vehicle that a truck carries at that position; with zero, back into the player's own car.
    void OnChangeCarEvent(engine::Vec3 fakeCarPosition);
    void BackToDefaultCar();

    static bool IsSpecialCar(CarId car);
    /// Translated names, and empty for what has none. The last three know the special vehicles only.
    static std::string GetCarName(CarId car);
    static std::string GetCarLocalizedStr(CarId car);
    static std::string GetCarLocalizedDescrStr(TruckCargo type);
    static std::string GetCarLocalizedLongDescrStr(CarId car);

    // Places

    /// Between a place and its tier in the garage. An unknown tier is Europe, and an unknown place -1.
    static QuorvelEnvironment::Environments EnvironmentFromIdx(int index);
    static int EnvironmentIdx(QuorvelEnvironment::Environments env);
    /// True of a lane with oncoming traffic.
    bool IsInWrongDirection(int currentLane) const;
    /// Takes a newly loaded place; with `preload`, the first.
    void OnSceneUpdated(engine::Ref<engine::SceneObject> rootObject, bool preload);
    void ResetEnvironment();
    /// Empties the pools and the track of what belongs to the loaded place, before that goes.
    void ReleaseEnvironment();
    /// The garage's way of loading a place. It does not know what `HorribleHelper` has loaded: use one or the other.
    void LoadNewLevel(bool preload);
    engine::Task LoadEnvironment(bool preload);

    engine::Ref<Wallet> CoinsEarnedInGameWallet;
    engine::Ref<::SelectedCarStats> SelectedCarStats;
    engine::Ref<GameEvent> OnRunStarted, OnCheckpointReached, OnTimeRanOut, OnTimeStopped;
    engine::Ref<GameEventFloat> OnTimeExtended;         ///< With the seconds now left.
    engine::Ref<GameEventFloat> OnTurboBonusCollected;  ///< With the fraction of a turbo now held.
    engine::Ref<GameEvent> OnTurboActivated, OnTurboDeactivated;
    engine::Ref<GameEvent> OnFireTruckActivated, OnMonsterTruckActivated, OnPlaneActivated, OnTankActivated,
        OnUFOActivated;
    engine::Ref<FloatVariable> TimeLeftInSeconds, TimeLeftPercent;
    /// These four are only held here, for content.
    engine::Ref<GameEvent> TimeRunningOut, TimeNotRunningOut;
    engine::Ref<BoolVariable> StartWithTurbo, StartWithSpecialCar;
    Templates carsList;  ///< The default car, then the bigfoot, tank, fire truck, UFO and plane.
    Templates Cars_EU, Cars_NY, Cars_JP, Cars_USA;
    /// Looping particles, from which each car makes its `SlipstreamTrail`.
    engine::Ref<engine::SceneObject> slipstreamFX_1, slipstreamFX_2, slipstreamFX_3, slipstreamFX_4, slipstreamFX_5,
        slipstreamFX_6;
    engine::Ref<engine::AudioClip> blinkCarSound;  ///< Loops while a vehicle or a turbo is about to end.
    float helpingHandDistance = 30;
    bool logIsEnabled = false;

    // The configuration sets these at creation. Times are in seconds.
    std::vector<float> checkpointTimeList;
    float checkpointInitTime = 120, checkpointDecreaseTime = 1, checkpointMinTime = 10;  ///< Beyond the list.
    float collisionProtectionTime = 1;
    float specialCarTime = 5, specialCarDeltaTime = 1, specialCarBoostTime = 4;
    float coinsExponent = 2, coinsBase = 1, coinsStep = 1;  ///< Of a slipstream's reward.

    bool restartFromSaveMe = false;  ///< Set by whoever continues a run, before doing so.
    engine::Ref<engine::SceneObject> EnvironmentSceneGo;

private:
    /// What a timer or a ratio holds while it is not running.
    static constexpr float kOff = -1;

    struct Handover;

    void ReadConfiguration();
    void BroadcastToWorld(engine::Name message);
    void ResumeGameplay();
    void EnterStart();
    void EnterRacing();
    void EnterOffgame();

    void ApplyStartBoosters();
    void FavourCurrentMission();
    float FirstStretchSeconds() const;
    int CheckpointSeconds() const;
    void UpdateCountdown(float dt);

    void CollectBolt();
    void CollectCoins(int coins);
    void CollectMagnet();
    void StartTurboFromHere();
    void ResetBoosts();
    void UpdateTurboWarning(float dt);
    void UpdateTurbo(float dt);
    void FinishTurbo();
    void SetTrafficSpacing(float multiplier);
    void UpdateTruckTurbo(float dt);
    void UpdateMagnet(float dt);

    engine::Ref<engine::SceneObject> MakeCar(engine::Ref<engine::SceneObject> model) const;
    engine::Ref<engine::SceneObject> ListedCar(int index) const;
    void PlaceNewCar(const Handover& old, engine::Vec3 fakeCarPosition);
    void CarryOverState(const Handover& old, bool atTruck);
    void EnterSpecialCar(TruckCargo carType, engine::Vec3 position, bool fromTruck);
    void SwapToOwnCar(engine::Ref<engine::SceneObject> model);
    void LeaveSpecialCar();
    void ReleaseTankLanes();
    void UpdateSpecialCarTime(float dt);
    /// Keeps the warning sounding; true whenever a blink is due.
    bool StepBlink(float dt);
    void StopBlinkSound();
    /// Sends a message with the car's place on the road to the managers on this object.
    void SendRoadPosition(engine::Name message);

    engine::Ref<::PlayerKinematics> player;
    engine::Ref<QuorvelSpawnManager> spawnManager;
    engine::Ref<QuorvelEnemiesManager> enemiesManager;
    engine::Ref<QuorvelEnvironment> environmentManager;
    engine::Ref<QuorvelInterfaceSounds> interfaceSounds;
    engine::Ref<UISharedData> uiSharedData;
    engine::Ref<engine::SceneObject> cameraManager;
    engine::Ref<engine::AudioSource> blinkCarSource;
    std::string envPostfixLoaded = "eu";

    GameplayStates gameState = GameplayStates::Start;
    bool gameplaystarted = false;
    bool wasgameplaystarted = true;  ///< False while only a boost keeps the run alive.
    bool isBadGuyActive = false, isHelicopterActive = false;

    float gameplayTime = 0, checkpointShowTime = 0, initGameplayTime = 0;
    float freezeGameplayTimeTimer = kOff;
    int checkpointCounter = 0;
    int boosterMoreCheckpointTimeSeconds = 0;
    bool endingTimePlayed = false;
    bool resumeEndTimeSound = false;  ///< A special vehicle has interrupted the time warning.
    bool firstTimeSaveMeShown = true;
    int saveMeCounter = 0;

    int coinsForSession = 0, scoreForSession = 0;
    int moneyMultiplier = 1, expMultiplier = 1;
    int slipstreamCounter = 0, maxCombo = 0, hitsCounter = 0;
    BoosterFlags initboosters{};
    bool startWithTurbo = false, startWithSpecialCar = false, wasStartWithSpecialCar = false;

    int turboCounter = 0;
    float configuredTurboDuration = 0, slipstreamDuration = 0;
    float turboDuration = 0;                          ///< Of the present turbo, which the tutorial shortens.
    float turboRatio = kOff, truckTurboRatio = kOff;  ///< The fractions left.
    float carTurboTimer = kOff;
    bool isMagnetActive = false, isBoltMagnetActive = false;
    float magnetBonusTimer = kOff;

    engine::Ref<engine::SceneObject> carSelectedRef, carBaseSelectedRef;
    bool isPlayerSpecialCar = false;
    CarId specialCarInUse = CarId::None;
    bool tankActivateFlag = false;  ///< The traffic is laid out for the tank.
    float carChangedTimer = kOff, blinkCarTimer = kOff;
};
