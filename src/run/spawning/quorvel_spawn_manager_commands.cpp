// Putting things on the road: lanes, and all that the rest of the run asks for.

#include <algorithm>

#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "progression/economy/special_vehicle_stats.h"
#include "run/control/control_support.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/police_behaviour.h"
#include "run/enemies/track_obstacles_manager.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "vehicles/player/player_kinematics.h"

using engine::kForward;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Ahead of the player, in road distance. A truck due within it already claims its lane in
// `ChooseFreeLane`.
constexpr float kTruckShortlyRange = 150;
// Puts pickups slightly past the horizon line on which `SpawnObject` sets everything else.
constexpr float kPickupLead = 5;
// Compared with a draw from 0 to 99, so 49 of the 100 outcomes make the last coin of a row a big
// one.
constexpr int kBigLastCoinPercent = 49;
constexpr float kLaneClosedSeconds = 2;  // Behind coins and obstacles.
constexpr float kRoadBlockClosedSeconds = 6, kRoadBlockDelaySeconds = 4;
constexpr float kFarthestShot = 500;

/// The offset that puts a spawn that far ahead of the player, and not on the horizon.
Vec3 AheadBy(float distance) {
    // `SpawnObject` adds the horizon to every position, so it is taken off here and cancels out:
    // with 195 the object stands 195 ahead of the player. For types that `IsABonus` accepts,
    // `kPickupLead` still comes on top, so 100 becomes 105.
    return kForward * (distance - road::kSpawnHorizon);
}

// The yaw in degrees. Road works are turned at random by up to 40 either way, giving 140 to 220.
float ObstacleYaw(ObjectType type) {
    constexpr float kFacingThePlayer = 180, kMostAskew = 40;
    switch (type) {
        case ObjectType::StartGuardRail: return 0;
        case ObjectType::RoadWork: return kFacingThePlayer + engine::Random().Float(-kMostAskew, kMostAskew);
        default: return kFacingThePlayer;
    }
}

}  // namespace

// Lanes

bool QuorvelSpawnManager::LaneIsFree(int lane) const {
    // The reserved lane is refused only while a truck is coming. This function does not look at
    // the timers in `freeLanes`; `ChooseFreeLane` combines both tests.
    if (!road::IsLane(lane) || (truckIsComing && lane == nextTruckLane)) return false;
    if (trackObstaclesManager && lane == trackObstaclesManager->RoadWorksLane()) return false;
    const TrafficDirection direction = environmentManager->currentTrafficDirection;
    return lane != road::kMiddleLane || (direction != TrafficDirection::AvoidCentralLane &&
                                         direction != TrafficDirection::AvoidCentralLaneForwardBackward);
}

// Collects the lanes that pass three tests and draws one of them. The tests are the timer in
// `freeLanes`, `LaneIsFree`, and the claim, which is the player's lane for a bad guy and that of a
// truck due shortly for everyone else.
int QuorvelSpawnManager::ChooseFreeLane(bool isBadGuy, bool isTruck) const {
    // A truck is a ramp, so it keeps out of the oncoming lanes.
    const TrafficDirection direction = environmentManager->currentTrafficDirection;
    // With lanes 0 to 4 and 2 in the middle, a truck may use 3 and 4 in this layout, and 0 to 2
    // under `ForwardBackward`. In the other layouts it may use them all.
    const int first = isTruck && direction == TrafficDirection::AvoidCentralLaneForwardBackward ? road::kMiddleLane + 1
                                                                                                : road::kFirstLane;
    const int last = isTruck && direction == TrafficDirection::ForwardBackward ? road::kMiddleLane : road::kLastLane;

    std::array<int, road::kLaneCount> open{};
    int count = 0;
    for (int lane = first; lane <= last; ++lane) {
        const bool claimed = isBadGuy ? lane == player->CurrentLane() : TruckWillSpawnShortlyHere(lane);
        // Only a negative timer means open, so a lane whose time stands at exactly zero is still
        // closed. Open lanes are packed at the front of the array, which lets one draw below
        // `count` pick among them.
        if (freeLanes[lane] < 0 && LaneIsFree(lane) && !claimed) open[count++] = lane;
    }
    return count == 0 ? road::kNoLane : open[engine::Random().Int(0, count)];
}

// Sets the time and does not add to it, so the latest call decides how long the lane stays closed,
// even if that is shorter than what was left.
void QuorvelSpawnManager::CloseLane(int lane, float seconds) {
    if (!road::IsLane(lane)) engine::Fail("there is no lane {}", lane);
    freeLanes[lane] = seconds;
}

// Only ordinary traffic is told to move; trucks, police and pickups in that lane stay where they
// are.
void QuorvelSpawnManager::AvoidLaneForRoadWork(int lane) {
    for (const Ref<SceneObject>& object : opponents) {
        if (!object || TypeOf(*object) != ObjectType::TrafficVehicle) continue;
        if (object->GetComponent<OpponentKinematics>()->CurrentLane() == lane) object->Send("ChangeLaneForRoadWorks");
    }
}

void QuorvelSpawnManager::OnTankActivated(bool active) {
    TrafficDirection& direction = environmentManager->currentTrafficDirection;
    if (!active) {
        // Taking the saved layout also empties the backup, so the next activation saves afresh.
        // Without a backup the current layout stays, which makes a deactivation with no activation
        // before it harmless.
        direction = std::exchange(backupLanesConfig, std::nullopt).value_or(direction);
        return;
    }
    // Saved only once. A second activation would otherwise store the tank's own layout, and the
    // original one could not be restored.
    if (!backupLanesConfig) backupLanesConfig = direction;
    using Place = QuorvelEnvironment::Environments;
    const Place place = environmentManager->currentEnvironment;
    // Both of these layouts make `LaneIsFree` refuse the middle lane; they differ in which lanes
    // `ChooseFreeLane` leaves to trucks.
    direction = place == Place::Asia || place == Place::USA ? TrafficDirection::AvoidCentralLaneForwardBackward
                                                            : TrafficDirection::AvoidCentralLane;
}

// Traffic, trucks and pickups

Ref<OpponentKinematics> QuorvelSpawnManager::SpawnObject(const SpawnableObjectClass& entry, int quantity,
                                                         float distanceBetween, int forceLane, Vec3 positionOffset) {
    engine::Log("#QuorvelSpawnManager# SpawnObject");
    ObjectType type = entry.type;
    // The lane is chosen once, so a whole row shares it. A forced lane skips all the tests for
    // free lanes and is used even when closed. With no lane open, nothing is spawned and the
    // result is null.
    const int lane = forceLane >= 0 ? forceLane : LaneFor(type);
    if (!road::IsLane(lane)) return nullptr;

    const bool inTutorial = run_control::IsTutorialActive();
    const float firstZ = PlayerPosition().z + road::kSpawnHorizon + (IsABonus(type) ? kPickupLead : 0);
    Ref<OpponentKinematics> lastCar;
    for (int i = 0; i < quantity; ++i) {
        // `type` stays changed for the rest of the row. In a lane that runs in the wrong direction
        // the first coin already switches, so a row of five is all big; elsewhere only the fifth
        // can be big. During the tutorial coins keep their size.
        if (type == ObjectType::BonusMoney && !inTutorial &&
            (gameplayManager->IsInWrongDirection(lane) ||
             (i == quantity - 1 && engine::Random().Int(0, 100) < kBigLastCoinPercent))) {
            type = ObjectType::BonusMoneyBig;
        }
        const Ref<SceneObject> object =
            Place(type, kForward * (firstZ + static_cast<float>(i) * distanceBetween) + positionOffset);
        // A row that breaks off here keeps the objects already placed; they are tracked and stay
        // on the road, though the caller gets null.
        if (!object) return nullptr;
        // A checkpoint spans the road, so it gets no lane and no reset messages from here.
        if (type != ObjectType::Checkpoint) PutInLane(*object, type, lane);
        Track(*object);
        lastCar = object->GetComponent<OpponentKinematics>();
    }
    // The truck has used up its reservation, so the lane for the next one is picked now and others
    // can keep clear of it in time. It may be `kNoLane` if nothing is open. Tutorial trucks leave
    // the reservation alone.
    if (QuorvelObjectsPool::IsATruck(type) && !inTutorial) nextTruckLane = ChooseFreeLane(false, true);
    return lastCar;
}

int QuorvelSpawnManager::LaneFor(ObjectType type) const {
    if (type == ObjectType::Checkpoint) return road::kMiddleLane;  // It spans them all.
    // While `moreTrucks` is on, trucks choose like any traffic, without the reservation and
    // without the limits on oncoming lanes.
    if (!QuorvelObjectsPool::IsATruck(type) || moreTrucks) return ChooseFreeLane(false, false);
    // The reserved lane is taken without testing it again: `LaneIsFree` refuses that very lane
    // while the truck is coming.
    return nextTruckLane != road::kNoLane ? nextTruckLane : ChooseFreeLane(false, true);
}

// Takes an object from the pool, poses it and marks it with its type. It neither tracks the object
// nor gives it a lane; that is left to the callers, who must also handle null.
Ref<SceneObject> QuorvelSpawnManager::Place(ObjectType type, Vec3 position, float yawDegrees) {
    const Ref<SceneObject> object = QuorvelObjectsPool::Instance()->RequestObject(type);
    if (!object) {
        engine::LogWarning("{}: there is no pool of {}", Path(), engine::EnumName(type));
        return nullptr;
    }
    object->SetPose(position, engine::AngleAxis(yawDegrees, engine::kUp));
    // Written at every placing, so a reused object carries the type of its present use.
    object->GetOrAddComponent<SpawnableObjectType>()->type = type;
    return object;
}

void QuorvelSpawnManager::PutInLane(SceneObject& object, ObjectType type, int lane) {
    if (const auto car = object.GetComponent<OpponentKinematics>()) {
        // Must come before the count below, which reads it back. `TruckRemoved` is the counterpart
        // that lowers the count.
        car->SetIsTruck(QuorvelObjectsPool::IsATruck(type));
        if (car->IsTruck()) ++isTruckOnScreen;
        // Set before `OnReset` goes out, so that whatever answers the message can already read the
        // new lane.
        car->SetCurrentLane(lane);
        object.Send("OnReset");
    }
    // Each coin sets the timer again, so the two seconds count from the last call. Other pickups
    // do not close their lane.
    if (type == ObjectType::BonusMoney || type == ObjectType::BonusMoneyBig) CloseLane(lane, kLaneClosedSeconds);
    if (IsABonus(type)) object.Send("ResetBonus", lane);
}

void QuorvelSpawnManager::Track(SceneObject& object) {
    std::erase(opponents, Ref<SceneObject>(object));  // It may linger from an appearance that it ended by itself.
    // A reused object moves to the end, which keeps the list in order of appearance.
    // `ShotNearestTrafficVehicle` depends on that order, as it takes the first match.
    opponents.emplace_back(object);
}

// Each car picks its own lane, and one that finds none open is left out while the rest go on. A
// start of 20 with three cars 50 apart puts them 20, 70 and 120 past the horizon.
void QuorvelSpawnManager::SpawnTrafficRandomly(float startDistance, int quantity, int distanceBetween) {
    engine::Log("#QuorvelSpawnManager# Spawn Traffic Randomly");
    for (int i = 0; i < quantity; ++i) {
        const Vec3 offset = kForward * (startDistance + static_cast<float>(i * distanceBetween));
        SpawnObject(SpawnableObjectClass(ObjectType::TrafficVehicle), 1, 0, road::kNoLane, offset);
    }
}

void QuorvelSpawnManager::SendToTraffic(engine::Name message, const engine::Value& argument) const {
    // Goes backwards by index and holds a copy of each reference, so a receiver that takes its own
    // car off the list causes no skipped car and no dangling element.
    for (std::size_t i = opponents.size(); i-- > 0;) {
        const Ref<SceneObject> object = opponents[i];
        if (object && TypeOf(*object) == ObjectType::TrafficVehicle) object->Send(message, argument);
    }
}

void QuorvelSpawnManager::OnPauseChangeLaneUpdate() {
    SendToTraffic("OnPauseChangeLaneUpdate");
}

void QuorvelSpawnManager::ForceSpawn() {
    engine::Log("#QuorvelSpawnManager# Force spawn");
    if (nextTruckLane != road::kNoLane) SpawnObject(SpawnableObjectClass(ObjectType::TruckTransform));
    // Recorded even when no lane was reserved and nothing was spawned.
    lastPositionSpawn = PlayerPosition().z;
}

bool QuorvelSpawnManager::TruckWillSpawnShortly() const {
    return player && IsTruckDueWithin(kTruckShortlyRange, player->Distance());
}

// Newest truck first. A lane appears twice when two active trucks share it, and trucks that went
// inactive are passed over.
std::vector<int> QuorvelSpawnManager::GetLanesOccuppiedByTrucks() const {
    std::vector<int> lanes;
    for (const Ref<SceneObject>& object : opponents | std::views::reverse) {
        if (!object || !object->IsActive() || !QuorvelObjectsPool::IsATruck(TypeOf(*object))) continue;
        lanes.push_back(object->GetComponent<OpponentKinematics>()->CurrentLane());
    }
    return lanes;
}

void QuorvelSpawnManager::MoreTrucksActivated(float multiplier) {
    constexpr float kLaterGapFactor = 10;
    // A repeated activation is ignored, so the distances are scaled once and one division can undo
    // it. Zero and negative factors are refused because `MoreTrucksDectivated` divides by the
    // factor.
    if (moreTrucks || multiplier <= 0) return;
    moreTrucks = true;
    currentTruckMultiplier = multiplier;
    helicopterMultiplier = multiplier * kLaterGapFactor;
    nextTruckLane = ChooseFreeLane(false, true);
    ScaleTurboTrucks(multiplier);
}

void QuorvelSpawnManager::MoreTrucksDectivated() {
    if (!moreTrucks) return;
    moreTrucks = false;
    helicopterMultiplier = 1;
    // Scales by the inverse: a factor of 0.5 turned a minimum of 400 into 200, and 1 / 0.5 = 2
    // brings it back to 400.
    ScaleTurboTrucks(1 / currentTruckMultiplier);
}

void QuorvelSpawnManager::ScaleTurboTrucks(float factor) {
    for (SpawnableObjectClass& entry : objectsToSpawn) {
        if (entry.type != ObjectType::TruckTurbo) continue;
        entry.startMinSpawnDistance *= factor;
        entry.endMinSpawnDistance *= factor;
        // The next truck is rescheduled from where the player is now, so the new gap applies at
        // once. At distance 1000, with an end minimum of 400 and a factor of 0.5, it is due at
        // 1200.
        entry.SetNextSpawnObjectDistance(player->Distance() + entry.endMinSpawnDistance);
    }
}

// Bad guys and obstacles

void QuorvelSpawnManager::ActivateBadGuy(ObjectType type, bool fromFront, int quantity) {
    if (type == ObjectType::Helicopter) {
        // There is a single helicopter, so direction and quantity do not matter to it.
        ReleaseHelicopter();
    } else {
        ReleasePolice(type, fromFront, quantity);
    }
}

void QuorvelSpawnManager::ReleaseHelicopter() {
    // Requested once and then kept for later releases. It is not put in `opponents`, so loops over
    // that list do not meet it.
    if (!helicopterOpponent) helicopterOpponent = Place(ObjectType::Helicopter, {});
    if (!helicopterOpponent) return;
    // A kept helicopter may be inactive and tilted from its last appearance, hence the activation
    // and the cleared rotation.
    helicopterOpponent->SetActive(true);
    helicopterOpponent->SetEuler({});
    LaunchBadGuy(*helicopterOpponent);
}

void QuorvelSpawnManager::ReleasePolice(ObjectType type, bool fromFront, int quantity) {
    constexpr float kSpacingAhead = 30, kFirstBehind = 10, kSpacingBehind = 40;
    const Vec3 from = PlayerPosition();
    for (int place = 0; place < quantity; ++place) {
        const auto rank = static_cast<float>(place);
        // Three cars from the front stand 0, 30 and 60 past the horizon, at the player's x. From
        // behind they stand 10, 50 and 90 behind the player, at x 0.
        const Vec3 position = fromFront ? Vec3(from.x, 0, from.z + road::kSpawnHorizon + kSpacingAhead * rank)
                                        : Vec3(0, 0, from.z - kFirstBehind - kSpacingBehind * rank);
        const Ref<SceneObject> object = Place(type, position);
        // Cars already released stay in the chase, with turns that were counted from the full
        // quantity.
        if (!object) return;
        if (const auto police = object->GetComponent<PoliceBehaviour>()) {
            police->enterStyle =
                fromFront ? PoliceBehaviour::EnterStyle::FromFront : PoliceBehaviour::EnterStyle::FromBehind;
            // Turns run against the order of placing: of three cars, the one nearest the player
            // gets 2 and the farthest gets 0.
            police->SetMyTurn(quantity - 1 - place);
        }
        if (!fromFront) object->Send("InitializeDistance", place);
        LaunchBadGuy(*object);
        Track(*object);
    }
}

void QuorvelSpawnManager::LaunchBadGuy(SceneObject& badGuy) const {
    if (const auto car = badGuy.GetComponent<OpponentKinematics>()) {
        // The encounter is already counted, so with every lane closed it takes one beside the player.
        const int beside = player->CurrentLane() + (player->CurrentLane() < road::kMiddleLane ? 1 : -1);
        const int lane = ChooseFreeLane(true, false);
        car->SetCurrentLane(lane != road::kNoLane ? lane : beside);
        badGuy.Send("OnReset");
    }
    // Sent last, after the lane and the reset, and also to a bad guy that has no
    // `OpponentKinematics`.
    badGuy.Send("Initialize", true);
}

void QuorvelSpawnManager::ActivateNextPoliceCar(int lastPoliceIndex) {
    for (const Ref<SceneObject>& object : opponents) {
        if (!object || TypeOf(*object) != ObjectType::Police) continue;
        // Matches the turns on both sides of the given one: for 1, the cars with turns 0 and 2 get
        // the message.
        if (std::abs(object->GetComponent<PoliceBehaviour>()->MyTurn() - lastPoliceIndex) == 1)
            object->Send("ActivatePolice");
    }
}

void QuorvelSpawnManager::SpawnSingleObstacle(ObjectType type, int lane, float zOffset) {
    engine::Log("#QuorvelSpawnManager# SpawnSingleObstacle");
    // Comes first because it rejects a lane that does not exist before the position is worked out
    // from it. Whether the lane is free is not asked.
    CloseLane(lane, kLaneClosedSeconds);
    const Vec3 position(road::LaneX(lane), 0, PlayerPosition().z + road::kSpawnHorizon + zOffset);
    const Ref<SceneObject> object = Place(type, position, ObstacleYaw(type));
    if (!object) return;
    Track(*object);
    if (type == ObjectType::BonusMoneyBig) {
        BonusBehaviour& coin = *object->GetComponent<BonusBehaviour>();
        // Obstacles do not go through `PutInLane`, so a big coin has to be given its lane here.
        coin.ResetBonus(lane);
        coin.SetIsInRoadWorks(true);
    }
}

engine::Task QuorvelSpawnManager::ActivateBlockRoad(int lane) {
    constexpr float kYawOnTheRight = 220, kYawElsewhere = 120;
    // Closed for six seconds while the block comes after four, so the lane stays shut to new
    // spawns for about two seconds more once the block stands.
    CloseLane(lane, kRoadBlockClosedSeconds);
    co_await engine::Seconds(kRoadBlockDelaySeconds);

    // Worked out after the wait, since the player has driven on meanwhile and the horizon has
    // moved along.
    const Vec3 position(road::LaneX(lane), 0, PlayerPosition().z + road::kSpawnHorizon);
    const float yaw = road::IsOnSide(lane, true) ? kYawOnTheRight : kYawElsewhere;
    if (const Ref<SceneObject> block = Place(ObjectType::RoadBlock, position, yaw)) Track(*block);
    AvoidLaneForRoadWork(lane);
}

// Special vehicles

void QuorvelSpawnManager::OnTankShot(bool rightDirection) {
    SendToTraffic("OnTankShot", rightDirection);
}

bool QuorvelSpawnManager::ShotNearestTrafficVehicle(bool shotRight, float minShotDistance, float maxShotDistance) {
    const auto target = std::ranges::find_if(opponents, [&](const Ref<SceneObject>& object) {
        if (!object || !object->IsActive()) return false;
        const ObjectType type = TypeOf(*object);
        if (type != ObjectType::TrafficVehicle && type != ObjectType::Police) return false;
        const auto car = object->GetComponent<OpponentKinematics>();
        const float ahead = object->Position().z - PlayerPosition().z;
        // Exploded cars are passed over, so a further shot goes to another one. Both limits are
        // exclusive, and the upper one is capped: a maximum of 800 counts as 500.
        return car && !car->IsExploded() && road::IsOnSide(car->CurrentLane(), shotRight) && ahead > minShotDistance &&
               ahead < std::min(maxShotDistance, kFarthestShot);
    });
    if (target == opponents.end()) return false;
    (*target)->Send("OnOpponentDestroyed");
    return true;
}

// Rebuilds the pack from what is unlocked now. It can include the vehicle dealt last, which
// `DealSpecialVehicle` guards against, and it is empty when nothing is unlocked.
void QuorvelSpawnManager::ResetAvailableSpecialVehicles() {
    availableSpecialVehicles.clear();
    for (const Ref<SpecialVehicleStats>& stats : specialVehiclesStats) {
        if (stats->Unlocked()) availableSpecialVehicles.push_back(static_cast<TruckCargo>(stats->Type));
    }
    Shuffle(availableSpecialVehicles);
}

TruckCargo QuorvelSpawnManager::GetNextSpecialVehicles() {
    if (availableSpecialVehicles.empty()) ResetAvailableSpecialVehicles();
    // Still empty after a refill means that nothing is unlocked. Both draws below rely on at least
    // one vehicle being there.
    if (availableSpecialVehicles.empty()) return TruckCargo::Bigfoot;
    return moreSpecialVehicle == TruckCargo::None ? DealSpecialVehicle() : DrawFavouredVehicle();
}

TruckCargo QuorvelSpawnManager::DealSpecialVehicle() {
    const int count = static_cast<int>(availableSpecialVehicles.size());
    int index = engine::Random().Int(0, count);
    if (availableSpecialVehicles[index] == lastSpecialVehiclesSpawned) {
        // Takes the neighbour so as not to deal the same vehicle twice running: the next one, or
        // at the end the one before, so 2 of three becomes 1. A single card stays at index 0 and
        // does repeat.
        index = index + 1 < count ? index + 1 : std::max(index - 1, 0);
    }
    lastSpecialVehiclesSpawned = availableSpecialVehicles[index];
    availableSpecialVehicles.erase(availableSpecialVehicles.begin() + index);
    if (availableSpecialVehicles.empty()) ResetAvailableSpecialVehicles();
    return lastSpecialVehiclesSpawned;
}

// Leaves the pack and the last vehicle dealt as they are, so the favourite can come up time after
// time.
TruckCargo QuorvelSpawnManager::DrawFavouredVehicle() const {
    const int count = static_cast<int>(availableSpecialVehicles.size());
    // Returning here also keeps the division below from dividing by zero.
    if (count == 1) return availableSpecialVehicles.front();
    const float favouredPercent = QuorvelDataLoader::Instance()->GetPercentageForceSpecialVehicle();
    const float otherPercent = (100 - favouredPercent) / static_cast<float>(count - 1);
    float draw = engine::Random().Float(0, 100);
    for (const TruckCargo vehicle : availableSpecialVehicles) {
        // Walks through the shares until the draw is used up. With 60 percent for the favourite
        // and three vehicles, the others get 20 each; a draw of 70 leaves 50 after the first, and
        // a favourite in second place takes it to -10 and wins. If the favourite is not in the
        // pack, the shares add up to only 60, and draws from 60 up fall through.
        draw -= vehicle == moreSpecialVehicle ? favouredPercent : otherPercent;
        if (draw < 0) return vehicle;
    }
    // The shares fall short of the whole when the favourite is locked.
    return availableSpecialVehicles[engine::Random().Int(0, count)];
}

// The tutorial

void QuorvelSpawnManager::StepTutorial(QuorvelTutorialManager& tutorial) {
    constexpr int kTruckWallIndex = 3;
    if (!tutorial.TutorialActiveAndIngame()) return;
    engine::Log("#QuorvelSpawnManager# Tutorial step");
    tutorial.UpdateTutorial(TimeManager::Master().DeltaTime());
    const int due = tutorial.NextTutorialIndex();
    if (due < 0) return;
    // Restarted for every index that comes due, including those for which nothing is spawned here.
    tutorial.ResetTutorialTimer();
    if (due == kTruckWallIndex) SpawnTutorialTrucks(tutorial);
}

void QuorvelSpawnManager::SpawnTutorialTrucks(QuorvelTutorialManager& tutorial) {
    constexpr float kWallAhead = 195;
    // The forced lanes form a wall across the road whatever is closed. Turbo trucks take 0, 2 and
    // 4, transform trucks 1 and 3, and only the middle one is handed to the tutorial.
    for (const int lane : {2, 0, 1, 3, 4}) {
        const SpawnableObjectClass entry(lane % 2 == 0 ? ObjectType::TruckTurbo : ObjectType::TruckTransform);
        const Ref<OpponentKinematics> truck = SpawnObject(entry, 1, 0, lane, AheadBy(kWallAhead));
        if (lane == road::kMiddleLane) tutorial.AddTutorialCar(truck);
    }
}

void QuorvelSpawnManager::OnTutorialChange(QuorvelTutorialManager::TutorialType step) {
    using Step = QuorvelTutorialManager::TutorialType;
    if (step == Step::SingleSlipstream) StageTutorialSlipstream();
    if (step != Step::Turbo) return;

    // The clamp keeps the pickups on the road: a player in lane 4 with a delta of 1 gets them in
    // lane 4.
    const int lane = std::clamp(player->CurrentLane() + QuorvelTutorialManager::Instance()->PlayerLaneDelta(),
                                road::kFirstLane, road::kLastLane);
    for (const float ahead : {100.0f, 125.0f, 150.0f}) {
        SpawnObject(SpawnableObjectClass(ObjectType::BonusTurbo), 1, 0, lane, AheadBy(ahead));
    }
}

void QuorvelSpawnManager::StageTutorialSlipstream() {
    constexpr float kCarAhead = 80, kCoinSpacing = 5;
    constexpr int kCoinsInRow = 5;
    // Clears the road first, since the lesson needs only the car and the coins that follow.
    DestroyAllObjects();
    player->SetCurrentLane(road::kMiddleLane);
    // The product sets x to zero and keeps y and z, so the player moves sideways to the centre
    // without losing any progress along the road.
    player->Owner().SetPosition(PlayerPosition() * Vec3(0, 1, 1));
    player->Owner().Send("PalyerHasCollided");

    const SpawnableObjectClass car(ObjectType::TrafficVehicle), coins(ObjectType::BonusMoney);
    QuorvelTutorialManager::Instance()->AddTutorialCar(SpawnObject(car, 1, 0, road::kMiddleLane, AheadBy(kCarAhead)));
    // A row of five coins on either side of the car. With the pickup lead they stand 85, 90, 95,
    // 100 and 105 ahead of the player, just beyond the car at 80.
    for (const int side : {-1, 1}) {
        SpawnObject(coins, kCoinsInRow, kCoinSpacing, road::kMiddleLane + side, AheadBy(kCarAhead));
    }
}
