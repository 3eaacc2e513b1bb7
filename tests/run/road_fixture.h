/*
 * Puts a minimal car and player into a test's stage as YAML, both built on one shared body.
 */
#pragma once

#include "support/stage.h"

namespace test {

/// Writes the wallet "bare/coins" and two bare templates: "bare/car", which pays into it, and "bare/player".
inline void WriteRoadContent(Stage& stage) {
    // The wallet's amount refers to the variable written beside it, so the two belong together.
    stage.Write("assets/bare.yaml", R"(
        coins: {Wallet: {Key: coins, Amount: $bare/balance}}
        balance: {IntVariable: {}})");
    stage.Write("templates/bare/body.yaml", R"(
        Body: {mass: 100, useGravity: false, freeze: [PositionY, Rotation]}
        BoxCollider: {size: [2, 1.5, 4.2], center: [0, 0.75, 0]})");
    // "$bare/coins" joins the file name and key written above; rename either and this reference no
    // longer finds the wallet.
    stage.Write("templates/bare/car.yaml", R"(
        name: Car
        from: bare/body
        tag: Traffic
        OpponentKinematics: {_coinsEarnedInGameWallet: $bare/coins}
        children: [{name: arrow_left}, {name: arrow_right}])");
    stage.Write("templates/bare/player.yaml", R"(
        from: bare/body
        tag: Player
        layer: Player
        PlayerKinematics: {}
        PlayerDraft: {enabled: false}
        NeverendingPlayer: {enabled: false})");
}

}  // namespace test
