#pragma once

#include <gtest/gtest.h>

#include "data/profile/player_persistent_data.h"
#include "framework/events/game_event.h"
#include "framework/variables/states.h"
#include "run/control/quorvel_gameplay.h"
#include "support/stage.h"
#include "vehicles/player/player_kinematics.h"

namespace test {

/// The shipped game scene with none of the screens above it, for a player who knows the tutorial. A test raises the
/// events of assets/run.yaml that the screens would.
class ShippedGame : public testing::Test {
protected:
    void SetUp() override { Launch(); }

    static QuorvelGameplay& Controller() { return *QuorvelGameplay::Instance(); }
    static PlayerKinematics& Car() { return *Controller().PlayerKinematics(); }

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

    void Relaunch() {
        stage.Restart();
        Launch();
    }

    Stage stage;

private:
    void Launch() {
        engine::Scenes().LoadNow("game");
        PlayerPersistentData::Instance()->SaveFirstTimePlayed();
        ASSERT_TRUE(stage.Until([] { return Controller().GameState() == QuorvelGameplay::GameplayStates::Offgame; }));
    }
};

}  // namespace test
