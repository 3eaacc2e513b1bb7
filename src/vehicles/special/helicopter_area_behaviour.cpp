/*
 * Moves a coin target from lane to lane beside the player's car and pays while the car is inside
 * it. StartShooting shows the target and StopShooting hides it; in between, OnPhysicsStep moves
 * it, picks lanes, pays and turns the beam. The target is a separate object whose trigger
 * component reports the car back through messages, and these reach SetInside, the one place that
 * changes isInsideArea. OnPhysicsStep and OnTargetEntered both check aiming, so an entry reported
 * after the stop has no effect.
 */
#include "vehicles/special/helicopter_area_behaviour.h"

#include "core/objects/manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/visual.h"
#include "progression/economy/wallet.h"
#include "run/spawning/road.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/special_support.h"

using namespace engine;

ENGINE_TYPE(HelicopterAreaBehaviour);
ENGINE_TYPE(HelicopterTargetBehaviour);

namespace {

constexpr float kTargetHeight = 0.1f, kTargetAhead = 1;
constexpr float kTargetSpeed = 20;
constexpr float kSnapDistance = 0.5f;
constexpr float kPulseLeastScale = 2, kPulseGain = 3;
constexpr Vec3 kBeamAboveTarget{0, 3, 0};
constexpr Vec3 kAboutTurn{0, 180, 0};

/// There the middle lane is mud.
bool IsInUsa() {
    const Ref<SceneObject> managers = FindGameplayManagers();
    const Ref<QuorvelEnvironment> place = managers ? managers->GetComponent<QuorvelEnvironment>() : nullptr;
    return place && place->currentEnvironment == QuorvelEnvironment::Environments::USA;
}

}  // namespace

void HelicopterAreaBehaviour::Describe(TypeBuilder<HelicopterAreaBehaviour>& type) {
    type.Field("_coinsEarnedInGameWallet", &HelicopterAreaBehaviour::_coinsEarnedInGameWallet)
        .Field("gameEventCollisionCoinData", &HelicopterAreaBehaviour::gameEventCollisionCoinData)
        .Field("lightIdleDuration", &HelicopterAreaBehaviour::lightIdleDuration)
        .Field("bullseyeTargetPrefab", &HelicopterAreaBehaviour::bullseyeTargetPrefab)
        .Field("coneRef", &HelicopterAreaBehaviour::coneRef)
        .Field("highlightMaterial", &HelicopterAreaBehaviour::highlightMaterial)
        .Field("normalMaterial", &HelicopterAreaBehaviour::normalMaterial)
        .Field("targetScale", &HelicopterAreaBehaviour::targetScale)
        .Method("StopShooting", &HelicopterAreaBehaviour::StopShooting)
        .Method("OnTargetEntered", &HelicopterAreaBehaviour::OnTargetEntered)
        .Method("OnTargetExit", &HelicopterAreaBehaviour::OnTargetExit);
}

void HelicopterAreaBehaviour::OnCreate() {
    target = Clone(*bullseyeTargetPrefab);
    target->SetLocalScale(Vec3(targetScale));
    // The trigger sends its messages to this object, so the link must be set before the target is
    // shown.
    target->GetComponent<HelicopterTargetBehaviour>()->helicopterRef = Owner();
    targetVisual = target->GetComponentInChildren<Visual>();
    target->SetActive(false);

    const auto [coins, seconds] = QuorvelDataLoader::Instance()->GetHelicopterData();
    // The fraction of a coin is dropped: 2.9 pays 2.
    coinsForTimeStep = TruncateToInt(coins);
    timeSingleCoins = seconds;
}

void HelicopterAreaBehaviour::StartShooting() {
    aiming = true;
    InitializeTarget();
    SetInside(false);
    target->SetPosition({aimX, kTargetHeight, car->Owner().Position().z});
    target->SetActive(true);
}

void HelicopterAreaBehaviour::StopShooting() {
    aiming = false;
    // OnDisable calls this too, so it has to work when there is no target and when nothing was
    // being aimed.
    if (isInsideArea) SetInside(false);
    if (target) target->SetActive(false);
}

void HelicopterAreaBehaviour::InitializeTarget() {
    const int barredLane = IsInUsa() ? road::kMiddleLane : road::kNoLane;
    int lane = 0;
    // Draws again until the lane is neither the car's nor the barred one. The lane already aimed
    // at can come up again, and then the target stays there.
    do {
        lane = Random().Int(0, road::kLaneCount);
    } while (lane == car->CurrentLane() || lane == barredLane);
    aimX = road::LaneX(lane);
    timer = lightIdleDuration;
}

void HelicopterAreaBehaviour::OnTargetEntered() {
    if (aiming) SetInside(true);
}

void HelicopterAreaBehaviour::SetInside(bool inside) {
    isInsideArea = inside;
    // A negative timer makes the first PayCoins after entry pay at once.
    timerForCoins = -1;
    if (targetVisual) targetVisual->SetMaterial(inside ? highlightMaterial : normalMaterial);
    if (car.Find()) car->SetIsOnAir(inside);
}

void HelicopterAreaBehaviour::OnPhysicsStep() {
    coneRef->SetActive(aiming);
    if (!aiming || !car.Find()) return;

    const float dt = Time().PhysicsStep();
    MoveTarget(dt);
    // The new lane takes effect on the next step, as MoveTarget has already run.
    if ((timer -= dt) < 0) InitializeTarget();
    if (isInsideArea) PayCoins(dt);
    coneRef->LookAt(target->Position() + kBeamAboveTarget);
    coneRef->Rotate(kAboutTurn);
}

void HelicopterAreaBehaviour::OnAfterFrame() {
    // Keeps only the z part, since the target follows the car along the road but not across it.
    if (aiming && car.Find()) target->SetDrawOffset(car->Owner().DrawOffset() * kForward);
}

void HelicopterAreaBehaviour::MoveTarget(float dt) {
    const float x = target->Position().x;
    // With a 0.02 s step it slides 0.4 at a time and covers the last 0.5 or less in one jump.
    target->SetPosition({std::abs(aimX - x) <= kSnapDistance ? aimX : MoveTowards(x, aimX, kTargetSpeed * dt),
                         kTargetHeight, car->Owner().Position().z + kTargetAhead});
}

void HelicopterAreaBehaviour::PayCoins(float dt) {
    timerForCoins -= dt;
    // With 0.15 s between payments and a 0.02 s step, seven steps only pulse, from about 2.4 down
    // to 2.0, and the eighth pays.
    if (timerForCoins >= 0) {
        const float pulse = kPulseLeastScale + kPulseGain * std::sin(timerForCoins);
        target->SetLocalScale({pulse, 0, pulse});
        return;
    }
    timerForCoins = timeSingleCoins;
    special::PlaySound(QuorvelSounds::GeneralGameSounds::MoneyOnAir);
    _coinsEarnedInGameWallet->Add(coinsForTimeStep);
    if (gameEventCollisionCoinData) {
        gameEventCollisionCoinData->RaiseEvent({car->Owner().Position(), coinsForTimeStep, true});
    }
}

void HelicopterTargetBehaviour::Report(const Collider& other, Name message) const {
    constexpr Name kPlayerTag = "Player";
    if (helicopterRef && other.Owner().Tag() == kPlayerTag) helicopterRef->Send(message);
}
