/*
 * Turns the configuration's tables and the saved preferences into one record for each special
 * vehicle, and changes those records as vehicles go on sale, are bought and are upgraded. `Init`
 * only fetches the tables and the spawn counter; `Load` must follow before there are records to
 * look up. Changes to the records stay in memory until `Save`, while the spawn counter is written
 * at each change.
 */
#include "progression/economy/unlocking_manager.h"

#include <algorithm>
#include <array>

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"
#include "progression/economy/quorvel_economy.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"

using config::CarId;

namespace {

/// In the order of `TruckCargo`, of the configuration's entries and of the saved keys.
constexpr std::array kVehicles = {CarId::Bigfoot, CarId::Tank, CarId::Firetruck, CarId::Ufo, CarId::Plane};

constexpr std::string_view kForceSpawnCounterKey = "fsv_c";

// Vehicle 2's level is saved under "special_2_level". The position stands in the key, so
// reordering `kVehicles` would hand one vehicle's saved state to another.
std::string KeyOf(std::size_t vehicleIndex, std::string_view property) {
    return fmt::format("special_{}_{}", vehicleIndex, property);
}

}  // namespace

int UnlockingManager::SpecialCarData::upgradeCost() const {
    return QuorvelEconomy::Instance()->GetSpecialVehicleUpgradePrice(type, level + 1);
}

// `Init` runs before the manager is provided, so whoever finds it finds its tables filled.
UnlockingManager* UnlockingManager::Instance() {
    if (UnlockingManager* instance = engine::FindShared<UnlockingManager>()) return instance;
    const auto made = std::make_shared<UnlockingManager>();
    made->Init();
    return &engine::Provide(made);
}

UnlockingManager::TrasformType UnlockingManager::FromCarIdToTrasformType(CarId type) {
    const auto found = std::ranges::find(kVehicles, type);
    return found == kVehicles.end() ? TrasformType::None : static_cast<TrasformType>(found - kVehicles.begin());
}

CarId UnlockingManager::FromTrasformTypeToCarId(TrasformType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kVehicles.size() ? kVehicles[index] : CarId::None;
}

void UnlockingManager::Init() {
    const config::Tables& tuning = *QuorvelDataLoader::Instance();
    startLocked = tuning.GetSpecialCarsLockData();
    specialCarsCost = tuning.GetSpecialCarsPriceData();
    alternativeCosts = tuning.GetAlternativeSpecialCarsPriceData();
    specialCarsXPLevels = tuning.GetSpecialCarsXPLevelsData();
    forceSpawnMaxTimes = engine::TruncateToInt(tuning.GetSpecialCarData("force_spawn_counter"));
    // With no saved counter it starts at -1, so no truck is forced before the first purchase.
    forceSpecialVehicleCounter = EncryptedPlayerPrefs::GetInt(kForceSpawnCounterKey, -1);
}

void UnlockingManager::Load() {
    // The shortest table sets the count, so the loop below can index every table. With only four
    // costs, the plane gets no record and reads as locked.
    const std::size_t count = std::min({kVehicles.size(), startLocked.size(), specialCarsCost.size(),
                                        alternativeCosts.size(), specialCarsXPLevels.size()});
    if (count < kVehicles.size()) {
        engine::LogError("the configuration's \"special_cars\" has {} vehicles, not {}", count, kVehicles.size());
    }
    // Refilled in place: the profile loads again at every resume, while the garage holds on to records.
    specialCarsDataList.resize(count);
    // A saved lock outranks the configuration, which decides only for a vehicle with no saved one.
    // `Save` leaves out costs and unlock levels, so a changed configuration reaches existing
    // profiles.
    for (std::size_t i = 0; i < count; ++i) {
        specialCarsDataList[i] = {
            .type = kVehicles[i],
            .startLocked = startLocked[i],
            .locked = EncryptedPlayerPrefs::GetInt(KeyOf(i, "locked"), startLocked[i]) == 1,
            .canBeBought = EncryptedPlayerPrefs::GetInt(KeyOf(i, "bebought")) == 1,
            .cost = specialCarsCost[i],
            .alternativeCost = alternativeCosts[i],
            .level = EncryptedPlayerPrefs::GetInt(KeyOf(i, "level")),
            .unlockAtLevel = specialCarsXPLevels[i],
        };
    }
}

// Goes by the records, so a call before `Load` writes nothing over the saved state.
void UnlockingManager::Save() const {
    for (std::size_t i = 0; i < specialCarsDataList.size(); ++i) {
        const SpecialCarData& car = specialCarsDataList[i];
        EncryptedPlayerPrefs::SetInt(KeyOf(i, "locked"), car.locked);
        EncryptedPlayerPrefs::SetInt(KeyOf(i, "bebought"), car.canBeBought);
        EncryptedPlayerPrefs::SetInt(KeyOf(i, "level"), car.level);
    }
}

UnlockingManager::SpecialCarData* UnlockingManager::GetSpecialCarData(CarId type) {
    const auto found = std::ranges::find(specialCarsDataList, type, &SpecialCarData::type);
    return found == specialCarsDataList.end() ? nullptr : &*found;
}

bool UnlockingManager::IsCarLocked(CarId type) {
    const SpecialCarData* car = GetSpecialCarData(type);
    return !car || car->locked;
}

// Needs the exact level: with vehicles unlocking at 3 and 7, level 5 gives -1.
int UnlockingManager::IsCarLocked(int level) const {
    const auto found = std::ranges::find(specialCarsDataList, level, &SpecialCarData::unlockAtLevel);
    return found == specialCarsDataList.end() ? -1 : static_cast<int>(found->locked);
}

// A vehicle passed by in a jump of several levels is still found, and one already on sale is found
// again until it is bought. With several due, the order of the list decides, not their levels.
UnlockingManager::TrasformType UnlockingManager::GetUnlockedVehicleByXP() const {
    const int playerLevel = PlayerPersistentData::Instance()->Level();
    for (const SpecialCarData& car : specialCarsDataList) {
        if (car.locked && car.unlockAtLevel <= playerLevel) return FromCarIdToTrasformType(car.type);
    }
    return TrasformType::None;
}

void UnlockingManager::UnlockSpecialCar(CarId type) {
    if (SpecialCarData* car = GetSpecialCarData(type)) car->canBeBought = true;
}

void UnlockingManager::BuySpecialCar(CarId type) {
    if (const auto missions = QuorvelSingleRunMissions::Instance()) missions->AddMissionSpecialVehicleConstrain(type);

    SpecialCarData* car = GetSpecialCarData(type);
    if (!car) return;
    car->canBeBought = false;
    car->locked = false;
    lastSpecialVechileUnlocked = type;
    SetForceSpawnCounter(forceSpawnMaxTimes);

    // Sends the unlock level, not the type. The purchase already stands by now, whether or not a
    // manager listens.
    if (const auto bonuses = QuorvelConsumableBonusManager::Instance()) {
        bonuses->Owner().Send("OnSpecialVehicleBought", car->unlockAtLevel);
    } else {
        engine::LogError("no QuorvelConsumableBonusManager hears that {} was bought", engine::EnumName(type));
    }
}

void UnlockingManager::UpgradeSpecialCarLevel(CarId type) {
    if (SpecialCarData* car = GetSpecialCarData(type)) ++car->level;
}

// After a purchase with a maximum of 3, the calls leave 2, 1 and 0 and give true; the fourth
// leaves -1 and gives false, as do those after it.
bool UnlockingManager::ForceSpawnSpecialVehicleCounter() {
    SetForceSpawnCounter(forceSpecialVehicleCounter - 1);
    return forceSpecialVehicleCounter >= 0;
}

void UnlockingManager::SetForceSpawnCounter(int value) {
    forceSpecialVehicleCounter = value;
    EncryptedPlayerPrefs::SetInt(kForceSpawnCounterKey, value);
}
