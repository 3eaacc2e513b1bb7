// The player's car, and its swaps into special vehicles and back.

#include <algorithm>

#include "core/level/level_root.h"
#include "data/config/quorvel_data_loader.h"
#include "data/places.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "progression/economy/selected_car_stats.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/control_support.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_gameplay.h"
#include "run/effects/effect_behaviour.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "services/sound/quorvel_sounds.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/neverending_track_modified.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using run_control::Raise;

namespace {

using Sound = QuorvelSounds::GeneralGameSounds;
using Mission = QuorvelSingleRunMissions::MissionType;
using Page = HorribleHelper::GameState;

// The zero vector stands for "no truck". OnChangeCarEvent, ChangePlayerCar and PlaceNewCar compare
// positions with it to tell a swap into a vehicle from a swap back.
constexpr Vec3 kNoTruck{0, 0, 0};
constexpr Vec3 kRollingStartVelocity{0, 0, 60};
constexpr float kJumpOffTruckDistance = 10;
constexpr float kBlinkWarningSeconds = 2;
constexpr float kBlinkPeriodSeconds = 0.1f;
constexpr float kBoosterWarningExtraSeconds = 2;
// How long UpdateSpecialCarTime puts off the swap back while the vehicle is jumping or lifting.
constexpr float kLandingRetrySeconds = 0.1f;
/// Ordinary traffic comes back this long before the tank goes, as it is spawned far ahead.
constexpr float kTankLanesLeadSeconds = 3;

// One row holds all that differs between the vehicles when one is entered, so SetupSpecialCar
// needs a special case only for the tank.
struct SpecialVehicle {
    CarId id;
    std::string_view key;  ///< Of its translations.
    // A pointer to member, since the table is constant while the event belongs to the gameplay
    // object; it is raised as this->*event.
    Ref<GameEvent> QuorvelGameplay::*event;
    Sound startSound;
    Mission mission;
    // The magnet works for as long as this vehicle is driven.
    bool hasMagnet;
};

/// By `TruckCargo`, and in the order of `carsList` after the default car.
constexpr std::array<SpecialVehicle, 5> kSpecialVehicles{{
    {CarId::Bigfoot, "bigfoot", &QuorvelGameplay::OnMonsterTruckActivated, Sound::StartBigfoot, Mission::UseBigfoot,
     false},
    {CarId::Tank, "tank", &QuorvelGameplay::OnTankActivated, Sound::StartTank, Mission::UseTank, true},
    {CarId::Firetruck, "firetruck", &QuorvelGameplay::OnFireTruckActivated, Sound::StartBigfoot, Mission::UseFiretruck,
     true},
    {CarId::Ufo, "ufo", &QuorvelGameplay::OnUFOActivated, Sound::StartBigfoot, Mission::UseUFo, false},
    {CarId::Plane, "plane", &QuorvelGameplay::OnPlaneActivated, Sound::StartBigfoot, Mission::UsePlane, true},
}};

// Gives null for a cargo without a row. A negative value becomes a huge index in the cast, so the
// one upper bound check turns it away too.
const SpecialVehicle* FindVehicle(TruckCargo type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kSpecialVehicles.size() ? &kSpecialVehicles[index] : nullptr;
}

// Searches by id and gives null for ordinary cars and for CarId::None, which is how IsSpecialCar
// and the text getters tell them apart.
const SpecialVehicle* FindVehicle(CarId id) {
    const auto found = std::ranges::find(kSpecialVehicles, id, &SpecialVehicle::id);
    return found == kSpecialVehicles.end() ? nullptr : &*found;
}

bool Flies(CarId id) {
    return id == CarId::Ufo || id == CarId::Plane;
}

std::string Translate(const std::string& key) {
    return QuorvelDataLoader::Instance()->GetLocaleString(key);
}

void PlayGameSound(Sound which) {
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlayGeneralGameSound(which);
}

/// Effects that ride on a car belong to their pools, and must not be destroyed with it.
void HandBackEffects(const SceneObject& car) {
    const auto pool = QuorvelObjectsPool::Instance();
    if (!pool) return;
    // Inactive effects are included, because one that is switched off would still go down with the
    // car.
    for (const auto& effect : car.GetComponentsInChildren<EffectBehaviour>(engine::Inactive::Include)) {
        pool->EffectFinshed(effect->Owner());
        // Detaching is what saves the effect: as a child it would be destroyed together with the
        // car.
        effect->Owner().SetParent({});
        engine::KeepAcrossScenes(effect->Owner());
    }
}

// Hands the car to the object named "Track" as its controller and starts it from the first branch.
// Without such an object or its component nothing happens.
void PutOnTrack(const SceneObject& car) {
    const Ref<SceneObject> trackObject = engine::FindObject("Track");
    const auto track = trackObject ? trackObject->GetComponent<NeverendingTrackModified>() : nullptr;
    if (!track) return;
    track->controller = car.GetComponent<NeverendingPlayer>();
    track->controller->StartRunning(track->FirstBranch());
}

}  // namespace

/// What a new car takes over from the old one.
struct QuorvelGameplay::Handover {
    // Copies everything by value, so it stays valid after ChangePlayerCar has destroyed the old
    // car and pointed player at the new one.
    explicit Handover(::PlayerKinematics& car)
        : position(car.Owner().Position()),
          velocity(car.PlayerRigidbody()->Velocity()),
          startDistance(car.StartDistance()),
          maxSpeed(car.CurrentSpeed()),
          lane(car.CurrentLane()),
          shield(car.ShieldOn()),
          turbo(car.TurboOn()),
          stopping(car.PlayerIsStopping()),
          dead(car.PlayerIsDead()) {}

    Vec3 position, velocity, startDistance;
    // Filled from the old car's current speed, and passed to the new car's Reset as its first
    // argument.
    float maxSpeed;
    int lane;
    bool shield, turbo, stopping, dead;
};

// The default covers Europe and also every index outside the table, which EnvironmentFromIdx turns
// into Europe; -1 therefore gives Cars_EU.
const QuorvelGameplay::Templates& QuorvelGameplay::GetCarsFromIndex(int tierIndex) const {
    using enum QuorvelEnvironment::Environments;
    switch (EnvironmentFromIdx(tierIndex)) {
        case Asia: return Cars_JP;
        case NY: return Cars_NY;
        case USA: return Cars_USA;
        default: return Cars_EU;
    }
}

// An index out of range and an empty slot both end in engine::Fail. The range is tested first, so
// the slot is read only when it exists.
Ref<SceneObject> QuorvelGameplay::ListedCar(int index) const {
    if (index < 0 || index >= std::ssize(carsList) || !carsList[static_cast<std::size_t>(index)]) {
        engine::Fail("carsList has no entry {}", index);
    }
    return carsList[static_cast<std::size_t>(index)];
}

// The copy hangs under the level root and stays "Untagged" until ChangePlayerCar gives it the tag
// "Player", so it does not share that tag with the car still being driven.
Ref<SceneObject> QuorvelGameplay::MakeCar(Ref<SceneObject> model) const {
    const Ref<SceneObject> car = engine::Clone(*model, LevelRoot::Instance()->Root());
    car->SetTag("Untagged");
    return car;
}

// Leaves carSelectedRef alone, so a later return from a special vehicle still goes to the car
// selected there.
void QuorvelGameplay::CreatePlayerCar(int index) {
    SwapToOwnCar(ListedCar(index));
}

// Remembers the car as the one LeaveSpecialCar returns to. An empty baseCar keeps the earlier base
// car.
void QuorvelGameplay::CreatePlayerCarByRef(Ref<SceneObject> selectedCar, Ref<SceneObject> baseCar) {
    carSelectedRef = selectedCar;
    if (baseCar) carBaseSelectedRef = baseCar;
    gameplaystarted = false;  // This car is for the next run: one given up must not hand it a turbo or a shield.
    SwapToOwnCar(selectedCar);
}

// The flag is cleared before ChangePlayerCar, which reads it to decide on pausing the engine and
// on resuming in the stopping state. The tank's lanes are released here as well, for swaps that
// happen before its timer has done so.
void QuorvelGameplay::SwapToOwnCar(Ref<SceneObject> model) {
    ReleaseTankLanes();
    const Ref<SceneObject> car = MakeCar(model);
    isPlayerSpecialCar = false;
    ChangePlayerCar(car, kNoTruck);
}

// Looks for the selected car in the four lots and makes it the player's. If none matches, the
// present car stays and is only switched on again.
void QuorvelGameplay::ReactivatePlayer() {
    const auto isSelected = [this](const Ref<SceneObject>& car) {
        // Cars are matched by their stats object; with no SelectedCarStats nothing matches.
        return SelectedCarStats && car->GetComponent<::PlayerKinematics>()->CarStats == SelectedCarStats->GetSelected();
    };
    // Not the garage's order of the places: a car that stands in two lots is taken from the first of these.
    using enum QuorvelEnvironment::Environments;
    for (const auto place : {Asia, USA, Europe, NY}) {
        const Templates& lot = GetCarsFromIndex(EnvironmentIdx(place));
        if (const auto car = std::ranges::find_if(lot, isSelected); car != lot.end()) {
            CreatePlayerCarByRef(*car, {});
            break;
        }
    }
    specialCarInUse = CarId::None;
    player->Owner().SetActive(true);
}

// Replaces the player's car in a fixed order: record the old state, save the effects, retire the
// old car, then tag, place and announce the new one. A fakeCarPosition other than kNoTruck means
// that a special vehicle is being entered.
void QuorvelGameplay::ChangePlayerCar(Ref<SceneObject> newCar, Vec3 fakeCarPosition) {
    const Handover old(*player);
    SceneObject& oldCar = player->Owner();
    HandBackEffects(oldCar);
    oldCar.SetActive(false);
    // The tag is taken off before the new car receives it, so a search by tag finds one player.
    oldCar.SetTag("Untagged");
    engine::Destroy(oldCar);

    newCar->SetTag("Player");
    newCar->SetName("Player");
    newCar->SetActive(true);
    // Set before the broadcasts below, so listeners that ask for the player get the new car,
    // already placed and reset.
    player = newCar->GetComponent<::PlayerKinematics>();
    PlaceNewCar(old, fakeCarPosition);

    if (isPlayerSpecialCar) LevelRoot::Broadcast("OnPausePlayerEngine");
    // Only on the in-game page does the car start running; on other pages it is just placed.
    if (HorribleHelper::CurrentState() == Page::IngamePage) PutOnTrack(*newCar);
    LevelRoot::Broadcast("OnChangePlayerCar");
    if (const auto ui = UIRoot::Instance()) ui->OnChangePlayerCar();
    CarryOverState(old, fakeCarPosition != kNoTruck);
}

// Entering a vehicle keeps the old velocity and starts the vehicle's clock. Returning to an
// ordinary car takes over the old position, but the velocity is chosen afresh.
void QuorvelGameplay::PlaceNewCar(const Handover& old, Vec3 fakeCarPosition) {
    Vec3 velocity = old.velocity;
    if (fakeCarPosition != kNoTruck) {
        player->Owner().SetPosition(fakeCarPosition);
        const auto stats = player->SpecialVehicleStatsStats;
        // A base time plus a share per unit of Duration, which counts as 1 without stats. If
        // specialCarTime were 10, Duration 3 and specialCarDeltaTime 2, the clock would start at
        // 16.
        carChangedTimer = specialCarTime + static_cast<float>(stats ? stats->Duration() : 1) * specialCarDeltaTime;
        // This relies on ApplyStartBoosters clearing startWithSpecialCar only after
        // RandomSpecialCar has returned.
        if (startWithSpecialCar) carChangedTimer += specialCarBoostTime;
    } else {
        player->Owner().SetPosition(old.position);
        const Page page = HorribleHelper::CurrentState();
        // A living car that is not stopping sets off at 60 along z, whatever its speed was before;
        // in all other cases it stands still.
        const bool driving = !old.dead && !old.stopping && (page == Page::IngamePage || page == Page::RewardPage);
        velocity = driving ? kRollingStartVelocity : Vec3();
    }
    player->Reset(old.maxSpeed, velocity, old.startDistance, old.lane);
}

// During a run the effects, shield, magnet and turbo pass to the new car. Outside one only the
// dead and stopping states do, so a car chosen between runs starts without bonuses.
void QuorvelGameplay::CarryOverState(const Handover& old, bool atTruck) {
    if (gameplaystarted) {
        player->Owner().Send("OnChangePlayerEffect");
        player->Owner().Send("OnShieldActive", old.shield);
        // Relies on the flag being settled before the swap: SetupSpecialCar sets it for vehicles
        // with a magnet, and LeaveSpecialCar clears it.
        if (isMagnetActive) player->Owner().Send("ActivateMagnetFx", true);
        if (old.turbo) player->SetStatInTurbo(true);
        return;
    }
    if (old.dead) player->SetPlayerIsDead(true);
    if (old.stopping) {
        player->SetPlayerIsStopping(true);
        player->SetPlayerOldSpeed(old.velocity.z);
    }
    // The case of a vehicle whose run ended on time: the own car comes back with no time left and
    // goes on coming to a halt.
    if (!isPlayerSpecialCar && gameplayTime <= 0 && !atTruck && HorribleHelper::CurrentState() == Page::IngamePage) {
        player->ResumeInStoppingState();
    }
}

// Does everything that entering a vehicle needs except the swap itself, so player is still the old
// car throughout. Returns nothing for a cargo without a row.
Ref<SceneObject> QuorvelGameplay::SetupSpecialCar(TruckCargo carType) {
    const SpecialVehicle* vehicle = FindVehicle(carType);
    if (!vehicle) return {};
    // Fetched before any state changes, so a missing model is reported first. Entry 0 is the
    // default car, hence the shift: the tank, row 1 of the table, is carsList[2].
    const Ref<SceneObject> model = ListedCar(static_cast<int>(carType) + 1);

    SendRoadPosition("SaveDistancesForSpecialCar");
    if (stopTimeDuringSpecialCars()) Raise(OnTimeStopped);
    if (interfaceSounds) {
        // Tells LeaveSpecialCar to resume the sound. A checkpoint reached meanwhile clears it, as
        // there is time again.
        resumeEndTimeSound = true;
        interfaceSounds->PauseEndingTimeSound(true);
    }
    // Raised before specialCarInUse is updated, so listeners can rely on isPlayerSpecialCar but
    // not yet on which vehicle it is.
    Raise(this->*vehicle->event);
    specialCarInUse = vehicle->id;
    if (vehicle->hasMagnet) {
        // LeaveSpecialCar clears both flags together.
        isMagnetActive = isBoltMagnetActive = true;
        magnetBonusTimer = kOff;
    }
    if (vehicle->id == CarId::Tank) {
        // Marks the lanes as taken until ReleaseTankLanes sends the matching false.
        tankActivateFlag = true;
        player->Owner().Send("ActivateMagnetFx", false);
        Owner().Send("OnTankActivated", true);
    }
    PlayGameSound(vehicle->startSound);
    const Ref<SceneObject> car = MakeCar(model);
    LevelRoot::Broadcast("OnGenericMissionEvent", vehicle->mission);
    return car;
}

// A choice made on the in-app page goes first, and the spawn manager is asked only without one. If
// both give None, EnterSpecialCar returns without a change. Passing the car's own position instead
// of kNoTruck lets PlaceNewCar start the vehicle's clock.
void QuorvelGameplay::RandomSpecialCar() {
    TruckCargo type = TruckBehaviour::randomTruckFromInAppPage();
    if (type == TruckCargo::None && spawnManager) type = spawnManager->GetNextSpecialVehicles();
    EnterSpecialCar(type, player->Owner().Position(), false);
}

// Acts only on a real change: a truck met while already in a vehicle is ignored, and so is a
// request to go back while in the own car.
void QuorvelGameplay::OnChangeCarEvent(Vec3 fakeCarPosition) {
    const bool atTruck = fakeCarPosition != kNoTruck;
    if (atTruck && !isPlayerSpecialCar) {
        EnterSpecialCar(player->TransformInto(), fakeCarPosition, true);
    } else if (!atTruck && isPlayerSpecialCar) {
        LeaveSpecialCar();
    }
}

// Returns before any flag is touched if the cargo has no vehicle.
void QuorvelGameplay::EnterSpecialCar(TruckCargo carType, Vec3 position, bool fromTruck) {
    if (!FindVehicle(carType)) return;
    // Set first: the vehicle's components and the listeners to its event ask.
    isPlayerSpecialCar = true;
    // Must come before the swap, since it sets specialCarInUse and the magnet flags that the code
    // below and CarryOverState read.
    const Ref<SceneObject> car = SetupSpecialCar(carType);
    ChangePlayerCar(car, position);
    if (fromTruck) car->Send("CompleteJump", kJumpOffTruckDistance);
    if (Flies(specialCarInUse)) {
        car->Send("StartFlying");
        car->Send("FastEndJump");
    }
}

// Undoes what SetupSpecialCar did, then swaps. The messages before the swap reach the vehicle, the
// one after it reaches the new car.
void QuorvelGameplay::LeaveSpecialCar() {
    isPlayerSpecialCar = false;
    if (specialCarInUse != CarId::None) SendRoadPosition("RestoreDistancesForSpecialCar");
    if (resumeEndTimeSound && interfaceSounds) interfaceSounds->PauseEndingTimeSound(false);
    resumeEndTimeSound = false;
    if (specialCarInUse == CarId::Tank) player->Owner().Send("OnDestroyTankArea");
    // Cleared before the swap, or CarryOverState would switch the magnet effect on for the
    // ordinary car.
    isMagnetActive = isBoltMagnetActive = false;

    // The id is cleared before the swap but kept in a local, because the new car must still hear
    // that a flight has ended.
    const CarId left = std::exchange(specialCarInUse, CarId::None);
    // Without a selected car the default one, entry 0, is used.
    SwapToOwnCar(carSelectedRef ? carSelectedRef : ListedCar(0));
    if (Flies(left)) player->Owner().Send("OnFlyingEnded");
}

// Sends the false once for each activation, so both the timer and SwapToOwnCar may call it.
void QuorvelGameplay::ReleaseTankLanes() {
    if (std::exchange(tankActivateFlag, false)) Owner().Send("OnTankActivated", false);
}

void QuorvelGameplay::BackToDefaultCar() {
    StopBlinkSound();
    PlayGameSound(Sound::BackToCar);
    carChangedTimer = kOff;
    // Read before OnChangeCarEvent, which clears the flag.
    const bool leftVehicle = isPlayerSpecialCar;
    OnChangeCarEvent(kNoTruck);

    // Taken after the swap, when player is already the new car.
    SceneObject& car = player->Owner();
    // With time left the run goes on, so the car gets collision protection. Otherwise it is set to
    // height 0, with x and z kept.
    if (gameplayTime > 0) {
        car.Send("OnCollisionProtectionActivation", true);
        return;
    }
    if (leftVehicle) car.Send("OnChangePlayerEffect");
    car.SetPosition({car.Position().x, 0, car.Position().z});
}

// Counts the vehicle's time down, warns near its end and then swaps back. A negative timer means
// that nothing is running.
void QuorvelGameplay::UpdateSpecialCarTime(float dt) {
    if (carChangedTimer < 0) return;
    carChangedTimer -= dt;

    float secondsLeft = carChangedTimer;
    float warningSeconds = kBlinkWarningSeconds;
    if (isPlayerSpecialCar && IsTurboActive()) {
        // Turbo brings the end forward by specialCarBoostTime, and the warning grows by as much.
        // With a boost time of 4 and 7 on the timer, 3 seconds are left and the warning window is
        // 6.
        secondsLeft -= specialCarBoostTime;
        warningSeconds += specialCarBoostTime + (wasStartWithSpecialCar ? kBoosterWarningExtraSeconds : 0);
    }
    if (secondsLeft < kTankLanesLeadSeconds) ReleaseTankLanes();
    // StepBlink also keeps the warning sound going, so it must be reached only inside the window;
    // the order of the two tests ensures that.
    if (secondsLeft < warningSeconds && StepBlink(dt)) player->Owner().Send("ActivateBlink", false);
    if (secondsLeft >= 0) return;

    StopBlinkSound();
    // The run is over, so the car is swapped without the sound and protection of BackToDefaultCar.
    if (!gameplaystarted) {
        OnChangeCarEvent(kNoTruck);
        carChangedTimer = kOff;
    } else if (player->IsJumping() || player->IsLifting()) {
        // Swapping in mid-air is avoided: the timer gets a little more time and the test is made
        // again later.
        carChangedTimer = kLandingRetrySeconds;
    } else {
        BackToDefaultCar();
    }
}

bool QuorvelGameplay::StepBlink(float dt) {
    if (blinkCarSource && !blinkCarSource->IsPlaying()) {
        blinkCarSource->SetVolume(1);
        sound::Play(blinkCarSource, blinkCarSound);
    }
    blinkCarTimer -= dt;
    if (blinkCarTimer >= 0) return false;
    blinkCarTimer = kBlinkPeriodSeconds;
    return true;
}

void QuorvelGameplay::StopBlinkSound() {
    sound::Stop(blinkCarSource);
}

bool QuorvelGameplay::IsSpecialCar(CarId car) {
    return FindVehicle(car) != nullptr;
}

// Cars from Car_1_europe to Car_5_muscle are named through their place, all others through the
// vehicle table, which gives an empty string for an unknown id.
std::string QuorvelGameplay::GetCarName(CarId car) {
    if (car < CarId::Car_1_europe || car > CarId::Car_5_muscle) return GetCarLocalizedStr(car);
    // The places must cover that whole range between them, as the result is used without a test
    // for "not found".
    const auto place = std::ranges::find_if(places::kPlaces, [car](const places::Place& place) {
        const int index = static_cast<int>(car) - static_cast<int>(place.firstCar);
        return index >= 0 && index < places::kCarsPerPlace;
    });
    // Names are numbered from 1: the car two after firstCar gets number 3, and its key ends in
    // "CarName3".
    const int number = static_cast<int>(car) - static_cast<int>(place->firstCar) + 1;
    return Translate(fmt::format("{}CarName{}", place->carNames, number));
}

std::string QuorvelGameplay::GetCarLocalizedStr(CarId car) {
    const SpecialVehicle* vehicle = FindVehicle(car);
    return vehicle ? Translate(std::string(vehicle->key)) : "";
}

// The key is built from the vehicle's own, such as "special_tank_short_descr" for the tank; a
// cargo without a vehicle gives an empty string.
std::string QuorvelGameplay::GetCarLocalizedDescrStr(TruckCargo type) {
    const SpecialVehicle* vehicle = FindVehicle(type);
    return vehicle ? Translate(fmt::format("special_{}_short_descr", vehicle->key)) : "";
}

std::string QuorvelGameplay::GetCarLocalizedLongDescrStr(CarId car) {
    const SpecialVehicle* vehicle = FindVehicle(car);
    return vehicle ? Translate(fmt::format("special_{}_long_descr", vehicle->key)) : "";
}
