#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/component.h"
#include "run/player_car_link.h"

/// Puts markers for friends' records on the road ahead. It sits on the object tagged "GameplayManagers".
class QuorvelFBFriendsSpawner : public engine::Component {
public:
    using FriendRecord = std::tuple<std::string, std::string, float>;  ///< Id, name, distance.

    static void Describe(engine::TypeBuilder<QuorvelFBFriendsSpawner>& type);
    /// Negative when `a` is the nearer, and 0 for the same distance.
    static int pairsComparer(const FriendRecord& a, const FriendRecord& b);

    void Initialize() { usedMarkers.clear(); }
    void DestroyAll();
    /// Does nothing without a car or a marker to copy.
    void PlaceFriendMarker(const std::string& facebookId);

    engine::Ref<engine::SceneObject> friendMarkerRef;

private:
    PlayerCarLink player;
    std::vector<engine::Ref<engine::SceneObject>> usedMarkers;
};

/// Destroys its marker once the car has left it behind.
class FriendMarkerBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FriendMarkerBehaviour>& type);

    void OnFrame() override;
    void OnChangePlayerCar() { player.Forget(); }

private:
    PlayerCarLink player;
};
