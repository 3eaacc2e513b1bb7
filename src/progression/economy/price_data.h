#pragma once

#include "data/records.h"

/// What a booster costs, in one of the profile's two currencies. Making one needs the `QuorvelEconomy`.
class PriceData {
public:
    using CurrencyType = config::CurrencyType;
    /// Each has the number of the booster type that it prices.
    enum class PriceDataId {
        BoosterTurbo,
        BoosterShield,
        BoosterSpecialCar,
        BoosterDoubleCoins,
        BoosterDoubleExp,
        BoosterMoreCheckpointTime,
        BoosterSurprisePack,
        BoosterMultiplePack,
    };

    PriceData(PriceDataId priceDataId, CurrencyType currencyType);

    /// Asks the economy again.
    float ComputePrice();
    float Price() const { return price; }
    CurrencyType Currency() const { return currencyType; }

private:
    PriceDataId priceDataId;
    float price = 0;
    CurrencyType currencyType;
};
