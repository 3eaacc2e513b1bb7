// A car's life, its driving and its lane changes.

#include "run/spawning/opponent_kinematics.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "progression/economy/wallet.h"
#include "run/control/control_support.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/police_behaviour.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/vehicle_utils.h"

ENGINE_ENUM(OpponentKinematics::OpponentId, TrafficGeneric, TrafficAsia1, TrafficAsia2, TrafficAsia3, TrafficAsia4,
            TrafficAsia5, TrafficAsia6, TrafficEu1, TrafficEu2, TrafficEu3, TrafficEu4, TrafficEu5, TrafficEu6,
            TrafficPolice, TrafficNy1, TrafficNy2, TrafficNy3, TrafficNy4, TrafficNy5, TrafficNy6, TrafficUs1,
            TrafficUs2, TrafficUs3, TrafficUs4, TrafficUs5, TrafficUs6, TrafficAsia7, TrafficAsia8, TrafficAsia9,
            TrafficAsia10, TrafficEu7, TrafficEu8, TrafficEu9, TrafficEu10, TrafficNy7, TrafficNy8, TrafficNy9,
            TrafficNy10, TrafficUs7, TrafficUs8, TrafficUs9, TrafficUs10, TrafficAsia11, TrafficEu11, TrafficNy11,
            TrafficUs11);
ENGINE_TYPE(OpponentKinematics);

using engine::Ref;
using engine::Vec3;

namespace {

// Contacts can neither lift nor turn a driving car; Drive sets its rotation outright. A wreck has
// to be released from this before it can fly.
constexpr engine::Freeze kOnTheRoad = engine::Freeze::PositionY | engine::Freeze::Rotation;
constexpr float kRoadEdge = 8;
constexpr float kInLaneWithin = 0.5f;
constexpr float kForwardAccScale = 10;
/// A pickup that drives: the magnet steers it instead, and it lies flat.
constexpr engine::Name kPickupTag = "Bonus";

constexpr int kLaneChangePercent = 19;
constexpr float kNearestLaneChange = 100, kFarthestLaneChange = 150;  // Ahead of the player.
constexpr float kSignalSeconds = 1, kBlinkSeconds = 0.2f, kSecondsPerLane = 1;
constexpr float kLaneChangeSideAcc = 80;
constexpr float kArrowScale = 0.5f;
constexpr engine::Color kArrowColor{1, 0.92f, 0.016f, 1};

// One instance serves all cars, so the mask is built once and a hit noted by one car is seen by
// the others.
struct SharedByAllCars {
    float lateralCollisionTime = -1;
    engine::LayerMask obstacleLayers = ~engine::LayerMask::Named({"Ignore Raycast", "Blocks", "Bonus", "Player"});
};

/// -1 for left and 1 for right; `favoured` comes up 51 times in 100.
int RandomSide(int favoured) {
    return engine::Random().Int(0, 100) <= 50 ? favoured : -favoured;
}

void StyleArrow(Ref<engine::SceneObject> arrow) {
    if (!arrow) return;
    arrow->SetLocalScale(Vec3(kArrowScale));
    if (const auto renderer = arrow->GetComponent<engine::MeshRenderer>()) renderer->color = kArrowColor;
}

/// How near the tutorial's car comes before the step's popup opens.
float PromptDistance(QuorvelTutorialManager::TutorialType step) {
    switch (step) {
        case QuorvelTutorialManager::TutorialType::SingleSlipstream:
            return QuorvelTutorialManager::TUTORIAL_WITH_SLOWMOTION ? 26.1f : 14.5f;
        case QuorvelTutorialManager::TutorialType::Trucks: return 50;
        default: return 30;
    }
}

}  // namespace

// The strings given to Method are the names that broadcasts carry, as with
// "OnPauseChangeLaneUpdate" in BeginSignalling. Rename one and its senders must follow.
void OpponentKinematics::Describe(engine::TypeBuilder<OpponentKinematics>& type) {
    using Self = OpponentKinematics;
    type.Field("tunnelLights", &Self::tunnelLights)
        .Field("_coinsEarnedInGameWallet", &Self::_coinsEarnedInGameWallet)
        .Field("gameEventCollisionCoinData", &Self::gameEventCollisionCoinData)
        .Field("vehicleId", &Self::vehicleId)
        .Field("forwardAcc", &Self::forwardAcc)
        .Field("maxSpeed", &Self::maxSpeed)
        .Field("maxSpeedBackwards", &Self::maxSpeedBackwards)
        .Field("grip", &Self::grip)
        .Field("sideAcc", &Self::sideAcc)
        .Field("sideAcc2", &Self::sideAcc2)
        .Field("laneDelta", &Self::laneDelta)
        .Field("laneDelta2", &Self::laneDelta2)
        .Field("rotCoeff", &Self::rotCoeff)
        .Method("OnReset", &Self::OnReset)
        .Method("OnResetVehicle", &Self::OnResetVehicle)
        .Method("OnStartGame", &Self::OnStartGame)
        .Method("OnDead", &Self::OnDead)
        .Method("OnActivateLights", &Self::OnActivateLights)
        .Method("OnChangeLane", &Self::OnChangeLane)
        .Method("OnChangeLaneBadGuy", &Self::OnChangeLaneBadGuy)
        .Method("ChangeLaneForRoadWorks", &Self::ChangeLaneForRoadWorks)
        .Method("OnPauseChangeLaneUpdate", &Self::OnPauseChangeLaneUpdate)
        .Method("OnPlayerEndJump", &Self::OnPlayerEndJump)
        .Method("OnPlayerWithShieldCollison", &Self::OnPlayerWithShieldCollison)
        .Method("OnOpponentDestroyed", &Self::OnOpponentDestroyed)
        .Method("OnTankShot", &Self::OnTankShot)
        .Method("OnTankShotAreaEnter", &Self::OnTankShotAreaEnter)
        .Method("OnTankShotAreaExit", &Self::OnTankShotAreaExit)
        .Method("OnFiretruckHit", &Self::OnFiretruckHit)
        .Method("OnTrappedByUfo", &Self::OnTrappedByUfo)
        .Method("OnTruckLateralcollision", &Self::OnTruckLateralcollision);
}

// Hands out a reference into the shared state, so TakeSideHit can assign to the call itself.
float& OpponentKinematics::lateralCollisionTime() {
    return engine::Shared<SharedByAllCars>().lateralCollisionTime;
}

bool OpponentKinematics::IsBadGuy() const {
    return static_cast<bool>(PoliceBehaviour);
}

// Positive ahead of the player, negative behind. Without a player it is the largest float, so the
// "nearer than" tests fail and the recorded minimum stays as it was.
float OpponentKinematics::CurrentDistanceFromFromPlayer() const {
    const Ref<PlayerKinematics> player = playerRef.Find();
    return player ? Position().z - player->Owner().Position().z : std::numeric_limits<float>::max();
}

// A car's life

void OpponentKinematics::OnCreate() {
    rb = GetComponent<engine::Body>();
    if (const auto spawnable = GetComponent<SpawnableObjectType>()) kind = spawnable->type;
    collider = GetComponent<engine::Collider>();
    PoliceBehaviour = GetComponent<::PoliceBehaviour>();
    startPosition = Position();
    // For traffic OnReset replaces this. A police car keeps it until SetupBadGuyParameters is
    // called.
    currentMaxSpeed = maxSpeed;
    // Taken before the configuration overwrites sideAcc further down. This is the value that comes
    // back after a reset, a swerve or a lane change.
    backupSideAcc = sideAcc;
    arrowLeft = Owner().FindChild("arrow_left");
    arrowRight = Owner().FindChild("arrow_right");
    StyleArrow(arrowLeft);
    StyleArrow(arrowRight);

    const Ref<engine::SceneObject> managers = FindGameplayManagers();
    // Driving and lane changes use the managers without checking them, so a car without them stops
    // here.
    if (!managers) engine::Fail("a car needs an object tagged GameplayManagers");
    gameplayManager = QuorvelGameplay::Instance();
    spawnManager = managers->GetComponent<QuorvelSpawnManager>();
    environmentManager = managers->GetComponent<QuorvelEnvironment>();

    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    coinsForCrashNormal = data.GetCrashData()[0];
    coinsForCrashSpecial = data.GetCrashData()[1];
    const PhysicParameters& physics = data.GetOpponentPhysicData("opponent");
    forwardAcc = physics.acceleration;
    maxSpeed = physics.maxSpeed;
    maxSpeedBackwards = physics.maxSpeedWrongDirection;
    sideAcc = physics.sideAcceleration;
}

void OpponentKinematics::OnEnable() {
    // The car is itself the node of this list, so joining and leaving it must stay paired.
    if (spawnManager) spawnManager->enabledOpponents.Add(*this);
}

void OpponentKinematics::OnDisable() {
    if (spawnManager) spawnManager->enabledOpponents.Remove(*this);
}

void OpponentKinematics::OnFirstFrame() {
    OnReset();
}

// The lane decides direction and top speed, so SetCurrentLane has to come before the reset. Police
// drive forward in whatever lane they are, and keep the speed limit that they were given.
void OpponentKinematics::OnReset() {
    const bool oncoming = !IsBadGuy() && gameplayManager->IsInWrongDirection(currentLane);
    forwardDirectionOnLane = oncoming ? -1 : 1;
    if (!IsBadGuy()) currentMaxSpeed = oncoming ? maxSpeedBackwards : maxSpeed;
    isDead = exploded = wandering = insideTankShotArea = isChangingLane = isChangingLaneCollision = false;
    prevLane = currentLane;
    sideAcc = backupSideAcc;
    // With lastCollisionTime off, SettleOutright lets bumps from other cars through again.
    lastCollisionTime = backCollisionTime = kOff;
    minPlayerDistance = std::numeric_limits<float>::max();

    const float speed = currentMaxSpeed * VehicleUtils::ToMetersPerSecs;
    Owner().SetLocalScale(Vec3(1));
    // The z goes one physics step of travel further on: at 90 km/h, which is 25 m/s, and a step of
    // 0.02 s, that is 0.5.
    rb->SetPosition({road::LaneX(currentLane), Position().y, Position().z + speed * engine::Time().PhysicsStep()});
    rb->SetVelocity(engine::kForward * (static_cast<float>(forwardDirectionOnLane) * speed));
    rb->SetAngularVelocity({});
    rb->SetUseGravity(false);
    // From here on it undoes what a wreck leaves behind: MarkWrecked frees the axes, CarExplode
    // disables the collider, and a landing or the UFO turns it into a trigger.
    rb->SetFrozen(kOnTheRoad);
    if (collider) {
        collider->SetTrigger(false);
        collider->SetEnabled(true);
    }

    // Clearing comes first, because PlanLaneChange writes nothing when it decides against a change
    // and an old one would live on.
    ResetChangeLane();
    PlanLaneChange();
    Owner().Broadcast("ActivateShadow", true);
    SetupLights();
}

// The order matters: OnReset sends the car off at full speed in its lane, and OnStartGame then
// stops it and moves it to where it was made.
void OpponentKinematics::OnResetVehicle() {
    if (PoliceBehaviour) PoliceBehaviour->ResetBadGuy();
    OnReset();
    OnStartGame();
}

void OpponentKinematics::OnStartGame() {
    lastCollisionTime = backCollisionTime = kOff;
    Owner().SetPose(startPosition, engine::LookRotation(engine::kForward));
    rb->SetVelocity({});
    rb->SetFrozen(kOnTheRoad);
}

void OpponentKinematics::SetupBadGuyParameters(float _forwardAcc, float _maxspeed) {
    forwardAcc = _forwardAcc;
    // Both are set, since OnReset does not carry maxSpeed over to currentMaxSpeed for a police
    // car.
    maxSpeed = currentMaxSpeed = _maxspeed;
}

void OpponentKinematics::OnActivateLights(bool on) {
    for (const Ref<engine::SceneObject>& light : tunnelLights) light->SetActive(on);
}

// Driving

void OpponentKinematics::MyFixedUpdate() {
    // A car hit by the fire truck drifts under physics alone until it crosses the edge. Explode
    // sets the exploded flag, so it pays here just once.
    if (wandering && !exploded && std::abs(Position().x) > kRoadEdge) {
        Pay(coinsForCrashSpecial);
        Explode();
    }
    // Wrecks and drifting cars get no steering, or Drive would pull them back towards their lane.
    if (exploded || wandering) return;

    const float dt = engine::Time().PhysicsStep();
    // The lane test looks at the position before this step's forces. A car that has just been
    // given a new lane fails it until it gets there.
    if (std::abs(road::LaneX(currentLane) - Position().x) < kInLaneWithin) NoteArrival();
    minPlayerDistance = std::min(minPlayerDistance, CurrentDistanceFromFromPlayer());
    Drive(dt);
    UpdateTimers(dt);

    // The tutorial puts lane changes on hold, and so does a truck about to spawn, blinking
    // included. A move already begun still ends, because UpdateTimers has run by now in either
    // case.
    if (run_control::IsTutorialActive()) {
        PromptTutorial(*QuorvelTutorialManager::Instance());
    } else if (change.stage != LaneChange::Stage::None && !spawnManager->TruckWillSpawnShortly()) {
        ChangeLaneUpdate(dt);
        BlinkingArrowsUpdate(dt);
    }
}

void OpponentKinematics::NoteArrival() {
    // A move on police orders ends here once, with a call to PoliceBehaviour. If none was under
    // way, being in the lane means that a push, if there was one, is over, and TakeSideHit may
    // push the car again.
    if (!std::exchange(isChangingLane, false)) {
        isChangingLaneCollision = false;
    } else if (PoliceBehaviour) {
        PoliceBehaviour->OnChangeLaneEnd();
    }
}

void OpponentKinematics::Drive(float dt) {
    const bool isPickup = Owner().Tag() == kPickupTag;
    const auto direction = static_cast<float>(forwardDirectionOnLane);
    // While the magnet pulls, a pickup gets no force from here but is still laid flat below.
    if (!isPickup || !gameplayManager->MagnetActive()) {
        const Vec3 velocity = rb->Velocity();
        const float dx = road::LaneX(currentLane) - Position().x;
        // With the default fields, a car 1 unit off its lane steers with 180, at 0.3 with 40, and
        // at 0.05 not at all. The dead zone keeps it from trembling about the middle.
        const float steering = std::abs(dx) > laneDelta ? sideAcc : std::abs(dx) > laneDelta2 ? sideAcc2 : 0;
        // Nothing brakes a car that is over its limit; it merely stops accelerating. The limit is
        // tested on the size of the velocity, so it holds for oncoming cars too.
        const bool belowLimit = std::abs(velocity.z) <= currentMaxSpeed * VehicleUtils::ToMetersPerSecs;
        // Grip caps the sideways speed: steering with 180 against a grip of 16 levels off at 180 /
        // 16 = 11.25 units a second. Forward, an acceleration of 5 becomes 50 after scaling.
        const Vec3 acceleration(std::copysign(steering, dx) - velocity.x * grip, 0,
                                belowLimit ? direction * forwardAcc * kForwardAccScale : 0);
        // Multiplying by dt and applying it as a velocity change makes cars of any mass drive
        // alike.
        rb->AddForce(acceleration * dt, engine::ForceMode::VelocityChange);
    }
    // The nose turns with the sideways speed: 10 units a second with a rotCoeff of 0.01 gives 0.1
    // against 1, about 6 degrees. The direction as z makes oncoming cars face the other way.
    rb->SetRotation(isPickup ? engine::FromToRotation(engine::kForward, engine::kUp)
                             : engine::LookRotation({rb->Velocity().x * rotCoeff, 0, direction}));
}

void OpponentKinematics::UpdateTimers(float dt) {
    // The guard lets the timer cross zero only once, so the steering is restored in that step
    // alone. What is left below zero then reads as off.
    if (backCollisionTime >= 0) {
        backCollisionTime -= dt;
        if (backCollisionTime < 0) sideAcc = backupSideAcc;
    }
    // Only the move is timed here; signalling runs down in ChangeLaneUpdate, which can be held up.
    if (change.stage != LaneChange::Stage::Moving) return;
    change.secondsLeft -= dt;
    if (change.secondsLeft < 0) {
        sideAcc = backupSideAcc;
        ResetChangeLane();
    }
}

void OpponentKinematics::PromptTutorial(QuorvelTutorialManager& tutorial) {
    if (tutorial.IsTutorialOnScreen() || tutorial.TutorialStopped() || !tutorial.IsCurrentTutorialCar(this)) return;
    if (CurrentDistanceFromFromPlayer() < PromptDistance(tutorial.NextTutorial())) tutorial.ShowPopup();
}

// Lane changes

void OpponentKinematics::ResetChangeLane() {
    // The blink may have stopped with an arrow lit, and clearing the change forgets which one it
    // was, so both are switched off.
    change = {};
    if (arrowLeft) arrowLeft->SetActive(false);
    if (arrowRight) arrowRight->SetActive(false);
}

void OpponentKinematics::PlanLaneChange() {
    const bool oneWay =
        environmentManager->currentTrafficDirection == QuorvelEnvironment::TrafficDirectionConfiguration::AllForward;
    // The draw runs from 0 to 99, so 0 to 18 pass, 19 in 100. Where any lane runs against the
    // player nobody plans a change, since it could end among oncoming cars.
    if (isTruck || IsBadGuy() || !oneWay || engine::Random().Int(0, 100) >= kLaneChangePercent) return;
    change.stage = LaneChange::Stage::Planned;
    change.startDistance = engine::Random().Float(kNearestLaneChange, kFarthestLaneChange);
    // Set already, but it starts to run only once the car is signalling.
    change.secondsLeft = kSignalSeconds;
}

void OpponentKinematics::ChangeLaneForRoadWorks() {
    if (isTruck) return;
    // Drops whatever change the car had in hand, so that the forced one starts from a clean state.
    ResetChangeLane();
    change.stage = LaneChange::Stage::Planned;
    change.forced = true;
    change.secondsLeft = engine::Random().Float(0, kSignalSeconds);  // So that a queue does not swerve as one.
}

void OpponentKinematics::OnPauseChangeLaneUpdate() {
    // A car that is already signalling or moving carries on.
    if (change.stage == LaneChange::Stage::Planned) ResetChangeLane();
}

void OpponentKinematics::ChangeLaneUpdate(float dt) {
    // Tested at every step, so a truck coming on screen stops the countdown of an unforced change
    // and it resumes later. Forced changes wait for neither distance nor trucks.
    const bool mayGo = change.forced ||
                       (CurrentDistanceFromFromPlayer() < change.startDistance && spawnManager->IsTruckOnScreen() == 0);
    if (!mayGo) return;
    if (change.stage == LaneChange::Stage::Planned) BeginSignalling();
    // BeginSignalling may just have dropped the change for want of a free lane.
    if (change.stage != LaneChange::Stage::Signalling) return;
    change.secondsLeft -= dt;
    if (change.secondsLeft < 0) BeginMoving();
}

void OpponentKinematics::BeginSignalling() {
    // The stage moves on before the broadcast below, since OnPauseChangeLaneUpdate cancels a
    // change that is still planned and would cancel this one as well.
    change.stage = LaneChange::Stage::Signalling;
    change.target = ChooseTargetLane();
    if (!change.forced) LevelRoot::Broadcast("OnPauseChangeLaneUpdate");
    if (change.target == road::kNoLane) return ResetChangeLane();
    // The arrow may be null on a model without that child; the car then changes lane without
    // blinking.
    change.blinker = change.target < currentLane ? arrowLeft : arrowRight;
    change.blinkSeconds = kBlinkSeconds;
}

void OpponentKinematics::BeginMoving() {
    change.stage = LaneChange::Stage::Moving;
    // Worked out before currentLane takes the target, or the difference would be zero. Two lanes
    // over gives 2 seconds.
    change.secondsLeft = static_cast<float>(std::abs(change.target - currentLane)) * kSecondsPerLane;
    // The car belongs to the new lane from this moment; Drive takes it across because it now
    // measures its offset from there.
    currentLane = change.target;
    // Gentler than the usual steering: against a grip of 16 it levels off at 5 units a second.
    sideAcc = kLaneChangeSideAcc;
}

// Toggles every 0.2 seconds, so a full blink lasts 0.4. It goes on through the move, until
// ResetChangeLane clears the blinker.
void OpponentKinematics::BlinkingArrowsUpdate(float dt) {
    if (!change.blinker) return;
    change.blinkSeconds -= dt;
    if (change.blinkSeconds >= 0) return;
    change.blinkSeconds = kBlinkSeconds;
    change.blinker->SetActive(!change.blinker->IsActiveSelf());
}

// Tries both sides, the left one first 51 times in 100. A free change is given up when both are
// blocked, but a forced one takes a neighbouring lane whatever is there, turning to the other side
// if the first would leave the road.
int OpponentKinematics::ChooseTargetLane() const {
    const int preferred = RandomSide(-1);
    for (const int side : {preferred, -preferred}) {
        if (const int lane = CheckLaneBySide(side); lane != road::kNoLane) return lane;
    }
    if (!change.forced) return road::kNoLane;
    const int side = RandomSide(1);
    return road::IsLane(currentLane + side) ? currentLane + side : currentLane - side;
}

// Walks outwards one lane at a time and stops at the first that is blocked, so the car does not
// cross an occupied lane. With 3 steps drawn and the second lane over taken, the answer is the
// first; if that one is blocked, kNoLane.
int OpponentKinematics::CheckLaneBySide(int side) const {
    const int steps = engine::Random().Int(1, road::kLaneCount);
    int reached = road::kNoLane;
    for (int step = 1; step <= steps; ++step) {
        const int lane = currentLane + side * step;
        if (!spawnManager->LaneIsFree(lane) || !CheckLaneByIndex(lane)) break;
        reached = lane;
    }
    return reached;
}

bool OpponentKinematics::CheckLaneByIndex(int lane) const {
    constexpr float kAimAhead = 6, kRayLength = 50;
    const Vec3 origin = Position() + Vec3(static_cast<float>(lane - currentLane), 1, 0);
    // The aim point serves as the direction: down the road, it is all but straight ahead.
    const engine::Ray ray{origin, origin + engine::kForward * kAimAhead};
    return !engine::Physics().CastRay(ray, kRayLength, engine::Shared<SharedByAllCars>().obstacleLayers);
}

void OpponentKinematics::ShiftLane(int delta) {
    // A push beyond the outermost lane leaves the lane as it is.
    currentLane = std::clamp(currentLane + delta, road::kFirstLane, road::kLastLane);
}

void OpponentKinematics::OnChangeLane(bool collDx) {
    // Until NoteArrival clears this, TakeSideHit does not push the car any further.
    isChangingLaneCollision = true;
    ShiftLane(collDx ? 1 : -1);
}

void OpponentKinematics::OnChangeLaneBadGuy(int deltaLane) {
    // If no lane can be taken the car is still in its own, and the next NoteArrival reports the
    // change as ended, so the police are not left waiting.
    isChangingLane = true;
    // From an edge lane there is just one way to go, so the wish and the traffic are both passed
    // over.
    if (currentLane == road::kFirstLane) return ShiftLane(1);
    if (currentLane == road::kLastLane) return ShiftLane(-1);
    if (deltaLane == 0) deltaLane = RandomSide(-1);
    for (const int delta : {deltaLane, -deltaLane}) {
        if (spawnManager->LaneIsFree(currentLane + delta)) return ShiftLane(delta);
    }
}
