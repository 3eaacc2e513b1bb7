/*
 * Works out which gift belongs to the player's level and pays it out. Initialize reads the growth
 * figures and the gift list from the data loader, then replaces gifts whose content is unlocked
 * already, so lookups by level see the replacements. TakeConsumableBonusReward finds the gift for
 * the current level, has Grant pass it to the profile or the fuel manager, and raises a saved
 * counter. That counter drives the forecast of the next pack's quantity and level.
 */
#include "progression/missions/quorvel_consumable_bonus_manager.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "engine/render/texture.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/missions/quorvel_rank_manager.h"

using config::ConsumableBonus;
using engine::Preferences;
using enum config::ConsumableType;

namespace {

constexpr std::string_view kGlobalCounterKey = "cbm_contr";
constexpr std::string_view kConsumableCountKey = "cbm_cnsmbl_cnt";

std::string ConsumableKey(int index) {
    return fmt::format("cbm_cnsmbase_{}", index);
}

PlayerPersistentData& Profile() {
    return *PlayerPersistentData::Instance();
}

/// Whether something that this level unlocks is unlocked already.
bool WasUnlockedEarly(int level) {
    // One of the three checks is enough, and an answer of 0 is what counts as unlocked.
    return Profile().IsParkingLotLockedByLevel(level) == 0 || UnlockingManager::Instance()->IsCarLocked(level) == 0 ||
           Profile().IsCarLocked(level) == 0;
}

void UnlockCarOfLevel(int level) {
    const auto isTheCar = [&](const QuorvelRankManager::Unlockable& item) {
        return item.category == QuorvelRankManager::UnlockableType::Car && item.rankLevel == level;
    };
    // UnlockableItems leaves out cars already owned, so this does nothing for them, nor for a
    // level that has just a tier or a special vehicle.
    if (std::ranges::any_of(QuorvelRankManager::Instance()->UnlockableItems(), isTheCar)) {
        Profile().GetPlayerData(Profile().GetCarLockedId(level)).UnlockCar();
    }
}

void Grant(const ConsumableBonus& bonus) {
    const auto amount = static_cast<float>(bonus.quantity);
    switch (bonus.type) {
        case GemsPack: return Profile().IncrementCurrency(config::CurrencyType::SecondCurrency, amount);
        case CoinsPack: return Profile().IncrementCurrency(config::CurrencyType::FirstCurrency, amount);
        case FuelPack:
            return QuorvelFuelManager::Instance()->SetFuel(QuorvelFuelManager::Instance()->Fuel() + bonus.quantity);
        case FreeSpinsPack: return Profile().SetExtraSpin(Profile().ExtraSpin() + bonus.quantity);
        case FuelFreeze: return QuorvelFuelManager::Instance()->StartFuelFreeze();
        case Other: return UnlockCarOfLevel(bonus.level);
        default: return;  // The rank-up popup pays the diamonds itself.
    }
}

}  // namespace

ENGINE_TYPE(QuorvelConsumableBonusManager);

void QuorvelConsumableBonusManager::Describe(engine::TypeBuilder<QuorvelConsumableBonusManager>& type) {
    using Self = QuorvelConsumableBonusManager;
    type.Field("coinsSpriteRef", &Self::coinsSpriteRef)
        .Field("gemsSpriteRef", &Self::gemsSpriteRef)
        .Field("fuelSpriteRef", &Self::fuelSpriteRef)
        .Field("fuelFreezeSpriteRef", &Self::fuelFreezeSpriteRef)
        .Field("freeSpinsSpriteRef", &Self::freeSpinsSpriteRef)
        .Method("OnSpecialVehicleBought", &Self::OnSpecialVehicleBought);
}

engine::Ref<QuorvelConsumableBonusManager> QuorvelConsumableBonusManager::Instance() {
    const engine::Ref<QuorvelConsumableBonusManager> manager = Get();
    if (manager && !manager->initialized) manager->Initialize();
    return manager;
}

void QuorvelConsumableBonusManager::Initialize() {
    // Set first, so that a call to Instance() from anything below returns the manager instead of
    // entering Initialize again.
    initialized = true;
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    const auto growthOf = [&](const std::string& pack) {
        // The spelling "_quantitiy_" is part of the lookup key and has to match the data.
        return PackGrowth{engine::TruncateToInt(data.GetConsumableBonusesData(pack + "_quantitiy_init", 1)),
                          data.GetConsumableBonusesData(pack + "_quantitiy_mult", 1)};
    };
    levelInit = engine::TruncateToInt(data.GetConsumableBonusesData("level_init", 0));
    levelInterval = engine::TruncateToInt(data.GetConsumableBonusesData("level_interval", 7));
    coins = growthOf("coins");
    gems = growthOf("gems");
    fuel = growthOf("fuel");
    spins = growthOf("spins");
    diamondsForLevelUpStart = data.GetLevelUpRewardData("first_time", 1);
    diamondsForLevelUpIncrease = data.GetLevelUpRewardData("increase", 1);
    diamondsForLevelUpThreshold = data.GetLevelUpRewardData("increase_every_levels", 10);
    globalCounter = Preferences().GetInt(kGlobalCounterKey, 1);

    // Emptied first because a second call to Initialize would otherwise list the gifts twice.
    listOfConsumablesBonus.clear();
    for (int i = 0; i < data.GetLevelBonusCount(); ++i) listOfConsumablesBonus.push_back(data.GetLevelBonus(i));
    for (const ConsumableBonus& bonus : listOfConsumablesBonus) {
        // The swap overwrites an element in place and adds none, so the loop's iterators stay
        // valid.
        if (bonus.type == Other && WasUnlockedEarly(bonus.level)) OnSpecialVehicleBought(bonus.level);
    }
}

const ConsumableBonus* QuorvelConsumableBonusManager::GetCurrentConsumableBonus(int playerLevel) const {
    // Takes the first entry if two share a level. The pointer leads into the list and must not be
    // kept across Initialize or LoadConsumables, which refill or extend it.
    const auto bonus = std::ranges::find(listOfConsumablesBonus, playerLevel, &ConsumableBonus::level);
    return bonus == listOfConsumablesBonus.end() ? nullptr : &*bonus;
}

const ConsumableBonus* QuorvelConsumableBonusManager::IsConsumableBounsAvailable() const {
    return GetCurrentConsumableBonus(Profile().Level());
}

void QuorvelConsumableBonusManager::TakeConsumableBonusReward() {
    const ConsumableBonus* bonus = IsConsumableBounsAvailable();
    if (!bonus) return;
    engine::Log("TakeConsumableBonusReward {}", engine::EnumName(bonus->type));
    // Nothing here records that the level's gift was taken, so a second call at the same level
    // pays again; callers have to call once per level.
    Grant(*bonus);
    Preferences().SetInt(kGlobalCounterKey, ++globalCounter);
}

int QuorvelConsumableBonusManager::GetDiamondsForLevelUp(int currLevel) const {
    if (!engine::Assert(diamondsForLevelUpThreshold > 0, "config.xml: increase_every_levels must be above 0"))
        return diamondsForLevelUpStart;
    // Integer division makes steps: with start 1, increase 1 and threshold 10, levels 1 to 9 give
    // 1 diamond, 10 to 19 give 2, and level 25 gives 3.
    return diamondsForLevelUpStart + diamondsForLevelUpIncrease * (currLevel / diamondsForLevelUpThreshold);
}

engine::Ref<engine::Sprite> QuorvelConsumableBonusManager::GetConsumableSprite(ConsumableType type) const {
    switch (type) {
        case GemsPack: return gemsSpriteRef;
        case CoinsPack: return coinsSpriteRef;
        case FuelPack: return fuelSpriteRef;
        case FreeSpinsPack:
        case Car: return freeSpinsSpriteRef;
        case FuelFreeze: return fuelFreezeSpriteRef;
        case Other:
            // This call rebuilds the list and sorts it by level, with tiers ahead of cars and
            // special vehicles, so the first match decides when several share the player's level.
            for (const auto& item : QuorvelRankManager::Instance()->UnlockableItems()) {
                if (item.rankLevel == Profile().Level()) return item.sprite;
            }
            return nullptr;
        default: return nullptr;
    }
}

void QuorvelConsumableBonusManager::OnSpecialVehicleBought(int unlock_level) {
    const auto bonus = std::ranges::find(listOfConsumablesBonus, unlock_level, &ConsumableBonus::level);
    // Changes the list in memory alone; Initialize works the swap out again from what is unlocked.
    if (bonus != listOfConsumablesBonus.end())
        *bonus = QuorvelDataLoader::Instance()->GetLevelBonusAlternative(unlock_level);
}

const ConsumableBonus& QuorvelConsumableBonusManager::GetNextConsumableBonusQuantityAndLevel(int index) {
    // Reads the loader's own list, so swaps made in listOfConsumablesBonus do not show here.
    return QuorvelDataLoader::Instance()->GetLevelBonus(index);
}

std::array<int, 2> QuorvelConsumableBonusManager::GetNextConsumableBonusQuantityAndLevel(
    const ConsumableBonus& bonus) const {
    for (const auto& [type, growth] :
         {std::pair(GemsPack, gems), {CoinsPack, coins}, {FuelPack, fuel}, {FreeSpinsPack, spins}}) {
        if (type != bonus.type) continue;
        // With init 2, multiplier 1.5, globalCounter 3, levelInit 0 and levelInterval 7 the
        // quantity is 2 + 4 = 6, as 4.5 is cut to 4, and the level is 21.
        return {growth.init + engine::TruncateToInt(static_cast<float>(globalCounter) * growth.multiplier),
                levelInit + globalCounter * levelInterval};
    }
    return {0, 0};
}

void QuorvelConsumableBonusManager::LoadConsumables(int count) {
    // Appends to whatever the list holds. Just the type was saved, so the other fields start at
    // their defaults.
    for (int i = 0; i < count; ++i)
        listOfConsumablesBonus.push_back({static_cast<ConsumableType>(Preferences().GetInt(ConsumableKey(i), -1))});
}

void QuorvelConsumableBonusManager::SaveConsumables() const {
    Preferences().SetInt(kConsumableCountKey, static_cast<int>(listOfConsumablesBonus.size()));
    // Entries from an earlier, longer list stay behind, so the saved count tells how many are
    // current.
    for (int i = 0; const ConsumableBonus& bonus : listOfConsumablesBonus)
        Preferences().SetInt(ConsumableKey(i++), static_cast<int>(bonus.type));
}
