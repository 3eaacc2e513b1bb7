/*
 * Turns a truck into a ramp for the player's car and, for a transform truck, chooses and places
 * the vehicle model on its bed. `OnReset` readies the truck: it picks the cargo, clones its model,
 * stows it and starts a check for cars close behind. `OnFrame` then compares lanes and distance
 * with the player and calls `Launch` when the car reaches the ramp. `jumpStarted` ties these
 * together: it prevents a second launch, and `RemoveFakeCar` does nothing until it is set.
 */
#include "vehicles/special/truck_behaviour.h"

#include "core/level/level_root.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/change_car_behaviour.h"
#include "run/control/control_support.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/special_support.h"

using namespace engine;
using MissionType = QuorvelSingleRunMissions::MissionType;
using run_control::IsTutorialActive;

ENGINE_TYPE(TruckBehaviour);
ENGINE_ENUM(TruckKind, None, Normal, Turbo, Transform);
ENGINE_ENUM(TruckCargo, None, Bigfoot, Tank, Firetruck, Ufo, Plane, Count);

namespace {

constexpr float kMass = 100;
constexpr float kTutorialMass = 100000;  ///< A beginner can't shove the lesson off the road.
constexpr float kHighestTakeOff = 10;
constexpr float kTailCheckDelaySeconds = 0.5f, kTailCheckDistance = 90;

/// From the placeholder, in the truck's frame, by `TruckCargo`. Each display model is made to stand on the bed with it.
constexpr std::array<Vec3, 5> kCargoOffsets{
    {{0, 0, 0}, {0, 0, 0}, {0, 0.2f, -0.6f}, {0, 0.5f, -0.4f}, {0, 0.4f, -0.7f}}};

struct BoosterDraw {
    TruckCargo cargo = TruckCargo::None;
};

}  // namespace

void TruckBehaviour::SpecialVehicleMaterials::Describe(TypeBuilder<SpecialVehicleMaterials>& type) {
    type.Field("type", &SpecialVehicleMaterials::type)
        .Field("defaultMaterial", &SpecialVehicleMaterials::defaultMaterial)
        .Field("lockedMaterial", &SpecialVehicleMaterials::lockedMaterial);
}

void TruckBehaviour::Describe(TypeBuilder<TruckBehaviour>& type) {
    type.Field("truckType", &TruckBehaviour::truckType)
        .Field("bigFootRef", &TruckBehaviour::bigFootRef)
        .Field("tankRef", &TruckBehaviour::tankRef)
        .Field("firetruckRef", &TruckBehaviour::firetruckRef)
        .Field("ufoRef", &TruckBehaviour::ufoRef)
        .Field("planeRef", &TruckBehaviour::planeRef)
        .Field("fakeUfoShadowMat", &TruckBehaviour::fakeUfoShadowMat)
        .Field("fakePlaneShadowMat", &TruckBehaviour::fakePlaneShadowMat)
        .Field("lockedMaterialData", &TruckBehaviour::lockedMaterialData)
        .Field("distanceCheck", &TruckBehaviour::distanceCheck)
        .Field("ignoreLayers", &TruckBehaviour::ignoreLayers)
        .Method("OnReset", &TruckBehaviour::OnReset)
        .Method("RemoveFakeCar", &TruckBehaviour::RemoveFakeCar)
        .Method("InitializeTruckForGarage", &TruckBehaviour::InitializeTruckForGarage);
}

TruckCargo& TruckBehaviour::randomTruckFromInAppPage() {
    return Shared<BoosterDraw>().cargo;
}

// Loading

void TruckBehaviour::OnReset() {
    jumpStarted = false;
    // Set on each reset, since a truck may be used first in the tutorial and later outside it.
    GetComponent<Body>()->SetMass(IsTutorialActive() ? kTutorialMass : kMass);
    if (truckType == TruckType::Transform) {
        Load(ChooseCargo());
        Stow();
    }
    if (!IsTutorialActive()) StartTask(CheckForTooNearCars());
}

// Later choices override earlier ones: the spawn manager's next vehicle, then the newest unlocked
// one, then Bigfoot in the tutorial. The spawn manager is asked even when its answer is not used.
TruckCargo TruckBehaviour::ChooseCargo() const {
    QuorvelSpawnManager& spawnManager = special::SpawnManager();
    TruckCargo cargo = spawnManager.GetNextSpecialVehicles();

    // For a few runs, the first truck shows off the vehicle that was unlocked last.
    UnlockingManager& unlocks = *UnlockingManager::Instance();
    // The exchange comes first, so the session flag is used up by the first truck even if the
    // counter is zero. Later trucks don't reach the counter at all.
    if (std::exchange(spawnManager.firstSpecialVehicleInSession, false) && unlocks.ForceSpawnSpecialVehicleCounter()) {
        const TruckCargo newest = UnlockingManager::FromCarIdToTrasformType(unlocks.LastSpecialVehicleUnlocked());
        // `None` keeps the spawn manager's choice.
        if (newest != TruckCargo::None) cargo = newest;
    }
    return IsTutorialActive() ? TruckCargo::Bigfoot : cargo;
}

void TruckBehaviour::Load(TruckCargo cargo) {
    // The enum's number is the index here and in the two position tables, so all three must keep
    // the same order, from Bigfoot at 0 to Plane at 4. A new cargo needs an entry in each.
    const std::array models{bigFootRef, tankRef, firetruckRef, ufoRef, planeRef};
    const int index = static_cast<int>(cargo);
    // Stops `None`, `Count` and a model that was not assigned before the index is used.
    if (index < 0 || index >= std::ssize(models) || !models[index]) {
        Fail("{} has no model for {}", Path(), EnumName(cargo));
    }
    special::RequiredChild(Owner(), "changeCarTrigger").GetComponent<ChangeCarBehaviour>()->SetTriggerActive(true);
    fakeCarType = cargo;
    // The truck may still carry the model of its last use, and the reference is about to be
    // overwritten.
    Destroy(fakeCarInstance);
    fakeCarInstance = Clone(*models[index], Owner());
}

void TruckBehaviour::StandOnPlaceholder() {
    const SceneObject& placeholder = special::RequiredChild(Owner(), "carPlaceholder");
    fakeCarInstance->SetLocalPosition(placeholder.LocalPosition());
    fakeCarInstance->SetLocalRotation(placeholder.LocalRotation());
}

// The placeholder must come first, because the offset is added to the position it gives. For a Ufo
// that adds 0.5 to y and takes 0.4 from z.
void TruckBehaviour::Stow() {
    StandOnPlaceholder();
    fakeCarInstance->SetLocalPosition(fakeCarInstance->LocalPosition() +
                                      kCargoOffsets[static_cast<std::size_t>(fakeCarType)]);
}

void TruckBehaviour::RemoveFakeCar() {
    if (jumpStarted) Destroy(fakeCarInstance);
}

// The ramp

Task TruckBehaviour::CheckForTooNearCars() {
    co_await Seconds(kTailCheckDelaySeconds);
    const Ray behind{Owner().Position() + kUp * special::kBumperHeight, -kForward};
    // The first thing hit decides: if it has no `OpponentKinematics`, a car farther back goes
    // unnoticed. The inverted mask leaves out the ignored layers and those that hold no traffic.
    const std::optional<CastHit> hit =
        Physics().CastRay(behind, kTailCheckDistance, ~(ignoreLayers | special::NonTrafficLayers()));
    const Ref<OpponentKinematics> car = hit ? hit->object->GetComponent<OpponentKinematics>() : nullptr;
    // A truck on the tail is left in its lane.
    if (car && !car->IsTruck()) car->Owner().Send("ChangeLaneForRoadWorks");
}

void TruckBehaviour::OnFrame() {
    if (!truckKin) truckKin = GetComponent<OpponentKinematics>();
    // An exploded truck is no ramp.
    if (truckKin->IsExploded()) return;
    const Ref<PlayerKinematics> player = playerRef.Find();
    if (!player || !IsLinedUp(*player)) return;

    // Positive while the player is behind. With the default `distanceCheck` of 7, a truck at z =
    // 100 launches a car at 94, where the gap is 6, but not one at 92. At 101 the gap is -1 and
    // the truck is made solid and ready again.
    const float gap = Owner().Position().z - player->Owner().Position().z;
    if (gap > 0 && gap < distanceCheck && !jumpStarted && player->IsOnLane()) {
        Launch(*player);
    } else if (gap < 0) {
        jumpStarted = false;
        GetComponent<Collider>()->SetEnabled(true);
    }
}

// Ufo and Plane don't use ramps. A car whose previous and current lanes differ isn't lined up
// either, so both must match the truck's lane.
bool TruckBehaviour::IsLinedUp(const PlayerKinematics& player) const {
    const bool flies = player.carId == config::CarId::Ufo || player.carId == config::CarId::Plane;
    if (player.PlayerIsDead() || flies || player.Owner().Position().y > kHighestTakeOff) return false;
    return player.PrevLane() == player.CurrentLane() && player.CurrentLane() == truckKin->CurrentLane();
}

void TruckBehaviour::Launch(PlayerKinematics& player) {
    LevelRoot::Broadcast("OnGenericMissionEvent", MissionType::Jump);
    // A turbo truck counts for two missions, the plain jump and its own.
    if (truckType == TruckType::Turbo) {
        special::PlaySpeech(QuorvelSounds::Speech::TruckTurbo);
        LevelRoot::Broadcast("OnGenericMissionEvent", MissionType::OverRedTruck);
    }
    // Set before the player is told, so that a `RemoveFakeCar` that follows finds the jump under
    // way. The collider goes off for the same moment, or the car would run into the truck it is
    // meant to climb.
    jumpStarted = true;
    GetComponent<Collider>()->SetEnabled(false);
    player.OnTruckEnter(Owner());
}
