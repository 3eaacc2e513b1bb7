/*
 * Keeps the figures of a run that the interface shows: distance, metres to the checkpoint, score
 * and slipstream combo. OnRestartRace sets the starting values, and OnFrame then reads the car's
 * distance, publishes it through the shared variables and hands it to ScoreUpTo. The combo changes
 * separately, through IncreaseScoreMultiplier and ResetScoreMultiplier, and multiplies the score
 * of the distance driven afterwards.
 */
#include "run/control/ui_shared_data.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "progression/economy/wallet.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(UISharedData);

void UISharedData::Describe(engine::TypeBuilder<UISharedData>& type) {
    using Self = UISharedData;
    type.Field("maxSlipstreamMultiplier", &Self::maxSlipstreamMultiplier)
        .Field("scoreForMeter", &Self::scoreForMeter)
        .Field("distanceTravelled", &Self::distanceTravelled)
        .Field("playerCheckpointDistanceInMeters", &Self::playerCheckpointDistanceInMeters)
        .Field("_coinsEarnedInGameWallet", &Self::_coinsEarnedInGameWallet)
        .Field("gameEventCollisionCoinData", &Self::gameEventCollisionCoinData)
        .Field("OnSlipstreamMultiplierIncreased", &Self::OnSlipstreamMultiplierIncreased)
        .Field("OnSlipstreamMultiplierReset", &Self::OnSlipstreamMultiplierReset)
        .Method("OnRestartRace", &Self::OnRestartRace)
        .Method("IncCheckpointDistance", &Self::IncCheckpointDistance)
        .Method("IncreaseScoreMultiplier", &Self::IncreaseScoreMultiplier)
        .Method("ResetScoreMultiplier", &Self::ResetScoreMultiplier)
        .Method("IncreaseWrongDirectionMultiplier", &Self::IncreaseWrongDirectionMultiplier)
        .Method("ResetWrongDirectionMultiplier", &Self::ResetWrongDirectionMultiplier)
        .Method("AddScore", &Self::AddScore)
        .Method("SetCurrentCurrency", &Self::SetCurrentCurrency)
        .Method("OnNewGarageLocationChosen", &Self::OnNewGarageLocationChosen);
}

// The component beside the UI root is preferred; the general search is the fallback when there is
// no root or it carries none.
engine::Ref<UISharedData> UISharedData::Find() {
    const engine::Ref<UIRoot> root = UIRoot::Instance();
    const engine::Ref<UISharedData> beside = root ? root->GetComponent<UISharedData>() : nullptr;
    return beside ? beside : engine::FindComponent<UISharedData>();
}

void UISharedData::OnCreate() {
    // A scene that shares neither distance still gets a place to keep it.
    if (!distanceTravelled.Variable) distanceTravelled.Variable = engine::Assets().Create<IntVariable>();
    distanceTravelled.UseConstant = false;
    if (!playerCheckpointDistanceInMeters.Variable)
        playerCheckpointDistanceInMeters.Variable = engine::Assets().Create<FloatVariable>();
    playerCheckpointDistanceInMeters.UseConstant = false;
    FindLostReferences();
}

void UISharedData::FindLostReferences() {
    // A car object that has gone inactive is looked up again, so the distance is not read from one
    // no longer in play.
    if (!playerKinematics || !playerKinematics->Owner().IsActive())
        playerKinematics = hud::Tagged<PlayerKinematics>("Player");
    if (!gameplayManager) gameplayManager = QuorvelGameplay::Instance();
}

int UISharedData::InterfaceDistance() const {
    return distanceTravelled.Value();
}

void UISharedData::OnRestartRace() {
    FindLostReferences();
    distanceTravelled.Set(0);
    interfaceDistanceScore = 0;
    // The first scoring step is due once the distance passes 1.
    scoreDenominator = 1;
    const auto spawner = gameplayManager ? gameplayManager->GetComponent<QuorvelSpawnManager>() : nullptr;
    // Without a spawner the checkpoint distance is simply 0.
    baseCheckpointDistance = maxCheckpointDistance = spawner ? spawner->checkpointDistance : 0;
    SetCheckpointDistance(baseCheckpointDistance);
}

void UISharedData::OnFrame() {
    if (HorribleHelper::CurrentState() != HorribleHelper::GameState::IngamePage) return;
    FindLostReferences();
    if (!IsCounting()) return;
    const float distance = playerKinematics->Distance();
    // Nothing is updated until the displayed metres change. No score is lost by that, as ScoreUpTo
    // catches up on all the distance since its last step.
    if (distance <= 0 || hud::Meters(distance) == InterfaceDistance()) return;
    distanceTravelled.Set(hud::Meters(distance));
    // Stops at 0 once the checkpoint is passed. With 500 to go at the start and 120.7 driven, 380
    // remain.
    SetCheckpointDistance(std::max(0, maxCheckpointDistance - engine::TruncateToInt(distance)));
    ScoreUpTo(distance);
}

bool UISharedData::IsCounting() const {
    if (!playerKinematics || !gameplayManager || TimeManager::Master().IsPaused()) return false;
    // Distance still counts while the car is coming to a stop, even if gameplay is no longer
    // marked as started.
    return gameplayManager->Gameplaystarted() || playerKinematics->PlayerIsStopping();
}

void UISharedData::SetCheckpointDistance(int distance) {
    checkpointDistance = distance;
    playerCheckpointDistanceInMeters.Set(static_cast<float>(hud::Meters(distance)));
}

// Scores whole steps and moves scoreDenominator past the distance, so no step is paid twice. From
// 1, a distance of 5.4 gives floor(4.4) + 1 = 5 steps and a new threshold of 6. With a combo
// multiplier of 0 the steps are used up but add nothing.
void UISharedData::ScoreUpTo(float distance) {
    if (distance <= scoreDenominator) return;
    const int steps = engine::FloorToInt(distance - scoreDenominator) + 1;
    scoreDenominator += steps;
    interfaceDistanceScore += scoreDistanceMultiplier * steps * scoreForMeter * wrongDirectionMultiplier;
}

// Does nothing while a special car is driven. At the maximum the multiplier stays put, but the
// event, the run record and the coins still follow.
void UISharedData::IncreaseScoreMultiplier() {
    FindLostReferences();
    if (!gameplayManager || gameplayManager->CurrentSpecialCar() != config::CarId::None) return;
    QuorvelGameplay& gameplay = *gameplayManager;
    const int combo = scoreDistanceMultiplier = engine::Clamp(scoreDistanceMultiplier + 1, 1, maxSlipstreamMultiplier);
    if (OnSlipstreamMultiplierIncreased) OnSlipstreamMultiplierIncreased->RaiseEvent(combo);
    gameplay.UpdateRunParameter(QuorvelGameplay::RunParameters::MaxCombo, combo);
    LevelRoot::Broadcast("OnReachCombo", combo);
    // The first combo pays the base alone, raised to the exponent. With a base of 2, a step of 1
    // and an exponent of 2, a combo of 3 pays (2 + 2) squared, or 16.
    PayCoins(
        engine::RoundToInt(std::pow(gameplay.coinsBase + (combo - 1) * gameplay.coinsStep, gameplay.coinsExponent)));
}

// The wallet and the coin event are independent: either may be missing. The event also needs the
// car, for its position.
void UISharedData::PayCoins(int coins) {
    if (coins <= 0) return;
    if (_coinsEarnedInGameWallet) _coinsEarnedInGameWallet->Add(coins);
    if (gameEventCollisionCoinData && playerKinematics) {
        gameEventCollisionCoinData->RaiseEvent({playerKinematics->Owner().Position(), coins, false});
    }
}

void UISharedData::ResetScoreMultiplier() {
    // Zero rather than 1, so the next increase gives a combo of 1.
    scoreDistanceMultiplier = 0;
    if (OnSlipstreamMultiplierReset) OnSlipstreamMultiplierReset->RaiseEvent();
}

void UISharedData::OnNewGarageLocationChosen(int locationIndex) {
    // Choices made on any other page are ignored.
    if (HorribleHelper::CurrentState() == HorribleHelper::GameState::GaragePage)
        lastGarageLocationIndex = locationIndex;
}
