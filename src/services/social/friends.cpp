/*
 * Readies and places friends' markers on the road and removes them again. The start of a run
 * launches a task that waits out the tutorial and then has the spawner forget its earlier markers.
 * The spawner remembers what it places for DestroyAll, while FriendMarkerBehaviour removes its own
 * object once the car is past it.
 */
#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/spawning/quorvel_utils.h"
#include "services/social/quorvel_fb_friends_spawner.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "vehicles/player/player_kinematics.h"

namespace {

constexpr float kMarkerMetersAhead = 200;
constexpr float kMarkerUnitsBehind = 30;

}  // namespace

ENGINE_TYPE(QuorvelIngameHiScoreCheck);
ENGINE_TYPE(QuorvelFBFriendsSpawner);
ENGINE_TYPE(FriendMarkerBehaviour);

void QuorvelIngameHiScoreCheck::Describe(engine::TypeBuilder<QuorvelIngameHiScoreCheck>& type) {
    type.Method("OnGameplayStarted", &QuorvelIngameHiScoreCheck::OnGameplayStarted)
        .Method("OnGameplayFinished", &QuorvelIngameHiScoreCheck::OnGameplayFinished);
}

engine::Ref<QuorvelIngameHiScoreCheck> QuorvelIngameHiScoreCheck::Instance() {
    return Qel::Core::UniqueInstance<QuorvelIngameHiScoreCheck>::Get();
}

void QuorvelIngameHiScoreCheck::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelIngameHiScoreCheck>::Register(*this);
    engine::KeepAcrossScenes(Owner());
}

void QuorvelIngameHiScoreCheck::OnGameplayStarted() {
    isInGameplay = hasReachedTopOfTheLeaderboard = false;
    StartTask(ReadyMarkers());
}

void QuorvelIngameHiScoreCheck::OnGameplayFinished() {
    // Without this, a run that ends during the tutorial would leave ReadyMarkers waiting, and it
    // would clear the spawner's list at some later moment.
    StopAllTasks();
    isInGameplay = hasReachedTopOfTheLeaderboard = false;
}

engine::Task QuorvelIngameHiScoreCheck::ReadyMarkers() {
    const auto tutorial = QuorvelTutorialManager::Instance();
    while (tutorial && tutorial->TutorialActive()) co_await engine::EndOfFrame();
    if (const auto markers = engine::FindComponent<QuorvelFBFriendsSpawner>()) markers->Initialize();
}

void QuorvelFBFriendsSpawner::Describe(engine::TypeBuilder<QuorvelFBFriendsSpawner>& type) {
    type.Field("friendMarkerRef", &QuorvelFBFriendsSpawner::friendMarkerRef)
        .Method("DestroyAll", &QuorvelFBFriendsSpawner::DestroyAll)
        .Method("PlaceFriendMarker", &QuorvelFBFriendsSpawner::PlaceFriendMarker);
}

int QuorvelFBFriendsSpawner::pairsComparer(const FriendRecord& a, const FriendRecord& b) {
    // Each comparison counts as 0 or 1: distances 120 and 300 give 0 - 1 = -1. Picking the
    // distance by type needs it to stay the tuple's one float.
    return (std::get<float>(a) > std::get<float>(b)) - (std::get<float>(a) < std::get<float>(b));
}

void QuorvelFBFriendsSpawner::DestroyAll() {
    for (const auto& marker : std::exchange(usedMarkers, {})) engine::Destroy(marker);
}

void QuorvelFBFriendsSpawner::PlaceFriendMarker(const std::string&) {
    const engine::Ref<PlayerKinematics> car = player.Find();
    if (!car || !friendMarkerRef) return;
    // Dividing turns metres into scene units: with a factor of 2, 200 metres would be 100 units
    // ahead of the car.
    const float z = car->Owner().Position().z + kMarkerMetersAhead / QuorvelUtils::ToQuorvelMeters;
    usedMarkers.push_back(engine::Clone(*friendMarkerRef, {0, 0, z}, {}));
}

void FriendMarkerBehaviour::Describe(engine::TypeBuilder<FriendMarkerBehaviour>& type) {
    type.Method("OnChangePlayerCar", &FriendMarkerBehaviour::OnChangePlayerCar);
}

void FriendMarkerBehaviour::OnFrame() {
    const engine::Ref<PlayerKinematics> car = player.Find();
    // Both sides are in scene units. A marker at z 500 goes when the car is beyond 530, and at
    // exactly 530 it stays.
    if (car && car->Owner().Position().z > Owner().Position().z + kMarkerUnitsBehind) engine::Destroy(Owner());
}
