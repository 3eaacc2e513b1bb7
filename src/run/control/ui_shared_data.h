#pragma once

#include "data/records.h"
#include "engine/scene/component.h"
#include "framework/events/game_event.h"
#include "framework/variables/variables.h"

class PlayerKinematics;
class QuorvelGameplay;
class Wallet;

/// What every HUD shows of a run: the metres driven, the way to the next checkpoint, the score and the slipstream
/// combo, whose coins it also pays. It sits beside `UIRoot`, and needs no other part of the sprite UI.
///
/// Distances are in game units unless they say metres.
class UISharedData : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UISharedData>& type);

    /// The one beside the UI root, or else any active one, as a run without a HUD has. Empty when there is none.
    static engine::Ref<UISharedData> Find();

    /// Metres.
    int InterfaceDistance() const;
    int InterfaceDistanceScore() const { return interfaceDistanceScore; }
    /// The combo; 0 while there is none.
    int ScoreDistanceMultiplier() const { return scoreDistanceMultiplier; }
    int MaxComboIndex() const { return maxSlipstreamMultiplier; }
    int WrongDirectionMultiplier() const { return wrongDirectionMultiplier; }
    /// To the next checkpoint from the start, from the car, and from the last checkpoint.
    int MaxCheckpointDistance() const { return maxCheckpointDistance; }
    void SetMaxCheckpointDistance(int distance) { maxCheckpointDistance = distance; }
    int CheckpointDistance() const { return checkpointDistance; }
    int BaseCheckPointDistance() const { return baseCheckpointDistance; }

    /// Opens a run. The combo and the wrong-direction factor are the car's to reset.
    void OnRestartRace();
    void IncCheckpointDistance() { maxCheckpointDistance += baseCheckpointDistance; }
    /// Steps the combo up and pays for it, at the top again and again. A special vehicle makes no combos.
    void IncreaseScoreMultiplier();
    void ResetScoreMultiplier();
    void IncreaseWrongDirectionMultiplier() { wrongDirectionMultiplier = 2; }
    void ResetWrongDirectionMultiplier() { wrongDirectionMultiplier = 1; }
    void AddScore(int scoreToAdd) { interfaceDistanceScore += scoreToAdd; }

    /// What the currency popup sells.
    config::CurrencyType CurrentCurrency() const { return currentCurrency; }
    void SetCurrentCurrency(config::CurrencyType currency) { currentCurrency = currency; }
    int LastGarageLocationIndex() const { return lastGarageLocationIndex; }
    /// Counts only on the garage page.
    void OnNewGarageLocationChosen(int locationIndex);

    void OnCreate() override;
    void OnFrame() override;

    int maxSlipstreamMultiplier = 1;
    int scoreForMeter = 0;
    IntReference distanceTravelled;  ///< Metres.
    FloatReference playerCheckpointDistanceInMeters;
    engine::Ref<Wallet> _coinsEarnedInGameWallet;
    engine::Ref<GameEventCollisionCoinData> gameEventCollisionCoinData;
    engine::Ref<GameEventInt> OnSlipstreamMultiplierIncreased;
    engine::Ref<GameEvent> OnSlipstreamMultiplierReset;

private:
    void FindLostReferences();
    bool IsCounting() const;
    void SetCheckpointDistance(int distance);
    void ScoreUpTo(float distance);
    void PayCoins(int coins);

    int interfaceDistanceScore = 0;
    int scoreDistanceMultiplier = 0;
    int scoreDenominator = 1;  ///< The first whole unit that has not been scored.
    int wrongDirectionMultiplier = 1;
    int checkpointDistance = 0, baseCheckpointDistance = 0, maxCheckpointDistance = 0;

    engine::Ref<PlayerKinematics> playerKinematics;
    engine::Ref<QuorvelGameplay> gameplayManager;
    config::CurrencyType currentCurrency = config::CurrencyType::FirstCurrency;
    int lastGarageLocationIndex = 0;
};
