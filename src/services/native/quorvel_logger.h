/*
 * Turns moments of the game into ordered pairs of key and value texts that the caller gets back as
 * a list. The logging methods are const and share no state, so they can be called in any order,
 * and the same arguments give the same list. Numbers become text on the way, and text arguments
 * are taken by value and moved into the list.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

/// The vocabulary of analytics. Each operation gives its event's parameters, and sends or keeps nothing.
class QuorvelLogger : public engine::Component {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static void Describe(engine::TypeBuilder<QuorvelLogger>& type);
    static engine::Ref<QuorvelLogger> Instance();

    void OnCreate() override;

    Parameters LogBuy(std::string category, std::string id, int owned, int nuggets, int rank) const;
    Parameters LogInAppPurchase(std::string id, int nuggets, int rank) const;
    // Gives the same list as LogPageTimed and LogClick, a lone "id", so the caller has to remember
    // which event it asked for.
    Parameters LogPage(std::string screenId) const { return {{"id", std::move(screenId)}}; }
    Parameters LogPageTimed(std::string screenId) const { return {{"id", std::move(screenId)}}; }
    Parameters LogClick(std::string id) const { return {{"id", std::move(id)}}; }
    Parameters LogMissionDone(std::string id, int totalMissions) const;
    Parameters LogNewRank(int rank, int bestRank) const;
    // Gems, environments and obstacles all go under the key "type"; the list itself does not say
    // which of the three it describes.
    Parameters LogGemTaken(std::string gemType) const { return {{"type", std::move(gemType)}}; }
    Parameters LogEnvironmentChange(std::string envType) const { return {{"type", std::move(envType)}}; }
    Parameters LogDie(std::string obstacleType) const { return {{"type", std::move(obstacleType)}}; }
    Parameters LogPlay(std::string charaId, int rank, int totalPlays, int totalMissionsDone, int totalMeters,
                       int nuggetsEarned, int bestMeters) const;
    Parameters LogPlayData(int meters, int nuggets, int nuggetsEarnedPlay, int nuggetsEarned, int rank, float velocity,
                           int bestMeters, int numJumps, int numCrouches, int numTrackChanged) const;
    Parameters LogPlayDataMeters(int totalMeters, int totalMetersOnLeft, int totalMetersOnCenter,
                                 int totalMetersOnRight, int totalMetersTiltRight, int totalMetersTiltLeft) const;
    Parameters LogPlayDataObstacles(int obstaclesUpperDone, int obstaclesLowerDone, int obstaclesRightDone,
                                    int obstaclesLeftDone) const;

    void EndPageTimed() const {}
    void EndPlay() const {}
    void LogGift() const {}
    // Describe registers this and OnGameover by name, so a rename here has to be made there too.
    void OnStartGame() const {}
    void OnGameover() const {}
};
