#pragma once

#include "data/object_type.h"
#include "engine/scene/component.h"
#include "run/player_car_link.h"

/// A barrier of road works. It slows the car that breaks it, and goes back to the pool when broken or left behind.
class RoadWorkBehaviour : public engine::Component {
public:
    enum class DamageLevel { Low, Medium, High };

    static void Describe(engine::TypeBuilder<RoadWorkBehaviour>& type);
    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnChangePlayerCar() { player.Forget(); }

    DamageLevel damageLevel = DamageLevel::Low;

private:
    PlayerCarLink player;
};

/// A piece of the central mud strip. It tells the car when that enters and leaves, and goes back to the pool when left
/// behind.
class GuardRailBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GuardRailBehaviour>& type);
    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    ObjectType guardrailType = ObjectType::CentralGuardRail;

private:
    PlayerCarLink player;
};

/// Sends "PlayDebris" to the player's car when that touches it.
class ExplosionTriggerBehaviour : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
