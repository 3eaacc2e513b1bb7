#pragma once

#include "progression/economy/vehicle_stats.h"

/// A special vehicle: whether trucks may carry it, and the level of how long it lasts.
class SpecialVehicleStats : public VehicleStats {
public:
    enum class VehicleType { None = -1, Bigfoot, Tank, Firetruck, Ufo, Plane, Count };

    static void Describe(engine::TypeBuilder<SpecialVehicleStats>& type);

    int Duration() { return Read(_duration); }
    void SetDuration(int level);
    int GetDurationUpgradePrice();

    std::string VehicleUniqueId;  ///< Begins the keys that it is saved under.
    VehicleType Type = VehicleType::Bigfoot;
    engine::Vec2 DurationMinMax;
    std::vector<int> DurationUpgradePrices;

private:
    const std::string& UniqueId() const override { return VehicleUniqueId; }
    void LoadLevels() override;

    int _duration = 0;
};
