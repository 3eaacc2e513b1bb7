#pragma once

#include <optional>

#include "core/collections/intrusive_list.h"
#include "data/object_type.h"
#include "run/player_car_link.h"

namespace engine {
class Body;
}

class QuorvelGameplay;
class QuorvelSpawnManager;
class SpawnableObjectType;

/// A pickup: coins, a bolt, a magnet or a shield. It drifts along the road until the player's car drives through it.
/// While enabled it is in the spawn manager's list, which steps it.
class BonusBehaviour : public IntrusiveListNode<BonusBehaviour> {
public:
    /// Goes with "OnBonusCollected", which is broadcast under the level root.
    struct BonusData {
        ObjectType type = ObjectType::None;
        int coinsToGain = 0;
    };

    static void Describe(engine::TypeBuilder<BonusBehaviour>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// One physics step.
    void MyFixedUpdate();
    /// Puts it on that lane and clears what its last appearance left.
    void ResetBonus(int lane);
    /// In road works it stands still.
    void SetIsInRoadWorks(bool value);
    /// Leaves it to the beam until the next reset.
    void OnTrappedByUfo();
    void OnChangePlayerCar() { player.Forget(); }

    float bonusSpeed = 125;   ///< Km/h.
    float rotationSpeed = 0;  ///< Degrees a second.
    float verticalSpeed = 0;  ///< Of the bobbing, in radians a second.
    ObjectType bonusType = ObjectType::BonusMoney;
    int coinsGiven = 0;
    float verticalDistance = 0.2f;        ///< Metres that it bobs either way.
    float magnetMovementDuration = 0.3f;  ///< Seconds in which a magnet brings it to the car.
    float magnetRadius = 25;

private:
    struct Pull {
        engine::Vec3 from;
        float startTime = 0;
    };

    ObjectType Kind();
    void OfferTutorial(const PlayerKinematics& car) const;
    void Drift(const PlayerKinematics& car);
    bool IsAttracted();
    void FollowMagnet(const PlayerKinematics& car);
    void Bob();
    engine::Vec3 EffectOffset();

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelSpawnManager> spawnManager;
    engine::Ref<SpawnableObjectType> spawnObjType;
    engine::Ref<engine::Body> rb;
    PlayerCarLink player;

    std::optional<float> restHeight;  ///< The middle of the bobbing.
    float startTime = 0;
    std::optional<Pull> pull;
    bool activateSlowingDown = false;
    bool underUfo = false;
    bool isInRoadWorks = false;
};
