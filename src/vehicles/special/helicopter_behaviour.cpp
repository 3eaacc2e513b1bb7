/*
 * Runs one visit of the helicopter as a state machine: Initialize puts it behind the car in
 * Entering, Enter brings it to Following, StopFilming moves it to Exiting and Hide to Inactive.
 * OnPhysicsStep drives the states, while the filming task ends Following when its time is up. The
 * area component is switched on and off with the filming. The managers and the area are looked up
 * in Initialize, so the other methods rely on it having run, and Inactive keeps the physics step
 * idle until then.
 */
#include "vehicles/special/helicopter_behaviour.h"

#include "core/level/level_root.h"
#include "core/util/asserts.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/visual.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/spawning/road.h"
#include "services/sound/quorvel_sounds.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/helicopter_area_behaviour.h"

using namespace engine;

ENGINE_TYPE(HelicopterBehaviour);

namespace {

constexpr float kNearEnough = 0.5f;
/// Its least speed while it overtakes, as a multiple of the car's.
constexpr float kOvertakeRatio = 1.1f;
constexpr float kBobHeight = 0.5f;
/// It hangs back a little while the car is in the air, by this much a second for each unit of height.
constexpr float kLagPerHeight = 25;
constexpr float kCarRideHeight = 0.06f, kHighestLift = 4;
constexpr float kBankPerDrift = 4;
constexpr float kTurnRate = 1.2f;

}  // namespace

void HelicopterBehaviour::Describe(TypeBuilder<HelicopterBehaviour>& type) {
    type.Field("helicopterAltitude", &HelicopterBehaviour::helicopterAltitude)
        .Field("helicopterDistance", &HelicopterBehaviour::helicopterDistance)
        .Field("followingDuration", &HelicopterBehaviour::followingDuration)
        .Field("exitingDuration", &HelicopterBehaviour::exitingDuration)
        .Field("propellerRotationSpeed", &HelicopterBehaviour::propellerRotationSpeed)
        .Field("floatingBaseSpeed", &HelicopterBehaviour::floatingBaseSpeed)
        .Field("floatingYfrequency", &HelicopterBehaviour::floatingYfrequency)
        .Field("propellerGO", &HelicopterBehaviour::propellerGO)
        .Field("destroyLiveNewaFlyerRequest", &HelicopterBehaviour::destroyLiveNewaFlyerRequest)
        .Method("Initialize", [](HelicopterBehaviour& self, bool) { self.Initialize(); });
}

void HelicopterBehaviour::Initialize() {
    if (!Qel::Core::Asserts::Assert(bool(car.Find()), "the helicopter has no car to film")) return;
    area = GetComponent<HelicopterAreaBehaviour>();
    gameplayManager = QuorvelGameplay::Instance();
    enemiesManager = gameplayManager->GetComponent<QuorvelEnemiesManager>();
    // A task left from an earlier visit would otherwise end the filming of this one.
    filming.Stop();
    area->StopShooting();

    const Vec3 carPosition = car->Owner().Position();
    targetLane = Random().Int(0, 2) == 0 ? road::kFirstLane : road::kLastLane;
    desiredPos = {road::LaneX(targetLane), helicopterAltitude, carPosition.z + helicopterDistance};
    // With the car at z 100 and a distance of 20, it starts at 80 in the middle lane and makes for
    // 120 in an outer one.
    Owner().SetPosition({road::LaneX(road::kMiddleLane), helicopterAltitude, carPosition.z - helicopterDistance});
    Owner().LookAt(carPosition);

    currentState = State::Entering;
    exitingTimer = propellerRotation = 0;
    Owner().SetActive(true);
    gameplayManager->SetIsHelicopterActive(true);
    const Ref<AudioSource> rotorSound = GetComponent<AudioSource>();
    if (const auto sounds = QuorvelSoundsManager::Instance(); sounds && rotorSound) sounds->PlaySource(rotorSound);
}

void HelicopterBehaviour::OnPhysicsStep() {
    if (currentState == State::Inactive || !car.Find()) return;
    // Only Following is cut short; during Entering the reasons to leave wait until the filming has
    // begun.
    if (currentState == State::Following && MustLeave()) {
        // Stopped first, or the task would later call StopFilming a second time.
        filming.Stop();
        if (const Ref<QuorvelSounds> sounds = QuorvelSounds::Instance()) sounds->Owner().Send("FadeOutReporterSpeech");
        StopFilming();
    }

    const float dt = Time().PhysicsStep();
    if (currentState == State::Entering) {
        Enter(dt);
    } else if (currentState == State::Following) {
        Follow(dt);
    } else if ((exitingTimer += dt) >= exitingDuration) {
        Hide();
        // Hide has reset the pose, which turning to the car would spoil.
        return;
    }
    TurnToCar(dt);
    SpinRotor(dt);
}

void HelicopterBehaviour::OnAfterFrame() {
    // It has no body to smooth it between steps, so it borrows the smoothing of the car that it keeps pace with.
    const bool keepsPace = currentState == State::Entering || currentState == State::Following;
    // While Exiting it stands still, so the car's offset no longer fits it.
    Owner().SetDrawOffset(keepsPace && car.Find() ? car->Owner().DrawOffset() * kForward : Vec3());
}

bool HelicopterBehaviour::MustLeave() {
    const CarId vehicle = gameplayManager->CurrentSpecialCar();
    const bool armed =
        vehicle == CarId::Tank || vehicle == CarId::Firetruck || vehicle == CarId::Ufo || vehicle == CarId::Plane;
    return armed || car->PlayerIsStopping() || (enemiesManager && enemiesManager->isPoliceActive());
}

void HelicopterBehaviour::Enter(float dt) {
    desiredPos.z = car->Owner().Position().z + helicopterDistance;
    const Vec3 toGo = desiredPos - Owner().Position();
    if (const float distance = glm::length(toGo); distance > kNearEnough) {
        // The farther it has to go, the faster it flies: 40 units away with a distance of 20 gives
        // 3.1 times the car's speed, falling toward 1.1 close to the goal. A car at rest leaves it
        // at rest too.
        const float speed = car->Speed() * (distance / helicopterDistance + kOvertakeRatio);
        Owner().SetPosition(Owner().Position() + toGo / distance * (speed * dt));
        return;
    }
    currentState = State::Following;
    area->StartShooting();
    // The filming time counts from arrival, not from Initialize.
    filming = StartTask(FilmUntilTimeIsUp());
}

void HelicopterBehaviour::Follow(float dt) {
    constexpr float kMaxLaneDistance = road::LaneX(road::kLastLane) - road::LaneX(road::kFirstLane);
    const float offLane = road::LaneX(targetLane) - Owner().Position().x;
    smallSinXdeviation = std::abs(offLane) <= kNearEnough ? 0 : offLane * floatingBaseSpeed / kMaxLaneDistance * dt;
    floatingYangle += floatingYfrequency * 2 * kPi * dt;

    const Vec3 carPosition = car->Owner().Position();
    const float lift = Clamp(carPosition.y - kCarRideHeight, 0.0f, kHighestLift);
    desiredPos.x += smallSinXdeviation;
    desiredPos.z = carPosition.z + helicopterDistance;
    // The bob and the lag are added to the position only, not to desiredPos, so they don't pile
    // up. A lift of 2 with a 0.02 s step holds it 1 unit back.
    Owner().SetPosition(desiredPos + Vec3(0, std::sin(floatingYangle) * kBobHeight, -lift * kLagPerHeight * dt));
}

Task HelicopterBehaviour::FilmUntilTimeIsUp() {
    co_await Seconds(followingDuration);
    StopFilming();
}

// The task and OnPhysicsStep both end the filming here; Exiting then counts exitingTimer from the
// zero set by Initialize.
void HelicopterBehaviour::StopFilming() {
    currentState = State::Exiting;
    area->StopShooting();
    if (const Ref<QuorvelSounds> sounds = QuorvelSounds::Instance()) sounds->StopReduceMusicVolume();
    if (destroyLiveNewaFlyerRequest) destroyLiveNewaFlyerRequest->RaiseEvent();
}

void HelicopterBehaviour::Hide() {
    LevelRoot::Broadcast("RemoveHelicopter");
    currentState = State::Inactive;
    Owner().SetPose({}, {});
    Owner().SetActive(false);  // Which also stops its sound and its target.
    // Cleared before the broadcast, so its receivers find the helicopter already gone.
    gameplayManager->SetIsHelicopterActive(false);
    LevelRoot::Broadcast("RestartEnemiesManager", false);
}

void HelicopterBehaviour::TurnToCar(float dt) {
    const Vec3 up = kUp + kRight * (smallSinXdeviation * kBankPerDrift);
    const Quat goal = LookRotation(car->Owner().Position() - Owner().Position(), up);
    // With a 0.02 s step this closes 2.4 percent of the remaining angle, so the turn eases out
    // instead of snapping.
    Owner().SetRotation(Slerp(Owner().Rotation(), goal, dt * kTurnRate));
}

void HelicopterBehaviour::SpinRotor(float dt) {
    if (!propellerGO) return;
    constexpr Vec3 kTextureCentre{0.5f, 0.5f, 0};
    propellerRotation += propellerRotationSpeed * dt;
    const Quat turn = AngleAxis(propellerRotation, kForward);
    // Shifting by the centre minus the turned centre keeps the middle of the texture in place,
    // where a bare turn would swing it about its corner.
    propellerGO->GetComponent<Visual>()->OwnMaterial().SetMatrix(
        "_Transform", Compose(kTextureCentre - turn * kTextureCentre, turn, Vec3(1)));
}
