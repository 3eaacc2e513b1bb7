#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Sprite;
}

/// Would follow the next rival on the leaderboard during a run. The classic screens have no leaderboard behind them,
/// so it never enters its in-run state and answers with fixed values; they still tell it of every run.
class QuorvelIngameHiScoreCheck : public engine::Component {
public:
    using Picture = engine::Ref<engine::Sprite>;

    static void Describe(engine::TypeBuilder<QuorvelIngameHiScoreCheck>& type);
    static engine::Ref<QuorvelIngameHiScoreCheck> Instance();

    void OnCreate() override;

    bool IsInGameplay() const { return isInGameplay; }
    bool HasReachedTopOfTheLeaderboard() const { return hasReachedTopOfTheLeaderboard; }
    std::string NextOpponentsName() const { return "FAKE OPP NAMW"; }
    std::int64_t NextOpponentsScore() const { return 1000; }
    std::int64_t MetersToBeatNextOpponent() const { return 10; }
    Picture NextOpponentsPicture() const { return {}; }
    Picture GetCurrentOpponentsPicture() const { return {}; }
    Picture GetOpponentsPicture() const { return {}; }
    bool IsNextOpponentFacebookFriend() const { return false; }
    bool IsOpponentFacebookFriend() const { return false; }
    bool IsNextOpponentMe() const { return false; }
    bool IsOpponentMe() const { return false; }

    /// Readies the friends' markers, once the tutorial is over.
    void OnGameplayStarted();
    void OnGameplayFinished();
    void OnGameplayRestart() { OnGameplayFinished(); }
    void HideRanksTemporarily() { bothRanksAreVisible = bothRanksAreVisible && !isInGameplay; }
    void ShowRanksBackAgain() { bothRanksAreVisible = bothRanksAreVisible || isInGameplay; }
    void SetRank() {}
    /// Takes a `UIIngameRanks::Position`.
    template <class Position>
    void SetOpponentToBeatRank(Position, std::int64_t) {}
    void OnReachedLeaderboardTop() {}

private:
    engine::Task ReadyMarkers();

    bool isInGameplay = false, hasReachedTopOfTheLeaderboard = false, bothRanksAreVisible = false;
};
