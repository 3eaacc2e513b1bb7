/*
 * Runs a police car's encounter as a state machine that steers `OpponentKinematics` through the
 * pace it sets. On each physics step the car looks for obstacles, measures its lead over the
 * player along z and lets the current state act on it. The usual path is `Approaching`, perhaps
 * `WaitingMyTurn`, then `KeepDistance`, `GoAway` and `CanBeDestroyed`; a blast cuts it short
 * through `DectivatePolice`. Cars of a group hand the turn on by a message to the spawn manager.
 * Road blocks skip all of this and just wait to be hit or left behind.
 */
#include "run/enemies/police_behaviour.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_sounds.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/vehicle_utils.h"

ENGINE_TYPE(PoliceBehaviour);
ENGINE_ENUM(PoliceBehaviour::EnemyState, Approaching, KeepDistance, GoAway, CanBeDestroyed, WaitingMyTurn);
ENGINE_ENUM(PoliceBehaviour::EnterStyle, FromBehind, FromFront);

namespace {

using engine::Vec3;
using Pace = PoliceBehaviour::Pace;

// Acceleration first, then top speed in km/h. Dropping back works by a top speed of 50, which lets
// the player pass; driving off uses 280 to get out of a stopping player's way.
constexpr Pace kOvertaking{15, 380}, kCruising{5, 140}, kDroppingBack{70, 50}, kDrivingOff{90, 280},
    kPullingAhead{20, 380};
constexpr float kWaitingSpeedShare = 0.8f;
constexpr float kLightDrag = 0.1f, kHeavyDrag = 0.3f;

// Metres ahead of the player.
constexpr std::array<float, 3> kLeadByPlace{50, 30, 20};
// Taken off `keepDistance` for a car that comes from behind, so it settles in before it reaches
// its place. Leads of 50, 30 and 20 count as reached at 30, 10 and 0.
constexpr float kArrivalMargin = 20;
constexpr float kLostBehind = -30, kDrivenOffAhead = 200, kLostAhead = 250;
constexpr float kWaitingSlack = 1.5f;
constexpr float kThrownClearHeight = 10;

// Looking for obstacles, in metres.
constexpr Vec3 kEyeOffset{0, 1, 3.4f};
constexpr float kSlowLook = 4, kFastLook = 15, kOncomingLook = 100, kSideLook = 20;
constexpr float kSideOffset = 3.33f;
constexpr float kFastKmh = 250;

// The normal must lie within about 26 degrees of the x axis, since cos 26° is roughly 0.9, for a
// hit to count as one from the side.
constexpr float kSideHitNormalX = 0.9f;
constexpr float kBlastSpeed = 30, kBlastRadius = 2, kBlastLift = 3;

void Say(QuorvelSounds::Speech speech) {
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlaySpeech(speech);
}

void SwitchSiren(engine::Ref<engine::AudioSource> siren, bool on) {
    const auto sounds = QuorvelSoundsManager::Instance();
    if (!siren || !sounds) return;
    if (on) {
        sounds->PlaySource(siren);
    } else {
        sounds->StopSource(siren);
    }
}

// The result is an index into `policeMaterials`, so Europe gives 2. A place that isn't in the list
// gives nothing, and the car keeps the material it has.
std::optional<std::size_t> LiveryOf(QuorvelEnvironment::Environments place) {
    using enum QuorvelEnvironment::Environments;
    constexpr std::array kLiveryOrder{NY, Asia, Europe, USA};  // That of `policeMaterials` in the scene data.
    const auto found = std::ranges::find(kLiveryOrder, place);
    return found == kLiveryOrder.end() ? std::nullopt : std::optional<std::size_t>(found - kLiveryOrder.begin());
}

}  // namespace

void PoliceBehaviour::Describe(engine::TypeBuilder<PoliceBehaviour>& type) {
    using Self = PoliceBehaviour;
    // After `OpponentKinematics`, whose configured speeds this saves and replaces at creation.
    type.ScriptOrder(1)
        .Field("policeCarDestroyed", &Self::policeCarDestroyed)
        .Field("enterStyle", &Self::enterStyle)
        .Field("behaviour", &Self::behaviour)
        .Field("keepDistance", &Self::keepDistance)
        .Field("lifeTime", &Self::lifeTime)
        .Field("clampSpeedAt", &Self::clampSpeedAt)
        .Field("policeLights", &Self::policeLights)
        .Field("shadow", &Self::shadow)
        .Field("policeMaterials", &Self::policeMaterials)
        .Field("ignoreLayers", &Self::ignoreLayers)
        .Method("Initialize", &Self::Initialize)
        .Method("InitializeDistance", &Self::InitializeDistance)
        .Method("ActivatePolice", &Self::ActivatePolice)
        .Method("DectivatePolice", &Self::DectivatePolice)
        .Method("ResetBadGuy", &Self::ResetBadGuy)
        .Method("OnChangeLaneEnd", &Self::OnChangeLaneEnd);
}

void PoliceBehaviour::OnCreate() {
    rb = GetComponent<engine::Body>();
    opponentK = GetComponent<OpponentKinematics>();
    // A road block is made from the police car's template, and must not drive off.
    if (opponentK && behaviour == ObjectType::RoadBlock) opponentK->SetEnabled(false);
    // Added to the layers set in the scene data. The ray casts pass the inverse of this mask, so
    // whatever is named here can't count as an obstacle.
    ignoreLayers = ignoreLayers | engine::LayerMask::Named({"Ignore Raycast", "Blocks", "Bonus", "Player"});

    const engine::SceneObject& managers = *FindGameplayManagers();
    gameplayManager = QuorvelGameplay::Instance();
    spawnManager = managers.GetComponent<QuorvelSpawnManager>();
    enemiesManager = managers.GetComponent<QuorvelEnemiesManager>();
    // This and `Initialize` both use `gameplayManager`, so they have to follow the lookups above.
    ApplyLivery();
    Initialize(false);
}

void PoliceBehaviour::ApplyLivery() {
    const auto livery = LiveryOf(gameplayManager->GetComponent<QuorvelEnvironment>()->currentEnvironment);
    const auto body = Owner().FindChild("police_car");
    if (!livery || *livery >= policeMaterials.size() || !body) return;
    if (const auto paint = body->GetComponentInChildren<engine::Visual>()) paint->SetMaterial(policeMaterials[*livery]);
}

void PoliceBehaviour::OnEnable() {
    countedOut = false;
    if (behaviour != ObjectType::RoadBlock) return;
    // The pool resets only the cars that drive, and this one may have been blown up the last time.
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    // `BlowUp` lifts the freeze so that the wreck can fly; here the road block is pinned to its
    // height and rotation again.
    rb->SetFrozen(engine::Freeze::PositionY | engine::Freeze::Rotation);
}

void PoliceBehaviour::OnFirstFrame() {
    // This finds the particle system and the siren. Until then `StartPoliceLights` does nothing,
    // so a car that `OnCreate` set up to come from behind gets its lights here.
    ResetPoliceLights();
    if (shadow) shadow->SetActive(true);
    isNowSuperable = false;
    if (behaviour == ObjectType::RoadBlock || ComesFromBehind()) StartPoliceLights(true);
}

void PoliceBehaviour::Initialize(bool updateGameplay) {
    state = EnemyState::Approaching;
    isNowSuperable = countedOut = false;
    // The configured speeds must be saved before `SetPace` replaces them below; `ResetBadGuy` puts
    // them back.
    if (opponentK) badGuyBackupValues = Pace{opponentK->forwardAcc, opponentK->maxSpeed};
    if (ComesFromBehind()) {
        SetPace(kOvertaking);
        StartPoliceLights(true);
    } else {
        SetPace(kCruising);
        ResetPoliceLights();
    }
    gameplayManager->SetIsBadGuyActive(updateGameplay);
}

void PoliceBehaviour::InitializeDistance(int place) {
    // A place outside 0 to 2 leaves `keepDistance` as it was.
    if (place >= 0 && place < std::ssize(kLeadByPlace)) keepDistance = kLeadByPlace[place];
}

void PoliceBehaviour::ActivatePolice() {
    if (!ComesFromBehind()) Say(QuorvelSounds::Speech::PoliceEnter);
    // A car that is level with the player or behind stays in its state and gets no turn, although
    // one met from the front has already been announced.
    if (Lead() <= 0) return;
    state = EnemyState::KeepDistance;
    MatchPlayerPace();
    lifeTimer = lifeTime;
    StartPoliceLights(true);
}

void PoliceBehaviour::DectivatePolice() {
    state = EnemyState::Approaching;
    // Sets the flag and reads its old value in one go, so a second call in the same appearance
    // sends nothing. `Initialize` and `OnEnable` clear it.
    if (std::exchange(countedOut, true)) return;
    enemiesManager->Owner().Send("OnEndPoliceCar");
    if (behaviour != ObjectType::RoadBlock) PassTurn();
}

void PoliceBehaviour::ResetBadGuy() {
    isChangingLane = false;
    gameplayManager->SetIsBadGuyActive(false);
    // Taking the saved pace out empties it, so a second reset without a new `Initialize` leaves
    // the speeds alone.
    if (const auto saved = std::exchange(badGuyBackupValues, std::nullopt)) SetPace(*saved);
    state = EnemyState::Approaching;
    LevelRoot::Instance()->Root().Broadcast("RestartEnemiesManager", false);
}

void PoliceBehaviour::ResetPoliceLights() {
    if (!policeLights) return;
    if (shadow) shadow->SetActive(true);
    policeLightsParticles = policeLights->GetComponent<engine::ParticleSystem>();
    policeSound = GetComponent<engine::AudioSource>();
    // `StartPoliceLights` returns early without a particle system, so the siren is switched off
    // here as well.
    SwitchSiren(policeSound, false);
    StartPoliceLights(false);
}

void PoliceBehaviour::StartPoliceLights(bool on) {
    if (!policeLightsParticles) return;
    if (on) {
        // Clearing first removes the particles left from an earlier run, so the lights start
        // afresh.
        policeLightsParticles->Clear();
        policeLightsParticles->Play();
    } else {
        policeLightsParticles->Stop();
    }
    SwitchSiren(policeSound, on);
}

float PoliceBehaviour::Lead() {
    // The road runs along z. `playerKin` must have been found before this is called.
    return Owner().Position().z - playerKin->Owner().Position().z;
}

void PoliceBehaviour::SetPace(Pace pace) {
    if (opponentK) opponentK->SetupBadGuyParameters(pace.acceleration, pace.topSpeedKmh);
}

void PoliceBehaviour::MatchPlayerPace() {
    SetPace({playerKin->ForwardAcceleration(), playerKin->CurrentSpeed()});
}

void PoliceBehaviour::OnPhysicsStep() {
    if (!playerKin.Find()) return;
    if (behaviour == ObjectType::RoadBlock) return StandAsRoadBlock();

    if (!isChangingLane) AvoidObstacles();
    // Takes precedence over the state the car was in, so one that was waiting or holding its lead
    // drives off too. The test on `GoAway` keeps the pace from being set again on every step.
    if (playerKin->PlayerIsStopping() && state != EnemyState::GoAway) {
        state = EnemyState::GoAway;
        SetPace(kDrivingOff);
    }

    const float lead = Lead();
    switch (state) {
        case EnemyState::Approaching: Approach(lead); break;
        case EnemyState::KeepDistance: HoldLead(lead); break;
        case EnemyState::WaitingMyTurn: WaitForTurn(lead); break;
        case EnemyState::GoAway:
            // Two ways out: a car that drives off is done at 200 m ahead, one that drops back at
            // 30 m behind.
            if (lead > kDrivenOffAhead || lead < kLostBehind) Retire();
            break;
        case EnemyState::CanBeDestroyed: break;
    }

    if (ComesFromBehind() && lead > 0) isNowSuperable = true;
    // A car that comes from behind may begin more than 30 m back, and without `isNowSuperable` it
    // would be retired before it had caught up. One met from the front is checked from the start.
    if ((!ComesFromBehind() || isNowSuperable) && (lead < kLostBehind || lead > kLostAhead)) Retire();
}

void PoliceBehaviour::StandAsRoadBlock() {
    // Nobody initialises a road block, so one that is used again lights up by itself.
    if (!countedOut && policeLightsParticles && !policeLightsParticles->IsPlaying()) StartPoliceLights(true);
    if (policeSound && !policeSound->IsPlaying()) SwitchSiren(policeSound, true);

    const float height = Owner().Position().y - playerKin->Owner().Position().y;
    // It stays until the player is more than 30 m past it or a blast has thrown it more than 10 m
    // above the player; then it goes back to the pool.
    if (Lead() >= kLostBehind && height <= kThrownClearHeight) return;
    QuorvelObjectsPool& pool = *QuorvelObjectsPool::Instance();
    pool.NotifyDestroyingExplosion(Owner());
    pool.NotifyDestroyingParent(Owner(), ObjectType::RoadBlock);
}

void PoliceBehaviour::AvoidObstacles() {
    const int lane = opponentK->CurrentLane();
    float look = rb->Velocity().z * VehicleUtils::ToKmh > kFastKmh ? kFastLook : kSlowLook;
    // Oncoming traffic closes in much faster, so in a lane of the wrong direction the look ahead
    // is 100 m whatever the speed.
    if (gameplayManager->IsInWrongDirection(lane)) look = kOncomingLook;

    const Vec3 eye = Owner().Position() + kEyeOffset;
    const auto hit = engine::Physics().CastRay({eye, engine::kForward}, look, ~ignoreLayers);
    // Another police car ahead is no reason to change lanes.
    if (!hit || hit->object->GetComponent<PoliceBehaviour>()) return;

    const bool prefersLeft = engine::Random().Int(0, 100) <= 50;
    // Picks a side at random, except in the outer lanes: the first lane has nothing to its left
    // and the last nothing to its right.
    const bool leftFirst = (prefersLeft && lane != road::kFirstLane) || lane == road::kLastLane;
    // The pair holds values for `right`. With `leftFirst` true it reads false, true: left is tried
    // first, then right. If both sides are blocked nothing is sent, and the next step looks again.
    for (const bool right : {!leftFirst, leftFirst}) {
        if (CheckLaneBySide(right, eye, eye + engine::kForward * look)) continue;
        // Stops the search for obstacles until `OnChangeLaneEnd` reports that the move is over;
        // otherwise the next step could order another.
        isChangingLane = true;
        Owner().Send("OnChangeLaneBadGuy", right ? 1 : -1);
        return;
    }
}

bool PoliceBehaviour::CheckLaneBySide(bool isRightLane, Vec3 startPos, Vec3 endPos) const {
    const Vec3 offset = engine::kRight * (isRightLane ? kSideOffset : -kSideOffset);
    // The end point serves as the direction: any way down the road, that is as good as straight ahead.
    return engine::Physics().CastRay({startPos + offset, endPos + offset}, kSideLook, ~ignoreLayers).has_value();
}

void PoliceBehaviour::Approach(float lead) {
    // With a `keepDistance` of 30, a car from behind has arrived once it leads by more than 10 m,
    // and one met from the front once the gap has shrunk below 30 m.
    const bool arrived = ComesFromBehind() ? lead > keepDistance - kArrivalMargin : lead < keepDistance;
    if (!arrived) {
        // A player who uses the turbo before the car has arrived escapes it: the car gives up and
        // drops back.
        if (!playerKin->TurboOn()) return;
        state = EnemyState::GoAway;
        SetPace(kDroppingBack);
    } else if (!ComesFromBehind() || isMyTurn == 0) {
        ActivatePolice();
    } else {
        // The car stays in this state until `ActivatePolice` is called from outside, unless it
        // drives off or is lost first.
        state = EnemyState::WaitingMyTurn;
        MatchPlayerPace();
    }
}

void PoliceBehaviour::HoldLead(float lead) {
    // Beyond its place the car gets more drag, which lets the player close the gap again.
    rb->SetDrag(lead <= keepDistance ? kLightDrag : kHeavyDrag);
    const float playerKmh = playerKin->PlayerRigidbody()->Velocity().z * VehicleUtils::ToKmh;
    // Set anew on every step to follow the player's speed. The clamp turns a backward motion into
    // 0 and stops at `clampSpeedAt`.
    SetPace({playerKin->ForwardAcceleration(), engine::Clamp(playerKmh, 0.0f, clampSpeedAt)});

    lifeTimer -= engine::Time().Delta();
    if (lifeTimer >= 0) return;
    state = EnemyState::GoAway;
    SetPace(kDroppingBack);
    // The turn passes on as soon as the car starts to drop back, so the next one needn't wait
    // until it is out of sight.
    PassTurn();
}

void PoliceBehaviour::WaitForTurn(float lead) {
    rb->SetDrag(lead <= kWaitingSlack * keepDistance ? kLightDrag : kHeavyDrag);
    // With a `keepDistance` of 30, the car speeds up below 30 m, unless the player uses the turbo.
    // Otherwise it does 80% of the player's speed, 160 for 200 km/h, and so slips back; past 45 m
    // the heavier drag helps.
    if (lead < keepDistance && !playerKin->TurboOn()) return SetPace(kPullingAhead);
    const float kmh = kWaitingSpeedShare * playerKin->CurrentSpeed();
    SetPace({playerKin->ForwardAcceleration(), engine::Clamp(kmh, 0.0f, clampSpeedAt)});
}

void PoliceBehaviour::Retire() {
    // `CanBeDestroyed` now returns true, which tells others that the car has finished.
    state = EnemyState::CanBeDestroyed;
    ResetPoliceLights();
    PassTurn();
}

void PoliceBehaviour::PassTurn() {
    if (ComesFromBehind()) spawnManager->Owner().Send("ActivateNextPoliceCar", isMyTurn);
}

void PoliceBehaviour::OnContactBegin(const engine::Contact& contact) {
    if (countedOut || !PlayerCarLink::HasPlayerTag(*contact.object)) return;
    // A police car survives being hit from the front or the back; a road block goes up whatever
    // the direction.
    if (std::abs(contact.Normal().x) < kSideHitNormalX && behaviour != ObjectType::RoadBlock) return;
    engine::SceneObject& level = LevelRoot::Instance()->Root();
    // These mission events are sent for a collision, but not when `OnTriggerEnter` causes the
    // blast.
    level.Broadcast("OnDestroyspecificCar", OpponentKinematics::OpponentId::TrafficPolice);
    level.Broadcast("OnGenericMissionEvent", QuorvelSingleRunMissions::MissionType::DestroyTraffic);
    BlowUp();
}

void PoliceBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!countedOut && PlayerCarLink::HasPlayerTag(other.Owner())) BlowUp();
}

void PoliceBehaviour::BlowUp() {
    if (policeCarDestroyed) policeCarDestroyed->RaiseEvent();
    Say(QuorvelSounds::Speech::BadGuy);
    // Centred just ahead of the car, so it is thrown back and up. A velocity change takes no
    // account of mass, so heavy and light cars fly alike.
    rb->AddExplosionForce(kBlastSpeed, Owner().Position() + Owner().Forward(), kBlastRadius, kBlastLift,
                          engine::ForceMode::VelocityChange);
    rb->SetFrozen(engine::Freeze::None);
    if (opponentK) opponentK->SetIsExploded(true);
    ResetPoliceLights();
    if (shadow) shadow->SetActive(false);
    // Sets `countedOut`, which makes both contact handlers ignore further touches of the wreck.
    DectivatePolice();
}
