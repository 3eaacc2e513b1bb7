#pragma once

#include <vector>

#include "data/records.h"
#include "data/truck_types.h"

/// The profile's five special vehicles: each is locked, then on sale once the player's level has reached it, then
/// owned and upgraded. The profile loads and saves it.
class UnlockingManager {
public:
    using CarId = config::CarId;
    using CurrencyType = config::CurrencyType;
    using TrasformType = TruckCargo;

    struct SpecialCarData {
        /// Of the next level.
        int upgradeCost() const;

        CarId type = CarId::None;
        int startLocked = 0;
        bool locked = true;
        bool canBeBought = false;
        int cost = 0;
        int alternativeCost = -1;  ///< -1 for none.
        CurrencyType currency = CurrencyType::SecondCurrency;
        CurrencyType alternativeCurrency = CurrencyType::FirstCurrency;
        int level = 0;  ///< Of its duration.
        int unlockAtLevel = 0;
    };

    /// Made and initialised at first use. Never null.
    static UnlockingManager* Instance();
    /// Both give `None` for what is no special vehicle.
    static TrasformType FromCarIdToTrasformType(CarId type);
    static CarId FromTrasformTypeToCarId(TrasformType type);

    /// Reads the configuration.
    void Init();
    void Load();
    /// Does not flush.
    void Save() const;

    int SpecialCarsNumber() const { return specialCarsNumber; }
    /// Null for what is no special vehicle, and before `Load`.
    SpecialCarData* GetSpecialCarData(CarId type);
    SpecialCarData* GetSpecialCarData(TrasformType type) { return GetSpecialCarData(FromTrasformTypeToCarId(type)); }
    /// True for what has no record.
    bool IsCarLocked(CarId type);
    bool IsCarLocked(TrasformType type) { return IsCarLocked(FromTrasformTypeToCarId(type)); }
    /// Of the first vehicle that this player level unlocks: 1 while it is locked, else 0; -1 when there is none.
    int IsCarLocked(int level) const;
    /// The first locked vehicle that the profile's level has reached, or `None`.
    TrasformType GetUnlockedVehicleByXP() const;

    /// Puts it on sale.
    void UnlockSpecialCar(CarId type);
    /// The caller takes the payment, here and for an upgrade.
    void BuySpecialCar(CarId type);
    void UpgradeSpecialCarLevel(CarId type);

    /// Not saved.
    CarId LastSpecialVehicleUnlocked() const { return lastSpecialVechileUnlocked; }
    void SetLastSpecialVehicleUnlocked(CarId type) { lastSpecialVechileUnlocked = type; }
    /// Counts one truck, and tells whether it is among the first after a purchase, which carry the new vehicle.
    bool ForceSpawnSpecialVehicleCounter();

private:
    static constexpr int specialCarsNumber = 5;

    void SetForceSpawnCounter(int value);

    std::vector<int> startLocked, specialCarsCost, alternativeCosts, specialCarsXPLevels;
    std::vector<SpecialCarData> specialCarsDataList;
    CarId lastSpecialVechileUnlocked = CarId::None;
    int forceSpawnMaxTimes = 0;
    int forceSpecialVehicleCounter = -1;
};
