#pragma once

#include "progression/economy/vehicle_stats.h"

/// One of the player's cars: whether it is owned, and the levels of its four statistics.
class CarStats : public VehicleStats {
public:
    static void Describe(engine::TypeBuilder<CarStats>& type);

    int Acceleration() { return Read(_acceleration); }
    int MaxSpeed() { return Read(_maxSpeed); }
    int Resistance() { return Read(_resistance); }
    int TurboSpeed() { return Read(_turboSpeed); }
    void SetAcceleration(int level);
    void SetMaxSpeed(int level);
    void SetResistance(int level);
    void SetTurboSpeed(int level);

    int GetAccelerationUpgradePrice();
    int GetMaxSpeedUpgradePrice();
    int GetResistanceUpgradePrice();
    int GetTurboSpeedUpgradePrice();

    std::string CarUniqueId;  ///< Begins the keys that it is saved under.
    std::string CarName;
    engine::Vec2 AccelerationMinMax, MaxSpeedMinMax, ResistanceMinMax, TurboSpeedMinMax;
    std::vector<int> AccelerationUpgradePrices, MaxSpeedUpgradePrices, ResistanceUpgradePrices, TurboSpeedUpgradePrices;

private:
    const std::string& UniqueId() const override { return CarUniqueId; }
    void LoadLevels() override;

    int _acceleration = 0, _maxSpeed = 0, _resistance = 0, _turboSpeed = 0;
};
