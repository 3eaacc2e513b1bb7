#pragma once

#include "framework/events/game_event.h"
#include "run/player_car_link.h"

class HelicopterAreaBehaviour;
class QuorvelEnemiesManager;
class QuorvelGameplay;

/// Flies the news helicopter: it overtakes the car, films it from above an outer lane, hovers for a moment, and hides.
/// Police, a car that is stopping, and any special vehicle but the bigfoot cut the filming short.
///
/// It sits beside a `HelicopterAreaBehaviour` and an `AudioSource`.
class HelicopterBehaviour : public engine::Component {
public:
    enum class State { Entering, Following, Exiting, Inactive };

    static void Describe(engine::TypeBuilder<HelicopterBehaviour>& type);

    void OnPhysicsStep() override;
    void OnAfterFrame() override;

    /// Starts a visit from behind the car.
    void Initialize();
    State CurrentState() const { return currentState; }

    float helicopterAltitude = 4, helicopterDistance = 20;  ///< Above the road, and ahead of the car.
    float followingDuration = 25, exitingDuration = 2;      ///< Seconds.
    float propellerRotationSpeed = 1000;                    ///< Degrees a second.
    float floatingBaseSpeed = 20;                           ///< Of the drift toward its lane.
    float floatingYfrequency = 0.5f;                        ///< Bobs a second.
    engine::Ref<engine::SceneObject> propellerGO;           ///< A disc whose texture turns, by the matrix "_Transform".
    engine::Ref<GameEvent> destroyLiveNewaFlyerRequest;     ///< Raised when the filming ends.

private:
    bool MustLeave();
    void Enter(float dt);
    void Follow(float dt);
    engine::Task FilmUntilTimeIsUp();
    void StopFilming();
    void Hide();
    void TurnToCar(float dt);
    void SpinRotor(float dt);

    engine::Ref<HelicopterAreaBehaviour> area;
    engine::Ref<QuorvelEnemiesManager> enemiesManager;
    engine::Ref<QuorvelGameplay> gameplayManager;
    PlayerCarLink car;
    State currentState = State::Inactive;
    engine::TaskHandle filming;
    engine::Vec3 desiredPos;
    int targetLane = 0;
    float exitingTimer = 0;
    float propellerRotation = 0;
    float floatingYangle = 0;      ///< Radians.
    float smallSinXdeviation = 0;  ///< The last step's drift, into which it banks.
};
