#pragma once

#include <array>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "engine/platform/date_time.h"
#include "engine/scene/object.h"

namespace engine {
class SceneObject;
}

/// The classic profile: balances, garage cars, parking lots, best runs and what is selected. Changes stay in memory
/// until a `Save`, unless an operation says otherwise.
///
/// An environment is given as an `Environments`.
class PlayerPersistentData {
public:
    using CarId = config::CarId;
    using CurrencyType = config::CurrencyType;

    static constexpr int kTierCount = 4, kEnvironmentCount = 4, kGarageCategoryCount = 5;

    /// One garage car as the player has it. The four statistics are upgrade levels.
    struct PlayerData {
        /// Both save the profile with its cars.
        void UnlockCar();
        void BuyCar();
        void UpdateStatus();
        /// 0 to 3 in the order of the fields; any other index gives the acceleration.
        int GetStatAmountByIndex(int iIndex) const;

        CarId carId = CarId::None;
        int acceleration = 0, maxSpeed = 0, resistance = 0, turboSpeed = 0;
        bool locked = false, lockedByDaily = false, canBeBought = false, owned = false;
        int cost = 0, alternativeCost = -1, rentCost = 400, unlockAtLevel = -1;
        CurrencyType currency = CurrencyType::FirstCurrency, alternativeCurrency = CurrencyType::FirstCurrency;
    };

    /// Made at first use. Never null.
    static PlayerPersistentData* Instance();

    /// Finds the object tagged "GameplayManagers", whose components hear "Load" and "Save".
    void SetupManagers();
    /// A later one changes no car. It ends with a `Save`.
    void Load();
    /// Flushes the store. Like the three below, it writes nothing before the first `Load`.
    void Save(bool saveLastValidDate = true);
    void SaveBeforeStart();
    /// Does not flush.
    void SaveCars();
    /// The cars and then the rest, so that a payment is never on the disk without what it bought.
    void SaveWithCars();

    // Balances

    float Coins() const { return coins; }
    void SetCoins(float value) { coins = value; }
    int Diamonds() const { return diamonds; }
    void SetDiamonds(int value) { diamonds = value; }
    int ExtraSpin() const { return extraSpin; }
    void SetExtraSpin(int value) { extraSpin = value; }
    bool CanAfford(CurrencyType currency, float cost) const;
    /// Plays the purchase sound and takes the price, even below zero.
    void BuyItem(CurrencyType currency, float cost, bool showPopup = false, std::string_view titleText = {},
                 std::string_view descriptionText = {}, std::string_view itemName = {});
    /// Saves.
    void IncrementCurrency(CurrencyType currency, float value);

    // Level. Play never raises this one; the level that grows is `PlayerLevelManager`'s.

    int Level() const { return playerLevel; }
    void SetLevel(int value) { playerLevel = value; }
    int Experience() const { return playerExperiencePoints; }
    void SetExperience(int value) { playerExperiencePoints = value; }
    int NextExperienceLevelThreshold() const { return nextLevelExperienceThreshold; }
    /// A share from 0 to 1; 0 before the first `Load`.
    float CurrentExperiencePerc() const;
    static int GetExperienceThresholdByLevel(int currLevel);
    void SetNextLevelExperienceThreshold() {
        nextLevelExperienceThreshold = GetExperienceThresholdByLevel(playerLevel);
    }
    bool WillRankUpAfterUpdate(int pointToAdd);
    /// Gains at most one level a call.
    void UpdateExperiencePoints(int pointToAdd, bool canCheckForLevelPassedPopup = true);

    // Cars and parking lots

    std::map<CarId, PlayerData>& CarList() { return playerDataList; }
    PlayerData& GetPlayerData(CarId carId);
    /// Of the first car that this level unlocks: 1 while it can't be bought, else 0; -1 when there is none.
    int IsCarLocked(int unlock_level) const;
    CarId GetCarLockedId(int unlock_level) const;
    void AddCarData(int upgradeCost) const;
    /// The indexes of the locked tiers.
    std::vector<int> GetParkingLotLocked() const;
    bool IsParkingLotLocked(int index) const;
    int GetParkingLotCost(int index) const;
    /// Of the first tier that this level unlocks: 1 while it is locked, else 0; -1 when there is none.
    int IsParkingLotLockedByLevel(int level) const;
    template <class Environment>
    bool IsParkingLotLockedEnv(Environment env) const {
        return IsParkingLotLocked(TierOf(static_cast<int>(env)));
    }
    void UnlockParkingLot(int index);

    // Best runs: in the current environment, unless one is given.

    int GetBestMeters() { return CurrentBests().meters; }
    int GetPrevBestMeters() { return CurrentBests().previousMeters; }
    int GetBestScore() { return CurrentBests().score; }
    template <class Environment>
    int GetBestMeters(Environment env) {
        return BestsIn(static_cast<int>(env)).meters;
    }
    template <class Environment>
    int GetBestScore(Environment env) {
        return BestsIn(static_cast<int>(env)).score;
    }
    /// Both ignore what is no record.
    void SetBestMeters(int newBestMeters);
    void SetBestScore(int newBestScore);
    void Reset() { bests = {}; }

    // Selections and first times. The `Save...` ones store without flushing.

    int SelectedGarageCategory() const { return garageCategorySelection; }
    void SetSelectedGarageCategory(int value) { garageCategorySelection = value; }
    std::array<int, kGarageCategoryCount>& SelectedGarageCars() { return garageCarSelection; }
    void SetSelectedGarageCars(std::span<const int> selectedCars);
    int SelectedSpecialCar() const { return specialCarsSelection; }
    void SetSelectedSpecialCar(int value) { specialCarsSelection = value; }
    void LoadGarageSelection();
    void SaveGarageSelection(int selectedCategory, std::span<const int> selectedCars);
    void LoadSpecialCarSelection();
    void SaveSpecialCarSelection(int selectedSpecialCar);
    bool FirstTimePlaying() const { return firstTimePlaying; }
    void SetFirstTimePlaying(bool value) { firstTimePlaying = value; }
    bool FirstTimeFuelFinished() const { return firstTimeFuelFinished; }
    void SaveFirstTimePlayed();
    void SaveFirstTimeFuelFinished();

    bool alternativeSlipstreamModeActive = true;

private:
    static constexpr int kStartPlayerLevel = 1;

    struct Bests {
        int previousMeters = 0, meters = 0, score = 0;
    };

    // What the profile asks of the rest of the game: player_persistent_data_links.cpp.
    static int TierOf(int environment);
    static void LoadManagers();
    static void SaveManagers(bool withRanks);
    static void PlayPurchaseSound();
    static void AnnounceEarlyUnlock(int level);
    static void QueueMissionsOfTier(int tier);
    int CurrentEnvironment();
    float ExperienceMultiplier();

    void TellGameplayManagers(engine::Name message);
    void LoadCars();
    void LoadParkingLots();
    void Store(bool withRanks, bool withDate);
    void AddToBalance(CurrencyType currency, float amount);
    const PlayerData* CarUnlockedAt(int level) const;
    Bests& BestsIn(int environment);
    Bests& CurrentBests() { return BestsIn(CurrentEnvironment()); }

    bool loaded = false;
    engine::Ref<engine::SceneObject> gameplayManagers;
    engine::DateTime lastValidDate;
    std::map<CarId, PlayerData> playerDataList;
    bool firstTimePlaying = true, firstTimeFuelFinished = true;
    int playerLevel = kStartPlayerLevel, playerExperiencePoints = 0, nextLevelExperienceThreshold = 0;
    std::array<Bests, kEnvironmentCount> bests{};
    float coins = 0;
    int diamonds = 0, extraSpin = 0;
    std::array<int, kTierCount> parkingLotLocked{0, 1, 1, 1};
    std::vector<float> parkingLotCost{0, 0, 50, 150};
    std::array<int, kGarageCategoryCount> garageCarSelection{};
    int garageCategorySelection = 0, specialCarsSelection = 0;
};
