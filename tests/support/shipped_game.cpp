/*
 * Loads the real game scene and drives it to the point where a test begins: the garage, a run
 * under way, or a quiet road. Runs are steered by raising the game's own event assets, with frames
 * in between for the game to act on them. The accessors look their objects up on each call, so
 * they follow the scene through a `Relaunch`; a reference kept from before one should not be used
 * after it.
 */
#include "support/shipped_game.h"

#include <algorithm>
#include <stdexcept>

#include "data/profile/player_persistent_data.h"
#include "engine/physics/body.h"
#include "framework/events/game_event.h"
#include "framework/variables/states.h"
#include "progression/economy/wallet.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"

namespace test {

QuorvelGameplay& ShippedGame::Controller() {
    return *QuorvelGameplay::Instance();
}
PlayerKinematics& ShippedGame::Car() {
    return *Controller().PlayerKinematics();
}
QuorvelSpawnManager& ShippedGame::Spawner() {
    return *Controller().GetComponent<QuorvelSpawnManager>();
}
QuorvelEnemiesManager& ShippedGame::Enemies() {
    return *Controller().GetComponent<QuorvelEnemiesManager>();
}
// Forward speed: the road runs along z, and sideways motion between lanes is left out.
float ShippedGame::Speed() {
    return Car().PlayerRigidbody()->Velocity().z;
}
int ShippedGame::Coins() {
    return stage.Asset<Wallet>("wallets/run_coins").Get();
}

void ShippedGame::Raise(const std::string& event) {
    // Names are relative to the run's assets: "go" raises "run/go".
    stage.Asset<GameEvent>("run/" + event).RaiseEvent();
}

void ShippedGame::StartRun(const std::string& place) {
    // Chosen before "set_up", so that whatever the event sets off already finds the place.
    stage.Asset<StateReference>("run/place").Value = stage.Asset<StateVariable>("run/" + place);
    Raise("set_up");
    stage.Seconds(1);
    Raise("start");
    stage.Seconds(1);
    // No frames run after this event, so the caller must run some to see its effects.
    Raise("go");
}

void ShippedGame::CruiseAlone(const std::string& place, std::initializer_list<ObjectType> kept) {
    // Done before the run starts, as `StartRun` itself plays two seconds in which unwanted kinds
    // could appear. With nothing kept, the list ends up empty.
    std::erase_if(Spawner().objectsToSpawn,
                  [&](const SpawnableObjectClass& entry) { return std::ranges::find(kept, entry.type) == kept.end(); });
    StartRun(place);
    Enemies().nextPoliceDistance = Enemies().nextHelicopterDistance = -1;
    Controller().SetGameplayTime(1000);
    Spawner().Owner().Send("PlayerIsResurrected");  // Clears away the traffic that a run starts with.
    stage.Seconds(8);
    Require(Car().CurrentLane() == road::kMiddleLane, "the car never settled in the middle lane");
}

engine::SceneObject& ShippedGame::Put(ObjectType type, int lane, float ahead) {
    // The position is counted from the spawn horizon: an object wanted right at the horizon gets
    // an offset of 0, and a nearer one a negative offset.
    Spawner().SpawnObject(SpawnableObjectClass(type), 1, 0, lane, {0, 0, ahead - road::kSpawnHorizon});
    // The newest opponent is at the back, so it is read before another can be added.
    return *Spawner().ActiveOpponents().back();
}

void ShippedGame::Board(TruckCargo vehicle) {
    // The choice is passed through a static, which must be set before the call that reads it.
    TruckBehaviour::randomTruckFromInAppPage() = vehicle;
    Controller().RandomSpecialCar();
}

void ShippedGame::Require(bool holds, const char* what) {
    if (!holds) throw std::runtime_error(what);
}

void ShippedGame::Launch() {
    engine::Scenes().LoadNow("game");
    PlayerPersistentData::Instance()->SaveFirstTimePlayed();
    // Runs frames until the garage is reached, so every test starts from the same state.
    Require(stage.Until([] { return Controller().GameState() == QuorvelGameplay::GameplayStates::Offgame; }),
            "the game scene never reached the garage");
}

}  // namespace test
