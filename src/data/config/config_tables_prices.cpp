/*
 * Reads what things cost and how vehicles perform: cars, their upgrades and physics, shop packs,
 * special offers, in-app prices, boosts and special cars. The Read methods each walk the children
 * of one section and store the results in members of Tables, mostly maps keyed by an enum member
 * or by the config's own text. The getters then look up those same members, so a section has to be
 * read before its getter is used. Special cars are spread over parallel lists that share one
 * index.
 */
#include "core/util/asserts.h"
#include "data/config/reading.h"
#include "engine/base/math.h"

namespace config {

namespace {

// Only the exact text coins selects FirstCurrency; any other word gives SecondCurrency, a misspelt
// one included.
CurrencyType CarCurrency(const std::string& text) {
    return text == "coins" ? CurrencyType::FirstCurrency : CurrencyType::SecondCurrency;
}

// The cost is read once up front because it also decides the lock: a buyCost of 500 gives a locked
// car, and 0 gives one that is open from the start. An alternative cost or unlock level of -1
// means the config gave none. Without alternativeCurrencyType the text falls back to coins, hence
// FirstCurrency.
PlayerExternalData ReadCar(const XMLNode& car) {
    const int buyCost = RequiredInt(car, "buyCost");
    return {.minAcceleration = RequiredInt(car, "min_acceleration"),
            .maxAcceleration = RequiredInt(car, "max_acceleration"),
            .minMaxSpeed = RequiredInt(car, "min_speed"),
            .maxMaxSpeed = RequiredInt(car, "max_speed"),
            .minResistance = RequiredInt(car, "min_resistance"),
            .maxResistance = RequiredInt(car, "max_resistance"),
            .minTurboSpeed = RequiredInt(car, "min_turbospeed"),
            .maxTurboSpeed = RequiredInt(car, "max_turbospeed"),
            .buyCost = buyCost,
            .buyCurrency = CarCurrency(car.GetAttributeAsString("currencyBuyType", "")),
            .locked = buyCost > 0,
            .lockedByDaily = car.GetAttributeAsInt("lockedByDaily", 0),
            .alternativeCost = car.GetAttributeAsInt("alternativeCost", -1),
            .unlockAtLevel = car.GetAttributeAsInt("unlock_xp_level", -1),
            .alternativeBuyCurrency = CarCurrency(car.GetAttributeAsString("alternativeCurrencyType", "coins"))};
}

void ReadPacks(const XMLNode& group, std::vector<Tables::Pack>& packs, bool& showPerc) {
    for (const XMLNode& pack : group.children) {
        // Packs are appended in document order, so two groups with the same tag would add up to
        // one list.
        packs.push_back({RequiredInt(pack, "quantity"), RequiredInt(pack, "price")});
        // The flag belongs to the group, not to the pack, and only the number 1 turns it on.
        showPerc = group.GetAttributeAsInt("show_perc", 0) == 1;
    }
}

}  // namespace

void Tables::ReadCars(const Node& section) {
    for (const Node& car : section.children) {
        Qel::Core::Asserts::Assert(car.tagName == "car");
        // The id text is turned into a CarId here, whereas the upgrades below stay keyed by the
        // raw text. That is why GetPlayerData takes an enum and GetCarUpgradeMultiplierData a
        // string.
        AddOnce(carsData, Member<CarId>(RequiredText(car, "id")), ReadCar(car));
    }
}

void Tables::ReadCarUpgrades(const Node& section) {
    for (const Node& car : section.children) {
        const std::string id = RequiredText(car, "id");
        AddOnce(carsUpgradesMultipliers, id,
                {car.GetAttributeAsFloat("acceleration"), car.GetAttributeAsFloat("max_speed"),
                 car.GetAttributeAsFloat("resistance"), car.GetAttributeAsFloat("turbo_speed")});
        // Cars without a discount get no entry, and GetCarsUpgradesDiscount answers 0 for them.
        if (car.HasAttribute("discount")) carsUpgradesDiscount[id] = car.GetAttributeAsFloat("discount");
    }
}

void Tables::ReadCarPhysics(const Node& section) {
    for (const Node& kind : section.children) {
        // Read ahead of the branch because opponents and player kinds both need it.
        const float sideAcceleration = kind.GetAttributeAsFloat("side_acceleration");
        if (kind.tagName == "opponent") {
            AddOnce(opponentPhysicParameters, kind.tagName,
                    {kind.GetAttributeAsFloat("acceleration"), kind.GetAttributeAsFloat("max_speed"),
                     kind.GetAttributeAsFloat("max_speed_wrong_direction"), sideAcceleration});
            continue;
        }
        // Player kinds take lists for their four main figures, where an opponent has single
        // numbers. Both are filled by position, so the order must follow the fields of the target
        // type.
        AddOnce(playerPhysicParameters, kind.tagName,
                {ParseArrayData(kind, "acceleration"), ParseArrayData(kind, "max_speed"),
                 ParseArrayData(kind, "resistance"), ParseArrayData(kind, "turbo_speed"), sideAcceleration,
                 kind.GetAttributeAsFloat("limitMaxSpeed")});
        // One field serves all player kinds. Passing its current value as the fallback lets a kind
        // without the attribute keep what an earlier one set: 0.3 followed by a kind that says
        // nothing stays 0.3, while a later 0.5 would replace it.
        speedReductionPerHit = kind.GetAttributeAsFloat("speedReductionPerHit", speedReductionPerHit);
    }
}

void Tables::ReadShop(const Node& section) {
    for (const Node& group : section.children) {
        if (group.tagName == "coins") ReadPacks(group, shopCoinsData, showCoinsPerc);
        if (group.tagName == "diamonds") ReadPacks(group, shopDiamondsData, showDiamondsPerc);
        if (group.tagName == "fuel") ReadPacks(group, shopFuelData, showFuelPerc);
    }
}

void Tables::ReadSpecials(const Node& section) {
    for (const Node& shop : section.children) {
        // The shop's tag itself must name a ShopPopupTypes member, as it becomes the key under
        // which GetOffersData finds the entry.
        ShopOffers offers{Member<ShopPopupTypes>(shop.tagName)};
        for (const Node& offer : shop.children) {
            if (offer.tagName == "popular") offers.specialOffers.push_back(RequiredInt(offer, "id"));
            if (offer.tagName == "best") offers.bestOffers.push_back(RequiredInt(offer, "id"));
        }
        AddOnce(offersData, offers.type, offers);
    }
}

void Tables::ReadInapps(const Node& section) {
    for (const Node& product : section.children) {
        AddOnce(inappDollarPricesByProductId, RequiredText(product, "product_id"),
                product.GetAttributeAsFloat("price"));
    }
}

// The tag names the BoosterType, and one number is kept for each, whichever of the two attributes
// it came from. GetBoostPrice returns that number.
void Tables::ReadBoosts(const Node& section) {
    for (const Node& boost : section.children) {
        boost.HasAttribute("multiplier");  // Asked for, so that it may stand unread beside a `value`, which wins.
        AddOnce(boostsData, Member<BoosterType>(boost.tagName),
                boost.GetAttributeAsFloat(boost.HasAttribute("value") ? "value" : "multiplier"));
    }
}

void Tables::ReadSpecialCars(const Node& section) {
    constexpr float kDefaultForceSpawnCounter = 3;
    for (const Node& vehicle : section.children) {
        if (vehicle.tagName == "General") {
            specialCarsData = Floats(vehicle, {"duration", "delta_time", "boost_duration"});
            // This has to follow the assignment above, which replaces the whole dictionary and
            // would drop a key set earlier.
            specialCarsData["force_spawn_counter"] =
                vehicle.GetAttributeAsFloat("force_spawn_counter", kDefaultForceSpawnCounter);
            continue;
        }
        const int level = RequiredInt(vehicle, "unlock_xp_level");
        // Each vehicle pushes exactly once onto all five lists, so the same index means the same
        // vehicle in each. A push that is skipped or made twice would shift the later vehicles.
        // The lock is 1 for a positive level: 5 gives 1, while 0 or -1 gives 0.
        specialCarsLocks.push_back(level > 0 ? 1 : 0);
        specialCarsXPLevels.push_back(level);
        specialCarsPrices.push_back(RequiredInt(vehicle, "price"));
        alternativeSpecialCarsPrices.push_back(vehicle.GetAttributeAsInt("alternativeCost", -1));
        specialCarsUpgrades.push_back(vehicle.GetAttributeAsFloat("multiplier"));
    }
}

const PlayerExternalData& Tables::GetPlayerData(CarId carId) const {
    return Lookup(carsData, carId, "cars");
}
const Tables::CarsUpgradesMultipliers& Tables::GetCarUpgradeMultiplierData(std::string_view carId) const {
    return Lookup(carsUpgradesMultipliers, carId, "cars_update");
}
float Tables::GetCarsUpgradesDiscount(std::string_view carId) const {
    return ValueOr(carsUpgradesDiscount, carId, 0);
}
const PlayerPhysics& Tables::GetPlayerPhysicData(std::string_view type) const {
    return Lookup(playerPhysicParameters, type, "car_physics");
}
// ReadCarPhysics stores its single opponent entry under the tag opponent, so that is the type to
// ask for.
const OpponentPhysics& Tables::GetOpponentPhysicData(std::string_view type) const {
    return Lookup(opponentPhysicParameters, type, "car_physics");
}
// Returns the share left after taking off the configured reduction, held between 0 and 1: a
// setting of 0.3 gives 0.7, and 1.5 gives 0 instead of a negative factor.
float Tables::GetPlayerSpeedReductionPerHit() const {
    return engine::Clamp01(1 - speedReductionPerHit);
}

// Types other than Money and Diamonds are all answered with the fuel packs.
const std::vector<Tables::Pack>& Tables::GetShopData(ShopPopupTypes shopType) const {
    if (shopType == ShopPopupTypes::Money) return shopCoinsData;
    return shopType == ShopPopupTypes::Diamonds ? shopDiamondsData : shopFuelData;
}

// A type that is none of the three shops gets true.
bool Tables::GetShowShopPerc(ShopPopupTypes shopType) const {
    if (shopType == ShopPopupTypes::Money) return showCoinsPerc;
    if (shopType == ShopPopupTypes::Diamonds) return showDiamondsPerc;
    return shopType != ShopPopupTypes::Fuel || showFuelPerc;
}

const ShopOffers& Tables::GetOffersData(ShopPopupTypes type) const {
    return Lookup(offersData, type, "specials");
}
float Tables::GetInappPriceInDollars(std::string_view productId) const {
    return ValueOr(inappDollarPricesByProductId, productId, 0);
}
float Tables::GetBoostPrice(BoosterType type) const {
    return Lookup(boostsData, type, "boosts");
}
float Tables::GetSpecialCarData(std::string_view data) const {
    return Lookup(specialCarsData, data, "special_cars");
}

}  // namespace config
