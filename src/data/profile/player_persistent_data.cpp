/*
 * Keeps the profile in memory and moves it to and from the enciphered preferences. `Load` takes
 * its defaults from the configuration, lays the stored values over them and ends with a save.
 * `Store` does nothing until `loaded` is set, so the built-in defaults can't replace a saved
 * profile. It writes balances, best runs and level, while cars and lots go out only through
 * `SaveCars`, and selections and first times through methods of their own. Those only fill the
 * store; the flush at the end of `Store` takes them to the disk.
 */
#include "data/profile/player_persistent_data.h"

#include "core/objects/manager.h"

#include <algorithm>

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/time/date_time_manager.h"
#include "engine/reflection/enum_names.h"
#include "engine/scene/shared.h"

namespace Prefs = EncryptedPlayerPrefs;

namespace {

constexpr int kFirstXpThreshold = 5000, kBaseXpThreshold = 10000, kDeltaXpThreshold = 2000;
// The garage cars are the unbroken run from 3 to 22 in `CarId`, which `LoadCars` walks by number.
// Bigfoot, Tank, Firetruck, Ufo and Plane lie outside it and get no entry in the profile.
constexpr auto kFirstGarageCar = config::CarId::Car_1_europe, kLastGarageCar = config::CarId::Car_5_muscle;

std::string Numbered(std::string_view prefix, int index) {
    return fmt::format("{}{}", prefix, index);
}

// Tier 2 gives "lot_2_locked". The text is part of the saved format: with another spelling, stored
// lots would read as their defaults.
std::string LotKey(int tier) {
    return fmt::format("lot_{}_locked", tier);
}

// Only a stored 1 counts as set; any other number reads as false.
bool GetFlag(const std::string& key, int defaultValue) {
    return Prefs::GetInt(key, defaultValue) == 1;
}

// The size is compared as a signed number, so a negative tier is refused and not turned into a
// huge index. The result is a reference into the list, through which `UnlockParkingLot` writes.
template <class List>
auto& OfTier(List& list, int tier) {
    if (tier < 0 || tier >= std::ssize(list))
        engine::Fail("there is no entry for tier {} in a list of {}", tier, list.size());
    return list[tier];
}

// Upgrades and ownership come from the store, with the configuration as the default. Prices,
// currencies and the unlock level come from the configuration at each start and are never stored,
// so a changed price reaches existing players. A car without a price starts as owned.
PlayerPersistentData::PlayerData LoadCar(config::CarId id, int playerLevel) {
    const PlayerExternalData& record = QuorvelDataLoader::Instance()->GetPlayerData(id);
    const std::string name = engine::EnumName(id);
    return {.carId = id,
            .acceleration = Prefs::GetInt(name + "_acc", record.minAcceleration),
            .maxSpeed = Prefs::GetInt(name + "_mspeed", record.minMaxSpeed),
            .resistance = Prefs::GetInt(name + "_res", record.minResistance),
            .turboSpeed = Prefs::GetInt(name + "_tspeed", record.minTurboSpeed),
            .locked = playerLevel < record.unlockAtLevel,
            .lockedByDaily = GetFlag(name + "_lbdaily", record.lockedByDaily),
            .canBeBought = GetFlag(name + "_cbbought", 0),
            .owned = GetFlag(name + "_owned", !record.locked),
            .cost = record.buyCost,
            .alternativeCost = record.alternativeCost,
            .unlockAtLevel = record.unlockAtLevel,
            .currency = record.buyCurrency,
            .alternativeCurrency = record.alternativeBuyCurrency};
}

// The suffixes must match those in `LoadCar`. `locked` is left out because it follows from the
// level.
void StoreCar(const PlayerPersistentData::PlayerData& car) {
    const std::string name = engine::EnumName(car.carId);
    Prefs::SetInt(name + "_acc", car.acceleration);
    Prefs::SetInt(name + "_mspeed", car.maxSpeed);
    Prefs::SetInt(name + "_res", car.resistance);
    Prefs::SetInt(name + "_tspeed", car.turboSpeed);
    Prefs::SetInt(name + "_owned", car.owned);
    Prefs::SetInt(name + "_lbdaily", car.lockedByDaily);
    Prefs::SetInt(name + "_cbbought", car.canBeBought);
}

// The 64-bit parameter makes the addition itself 64 bits wide, so it can't overflow before it is
// cut to the range: 2147483647 + 1 stays 2147483647.
int SaturatedSum(int a, std::int64_t b) {
    return engine::SaturateToInt(a + b);
}

}  // namespace

// Must be called on the entry inside the profile's list. `SaveWithCars` stores that list, so a
// change made to a copy would not be saved.
void PlayerPersistentData::PlayerData::UnlockCar() {
    engine::Log("***** UnlockCar {}", engine::EnumName(carId));
    lockedByDaily = false;
    canBeBought = true;
    Instance()->SaveWithCars();
}

// Takes no payment. When `BuyItem` has run before it, the lower balance and the new car go out in
// the same save.
void PlayerPersistentData::PlayerData::BuyCar() {
    owned = true;
    lockedByDaily = false;
    Instance()->SaveWithCars();
    if (unlockAtLevel > 0) AnnounceEarlyUnlock(unlockAtLevel);
}

// An owned car is never locked, whatever its level. With an unlock level of 5, a player at level 3
// finds the car locked until it is bought.
void PlayerPersistentData::PlayerData::UpdateStatus() {
    locked = Instance()->Level() < unlockAtLevel && !owned;
}

int PlayerPersistentData::PlayerData::GetStatAmountByIndex(int iIndex) const {
    const std::array stats{acceleration, maxSpeed, resistance, turboSpeed};
    return iIndex >= 0 && iIndex < std::ssize(stats) ? stats[iIndex] : acceleration;
}

PlayerPersistentData* PlayerPersistentData::Instance() {
    return &engine::Shared<PlayerPersistentData>();
}

// Searches only while the reference is empty, so a search that found nothing is tried again at the
// next call.
void PlayerPersistentData::SetupManagers() {
    if (!gameplayManagers) gameplayManagers = FindGameplayManagers();
}

void PlayerPersistentData::TellGameplayManagers(engine::Name message) {
    SetupManagers();
    if (gameplayManagers) gameplayManagers->Send(message);
}

// The order matters: the lot prices must be there before `LoadParkingLots`, and the level before
// `LoadCars` and the experience threshold, which are worked out from it.
void PlayerPersistentData::Load() {
    const QuorvelDataLoader& configuration = *QuorvelDataLoader::Instance();
    parkingLotCost = configuration.GetTiersPrices();
    LoadManagers();
    TellGameplayManagers("Load");

    alternativeSlipstreamModeActive = GetFlag("alt_slipstream", 0);
    playerLevel = std::max(Prefs::GetInt("pl", playerLevel), kStartPlayerLevel);
    playerExperiencePoints = Prefs::GetInt("pep", playerExperiencePoints);
    firstTimePlaying = GetFlag("ft_played", 1);
    firstTimeFuelFinished = GetFlag("ft_fuel_finished", 1);
    LoadCars();
    LoadParkingLots();
    const auto initialCoins = static_cast<float>(configuration.GetInitialCoins());
    coins = Prefs::GetFloat("coins", initialCoins);
    if (!std::isfinite(coins)) coins = initialCoins;  // No earning would ever mend such a balance.
    diamonds = Prefs::GetInt("diamonds", configuration.GetInitialDiamonds());
    extraSpin = Prefs::GetInt("extraSpin", extraSpin);
    for (int place = 0; place < kEnvironmentCount; ++place) {
        bests[place] = {Prefs::GetInt(Numbered("pbm_", place)), Prefs::GetInt(Numbered("bm_", place)),
                        Prefs::GetInt(Numbered("bs_", place))};
    }
    // Read before the closing save, which writes this entry again. Without a `DateTimeManager` the
    // date read here is the one that goes back.
    lastValidDate = Prefs::GetUtcDate("lastValidDateString");
    SetNextLevelExperienceThreshold();

    // Must come before the save, which would otherwise return at once.
    loaded = true;
    Save(true);
}

// `try_emplace` keeps a car that is already listed, so a second `Load` does not undo upgrades held
// in memory.
void PlayerPersistentData::LoadCars() {
    for (int number = static_cast<int>(kFirstGarageCar); number <= static_cast<int>(kLastGarageCar); ++number) {
        const auto id = static_cast<CarId>(number);
        playerDataList.try_emplace(id, LoadCar(id, playerLevel));
    }
}

// A lot starts open only if both its price and its level threshold are 0; a price of 50 makes the
// default 1, locked. A stored state wins over this default. The sizes are checked first because
// the loop indexes both lists.
void PlayerPersistentData::LoadParkingLots() {
    const std::vector<float>& levels = QuorvelDataLoader::Instance()->GetTiersPlayerLevelThreshold();
    if (std::ssize(levels) < kTierCount || std::ssize(parkingLotCost) < kTierCount) {
        engine::Fail("config.xml: <tiers_price> and <tiers_xp_threshold> need {} values each", kTierCount);
    }
    for (int tier = 0; tier < kTierCount; ++tier) {
        parkingLotLocked[tier] = Prefs::GetInt(LotKey(tier), parkingLotCost[tier] > 0 || levels[tier] > 0);
    }
}

void PlayerPersistentData::Save(bool saveLastValidDate) {
    Store(true, saveLastValidDate);
}

void PlayerPersistentData::SaveBeforeStart() {
    Store(false, true);
}

// The flush comes last, so that it also covers what `SaveCars` and the selection methods have put
// in the store since the previous one.
void PlayerPersistentData::Store(bool withRanks, bool withDate) {
    if (!loaded) return;
    SaveManagers(withRanks);
    TellGameplayManagers("Save");

    Prefs::SetInt("alt_slipstream", alternativeSlipstreamModeActive);
    Prefs::SetFloat("coins", coins);
    Prefs::SetInt("diamonds", diamonds);
    Prefs::SetInt("extraSpin", extraSpin);
    for (int place = 0; place < kEnvironmentCount; ++place) {
        Prefs::SetInt(Numbered("pbm_", place), bests[place].previousMeters);
        Prefs::SetInt(Numbered("bm_", place), bests[place].meters);
        Prefs::SetInt(Numbered("bs_", place), bests[place].score);
    }
    Prefs::SetInt("pl", playerLevel);
    Prefs::SetInt("pep", playerExperiencePoints);
    if (withDate) {
        if (const auto dates = DateTimeManager::Instance()) lastValidDate = dates->Now();
        Prefs::SetUtcDate("lastValidDateString", lastValidDate);
    }
    Prefs::Save();
}

// Before `Load` the lots hold only built-in values, which would replace the stored ones.
void PlayerPersistentData::SaveCars() {
    if (!loaded) return;
    for (const auto& [id, car] : playerDataList) StoreCar(car);
    for (int tier = 0; tier < kTierCount; ++tier) Prefs::SetInt(LotKey(tier), parkingLotLocked[tier]);
}

void PlayerPersistentData::SaveWithCars() {
    SaveCars();
    Save(true);
}

// A price equal to the balance can be paid. A currency other than the two never can.
bool PlayerPersistentData::CanAfford(CurrencyType currency, float cost) const {
    if (currency == CurrencyType::FirstCurrency) return cost <= coins;
    return currency == CurrencyType::SecondCurrency && cost <= static_cast<float>(diamonds);
}

// Neither checks the balance nor saves. The caller asks `CanAfford` first and saves once the
// purchase is complete.
void PlayerPersistentData::BuyItem(CurrencyType currency, float cost, bool, std::string_view, std::string_view,
                                   std::string_view) {
    PlayPurchaseSound();
    AddToBalance(currency, -cost);
}

void PlayerPersistentData::IncrementCurrency(CurrencyType currency, float value) {
    AddToBalance(currency, value);
    Save(true);
}

void PlayerPersistentData::AddToBalance(CurrencyType currency, float amount) {
    // A balance that reached infinity would be taken for a damaged one at the next launch.
    constexpr float kMostCoins = std::numeric_limits<float>::max();
    if (currency == CurrencyType::FirstCurrency) coins = std::clamp(coins + amount, -kMostCoins, kMostCoins);
    // Diamonds are whole, so the fraction is dropped: an amount of -9.9 takes 9.
    if (currency == CurrencyType::SecondCurrency) diamonds = SaturatedSum(diamonds, engine::TruncateToInt(amount));
}

float PlayerPersistentData::CurrentExperiencePerc() const {
    if (nextLevelExperienceThreshold == 0) return 0;
    return static_cast<float>(playerExperiencePoints) / static_cast<float>(nextLevelExperienceThreshold);
}

// Level 1 needs 5000 points, level 2 needs 10000 + 2000 * 0 = 10000, level 3 needs 12000, and so
// on by 2000. The level is widened before the arithmetic, so a huge one can't overflow the
// product.
int PlayerPersistentData::GetExperienceThresholdByLevel(int currLevel) {
    if (currLevel == kStartPlayerLevel) return kFirstXpThreshold;
    return SaturatedSum(kBaseXpThreshold, kDeltaXpThreshold * (std::int64_t{currLevel} - 1 - kStartPlayerLevel));
}

// Changes nothing. The multiplier is applied here: with 1000 points held and a threshold of 5000,
// 2000 points at a multiplier of 2 give exactly 5000, which is enough.
bool PlayerPersistentData::WillRankUpAfterUpdate(int pointToAdd) {
    const float gain = static_cast<float>(pointToAdd) * ExperienceMultiplier();
    return static_cast<float>(nextLevelExperienceThreshold) <= static_cast<float>(playerExperiencePoints) + gain;
}

void PlayerPersistentData::UpdateExperiencePoints(int pointToAdd, bool) {
    playerExperiencePoints = SaturatedSum(playerExperiencePoints, pointToAdd);
    if (playerExperiencePoints < nextLevelExperienceThreshold) return;
    playerLevel = SaturatedSum(playerLevel, 1);
    // The old threshold is taken off before the new one replaces it. With 4800 points, a gain of
    // 500 at level 1 leaves 300 towards the 10000 of level 2.
    playerExperiencePoints -= nextLevelExperienceThreshold;
    SetNextLevelExperienceThreshold();
}

PlayerPersistentData::PlayerData& PlayerPersistentData::GetPlayerData(CarId carId) {
    const auto car = playerDataList.find(carId);
    if (car == playerDataList.end()) engine::Fail("the profile has no car {}", engine::EnumName(carId));
    return car->second;
}

// The map is ordered by `CarId`, so among cars with the same unlock level the lowest number wins.
const PlayerPersistentData::PlayerData* PlayerPersistentData::CarUnlockedAt(int level) const {
    const auto car =
        std::ranges::find_if(playerDataList, [&](const auto& entry) { return entry.second.unlockAtLevel == level; });
    return car == playerDataList.end() ? nullptr : &car->second;
}

int PlayerPersistentData::IsCarLocked(int unlock_level) const {
    const PlayerData* car = CarUnlockedAt(unlock_level);
    return car ? !car->canBeBought : -1;
}

PlayerPersistentData::CarId PlayerPersistentData::GetCarLockedId(int unlock_level) const {
    const PlayerData* car = CarUnlockedAt(unlock_level);
    return car ? car->carId : CarId::None;
}

void PlayerPersistentData::AddCarData(int upgradeCost) const {
    engine::Log("upgradeCost: {}", upgradeCost);
}

std::vector<int> PlayerPersistentData::GetParkingLotLocked() const {
    std::vector<int> tiers;
    for (int tier = 0; tier < kTierCount; ++tier) {
        if (IsParkingLotLocked(tier)) tiers.push_back(tier);
    }
    return tiers;
}

bool PlayerPersistentData::IsParkingLotLocked(int index) const {
    return OfTier(parkingLotLocked, index) == 1;
}

int PlayerPersistentData::GetParkingLotCost(int index) const {
    return engine::TruncateToInt(OfTier(parkingLotCost, index));
}

// The match is exact: a threshold of 7.5 is found by no level.
int PlayerPersistentData::IsParkingLotLockedByLevel(int level) const {
    const std::vector<float>& levels = QuorvelDataLoader::Instance()->GetTiersPlayerLevelThreshold();
    const auto tier = std::ranges::find(levels, static_cast<float>(level));
    return tier == levels.end() ? -1 : OfTier(parkingLotLocked, static_cast<int>(tier - levels.begin()));
}

// The tier's threshold is looked up first, so an index outside that list fails before missions are
// queued. The lot is opened in memory only; `SaveCars` has to follow for it to last.
void PlayerPersistentData::UnlockParkingLot(int index) {
    AnnounceEarlyUnlock(
        engine::TruncateToInt(OfTier(QuorvelDataLoader::Instance()->GetTiersPlayerLevelThreshold(), index)));
    QueueMissionsOfTier(index);
    OfTier(parkingLotLocked, index) = 0;
    Prefs::SetInt("csc_advise", 0);
}

PlayerPersistentData::Bests& PlayerPersistentData::BestsIn(int environment) {
    if (environment < 0 || environment >= kEnvironmentCount)
        engine::Fail("environment {} keeps no best runs", environment);
    return bests[environment];
}

// With a best of 800, a run of 950 leaves 950 as the best and 800 as the previous one. An equal
// run changes nothing.
void PlayerPersistentData::SetBestMeters(int newBestMeters) {
    Bests& best = CurrentBests();
    if (newBestMeters > best.meters) best.previousMeters = std::exchange(best.meters, newBestMeters);
}

void PlayerPersistentData::SetBestScore(int newBestScore) {
    Bests& best = CurrentBests();
    best.score = std::max(best.score, newBestScore);
}

// The size is checked before the first copy, so a list that is too short leaves the old selection
// whole. Entries beyond the fifth are ignored.
void PlayerPersistentData::SetSelectedGarageCars(std::span<const int> selectedCars) {
    if (selectedCars.size() < garageCarSelection.size())
        engine::Fail("a garage selection needs {} cars", kGarageCategoryCount);
    for (int category = 0; category < kGarageCategoryCount; ++category)
        garageCarSelection[category] = selectedCars[category];
}

void PlayerPersistentData::LoadGarageSelection() {
    garageCategorySelection = Prefs::GetInt("selcat", garageCategorySelection);
    for (int category = 0; int& car : garageCarSelection) car = Prefs::GetInt(Numbered("selcar", category++), car);
}

// The selection is set first, so a list that is too short fails before anything is stored.
void PlayerPersistentData::SaveGarageSelection(int selectedCategory, std::span<const int> selectedCars) {
    SetSelectedGarageCars(selectedCars);
    garageCategorySelection = selectedCategory;
    Prefs::SetInt("selcat", selectedCategory);
    for (int category = 0; const int car : garageCarSelection) Prefs::SetInt(Numbered("selcar", category++), car);
}

void PlayerPersistentData::LoadSpecialCarSelection() {
    specialCarsSelection = Prefs::GetInt("scsel", specialCarsSelection);
}

void PlayerPersistentData::SaveSpecialCarSelection(int selectedSpecialCar) {
    specialCarsSelection = selectedSpecialCar;
    Prefs::SetInt("scsel", selectedSpecialCar);
}

// Stored here because `Store` leaves this flag out. `Load` takes a missing entry as 1, a first
// time.
void PlayerPersistentData::SaveFirstTimePlayed() {
    firstTimePlaying = false;
    Prefs::SetInt("ft_played", 0);
}

void PlayerPersistentData::SaveFirstTimeFuelFinished() {
    firstTimeFuelFinished = false;
    Prefs::SetInt("ft_fuel_finished", 0);
}
