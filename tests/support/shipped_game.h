#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "data/profile/player_persistent_data.h"
#include "engine/physics/body.h"
#include "framework/events/game_event.h"
#include "framework/variables/states.h"
#include "progression/economy/wallet.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "support/stage.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"

namespace test {

/// The shipped game scene with none of the screens above it, for a player who knows the tutorial. A test raises the
/// events of assets/run.yaml that the screens would.
class ShippedGame : public testing::Test {
protected:
    ShippedGame() = default;
    /// For a game whose sound the test hears: `ShippedGame(UseLoopback)`.
    explicit ShippedGame(std::function<void(engine::ApplicationSettings&)> adjust) : stage(std::move(adjust)) {}

    void SetUp() override { Launch(); }

    static QuorvelGameplay& Controller() { return *QuorvelGameplay::Instance(); }
    static PlayerKinematics& Car() { return *Controller().PlayerKinematics(); }
    static QuorvelSpawnManager& Spawner() { return *Controller().GetComponent<QuorvelSpawnManager>(); }
    static QuorvelEnemiesManager& Enemies() { return *Controller().GetComponent<QuorvelEnemiesManager>(); }
    static float Speed() { return Car().PlayerRigidbody()->Velocity().z; }
    int Coins() { return stage.Asset<Wallet>("wallets/run_coins").Get(); }

    void Raise(const std::string& event) { stage.Asset<GameEvent>("run/" + event).RaiseEvent(); }

    /// From the garage to the end of the countdown.
    void StartRun(const std::string& place = "europe") {
        stage.Asset<StateReference>("run/place").Value = stage.Asset<StateVariable>("run/" + place);
        Raise("set_up");
        stage.Seconds(1);
        Raise("start");
        stage.Seconds(1);
        Raise("go");
    }

    /// At top speed in the middle lane, with time to spare and nothing on the road but what the test puts there and
    /// what the spawner schedules of the kinds kept.
    void CruiseAlone(const std::string& place = "europe", std::initializer_list<ObjectType> kept = {}) {
        std::erase_if(Spawner().objectsToSpawn, [&](const SpawnableObjectClass& entry) {
            return std::ranges::find(kept, entry.type) == kept.end();
        });
        StartRun(place);
        Enemies().nextPoliceDistance = Enemies().nextHelicopterDistance = -1;
        Controller().SetGameplayTime(1000);
        Spawner().Owner().Send("PlayerIsResurrected");  // Clears away the traffic that a run starts with.
        stage.Seconds(8);
        Require(Car().CurrentLane() == road::kMiddleLane, "the car never settled in the middle lane");
    }

    static engine::SceneObject& Put(ObjectType type, int lane, float ahead) {
        Spawner().SpawnObject(SpawnableObjectClass(type), 1, 0, lane, {0, 0, ahead - road::kSpawnHorizon});
        return *Spawner().ActiveOpponents().back();
    }

    /// Swaps the car for a special vehicle on the spot.
    static void Board(TruckCargo vehicle) {
        TruckBehaviour::randomTruckFromInAppPage() = vehicle;
        Controller().RandomSpecialCar();
    }

    void Relaunch() {
        stage.Restart();
        Launch();
    }

    Stage stage;

private:
    /// A helper's check. An `ASSERT` would end only the helper, and the test would carry on from a broken state; the
    /// exception ends the test, which gtest reports as failed with this text.
    static void Require(bool holds, const char* what) {
        if (!holds) throw std::runtime_error(what);
    }

    void Launch() {
        engine::Scenes().LoadNow("game");
        PlayerPersistentData::Instance()->SaveFirstTimePlayed();
        Require(stage.Until([] { return Controller().GameState() == QuorvelGameplay::GameplayStates::Offgame; }),
                "the game scene never reached the garage");
    }
};

}  // namespace test
