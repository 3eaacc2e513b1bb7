/*
 * Gives the values of the configuration's enumerations their names as text, through `ENGINE_ENUM`.
 * The names follow the order and spelling of the declarations in the header, and a change there
 * has to be repeated here.
 */
#include "data/records.h"

#include "engine/reflection/enum_names.h"

namespace config {

// These names are part of saved entries: the profile keeps an acceleration under
// "Car_1_europe_acc". Renaming a garage car would cut it off from its stored upgrades.
ENGINE_ENUM(CarId, None, Bigfoot, Tank, Car_1_europe, Car_2_europe, Car_3_europe, Car_4_europe, Car_5_europe,
            Car_1_american, Car_2_american, Car_3_american, Car_4_american, Car_5_american, Car_1_oriental,
            Car_2_oriental, Car_3_oriental, Car_4_oriental, Car_5_oriental, Car_1_muscle, Car_2_muscle, Car_3_muscle,
            Car_4_muscle, Car_5_muscle, Firetruck, Ufo, Plane);
ENGINE_ENUM(CurrencyType, FirstCurrency, SecondCurrency);
ENGINE_ENUM(BoosterType, Turbo, Shield, SpecialCar, DoubleCoins, DoubleExp, MoreCheckpointTime, SurprisePack,
            MultiplePack, Count);
ENGINE_ENUM(ShopPopupTypes, None, Money, Diamonds, Fuel, FuelFreeze);
ENGINE_ENUM(SaveMeButtonType, HelpingHand, ThirdBolt, Time);
ENGINE_ENUM(WheelPrize, Car, Coin, Diamond, Fuel, ExtraSpin, FuelFreeze);
ENGINE_ENUM(WheelItem::Level, cheap, medium, rich);
ENGINE_ENUM(DailyBonus, Coin, Diamond, Fuel, ExtraSpin, Boost, SpecialCar, Mistery);
ENGINE_ENUM(ConsumableType, None, GemsPack, CoinsPack, FuelPack, FreeSpinsPack, FuelFreeze, Other, OnlyDiamonds, Car,
            Count);

}  // namespace config
