#pragma once

#include <string_view>

#include "data/profile/player_persistent_data.h"
#include "engine/scene/component.h"

/// Works out the prices in the profile's currencies from what an average run earns. Its object survives scene loads.
class QuorvelEconomy : public engine::Component {
public:
    struct MissionEconomyData {
        int cost = 0;
        int rewardXP = 0;
    };

    /// Empty until one has been created.
    static engine::Ref<QuorvelEconomy> Instance();

    void OnCreate() override;

    MissionEconomyData GetMissionData(int index) const;
    float GetBoostPrice(config::BoosterType type) const;
    /// `level` is the level being bought.
    int GetSpecialVehicleUpgradePrice(config::CarId carId, int level) const;
    int GetSaveMeCost(config::SaveMeButtonType type) const;
    /// `type` is "acceleration", "maxSpeed", "resistance" or "turboSpeed"; any other logs an error and gives 0.
    int GetCarUpgradeCost(const PlayerPersistentData::PlayerData& carData, std::string_view type) const;

private:
    int avgCoinsForRun = 0;
    int avgXPForRun = 0;
};
