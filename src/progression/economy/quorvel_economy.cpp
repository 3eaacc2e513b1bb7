/*
 * Turns the configuration's multipliers into prices, most of them scaled by the coins that an
 * average run earns. OnCreate reads the averages once, and the price methods combine them with
 * factors that they look up on each call. PriceData is the customer for boosters: it asks the
 * economy when it is constructed and keeps the answer until ComputePrice is called again. The
 * economy therefore has to be created before the first PriceData.
 */
#include "progression/economy/quorvel_economy.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/objects/unique_instance.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "progression/economy/price_data.h"
#include "progression/economy/unlocking_manager.h"

using config::BoosterType;
using config::CarId;

ENGINE_TYPE(QuorvelEconomy);

namespace {

constexpr int kPriceStep = 100;
constexpr int kDiscountedPriceStep = 50;

struct Upgrade {
    int currentLevel;
    float multiplier;
};

const config::Tables& Tuning() {
    return *QuorvelDataLoader::Instance();
}

// A multiple of the step stays as it is: with a step of 100, 1200 gives 1200 and 1201 gives 1300.
int RoundUpTo(int step, float amount) {
    return engine::TruncateToInt(std::ceil(amount / step) * step);
}

// Searches within the enum name of the car, so renaming a car can change its price. The first
// match wins, and a name with none of these words counts as 1.
int TierFactor(std::string_view carName) {
    if (engine::Contains(carName, "oriental")) return 2;
    if (engine::Contains(carName, "american")) return 3;
    if (engine::Contains(carName, "muscle")) return 4;
    return 1;
}

// Pairs the level that the car has now with the growth factor for the same statistic; empty for an
// unknown name.
std::optional<Upgrade> FindUpgrade(const PlayerPersistentData::PlayerData& car, std::string_view statistic) {
    const auto& multipliers = Tuning().GetCarUpgradeMultiplierData(engine::EnumName(car.carId));
    if (statistic == "acceleration") return Upgrade{car.acceleration, multipliers.acceleration_mult};
    if (statistic == "maxSpeed") return Upgrade{car.maxSpeed, multipliers.maxSpeed_mult};
    if (statistic == "resistance") return Upgrade{car.resistance, multipliers.resistance_mult};
    if (statistic == "turboSpeed") return Upgrade{car.turboSpeed, multipliers.turbo_speed_mult};
    return std::nullopt;
}

float SpecialVehicleMultiplier(CarId carId) {
    const int index = static_cast<int>(UnlockingManager::FromCarIdToTrasformType(carId));
    // A car without a type of its own gets 1, which stays 1 at any power and so switches the
    // growth off.
    if (index < 0) return 1;
    const std::vector<float> multipliers = Tuning().GetSpecialCarsUpgradeData();
    if (index < std::ssize(multipliers)) return multipliers[index];
    engine::LogError("the configuration's \"special_cars\" has no entry for {}", engine::EnumName(carId));
    return 1;
}

}  // namespace

engine::Ref<QuorvelEconomy> QuorvelEconomy::Instance() {
    return Qel::Core::UniqueInstance<QuorvelEconomy>::Get();
}

void QuorvelEconomy::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelEconomy>::Register(*this);
    engine::KeepAcrossScenes(Owner());
    // Prices are built on these two, which are 0 until this has run.
    avgCoinsForRun = Tuning().GetAvgCoinsForRun();
    avgXPForRun = Tuning().GetAvgXPForRun();
}

QuorvelEconomy::MissionEconomyData QuorvelEconomy::GetMissionData(int index) const {
    // Linear in the index: index 0 gives the plain averages, and each further one adds a fixed
    // step.
    return {avgCoinsForRun + index * Tuning().GetMissionsCostData(),
            avgXPForRun + index * Tuning().GetMissionsXpData()};
}

float QuorvelEconomy::GetBoostPrice(BoosterType type) const {
    float value = 0;
    engine::Guard(this, [&] { value = Tuning().GetBoostPrice(type); });
    // These four are stored as multiples of an average run: 0.5 with 1000 average coins gives 500.
    // The other types, packs included, have their price stored outright.
    switch (type) {
        case BoosterType::Turbo:
        case BoosterType::Shield:
        case BoosterType::SpecialCar:
        case BoosterType::MoreCheckpointTime: return avgCoinsForRun * value;
        default: return value;
    }
}

int QuorvelEconomy::GetSpecialVehicleUpgradePrice(CarId carId, int level) const {
    const float growth = std::pow(SpecialVehicleMultiplier(carId), static_cast<float>(level - 1));
    // With 300 average coins, level 2 and a multiplier of 1.2, this is 200 + 1.2 * 1200 = 1640,
    // rounded up to 1700.
    return RoundUpTo(kPriceStep, avgCoinsForRun / 1.5f + growth * (level * avgCoinsForRun * 2));
}

int QuorvelEconomy::GetSaveMeCost(config::SaveMeButtonType type) const {
    // Uses the first entry as the factor, so the list must not be empty. Fractions are cut off,
    // not rounded up.
    return engine::TruncateToInt(Tuning().GetSaveMeData(type).front() * avgCoinsForRun);
}

int QuorvelEconomy::GetCarUpgradeCost(const PlayerPersistentData::PlayerData& carData, std::string_view type) const {
    const std::optional<Upgrade> upgrade = FindUpgrade(carData, type);
    if (!upgrade) {
        engine::LogError("{}: cars have no statistic \"{}\"", Path(), type);
        return 0;
    }
    const std::string carName = engine::EnumName(carData.carId);
    // The exponent rises by 2/3 per level: it is 1 at level 2 and 3 at level 5. At level 0 it is
    // negative, which makes the first upgrade cheaper when the multiplier is above 1.
    const float growth = std::pow(upgrade->multiplier, (upgrade->currentLevel + 1) / 1.5f - 1);
    // With 500 average coins, a factor of 3 and a growth of 1.5, the product 2250 becomes 2300,
    // and the total is 2800. The average is added after rounding, so the total need not be a
    // multiple of 100.
    const int cost = avgCoinsForRun + RoundUpTo(kPriceStep, avgCoinsForRun * TierFactor(carName) * growth);

    const float discountPercent = Tuning().GetCarsUpgradesDiscount(carName);
    // Rounds up again in finer steps: 15 percent off 2800 is 2380, which gives 2400.
    if (discountPercent > 0) return RoundUpTo(kDiscountedPriceStep, std::ceil(cost - cost * discountPercent / 100));
    return cost;
}

PriceData::PriceData(PriceDataId priceDataId, CurrencyType currencyType)
    : priceDataId(priceDataId), currencyType(currencyType) {
    ComputePrice();
}

float PriceData::ComputePrice() {
    const auto booster = static_cast<BoosterType>(priceDataId);
    // An id outside the booster range leaves the price as it was, which is 0 for a new object.
    if (booster >= BoosterType::Turbo && booster < BoosterType::Count) {
        price = QuorvelEconomy::Instance()->GetBoostPrice(booster);
    }
    return price;
}
