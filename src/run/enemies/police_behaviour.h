#pragma once

#include <optional>

#include "data/object_type.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "framework/events/game_event.h"
#include "run/player_car_link.h"

namespace engine {
class AudioSource;
class Body;
class Material;
class ParticleSystem;
}  // namespace engine

class OpponentKinematics;
class QuorvelEnemiesManager;
class QuorvelGameplay;
class QuorvelSpawnManager;

/// The chase of a police car, on top of the `OpponentKinematics` that moves it: it gets ahead of the player, stays
/// there for a while and drops back. A group of three takes turns. A hit from the side blows it up.
///
/// The same component runs the parked car of a road block, which any touch blows up.
class PoliceBehaviour : public engine::Component {
public:
    enum class EnemyState { Approaching, KeepDistance, GoAway, CanBeDestroyed, WaitingMyTurn };
    /// A group overtakes from behind; a single car is met ahead.
    enum class EnterStyle { FromBehind, FromFront };

    struct Pace {
        float acceleration = 0;
        float topSpeedKmh = 0;
    };

    static void Describe(engine::TypeBuilder<PoliceBehaviour>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Its place in the group's order; 0 goes first.
    int MyTurn() const { return isMyTurn; }
    void SetMyTurn(int turn) { isMyTurn = turn; }
    EnemyState State() const { return state; }
    bool CanBeDestroyed() const { return state == EnemyState::CanBeDestroyed; }

    /// Begins an appearance. Set `enterStyle` first.
    void Initialize(bool updateGameplay);
    /// Chooses `keepDistance` by the car's place in its group, 0 to 2.
    void InitializeDistance(int place);
    /// Starts its turn, if it is ahead of the player.
    void ActivatePolice();
    /// Counts the car out of the encounter and passes the turn on, once an appearance.
    void DectivatePolice();
    /// For when the pool takes the car back.
    void ResetBadGuy();
    void OnChangeLaneEnd() { isChangingLane = false; }

    void ResetPoliceLights();
    void StartPoliceLights(bool on);
    /// True when something is in the way on that side.
    bool CheckLaneBySide(bool isRightLane, engine::Vec3 startPos, engine::Vec3 endPos) const;

    engine::Ref<GameEvent> policeCarDestroyed;
    EnterStyle enterStyle = EnterStyle::FromBehind;
    ObjectType behaviour = ObjectType::Police;  ///< Or `RoadBlock`.
    float keepDistance = 30;                    ///< Metres ahead of the player.
    float lifeTime = 8;                         ///< Seconds that its turn lasts.
    float clampSpeedAt = 380;                   ///< Km/h.
    engine::Ref<engine::SceneObject> policeLights, shadow;
    /// For the child "police_car" in New York, Asia, Europe and the USA.
    std::vector<engine::Ref<engine::Material>> policeMaterials;
    engine::LayerMask ignoreLayers;

private:
    bool ComesFromBehind() const { return enterStyle == EnterStyle::FromBehind; }
    /// Negative while it is behind the player.
    float Lead();
    void SetPace(Pace pace);
    void MatchPlayerPace();
    void ApplyLivery();
    void StandAsRoadBlock();
    void AvoidObstacles();
    void Approach(float lead);
    void HoldLead(float lead);
    void WaitForTurn(float lead);
    void Retire();
    void PassTurn();
    void BlowUp();

    engine::Ref<QuorvelSpawnManager> spawnManager;
    engine::Ref<QuorvelEnemiesManager> enemiesManager;
    engine::Ref<QuorvelGameplay> gameplayManager;
    PlayerCarLink playerKin;
    engine::Ref<OpponentKinematics> opponentK;
    engine::Ref<engine::Body> rb;
    engine::Ref<engine::ParticleSystem> policeLightsParticles;
    engine::Ref<engine::AudioSource> policeSound;

    EnemyState state = EnemyState::Approaching;
    std::optional<Pace> badGuyBackupValues;
    float lifeTimer = -1;
    int isMyTurn = 0;
    bool isChangingLane = false;
    bool isNowSuperable = false;  ///< It has been ahead, so falling behind now means that it was shaken off.
    bool countedOut = false;
};
