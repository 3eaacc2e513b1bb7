#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "data/object_type.h"
#include "data/truck_types.h"
#include "support/stage.h"

// The helpers' bodies are in shipped_game.cpp, so that a test which needs none of these types is not rebuilt when one
// of them changes.
class PlayerKinematics;
class QuorvelEnemiesManager;
class QuorvelGameplay;
class QuorvelSpawnManager;

namespace test {

/// The shipped game scene with none of the screens above it, for a player who knows the tutorial. A test raises the
/// events of assets/run.yaml that the screens would.
class ShippedGame : public testing::Test {
protected:
    ShippedGame() = default;
    /// For a game whose sound the test hears: `ShippedGame(UseLoopback)`.
    explicit ShippedGame(std::function<void(engine::ApplicationSettings&)> adjust) : stage(std::move(adjust)) {}

    void SetUp() override { Launch(); }

    static QuorvelGameplay& Controller();
    static PlayerKinematics& Car();
    static QuorvelSpawnManager& Spawner();
    static QuorvelEnemiesManager& Enemies();
    static float Speed();
    int Coins();

    void Raise(const std::string& event);

    /// From the garage to the end of the countdown.
    void StartRun(const std::string& place = "europe");

    /// At top speed in the middle lane, with time to spare and nothing on the road but what the test puts there and
    /// what the spawner schedules of the kinds kept.
    void CruiseAlone(const std::string& place = "europe", std::initializer_list<ObjectType> kept = {});

    static engine::SceneObject& Put(ObjectType type, int lane, float ahead);

    /// Swaps the car for a special vehicle on the spot.
    static void Board(TruckCargo vehicle);

    void Relaunch() {
        stage.Restart();
        Launch();
    }

    Stage stage;

private:
    /// A helper's check. An `ASSERT` would end only the helper, and the test would carry on from a broken state; the
    /// exception ends the test, which gtest reports as failed with this text.
    static void Require(bool holds, const char* what);

    void Launch();
};

}  // namespace test
