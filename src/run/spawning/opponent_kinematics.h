#pragma once

#include <limits>
#include <vector>

#include "core/collections/intrusive_list.h"
#include "data/object_type.h"
#include "data/records.h"
#include "framework/events/game_event.h"
#include "run/player_car_link.h"

namespace engine {
class Body;
}

class PlayerKinematics;
class PoliceBehaviour;
class QuorvelEnvironment;
class QuorvelGameplay;
class QuorvelSpawnManager;
class QuorvelTutorialManager;
class Wallet;

/// Drives every car but the player's: traffic, trucks, and the police, whom `PoliceBehaviour` steers through it. A car
/// holds its lane, now and then blinks and changes it, and pays coins when the player wrecks it.
///
/// The object also needs a `Body` and a collider; its blinkers are the children "arrow_left" and "arrow_right". Tuned
/// speeds are in km/h.
class OpponentKinematics : public IntrusiveListNode<OpponentKinematics> {
public:
    using PhysicParameters = config::OpponentPhysics;

    // clang-format off
    /// The model, as missions know it.
    enum class OpponentId {
        TrafficGeneric = -1,
        TrafficAsia1, TrafficAsia2, TrafficAsia3, TrafficAsia4, TrafficAsia5, TrafficAsia6,
        TrafficEu1, TrafficEu2, TrafficEu3, TrafficEu4, TrafficEu5, TrafficEu6,
        TrafficPolice,
        TrafficNy1, TrafficNy2, TrafficNy3, TrafficNy4, TrafficNy5, TrafficNy6,
        TrafficUs1, TrafficUs2, TrafficUs3, TrafficUs4, TrafficUs5, TrafficUs6,
        TrafficAsia7, TrafficAsia8, TrafficAsia9, TrafficAsia10,
        TrafficEu7, TrafficEu8, TrafficEu9, TrafficEu10,
        TrafficNy7, TrafficNy8, TrafficNy9, TrafficNy10,
        TrafficUs7, TrafficUs8, TrafficUs9, TrafficUs10,
        TrafficAsia11, TrafficEu11, TrafficNy11, TrafficUs11,
    };
    // clang-format on

    static void Describe(engine::TypeBuilder<OpponentKinematics>& type);
    /// When the player last hit a car sideways twice in quick succession, on the master clock; -1 for never.
    static float& lateralCollisionTime();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// One physics step. The spawn manager calls it.
    void MyFixedUpdate();

    // A car's life

    /// Puts it in `CurrentLane`, whole and at full speed.
    void OnReset();
    /// On its way back to the pool.
    void OnResetVehicle();
    /// Stands it where it was made.
    void OnStartGame();
    void OnDead() { isDead = true; }
    void SetupBadGuyParameters(float _forwardAcc, float _maxspeed);
    void OnActivateLights(bool on);
    void SetupLights() { OnActivateLights(false); }

    engine::Ref<engine::Body> OpponentRigidbody() const { return rb; }
    /// How far it is ahead of the player, and the least that this has been since its reset.
    float CurrentDistanceFromFromPlayer() const;
    float MinDistanceFromFromPlayer() const { return minPlayerDistance; }
    bool IsTruck() const { return isTruck; }
    void SetIsTruck(bool truck) { isTruck = truck; }
    bool IsExploded() const { return exploded; }
    void SetIsExploded(bool wrecked) { exploded = wrecked; }
    bool IsBonus() const { return isBonus; }
    void SetIsBonus(bool bonus) { isBonus = bonus; }
    bool IsBadGuy() const;
    bool PlayerIsDead() const { return isDead; }

    // Lanes

    /// During a change, the lane that it is making for.
    int CurrentLane() const { return currentLane; }
    void SetCurrentLane(int lane) { currentLane = lane; }
    int PreviousLane() const { return prevLane; }
    void SetPreviousLane(int lane) { prevLane = lane; }
    /// 1 with the player, -1 against.
    void SetLaneDirection(int direction) { forwardDirectionOnLane = direction; }
    /// Pushed one lane over; to the right with `collDx`.
    void OnChangeLane(bool collDx);
    /// By that many lanes, or as many the other way if that lane is taken; 0 is one to either side.
    void OnChangeLaneBadGuy(int deltaLane);
    /// Leaves its lane within a second, however far off the player is. Trucks stay.
    void ChangeLaneForRoadWorks();
    /// Another car is changing lane: this one gives up a change that it has not begun.
    void OnPauseChangeLaneUpdate();

    // Attacks

    /// Crushed by a landing, and thrown that many degrees off the road's direction.
    void OnPlayerEndJump(float angle);
    void OnPlayerWithShieldCollison(engine::Ref<engine::Collider> playerCollider);
    /// Hit by an aimed shot.
    void OnOpponentDestroyed();
    void OnTankShot(bool rightDirection);
    void OnTankShotAreaEnter() { insideTankShotArea = true; }
    void OnTankShotAreaExit() { insideTankShotArea = false; }
    /// Washed off the road; it pays as it crosses the edge.
    void OnFiretruckHit();
    void OnTrappedByUfo();
    void OnTruckLateralcollision();
    /// Wrecks it, and pays nothing. Every blast is equally strong, whatever the force.
    void CarExplode(float explosionForce, engine::Vec3 explosionPosition);

    std::vector<engine::Ref<engine::SceneObject>> tunnelLights;
    engine::Ref<Wallet> _coinsEarnedInGameWallet;
    engine::Ref<GameEventCollisionCoinData> gameEventCollisionCoinData;
    OpponentId vehicleId = OpponentId::TrafficGeneric;
    engine::Ref<::PoliceBehaviour> PoliceBehaviour;  ///< Found at creation; only a police car has one.

    // The configuration sets these at creation.
    float forwardAcc = 5;
    float maxSpeed = 150, maxSpeedBackwards = 120;
    float sideAcc = 180;  ///< A reset goes back to the template's value: keep the two equal.

    float grip = 16;  ///< Damps the sideways velocity.
    /// Beyond `laneDelta` from its lane the car steers with `sideAcc`, and down to `laneDelta2` with `sideAcc2`.
    float laneDelta = 0.5f, laneDelta2 = 0.1f;
    float sideAcc2 = 40;
    float rotCoeff = 0.01f;  ///< Radians of yaw for each unit of sideways velocity.

private:
    ObjectType kind = ObjectType::None;  ///< What the spawn manager knows it as.

    /// What a timer holds while it is not running, and the time of what has not happened.
    static constexpr float kOff = -1;

    /// A change of lane of the car's own accord: it waits for the player, blinks, and moves.
    struct LaneChange {
        enum class Stage { None, Planned, Signalling, Moving };

        Stage stage = Stage::None;
        bool forced = false;
        float startDistance = 0;  ///< It begins when the player is this near.
        int target = -1;
        float secondsLeft = 0;  ///< Of the signalling or of the move.
        float blinkSeconds = 0;
        engine::Ref<engine::SceneObject> blinker;
    };

    engine::Vec3 Position() const { return Owner().Position(); }
    void NoteArrival();
    void Drive(float dt);
    void PromptTutorial(QuorvelTutorialManager& tutorial);

    void PlanLaneChange();
    void ResetChangeLane();
    void ChangeLaneUpdate(float dt);
    void BeginSignalling();
    void BeginMoving();
    void BlinkingArrowsUpdate(float dt);
    int ChooseTargetLane() const;
    int CheckLaneBySide(int side) const;
    bool CheckLaneByIndex(int lane) const;
    void ShiftLane(int delta);
    void UpdateTimers(float dt);

    bool SettleOutright(const engine::Contact& contact, bool sideHit);
    void CountPlayerHit(bool sideHit) const;
    void TakeSideHit(int side, bool byPlayer);
    void TakeEndHit(bool byPlayer);
    void ShowHit(const engine::Contact& contact, bool sideHit);
    void ShowDamage(engine::Vec3 sparksPoint, engine::Vec3 explosionOffset, bool smokes);
    void RunDown(const PlayerKinematics& player);
    void Explode();
    void MarkWrecked();
    void CrackAsphalt();
    void Pay(int coins);
    int CrashCoins() const;
    void ReportDestroyed() const;
    void ReportSpecialKill(config::CarId vehicle) const;
    void ReportTurboKill() const;

    engine::Ref<engine::Body> rb;
    engine::Ref<engine::Collider> collider;
    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelSpawnManager> spawnManager;
    engine::Ref<QuorvelEnvironment> environmentManager;
    mutable PlayerCarLink playerRef;
    engine::Ref<engine::SceneObject> arrowLeft, arrowRight;
    engine::Vec3 startPosition;
    int coinsForCrashNormal = 0, coinsForCrashSpecial = 0;
    float backupSideAcc = 0;

    bool isTruck = false, isBonus = false;
    bool isDead = false, exploded = false;
    bool wandering = false;  ///< Hit by the fire truck.
    bool insideTankShotArea = false;
    float currentMaxSpeed = 0;
    float minPlayerDistance = std::numeric_limits<float>::max();

    int currentLane = 0, prevLane = 0;
    int forwardDirectionOnLane = 1;
    LaneChange change;
    bool isChangingLane = false;           ///< On police orders,
    bool isChangingLaneCollision = false;  ///< or from a push.

    float lastCollisionTime = kOff, lastLateralCollisionTime = kOff, lastFxCollisionTime = kOff;  ///< Master clock.
    float backCollisionTime = kOff;  ///< Seconds left of the swerve after a bump.
};
