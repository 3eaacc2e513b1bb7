/*
 * Keeps the tuning values of the game in one object, which is filled from XML and then queried.
 * ReadSections takes the document element and passes its sections to the private Read functions;
 * the getters give out what the private members hold. Before that, the members have the initial
 * values written beside them, so reading comes first. Many getters return references, which are
 * tied to the life of the Tables object and can change or dangle when it is read into again.
 * Nothing in the class locks, so reading and querying must not overlap across threads.
 */
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.h"

namespace Qel::XML {
// Declaring the class is enough here, since nodes are passed by reference. A source that looks
// inside one has to include core/xml/xml_node.h.
class XMLNode;
}

namespace config {

// The transparent comparison lets find and contains take a std::string_view without building a
// string. Subscripting still needs a std::string and inserts a missing name, so it is not for
// lookups.
template <class T>
using ByName = std::map<std::string, T, std::less<>>;

/// A store that sells the removal of adverts provides this with `engine::Provide`.
struct RemoveAdsOffer {
    // The provider has to keep this up to date, since it decides whether the player is still
    // offered the removal of adverts.
    bool hasPurchased = false;
};

/// The tuning of the whole game, as config.xml gives it. Each initial value is what holds without its element.
///
/// A getter gives the stored value. One that is asked for something that was not configured throws an `engine::Error`
/// naming it, unless it says otherwise; one with a default still needs its element to exist.
class Tables {
public:
    // The members start at 0 and not at 1, so a default entry is not neutral: multiplying by it
    // gives 0.
    struct CarsUpgradesMultipliers {
        float acceleration_mult = 0, maxSpeed_mult = 0, resistance_mult = 0, turbo_speed_mult = 0;
    };
    using Pack = std::array<int, 2>;  ///< Quantity, price.
    using Node = Qel::XML::XMLNode;

    /// Each reads an attribute that is a list with commas, and throws when it is absent.
    static std::vector<float> ParseArrayData(const Node& node, std::string_view type);
    static std::vector<bool> ParseBoolArrayData(const Node& node, std::string_view type);
    static std::vector<CurrencyType> ParseCurrencyArrayData(const Node& node, std::string_view type);

    // Cars and prices

    const PlayerExternalData& GetPlayerData(CarId carId) const;
    // Takes the car's name, where GetPlayerData takes a CarId. The two kinds of data sit in
    // separate maps, so a car may be present in one and absent from the other.
    const CarsUpgradesMultipliers& GetCarUpgradeMultiplierData(std::string_view carId) const;
    float GetCarsUpgradesDiscount(std::string_view carId) const;  ///< 0 without one.
    // Players and opponents have separate sets of parameters, so a type that is known to one
    // getter may be unknown to the other.
    const PlayerPhysics& GetPlayerPhysicData(std::string_view type) const;
    const OpponentPhysics& GetOpponentPhysicData(std::string_view type) const;
    /// In spite of its name, the share of speed that is kept after a hit.
    float GetPlayerSpeedReductionPerHit() const;
    const std::vector<Pack>& GetShopData(ShopPopupTypes shopType) const;
    bool GetShowShopPerc(ShopPopupTypes shopType) const;
    const ShopOffers& GetOffersData(ShopPopupTypes type) const;
    // Ask this first where it matters whether a price was configured: GetInappPriceInDollars gives
    // 0 both for a product without one and for a price of 0.
    bool IsInappPriceAvailable(std::string_view productId) const {
        return inappDollarPricesByProductId.contains(productId);
    }
    float GetInappPriceInDollars(std::string_view productId) const;  ///< 0 without one.
    float GetBoostPrice(BoosterType type) const;
    /// "duration", "delta_time", "boost_duration" or "force_spawn_counter".
    float GetSpecialCarData(std::string_view data) const;
    /// These five have an entry for each special vehicle, in the file's order.
    std::vector<int> GetSpecialCarsLockData() const { return specialCarsLocks; }
    // Returned by value, so the caller may change the result, but each call copies the vector.
    // Fetch it once before a loop. The same index means the same vehicle in all five lists.
    std::vector<int> GetSpecialCarsXPLevelsData() const { return specialCarsXPLevels; }
    std::vector<int> GetSpecialCarsPriceData() const { return specialCarsPrices; }
    std::vector<int> GetAlternativeSpecialCarsPriceData() const { return alternativeSpecialCarsPrices; }
    std::vector<float> GetSpecialCarsUpgradeData() const { return specialCarsUpgrades; }

    // The run

    /// `type` is "init", "limit" or "increment"; any other gives -1.
    float GetTrafficData(std::string_view type, std::string_view data) const;
    /// Makes `GetTrafficData` choose its group by the profile's level.
    static bool& ABTesting_Flag();
    float GetPowerUpsData(std::string_view type, std::string_view data) const;
    // Getters like this one, which just return a member, make no check. When the setting is absent
    // they give its initial value, here -1, and don't throw.
    int GetEnemiesMinDistanceFromCheckpoint() const { return enemiesMinDistanceFromCheckpoint; }
    float GetPoliceSpawnPercentage() const { return policeSpawnPercentage; }
    const std::array<float, 3>& GetPoliceData(std::string_view data) const;  ///< Least and most distance, percentage.
    const std::array<float, 2>& GetHelicopterData(std::string_view data) const;  ///< Least and most distance.
    float GetRoadworksData(std::string_view data) const;
    float GetCentralMudData(std::string_view data) const;
    const std::array<float, 3>& GetSaveMeData(SaveMeButtonType type) const;  ///< Multiplier, upgrade, seconds.
    float GetSaveMeDuration() const { return saveMePopupDuration; }
    // Empty until it is configured, so check the size before taking an element. The same goes for
    // the other getters that return a stored vector without taking an argument.
    const std::vector<float>& GetSaveMeCost() const { return saveMePopupCost; }  ///< Diamonds, from a run's first on.
    float GetPercentageForceSpecialVehicle() const { return percentageForceSpecialVehicle; }
    /// These three are: active, seconds to enter, seconds to leave.
    const std::array<float, 3>& GetSlideshowData() const { return slideshowData; }
    const std::array<float, 3>& GetTurboCameraData() const { return turboCameraData; }
    const std::array<float, 3>& GetFinalCameraData() const { return finalCameraData; }
    float GetCollisionProtectionTime() const { return protectFromCollisionTime; }
    std::array<float, 3> GetSlipstreamRewardData() const {
        // The order is the contract with the caller: base, step, exponent.
        return {slipstreamBase, slipstreamStep, slipstreamExponent};
    }
    // The cost of an ordinary crash comes first, then that of a special vehicle.
    std::array<int, 2> GetCrashData() const { return {crashNormal, crashSpecialVehicle}; }
    // Unrelated to the overload that takes a name. This one gives the coins and the time between
    // them, and that one gives spawning distances.
    std::array<float, 2> GetHelicopterData() const { return {helicopterCoins, helicopterCoinsDeltaTime}; }
    float GetTurboDuration() const { return turboDuration; }
    float GetSlipstreamData(std::string_view key) const;
    // Lets a caller test a key beforehand, as GetSlipstreamData throws for one that was not
    // configured.
    bool HasSlipstreamData(std::string_view key) const { return slipstreamData.contains(key); }
    // Tells that some list was stored. It says nothing of how many there are or how long they are,
    // so check the size of a list before indexing it.
    bool SlipstreamAdvancedDataValid() const { return !slipstreamAdvancedData.empty(); }
    /// The accelerations for "acceleration_list", and the speed gains for anything else.
    const std::vector<float>& GetSlipstreamAdvancedData(std::string_view data) const;
    float GetSlipStreamFromTruckDuration() const { return slipstreamEffectDuration; }
    int GetCheckpointDistance() const { return checkpointDistance; }
    const std::vector<float>& GetCheckpointTimes() const { return checkpointTimes; }
    /// "init_time", "decrease_time" or "min_time".
    float GetCheckpointData(std::string_view data) const;

    // Rewards

    const std::vector<WheelItem>& GetWheelData(std::string_view rewardLevel) const;
    float GetWheelDataPercentage(WheelItem::Level rewardLevel) const;  ///< -1 for a level that is not listed.
    // Unlike GetWheelDataPercentage this names no fallback, so a level that is not listed is an
    // error.
    int GetWheelDataQuantities(WheelItem::Level rewardLevel) const;
    // The same order as in a Pack: quantity, then cost.
    std::array<int, 2> GetExtraSpinData() const { return {extraSpinQuantity, extraSpinCost}; }
    float GetNearMissPercentage() const { return nearMissPercentage; }
    const DailyBonusData& GetBonusDataById(int bonusId) const;
    // A count and not a limit for ids, because the entries are keyed by id and may have gaps. With
    // the ids 1, 2 and 5 this gives 3, and looping up to 3 would miss the last one.
    int GetActiveDailyBonusesNumber() const { return static_cast<int>(dailyBonusDatas.size()); }
    const std::vector<DailyBonusData>& GetDailyBonusMisteryReward() const { return dailyBonusMisteryRewards; }
    int GetRecoverStreakCost() const { return recoverStreakCost; }
    // The default covers a name that is missing from the element. When the element itself is
    // missing, the call throws.
    int GetLevelUpRewardData(std::string_view data, int defaultValue) const;
    float GetConsumableBonusesData(std::string_view data, float defaultValue) const;
    int GetLevelBonusCount() const { return static_cast<int>(levelBonusesList.size()); }
    // Valid indices run from 0 to GetLevelBonusCount() - 1. This is a position in the list,
    // whereas GetLevelBonusAlternative takes a level.
    const ConsumableBonus& GetLevelBonus(int index) const;
    /// A level that has none configured earns diamonds.
    ConsumableBonus GetLevelBonusAlternative(int level) const;
    int GetWeeklyChallengeReward() const { return weeklyChallengeReward; }

    // Progression

    int GetTiersCount() const { return tiersCount; }
    int GetMaxPlayerLevel() const { return maxPlayerLevel; }
    float GetMissionsModificationsData(std::string_view data, float defaultValue) const;
    float GetMissionsRewardData(std::string_view data, float defaultValue) const;
    int GetSkipPopupData(std::string_view data, int defaultValue) const;
    int GetMissionsXpData() const { return missionsXPIncrement; }
    int GetMissionsCostData() const { return missionsCostIncrement; }
    int GetInitialDiamonds() const { return initDiamonds; }
    int GetInitialCoins() const { return initCoins; }
    int GetFuelVisibleInBar() const { return fuelVisibleInBar; }
    float GetFuelFreezeTime() const { return fuelFreezeDuration; }  ///< Hours.
    float GetFuelFreezeNotificationTime() const { return fuelFreezeNotificationAdvance; }
    float GetFuelSingleRefillTime() const { return fuelSingleRefillTime; }  ///< Minutes.
    int GetFirstFuelGift() const { return firstFuelGift; }
    // Exactly 1 enables the gift; any other number, 2 included, leaves it off.
    bool GetFirstFuelGiftEnabled() const { return firstFuelGiftEnabled == 1; }
    int GetTimeToWaitToShowTrucksAdvise() const { return timeToWaitToShowTrucksAdvise; }
    int GetTimeToWaitToShowReachRankAdvise() const { return timeToWaitToShowReachRank; }
    /// These five have an entry for each tier: Europe, Asia, New York, USA.
    const std::vector<float>& GetTiersPlayerLevelThreshold() const { return tiersXPThreshold; }
    // One index stands for one tier across these lists, so a tier added to one has to be added to
    // the others at the same place.
    const std::vector<float>& GetTiersBuyFor() const { return tiersBuyFor; }
    const std::vector<float>& GetTiersPrices() const { return tiersPrices; }
    const std::vector<CurrencyType>& GetTiersCurrencies() const { return tiersCurrencies; }
    const std::vector<bool>& GetTiersComingSoon() const { return tiersComingSoon; }
    int GetAvgCoinsForRun() const { return avgCoinsPerRun; }
    int GetAvgXPForRun() const { return avgXPPerRun; }

    // Adverts, the store and friends

    bool GetChartboostEnabled() const { return enableChartboost; }
    int GetChartboostLimitPerDay() const { return chartboostLimitPerDay; }
    int GetAndroidFlurryAdsPriority() const { return androidFlurryAdsPriority; }
    int GetAndroidAdcolonyPriority() const { return androidAdcolonyPriority; }
    int GetDaysResetGifts() const { return resetGiftAfterDays; }
    int GetMaxGifts() const { return maxGifts; }
    int GetDaysResetInvites() const { return resetInvitesAfterDays; }
    int GetMaxInvites() const { return maxInvites; }
    // Comes from `diamondsReward`. GetFacebookDiamondsForInvite has a member of its own, so
    // changing one setting leaves the other as it was.
    int GetInviteDiamondsReward() const { return diamondsReward; }
    float GetFBAdviseDuration() const { return fbAdviseDurationIngame; }
    bool GetFpsIsEnabled() const { return fpsIsEnabled; }
    int GetNumScoresOffgameRanks() const { return numScoresOffgameRanks; }
    int GetNumScoresIngameRanks() const { return numScoresIngameRanks; }
    const std::string& GetFacebookPageLink() const { return facebookPageLink; }
    const std::vector<float>& GetFacebookReward() const { return facebookLoginReward; }
    int GetFacebookRewardAppearAfter() const { return facebookLoginRewardAfter; }
    int GetFacebookDiamondsForInvite() const { return facebookDiamondsForInvite; }
    // Backed by `facebookPageCurrency`, so look for that name when tracing where the value is set.
    const std::vector<CurrencyType>& GetFacebookRewardCurrency() const { return facebookPageCurrency; }
    // In order: the initial counter, the step, and the most times it is shown. Without
    // configuration this is 1, 1, 3.
    std::array<int, 3> GetFacebookPopupData() const {
        return {facebookInitialCounter, facebookDeltaCounter, facebookMaxTimesShown};
    }
    float GetFacebookLoggedPopupData(std::string_view data) const;
    // Both numbers are -1 until they are configured, so test for a negative one before counting
    // with them.
    std::array<int, 2> GetPopupStoreData() const { return {popupStoreFrequency, popupStoreMaxForSession}; }
    /// Whether to suggest buying the adverts away this time: at the first call, and then at the configured frequency.
    /// Never without a `RemoveAdsOffer`, nor to a player who has bought something.
    bool ShowInappRemoveAdsFeedbackPopup();

    /// Reads the children of the document element. An error names the section, and leaves what was read before it.
    void ReadSections(const Node& document);

private:
    // One set of traffic values. The three maps answer to the "init", "limit" and "increment" of
    // GetTrafficData, and within each the value is found by name.
    struct TrafficGroup {
        std::string key;
        ByName<float> initial, limits, increments;
    };

    // The functions down to ReadGeneral share one signature because ReadSections keeps them in a
    // table of member pointers. A new section needs a declaration here and a row in that table;
    // without the row its element is skipped and no error is raised.
    void ReadCars(const Node& section);
    void ReadCarUpgrades(const Node& section);
    void ReadCarPhysics(const Node& section);
    void ReadShop(const Node& section);
    void ReadSpecials(const Node& section);
    void ReadInapps(const Node& section);
    void ReadBoosts(const Node& section);
    void ReadSpecialCars(const Node& section);
    void ReadTraffic(const Node& section);
    void ReadPowerUps(const Node& section);
    void ReadEnemies(const Node& section);
    void ReadObstacles(const Node& section);
    void ReadSaveMe(const Node& section);
    void ReadWheel(const Node& section);
    void ReadDailyBonus(const Node& section);
    void ReadRankBar(const Node& section);
    void ReadLevelBonuses(const Node& section);
    void ReadAlternativeLevelBonuses(const Node& section);
    void ReadAdvertising(const Node& section);
    void ReadVideoAds(const Node& section);
    void ReadAndroidVideoAds(const Node& section);
    void ReadSocial(const Node& section);
    void ReadGeneral(const Node& section);
    // From here to ReadSlipstream the functions take a single setting and not a section. They are
    // not in the table of ReadSections, so a top-level element doesn't reach them directly.
    void ReadSingleNumber(const Node& setting);
    void ReadRunSetting(const Node& setting);
    void ReadProgressionSetting(const Node& setting);
    void ReadServiceSetting(const Node& setting);
    void ReadSlipstream(const Node& setting);
    // Returns a reference, so there has to be a stored group for it to refer to. Don't keep the
    // result while more groups are read, because a growing vector moves its elements.
    const TrafficGroup& CurrentTrafficGroup() const;

    // Entries of a std::map stay at their addresses when others are added, so a reference to one
    // car's data survives the reading of further cars.
    std::map<CarId, PlayerExternalData> carsData;
    ByName<CarsUpgradesMultipliers> carsUpgradesMultipliers;
    ByName<float> carsUpgradesDiscount;
    ByName<PlayerPhysics> playerPhysicParameters;
    ByName<OpponentPhysics> opponentPhysicParameters;
    // The share kept and not the share lost: at 0.5 a speed of 80 falls to 40, and at 0.9 it would
    // fall to 72. A higher number therefore means a milder hit.
    float speedReductionPerHit = 0.5f;
    // A list each for coins, diamonds and fuel. A pack of {500, 3} is 500 units at a price of 3.
    std::vector<Pack> shopCoinsData, shopDiamondsData, shopFuelData;
    // On by default, so a shop whose setting is absent shows its percentages.
    bool showCoinsPerc = true, showDiamondsPerc = true, showFuelPerc = true;
    std::map<ShopPopupTypes, ShopOffers> offersData;
    ByName<float> inappDollarPricesByProductId;
    std::map<BoosterType, float> boostsData;
    ByName<float> specialCarsData;
    std::vector<int> specialCarsLocks, specialCarsXPLevels, specialCarsPrices, alternativeSpecialCarsPrices;
    std::vector<float> specialCarsUpgrades;

    std::vector<TrafficGroup> trafficData;
    // Nested by two names: the outer one picks a group and the inner one a value in it.
    ByName<ByName<float>> powerUpsData;
    int enemiesMinDistanceFromCheckpoint = -1;
    float policeSpawnPercentage = 100;
    ByName<std::array<float, 3>> policeSpawnData;
    ByName<std::array<float, 2>> helicopterSpawnData;
    // Whole numbers, although GetRoadworksData and GetCentralMudData return float, so a fraction
    // can't be stored here.
    ByName<int> roadWorksData, centralMudData;
    float saveMePopupDuration = 0;
    std::vector<float> saveMePopupCost;
    std::map<SaveMeButtonType, std::array<float, 3>> saveMeData;
    float percentageForceSpecialVehicle = 70;
    // The first number is a flag kept as a float. By default all three are off, with 3 seconds to
    // enter and 1.5 to leave.
    std::array<float, 3> slideshowData{0, 3, 1.5f}, turboCameraData{0, 3, 1.5f}, finalCameraData{0, 3, 1.5f};
    float protectFromCollisionTime = 1;
    float slipstreamBase = 0, slipstreamStep = 0, slipstreamExponent = 0, slipstreamEffectDuration = 0;
    ByName<float> slipstreamData;
    std::vector<std::vector<float>> slipstreamAdvancedData;
    int crashNormal = 0, crashSpecialVehicle = 0;
    float helicopterCoins = 0, helicopterCoinsDeltaTime = 0;
    float turboDuration = 0;
    int checkpointDistance = -1;
    std::vector<float> checkpointTimes;
    ByName<float> checkpointTimeData;

    ByName<std::vector<WheelItem>> wheelData;
    std::map<WheelItem::Level, float> wheelDataPercentages;
    std::map<WheelItem::Level, int> wheelDataQuantities;
    int extraSpinQuantity = 0, extraSpinCost = 0;
    float nearMissPercentage = 0;
    std::map<int, DailyBonusData> dailyBonusDatas;
    std::vector<DailyBonusData> dailyBonusMisteryRewards;
    int recoverStreakCost = 0;
    // The optional tells an element that was absent, and so left no map, from one that was read
    // but lacks a name. An empty map put here by default would hide that difference from the
    // getter.
    std::optional<ByName<int>> levelUpRewardDictionary;
    std::optional<ByName<float>> consumableBonusesDictionary;
    std::vector<ConsumableBonus> levelBonusesList;
    // Keyed by level, so levels may be left out. GetLevelBonusAlternative returns by value and can
    // therefore give a bonus that is not stored here.
    std::map<int, ConsumableBonus> levelBonusesAlternativedictionary;
    int weeklyChallengeReward = 0;

    // Both are -1 until configured. The number of tiers is held apart from the tier lists below
    // and nothing here ties it to their lengths, so bound an index by the list's own size.
    int tiersCount = -1, maxPlayerLevel = -1;
    std::optional<ByName<float>> missionsModificationsDictionary, missionsRewardDictionary;
    std::optional<ByName<int>> skipMissionPopupDictionary;
    int missionsXPIncrement = 0, missionsCostIncrement = 0;
    int initDiamonds = 0, initCoins = 0;
    int fuelVisibleInBar = 6, firstFuelGift = 0, firstFuelGiftEnabled = 0;
    // The units differ: the freeze is in hours and the refill in minutes, so a freeze of 0.5 lasts
    // as long as a refill of 30. Convert before comparing them.
    float fuelFreezeDuration = 0, fuelFreezeNotificationAdvance = 0, fuelSingleRefillTime = 0;
    int timeToWaitToShowTrucksAdvise = 3, timeToWaitToShowReachRank = 3;
    std::vector<float> tiersXPThreshold, tiersBuyFor, tiersPrices;
    std::vector<CurrencyType> tiersCurrencies;
    // A vector of bool packs its elements into bits, so no pointer or plain reference to one of
    // them can be taken.
    std::vector<bool> tiersComingSoon;
    int avgCoinsPerRun = 0, avgXPPerRun = 0;

    bool enableChartboost = false, fpsIsEnabled = false;
    int chartboostLimitPerDay = 0, androidFlurryAdsPriority = 0, androidAdcolonyPriority = 0;
    // These hold without any configuration: at most 5 gifts and 5 invites, with 1 day until each
    // is reset.
    int resetGiftAfterDays = 1, maxGifts = 5, resetInvitesAfterDays = 1, maxInvites = 5, diamondsReward = 1;
    float fbAdviseDurationIngame = 0;
    int numScoresOffgameRanks = 50, numScoresIngameRanks = 100;
    std::string facebookPageLink;
    std::vector<float> facebookLoginReward;
    std::vector<CurrencyType> facebookPageCurrency;
    int facebookLoginRewardAfter = 2, facebookInitialCounter = 1, facebookDeltaCounter = 1, facebookMaxTimesShown = 3;
    int facebookDiamondsForInvite = 1;
    ByName<float> facebookLoggedPopupData;
    // The answer of ShowInappRemoveAdsFeedbackPopup depends on how often it was called, so it is
    // not const. Calling it just to look uses up a turn.
    int inappRemoveAdsAdviseFreq = 0, inappRemoveAdsAdviseCounter = 0;
    int popupStoreFrequency = -1, popupStoreMaxForSession = -1;
};

}  // namespace config
