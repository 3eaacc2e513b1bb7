#pragma once

#include "data/records.h"
#include "data/truck_types.h"
#include "framework/events/game_event.h"

namespace engine {
class Body;
}

class CarStats;
class NeverendingPlayer;
class PlayerDraft;
class QuorvelEnvironment;
class QuorvelGameplay;
class SpecialVehicleStats;
class TruckBehaviour;
class UISharedData;

/// Drives the player's vehicle, the object tagged "Player", along the five lanes of the road. Input only asks for the
/// next lane; the car steers there, and gathers speed toward its target, by changing its body's velocity in each step.
///
///     driving -> lifting up a ramp -> jump -> bounce -> driving
///     driving -> stopping, once time is out -> dead; a checkpoint revives a stopping car, and a save-me a dead one
///
/// The object also needs a `Body`, a collider, a `NeverendingPlayer` and a `PlayerDraft`. Tuned speeds are in km/h, and
/// velocities in units a second.
class PlayerKinematics : public engine::Component {
public:
    using PhysicParameters = config::PlayerPhysics;
    enum class PlayerDataType { Acceleration, MaxSpeed, Resistance, TurboSpeed };

    static void Describe(engine::TypeBuilder<PlayerKinematics>& type);
    /// Whether a landing's blast throws this spawned object aside: a driven object named as traffic, or tagged
    /// "Police".
    static bool ThrownByBlast(const engine::SceneObject& spawned);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

    /// These two are looked up at their first use.
    engine::Ref<engine::Body> PlayerRigidbody() const;
    engine::Ref<QuorvelGameplay> GameplayManager() const;

    // Speed and distance

    /// Units driven in this run, from `StartDistance`.
    float Distance() const { return distance; }
    engine::Vec3 StartDistance() const { return startDistance; }
    /// The velocity along the road.
    float Speed() const;
    /// Not the velocity: the km/h that the car makes for without any boost.
    float CurrentSpeed() const { return maxSpeed; }
    float ForwardAcceleration() const { return forwardAcc; }
    /// For that many seconds, the car regains its speed as fast as under turbo.
    void SetKeepSpeedTimer(float seconds) { keepSpeedTimer = seconds; }
    /// The value of a stat at an upgrade level from 0 to 10.
    float GetDataFromPlayerDataIndex(PlayerDataType type, int level) const;

    // Lanes, from 0 on the left

    /// A press counts for the next physics step even if it is over by then.
    void OnLeftInputDown() { inputLeft.Press(); }
    void OnLeftInputUp() { inputLeft.held = false; }
    void OnRightInputDown() { inputRight.Press(); }
    void OnRightInputUp() { inputRight.held = false; }
    /// One move to the right (Dx) or to the left (Sx) in the next step, whatever is held.
    void SetForceOneLaneDx(bool move) { goOneLaneDx = move; }
    void SetForceOneLaneSx(bool move) { goOneLaneSx = move; }

    /// During a change, the lane that the car is making for.
    int CurrentLane() const { return currentLane; }
    void SetCurrentLane(int lane) { currentLane = lane; }
    int PrevLane() const { return prevLane; }
    bool IsOnLane() const { return isOnLane; }
    /// The lane has oncoming traffic.
    bool WrongDirection() const { return wrongDirection; }
    engine::Vec3 TokenTangent() const;
    float TokenTrasversal() const;

    // Boosts

    /// Under turbo, and for a moment after it, the car passes through traffic. A shield waits for the turbo's end.
    void OnTurboActive(bool active);
    /// With the fraction that is left. The last quarter of a turbo no longer drives.
    void OnTurboUpdate(float ratio) { turboRatio = ratio; }
    /// The boost from a turbo truck's ramp.
    void OnSlipstreamActive(bool active);
    void OnShieldActive(bool active);
    void OnEquipBooster(config::BoosterType type);
    void OnCollisionProtectionActivation(bool active);
    /// The flames have one size, so this changes nothing.
    void SetTurboFxSize(float /*size*/) {}

    bool TurboOn() const { return turboOn; }
    bool ShieldOn() const { return shieldOn; }
    bool SlipstreamOn() const { return slipstreamOn; }
    /// In the wake of another car: see `PlayerDraft`.
    bool DraftOn() const { return draftOn; }
    void SetDraftOn(bool on) { draftOn = on; }
    /// Being filmed by the news helicopter.
    bool IsOnAir() const { return isOnAir; }
    void SetIsOnAir(bool filmed) { isOnAir = filmed; }

    // Blows and mud

    /// Turns back from a lane that is taken.
    void OnTruckLateralcollision();
    void OnMineCollision();
    void OnShooterDamage();
    void OnHelicopterDamage();
    void ActivateCollisionSparks(engine::Vec3 point);
    /// Still slowed by the last hit.
    bool IsOnCollisionEffect() const { return timeLostForHit >= 0; }

    /// Zones may overlap. Special vehicles ignore them.
    void OnEnterCentralMud();
    void OnExitCentralMud();
    /// Only while the car is in the mud: its wobble settles at the next step after it leaves.
    bool IsOnDirt() const { return isOnCentralMud > 0 && dirtTimer >= 0; }

    // Ramps and jumps

    void OnTruckEnter(engine::Ref<engine::SceneObject> truck);
    /// A ramp with no truck.
    void StartLifting();
    /// With `deactivateDraft`, the slipstream's particles go off.
    void StartJump(float distanceZ, bool deactivateDraft);
    /// Takes over, nose up, the jump of the car that this one replaces.
    void CompleteJump(float distanceZ);
    /// Drops from where a flying vehicle was, into the lane below.
    void OnFlyingEnded();
    /// Ends a jump where the car is, with no landing.
    void FastEndJump();

    bool IsLifting() const { return isLifting; }
    bool IsJumping() const { return isJumping; }
    engine::Ref<TruckBehaviour> TruckTaken() const { return truckInUse; }
    TruckCargo TransformInto() const { return transformInto; }

    // The course of a run

    /// Stands the car at the origin, held fast until `OnStartPlayerRun`.
    void OnStartGame();
    void ShiftPlayerForward();
    void OnStartPlayerRun();
    void OnStartRunning();
    /// Distance counts from here.
    void RaceStarted();
    /// Brakes to a halt.
    void OnTimeEnded();
    void OnCheckpointEnter();
    /// Ends the run where the car is.
    void OnTimeEndedForReal();
    void OnDead() { isDead = true; }
    void PlayerIsResurrected();
    void OnGameover();
    void OnReset();

    bool IsRunnig() const { return isRunning; }
    bool PlayerIsStopping() const { return isStopping; }
    bool PlayerIsDead() const { return isDead; }

    // Taking over from another car, before the first frame

    void Reset(float initSpeed, engine::Vec3 initRBspeed, engine::Vec3 newStartDistance, int currLane);
    void OnChangePlayerCar() { isRunning = true; }
    void SetPlayerIsDead(bool dead) { isDead = dead; }
    void SetPlayerIsStopping(bool stopping) { isStopping = stopping; }
    void ResumeInStoppingState() { isStopping = true; }
    /// The velocity from which a stopping car goes on braking.
    void SetPlayerOldSpeed(float velocity) { playerOldSpeed = velocity; }
    void SetStatInTurbo(bool inTurbo) { startInTurbo = inTurbo; }

    config::CarId carId = config::CarId::None;
    engine::Ref<::CarStats> CarStats;  ///< A special vehicle has the next in its place.
    engine::Ref<SpecialVehicleStats> SpecialVehicleStatsStats;
    engine::Ref<GameEvent> OnRunOver;
    bool analogicInput = false;  ///< Steers freely between the outer lanes.
    int forceOnLane = -1;        ///< Keeps to that lane, and takes no input.

    // The configuration and the upgrade levels set these at the first frame.
    float forwardAccMin = 15, forwardAccMax = 25, forwardAcc = 15;  ///< The last is negative while stopping.
    float maxSpeedMin = 250, maxSpeedMax = 350, initialMaxSpeed = 250, limitMaxSpeed = 420;
    float resistanceMin = 0.5f, resistanceMax = 0.15f;  ///< Seconds for which a hit slows the car.
    float turboSpeedMin = 0.5f, turboSpeedMax = 0.15f;
    float sideAcc = 180;

    float forwardAccTurbo = 75;
    float backwardAcc = -75;  ///< When well above the target.
    float maxSpeedInc = 0;    ///< km/h a second.
    float grip = 16;          ///< Damps the sideways velocity.
    /// Beyond `laneDelta` from its goal the car steers with `sideAcc`, and down to `laneDelta2` with `sideAcc2`.
    float laneDelta = 0.5f, laneDelta2 = 0.1f;
    float sideAcc2 = 40;
    float planeSideAcc = 180, planeSideAcc2 = 40;  ///< The same two, for free steering.
    float rotCoeff = 0.01f;                        ///< Radians of yaw for each unit of sideways velocity.
    /// A factor on the steering, which goes from the one to the other along this range of z.
    float minSideAccRatio = 1.5f, maxSideAccRatio = 1.5f;
    float startSideAccLane = 400, endSideAccLane = 4800;

private:
    /// What a timer holds while it is not running.
    static constexpr float kOff = -1;
    static constexpr int kTopLevel = 10;

    /// Input comes by the frame and is read by the step, and a whole tap fits between two steps.
    struct LaneInput {
        void Press();
        bool Take();

        bool held = false;
        bool unseen = false;  ///< Pressed since the last step.
    };

    void ReadTuning();
    float SecondsLostToHit() const;
    bool InSpecialCar() const;
    engine::Ref<NeverendingPlayer> Locator() const;
    engine::Ref<UISharedData> Scores() const;
    engine::Ref<engine::SceneObject> CameraObject() const;
    void SendToCamera(engine::Name message, const engine::Value& argument = {}) const;
    void SetSpeed(float velocity);
    void SetSolid(bool solid);

    void GateInputs();
    int TakeDirection();
    float LaneCentre(int lane) const;
    /// These three give a change of velocity.
    float SteerToLane(int direction, float dt);
    float SteerFreely(int direction, float dt);
    float Accelerate(float dt);
    float SideVelocityChange(float dx, float farAcc, float nearAcc, float dt) const;
    void RequestLane(int lane);
    void ClampX(float left, float right);
    float TargetSpeed(float dt);
    float CurrentAcceleration() const;
    void TurnToHeading();
    void UpdateMiddleLaneDraft(float dt);
    void UpdateWrongDirection();
    void RemovePreviousEffects();

    void ShowHit(bool front, engine::Vec3 normal);
    void SufferFrontHit();
    /// -1 or 1: toward the edge in an outer lane, else either.
    float ThrowSide() const;
    void KnockIntoNextLane();
    /// Sparks and a grinding sound on the side that `side` points to.
    void ScrapeRail(float side);
    void Jolt(float sideImpulse, float backImpulse);
    void DampRebound();
    void Wobble(float dt);

    void BeginClimb(float truckVelocity);
    void StepClimb(float dt);
    void StepJump(float dt);
    void StartDescent();
    void Pitch(float rate, float dt);
    void Land();
    void BlastTraffic();
    void EndBounce();

    mutable engine::Ref<engine::Body> rb;
    mutable engine::Ref<QuorvelGameplay> gameplayManager;
    mutable engine::Ref<NeverendingPlayer> playerData;
    mutable engine::Ref<UISharedData> uiSharedData;
    mutable engine::Ref<engine::SceneObject> camera;
    engine::Ref<QuorvelEnvironment> environmentManager;
    engine::Ref<PlayerDraft> draft;

    bool firstFrame = true;
    bool isRunning = false, isStopping = false, isDead = false, isOnAir = false;
    engine::Vec3 startDistance;
    float distance = 0;
    float maxSpeed = 0, turboSpeed = 420;
    float keepSpeedTimer = kOff;
    float playerOldSpeed = 0;
    engine::Vec3 prevVel;  ///< As the last step left it, before any blow.

    LaneInput inputLeft, inputRight;
    bool goOneLaneDx = false, goOneLaneSx = false;
    int currentLane = 0, prevLane = 0;
    int isChangingLane = -1;  ///< The lane in which the change under way began.
    bool isOnLane = true, wrongDirection = false;
    float tempTimer = 0;  ///< Seconds in the middle lane of the USA.

    bool turboOn = false, slipstreamOn = false, draftOn = false, shieldOn = false;
    bool startInTurbo = false;
    bool backupShieldOn = false;  ///< A shield is waiting for the turbo's end.
    float turboRatio = 0;
    float backupPlayerMass = 100;
    float collisionProtectionTimer = kOff;

    float avoidFrequentCollisionTime = kOff;  ///< When the last hit counted, on the master clock.
    float timeLostForHit = kOff;
    float collisionPosition = 0;  ///< The distance at the last front hit,
    float backwardDistance = 0;   ///< and how far past that the car was a step ago.
    int isOnCentralMud = 0;       ///< How many zones it is in.
    float backupMaxSpeed = 0;
    float dirtTimer = kOff;

    engine::Ref<TruckBehaviour> truckInUse;
    TruckKind truckOverType = TruckKind::None;
    TruckCargo transformInto = TruckCargo::None;
    bool isLifting = false, isJumping = false;
    bool isFirstBounce = true;  ///< The jump proper, not the hop after it.
    bool isDescendingParabola = false, forceJumpDescendingParabola = false;
    float liftAngle = 0;   ///< The slope of the nose.
    float Vy = 0, Vz = 0;  ///< Of the climb or the jump, on top of the body's velocity.
    float currentGravity = 0;
    float elapse_time = 0;  ///< Seconds since take-off.
};
