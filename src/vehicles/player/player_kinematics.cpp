// The car's set-up, its boosts and the course of a run. Steering and speed are in player_kinematics_driving.cpp, and
// what the road does to the car in player_kinematics_hazards.cpp.

#include "vehicles/player/player_kinematics.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/special_vehicle_stats.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "run/spawning/quorvel_utils.h"
#include "run/spawning/road.h"
#include "services/sound/quorvel_sounds.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/track/neverending_player.h"

using engine::Freeze;
using engine::Ref;
using engine::Vec3;

namespace {

// Physics may move the car along x and z, but cannot lift, sink or turn it.
constexpr Freeze kOnTheRoad = Freeze::PositionY | Freeze::Rotation;
constexpr float kStartVelocity = 60;
constexpr float kStartLineZ = 20;
constexpr float kLastTwistImpulse = 10;

}  // namespace

ENGINE_TYPE(PlayerKinematics);

void PlayerKinematics::Describe(engine::TypeBuilder<PlayerKinematics>& type) {
    using Car = PlayerKinematics;
    // ReadTuning overwrites the ranges, sideAcc, limitMaxSpeed, forwardAcc and initialMaxSpeed on
    // the first frame, so values given to those fields by content do not last beyond it.
    type.Field("carId", &Car::carId)
        .Field("CarStats", &Car::CarStats)
        .Field("SpecialVehicleStatsStats", &Car::SpecialVehicleStatsStats)
        .Field("OnRunOver", &Car::OnRunOver)
        .Field("analogicInput", &Car::analogicInput)
        .Field("forceOnLane", &Car::forceOnLane)
        .Field("forwardAccMin", &Car::forwardAccMin)
        .Field("forwardAccMax", &Car::forwardAccMax)
        .Field("forwardAcc", &Car::forwardAcc)
        .Field("maxSpeedMin", &Car::maxSpeedMin)
        .Field("maxSpeedMax", &Car::maxSpeedMax)
        .Field("initialMaxSpeed", &Car::initialMaxSpeed)
        .Field("limitMaxSpeed", &Car::limitMaxSpeed)
        .Field("resistanceMin", &Car::resistanceMin)
        .Field("resistanceMax", &Car::resistanceMax)
        .Field("turboSpeedMin", &Car::turboSpeedMin)
        .Field("turboSpeedMax", &Car::turboSpeedMax)
        .Field("sideAcc", &Car::sideAcc)
        .Field("forwardAccTurbo", &Car::forwardAccTurbo)
        .Field("backwardAcc", &Car::backwardAcc)
        .Field("maxSpeedInc", &Car::maxSpeedInc)
        .Field("grip", &Car::grip)
        .Field("laneDelta", &Car::laneDelta)
        .Field("laneDelta2", &Car::laneDelta2)
        .Field("sideAcc2", &Car::sideAcc2)
        .Field("planeSideAcc", &Car::planeSideAcc)
        .Field("planeSideAcc2", &Car::planeSideAcc2)
        .Field("rotCoeff", &Car::rotCoeff)
        .Field("minSideAccRatio", &Car::minSideAccRatio)
        .Field("maxSideAccRatio", &Car::maxSideAccRatio)
        .Field("startSideAccLane", &Car::startSideAccLane)
        .Field("endSideAccLane", &Car::endSideAccLane);
    // The names must match the messages exactly; the arrow messages, for one, come from
    // PlayerInputs. Some of these methods are also called directly within the class, and such a
    // call does not reach the methods of the same name on other components.
    type.Method("OnLeftInputDown", &Car::OnLeftInputDown)
        .Method("OnLeftInputUp", &Car::OnLeftInputUp)
        .Method("OnRightInputDown", &Car::OnRightInputDown)
        .Method("OnRightInputUp", &Car::OnRightInputUp)
        .Method("OnTurboActive", &Car::OnTurboActive)
        .Method("OnTurboUpdate", &Car::OnTurboUpdate)
        .Method("OnSlipstreamActive", &Car::OnSlipstreamActive)
        .Method("OnShieldActive", &Car::OnShieldActive)
        .Method("OnEquipBooster", &Car::OnEquipBooster)
        .Method("OnCollisionProtectionActivation", &Car::OnCollisionProtectionActivation)
        .Method("SetTurboFxSize", &Car::SetTurboFxSize)
        .Method("OnTruckLateralcollision", &Car::OnTruckLateralcollision)
        .Method("OnMineCollision", &Car::OnMineCollision)
        .Method("OnShooterDamage", &Car::OnShooterDamage)
        .Method("OnHelicopterDamage", &Car::OnHelicopterDamage)
        .Method("ActivateCollisionSparks", &Car::ActivateCollisionSparks)
        .Method("OnEnterCentralMud", &Car::OnEnterCentralMud)
        .Method("OnExitCentralMud", &Car::OnExitCentralMud)
        .Method("OnTruckEnter", &Car::OnTruckEnter)
        .Method("StartLifting", &Car::StartLifting)
        .Method("CompleteJump", &Car::CompleteJump)
        .Method("OnFlyingEnded", &Car::OnFlyingEnded)
        .Method("FastEndJump", &Car::FastEndJump)
        .Method("OnStartGame", &Car::OnStartGame)
        .Method("ShiftPlayerForward", &Car::ShiftPlayerForward)
        .Method("OnStartPlayerRun", &Car::OnStartPlayerRun)
        .Method("OnStartRunning", &Car::OnStartRunning)
        .Method("RaceStarted", &Car::RaceStarted)
        .Method("OnTimeEnded", &Car::OnTimeEnded)
        .Method("OnCheckpointEnter", &Car::OnCheckpointEnter)
        .Method("OnTimeEndedForReal", &Car::OnTimeEndedForReal)
        .Method("OnDead", &Car::OnDead)
        .Method("PlayerIsResurrected", &Car::PlayerIsResurrected)
        .Method("OnGameover", &Car::OnGameover)
        .Method("OnReset", &Car::OnReset)
        .Method("OnChangePlayerCar", &Car::OnChangePlayerCar)
        .Method("ResumeInStoppingState", &Car::ResumeInStoppingState);
}

void PlayerKinematics::OnCreate() {
    draft = GetComponent<PlayerDraft>();
    // The call to PlayerRigidbody also fills rb, which later methods use directly without a check.
    if (!PlayerRigidbody() || !draft) engine::Fail("a player's car needs a Body and a PlayerDraft");
}

void PlayerKinematics::OnFirstFrame() {
    environmentManager = GameplayManager()->GetComponent<QuorvelEnvironment>();
    // Must come before the lines below: it sets initialMaxSpeed, and it makes forwardAcc anew,
    // which would undo the braking sign.
    ReadTuning();
    maxSpeed = initialMaxSpeed;
    distance = 0;
    prevLane = currentLane;
    isOnAir = false;

    // A car that arrives while the run is already stopping goes on braking, at the speed handed
    // over to it. That speed is used once and then cleared.
    if (isStopping) {
        forwardAcc = -std::abs(forwardAcc);
        rb->SetVelocity(Owner().Forward() * std::exchange(playerOldSpeed, 0.0f));
    }
    if (GameplayManager()->CurrentSpecialCar() != config::CarId::None) Scores()->ResetScoreMultiplier();
    // Clears the request as it reads it, so the turbo is started only once.
    if (std::exchange(startInTurbo, false)) GameplayManager()->ActivateTurbo();
}

void PlayerKinematics::ReadTuning() {
    const std::string_view kind = QuorvelGameplay::IsSpecialCar(carId) ? "special_vehicles" : "player";
    const PhysicParameters& physics = QuorvelDataLoader::Instance()->GetPlayerPhysicData(kind);
    const auto readRange = [kind](const std::vector<float>& range, float& low, float& high) {
        // Entries after the second are ignored, but a range with fewer than two stops the set-up.
        if (range.size() < 2) engine::Fail("car_physics of \"{}\" needs a [min, max] for each stat", kind);
        low = range[0];
        high = range[1];
    };
    readRange(physics.acceleration, forwardAccMin, forwardAccMax);
    readRange(physics.maxSpeed, maxSpeedMin, maxSpeedMax);
    readRange(physics.resistance, resistanceMin, resistanceMax);
    readRange(physics.turboSpeed, turboSpeedMin, turboSpeedMax);
    sideAcc = physics.sideAcceleration;
    limitMaxSpeed = physics.limitMaxSpeed;

    // The ranges must be filled by now, as the upgrade levels are turned into values between them.
    // Without CarStats the car counts as level 0 and gets the low end of each.
    forwardAcc = GetDataFromPlayerDataIndex(PlayerDataType::Acceleration, CarStats ? CarStats->Acceleration() : 0);
    initialMaxSpeed = GetDataFromPlayerDataIndex(PlayerDataType::MaxSpeed, CarStats ? CarStats->MaxSpeed() : 0);
    turboSpeed = GetDataFromPlayerDataIndex(PlayerDataType::TurboSpeed, CarStats ? CarStats->TurboSpeed() : 0);
}

float PlayerKinematics::GetDataFromPlayerDataIndex(PlayerDataType type, int level) const {
    // Level 0 gives the low end and kTopLevel the high end. The cast keeps the fraction for the
    // levels between. As the interpolation is not clamped, a level above the top goes past the
    // high end.
    const float share = static_cast<float>(level) / kTopLevel;
    switch (type) {
        case PlayerDataType::Acceleration: return engine::LerpUnclamped(forwardAccMin, forwardAccMax, share);
        case PlayerDataType::MaxSpeed: return engine::LerpUnclamped(maxSpeedMin, maxSpeedMax, share);
        case PlayerDataType::Resistance: return engine::LerpUnclamped(resistanceMin, resistanceMax, share);
        case PlayerDataType::TurboSpeed: return engine::LerpUnclamped(turboSpeedMin, turboSpeedMax, share);
    }
    return 0;
}

float PlayerKinematics::SecondsLostToHit() const {
    // Unlike the other stats, a car without CarStats counts here as fully upgraded, so it gets
    // resistanceMax.
    return GetDataFromPlayerDataIndex(PlayerDataType::Resistance, CarStats ? CarStats->Resistance() : kTopLevel);
}

void PlayerKinematics::OnFrame() {
    // Skips one frame, so distance and direction are first worked out on the second.
    if (std::exchange(firstFrame, false)) return;

    // Measured along z from where the race started: a start at 20 and a car at 170 give 150. A car
    // that is braking after time ran out still gains distance.
    if (GameplayManager()->Gameplaystarted() || isStopping) distance = rb->Position().z - startDistance.z;
    UpdateWrongDirection();
    if (collisionProtectionTimer >= 0) {
        collisionProtectionTimer -= TimeManager::Master().DeltaTime();
        // Runs once, when the timer passes below zero. If a turbo is on, that call changes
        // nothing, and the end of the turbo starts a new protection.
        if (collisionProtectionTimer < 0) OnCollisionProtectionActivation(false);
    }
}

void PlayerKinematics::UpdateWrongDirection() {
    const bool wrong = GameplayManager()->IsInWrongDirection(currentLane);
    // Acts only on a change, so staying in the wrong lane raises the multiplier once and not every
    // frame.
    if (std::exchange(wrongDirection, wrong) == wrong) return;
    if (wrong) {
        Scores()->IncreaseWrongDirectionMultiplier();
    } else {
        Scores()->ResetWrongDirectionMultiplier();
    }
}

// Neighbours. Messages reach a new car before its first frame, so each is found on demand.

Ref<engine::Body> PlayerKinematics::PlayerRigidbody() const {
    // Found on first use and then kept; the getters below work in the same way.
    if (!rb) rb = GetComponent<engine::Body>();
    return rb;
}

Ref<QuorvelGameplay> PlayerKinematics::GameplayManager() const {
    if (!gameplayManager) {
        gameplayManager = QuorvelGameplay::Instance();
    }
    return gameplayManager;
}

Ref<NeverendingPlayer> PlayerKinematics::Locator() const {
    if (!playerData) playerData = GetComponent<NeverendingPlayer>();
    return playerData;
}

Ref<UISharedData> PlayerKinematics::Scores() const {
    if (!uiSharedData) uiSharedData = UISharedData::Find();
    return uiSharedData;
}

Ref<engine::SceneObject> PlayerKinematics::CameraObject() const {
    if (!camera) camera = engine::FindWithTag("MainCamera");
    return camera;
}

void PlayerKinematics::SendToCamera(engine::Name message, const engine::Value& argument) const {
    // CameraObject fills camera, which is why it can be used right after the check. Without a main
    // camera the message is dropped.
    if (CameraObject()) camera->Send(message, argument);
}

bool PlayerKinematics::InSpecialCar() const {
    return GameplayManager()->IsSpecialCarActive();
}

Vec3 PlayerKinematics::TokenTangent() const {
    return Locator()->TokenTangent();
}

float PlayerKinematics::TokenTrasversal() const {
    return Locator()->TokenTrasversal();
}

float PlayerKinematics::Speed() const {
    // Only the part along the world's z, negative when the car moves backwards; sideways motion
    // does not count.
    return PlayerRigidbody()->Velocity().z;
}

void PlayerKinematics::SetSpeed(float velocity) {
    // Keeps the sideways and vertical velocity, so that changing the pace does not disturb
    // steering.
    rb->SetVelocity({rb->Velocity().x, rb->Velocity().y, velocity});
}

void PlayerKinematics::SetSolid(bool solid) {
    // A car that is not solid has its collider turned into a trigger.
    GetComponent<engine::Collider>()->SetTrigger(!solid);
}

// Boosts

void PlayerKinematics::OnTurboActive(bool active) {
    SendToCamera("OnTurboCameraEvent", active);
    if (active) {
        // Read before RemovePreviousEffects clears shieldOn. If a second turbo starts during the
        // first, shieldOn is already false, and the second half of the condition keeps the shield
        // that was put aside. With no turbo running, an old note is dropped.
        backupShieldOn = shieldOn || (turboOn && backupShieldOn);
        Scores()->ResetScoreMultiplier();
    }
    // Must come before turboRatio is set, because ending a slipstream sets that to 0 and would
    // cancel the new turbo.
    RemovePreviousEffects();
    turboOn = active;
    turboRatio = active ? 1 : 0;
    Owner().Send("ActivateTurboFx", active);

    if (active) {
        // A normal car is not solid for the length of the turbo; a special car's collider is left
        // alone.
        if (!InSpecialCar()) SetSolid(false);
        return;
    }
    // The car does not turn solid at once, but first gets the usual time of protection. turboOn is
    // already false here, so the end of that time will be accepted.
    if (!InSpecialCar()) OnCollisionProtectionActivation(true);
    GameplayManager()->EndExtendGameplay();
    // Also relies on turboOn being false, or OnShieldActive would only put the shield aside again.
    if (std::exchange(backupShieldOn, false)) OnShieldActive(true);
}

void PlayerKinematics::RemovePreviousEffects() {
    // Each is ended only if it is on, so their effects get no needless messages.
    if (slipstreamOn) OnSlipstreamActive(false);
    if (shieldOn) OnShieldActive(false);
}

void PlayerKinematics::OnSlipstreamActive(bool active) {
    slipstreamOn = active;
    // The turbo uses the same ratio, so the two must not overlap; OnTurboActive ends a slipstream
    // first.
    turboRatio = active ? 1 : 0;
    Owner().Send("ActivateSlipstreamFx", active);
}

void PlayerKinematics::OnShieldActive(bool active) {
    Owner().Send("ActivateShieldFx", active);
    // A shield gained during a turbo shows its effect now, but its mass waits until the turbo
    // ends.
    if (active && turboOn) {
        backupShieldOn = true;
        return;
    }
    shieldOn = active;
    if (InSpecialCar()) return;

    // The mass is saved only while finite. A second shield on top of the first would otherwise
    // save infinity, and the car could never get its own mass back.
    if (active && std::isfinite(PlayerRigidbody()->Mass())) backupPlayerMass = rb->Mass();
    PlayerRigidbody()->SetMass(active ? engine::kInfinity : backupPlayerMass);
}

void PlayerKinematics::OnEquipBooster(config::BoosterType type) {
    if (type == config::BoosterType::Shield) OnShieldActive(true);
}

void PlayerKinematics::OnCollisionProtectionActivation(bool active) {
    // While a turbo is on, the car must stay a trigger, so the end of protection is ignored.
    if (!active && turboOn) return;
    collisionProtectionTimer = active ? GameplayManager()->CollisionProtectionTime() : kOff;
    SetSolid(!active);
}

// The course of a run

void PlayerKinematics::OnStartGame() {
    isRunning = true;
    isStopping = isDead = false;
    // Forgets arrows still held from before, so the new run does not begin by steering.
    inputLeft = inputRight = {};
    turboOn = slipstreamOn = false;
    turboRatio = 0;
    avoidFrequentCollisionTime = kOff;
    currentLane = prevLane = road::kMiddleLane;
    maxSpeed = initialMaxSpeed;

    Owner().SetPose(Vec3(), engine::Quat());
    rb->SetVelocity(engine::kForward * kStartVelocity);
    // The car is held in place until OnStartPlayerRun frees it.
    rb->SetFrozen(Freeze::All);
    Owner().Send("ActivateTurboFx", false);
}

void PlayerKinematics::ShiftPlayerForward() {
    // The move to the start line must not count as distance driven.
    distance = 0;
    Owner().SetPosition(engine::kForward * kStartLineZ);
}

void PlayerKinematics::OnStartPlayerRun() {
    rb->SetFrozen(kOnTheRoad);
}

void PlayerKinematics::OnStartRunning() {
    // Undoes the negative sign that OnTimeEnded uses for braking.
    forwardAcc = std::abs(forwardAcc);
    Owner().Send("ActivateTurboFx", false);
}

void PlayerKinematics::RaceStarted() {
    // The zero point of distance, so the car must already stand where the race begins.
    startDistance = Owner().Position();
    isJumping = false;
    keepSpeedTimer = kOff;
}

void PlayerKinematics::OnTimeEnded() {
    // Ending the turbo also ends a slipstream, so the next check matters only when there was no
    // turbo. A shield that was put aside comes back here.
    if (turboOn) OnTurboActive(false);
    if (slipstreamOn) OnSlipstreamActive(false);
    Scores()->ResetScoreMultiplier();
    isStopping = true;
    // Braking is the same acceleration with its sign turned. Taking the absolute value first makes
    // a second call harmless: 12 becomes -12 and stays -12. During a jump the sign is left as it
    // is.
    if (!isJumping) forwardAcc = -std::abs(forwardAcc);
    LevelRoot::Broadcast("OnTurboEnd");
    LevelRoot::Broadcast("OnTruckTurboEnd");
}

void PlayerKinematics::OnCheckpointEnter() {
    // Reaching a checkpoint while braking lets the car accelerate again; otherwise nothing
    // changes.
    if (std::exchange(isStopping, false)) forwardAcc = std::abs(forwardAcc);
}

void PlayerKinematics::OnTimeEndedForReal() {
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlaySpeech(QuorvelSounds::Speech::TimeEnd);
    // The sign is put right now, so that a car brought back later accelerates instead of braking.
    forwardAcc = std::abs(forwardAcc);
    isStopping = false;
    // The twist has to come before the freeze below, which blocks all motion.
    rb->AddTorque(engine::kUp * kLastTwistImpulse, engine::ForceMode::Impulse);
    SetSpeed(0);
    rb->SetFrozen(Freeze::All);

    if (OnRunOver) OnRunOver->RaiseEvent();
    if (const Ref<UIRoot> ui = UIRoot::Instance()) ui->LaunchTimeOutFlyer();
    // Goes to the whole car: it reaches this class's own OnDead and switches PlayerInputs off.
    Owner().Send("OnDead");
    SendToCamera("StopShakeCamera");
    // The run's score is in the engine's units, the best distance in converted metres. The
    // conversion comes before the cut to a whole number, so the fraction is not lost first.
    GameplayManager()->SetCurrentRunScore(engine::TruncateToInt(distance));
    PlayerPersistentData::Instance()->SetBestMeters(engine::TruncateToInt(distance * QuorvelUtils::ToQuorvelMeters));
    GameplayManager()->BackToDefaultCar();
}

void PlayerKinematics::PlayerIsResurrected() {
    isStopping = isDead = false;
    // Lifts the complete freeze that OnTimeEndedForReal set.
    rb->SetFrozen(kOnTheRoad);
    if (InSpecialCar()) draft->ActivateDraftParticles(true);
}

void PlayerKinematics::OnGameover() {
    // Clears the flames and the held arrows, so that neither carries on after the run.
    Owner().Send("ActivateTurboFx", false);
    inputLeft = inputRight = {};
}

void PlayerKinematics::OnReset() {
    isRunning = isStopping = isDead = false;
    // The car counts as in its lane, and no longer as running, stopping or dead.
    isOnLane = true;
    distance = 0;
}

void PlayerKinematics::Reset(float initSpeed, Vec3 initRBspeed, Vec3 newStartDistance, int currLane) {
    Owner().Send("ActivateTurboFx", false);
    Owner().Send("ActivateSlipstreamFx", false);
    Owner().Send("ActivateDraftParticles", false);
    // Takes the car's own position as the start, so startDistance must be set after it. The
    // distance then goes on from the start that the caller gives, instead of beginning again at
    // zero.
    RaceStarted();

    maxSpeed = initSpeed;
    startDistance = newStartDistance;
    // The exchange hands the old lane to prevLane while the new one goes into currentLane: from
    // lane 1 with currLane 2, prevLane becomes 1 and currentLane 2.
    prevLane = std::exchange(currentLane, currLane);
    prevVel = initRBspeed;
    PlayerRigidbody()->SetVelocity(initRBspeed);
}
