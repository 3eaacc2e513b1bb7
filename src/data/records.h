#pragma once

#include <optional>
#include <string>
#include <vector>

/// The plain records and enumerations that the configuration builds. The classes that use them take them in under
/// their own names, as `PriceData::CurrencyType` does. The numbers are saved, and never change.
namespace config {

enum class CarId {
    None,
    Bigfoot,
    Tank,
    Car_1_europe,
    Car_2_europe,
    Car_3_europe,
    Car_4_europe,
    Car_5_europe,
    Car_1_american,
    Car_2_american,
    Car_3_american,
    Car_4_american,
    Car_5_american,
    Car_1_oriental,
    Car_2_oriental,
    Car_3_oriental,
    Car_4_oriental,
    Car_5_oriental,
    Car_1_muscle,
    Car_2_muscle,
    Car_3_muscle,
    Car_4_muscle,
    Car_5_muscle,
    Firetruck,
    Ufo,
    Plane,
};

enum class CurrencyType {
    FirstCurrency,   ///< Coins.
    SecondCurrency,  ///< Diamonds.
};

enum class BoosterType {
    Turbo,
    Shield,
    SpecialCar,
    DoubleCoins,
    DoubleExp,
    MoreCheckpointTime,
    SurprisePack,
    MultiplePack,
    Count
};
enum class ShopPopupTypes { None = -1, Money, Diamonds, Fuel, FuelFreeze };
enum class SaveMeButtonType { HelpingHand, ThirdBolt, Time };
enum class WheelPrize { Car, Coin, Diamond, Fuel, ExtraSpin, FuelFreeze };
enum class DailyBonus { Coin, Diamond, Fuel, ExtraSpin, Boost, SpecialCar, Mistery };
enum class ConsumableType {
    None = -1,
    GemsPack,
    CoinsPack,
    FuelPack,
    FreeSpinsPack,
    FuelFreeze,
    Other,
    OnlyDiamonds,
    Car,
    Count
};

/// Each list is [at the lowest upgrade level, at the highest]. Speeds are in km/h.
struct PlayerPhysics {
    std::vector<float> acceleration, maxSpeed, resistance, turboSpeed;
    float sideAcceleration = 0, limitMaxSpeed = 0;
};

struct OpponentPhysics {
    float acceleration = 0, maxSpeed = 0, maxSpeedWrongDirection = 0, sideAcceleration = 0;
};

/// Which packs of a shop are marked, by their numbers from 1.
struct ShopOffers {
    ShopPopupTypes type = ShopPopupTypes::None;
    std::vector<int> specialOffers, bestOffers;
};

/// One prize of the fortune wheel.
struct WheelItem {
    enum class Level { cheap, medium, rich };

    WheelPrize item = WheelPrize::Coin;
    int quantity = 0;
    Level level = Level::cheap;
};

struct DailyBonusData {
    DailyBonus bonusType = DailyBonus::Coin;
    int quantity = 0;
    std::optional<std::vector<DailyBonusData>> misteryRewards;  ///< Only a mystery day has the list.
};

struct ConsumableBonus {
    ConsumableType type = ConsumableType::None;
    int quantity = 0;
    int level = 0;  ///< The player level that earns it.
    int alternativeReward = -1;
};

}  // namespace config

/// What the configuration says of one garage car. The ranges are upgrade levels, and a car starts at their low ends.
struct PlayerExternalData {
    std::string carName;
    int minAcceleration = 0, maxAcceleration = 0;
    int minMaxSpeed = 0, maxMaxSpeed = 0;
    int minResistance = 0, maxResistance = 0;
    int minTurboSpeed = 0, maxTurboSpeed = 0;
    int buyCost = 0;
    config::CurrencyType upgradeCurrency = config::CurrencyType::FirstCurrency;
    config::CurrencyType buyCurrency = config::CurrencyType::FirstCurrency;
    bool locked = false;  ///< It has a price.
    int lockedByDaily = 0;
    int alternativeCost = -1;  ///< In the other currency; -1 for none.
    int unlockAtLevel = -1;
    config::CurrencyType alternativeBuyCurrency = config::CurrencyType::FirstCurrency;
};
