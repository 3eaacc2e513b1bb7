/*
 * Lists what the player has yet to unlock, each item with its level and picture, and picks the car
 * that a tier can give away. UnlockableItems builds the list anew at each call from the profile,
 * the gameplay's cars and the unlocking manager, so it follows purchases without being told.
 * Pictures are matched by position, by tier for tiers and cars and by cargo for special vehicles,
 * so the sprite lists have to keep those orders.
 */
#include "progression/missions/quorvel_rank_manager.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "progression/economy/unlocking_manager.h"
#include "run/control/quorvel_gameplay.h"
#include "vehicles/player/player_kinematics.h"

using config::CarId;

namespace {

engine::Ref<engine::Sprite> SpriteAt(const std::vector<engine::Ref<engine::Sprite>>& sprites, int index) {
    // An item without a picture is still listed, with a null sprite. The lower end is not checked,
    // so index has to be 0 or more.
    if (index < std::ssize(sprites)) return sprites[index];
    engine::LogWarning("the rank manager has no picture {} in a list of {}", index, sprites.size());
    return nullptr;
}

}  // namespace

ENGINE_TYPE(QuorvelRankManager);

CarId PrizeCarOfTier(int tier) {
    constexpr std::size_t kPrizeCar = 2;
    const auto gameplay = QuorvelGameplay::Instance();
    // The prize is the tier's third car, so reordering the tier's cars changes what is given away.
    // Without a gameplay instance no tier has a prize.
    if (gameplay && gameplay->GetCarsFromIndex(tier).size() > kPrizeCar) {
        return gameplay->GetCarsFromIndex(tier)[kPrizeCar]->GetComponent<PlayerKinematics>()->carId;
    }
    engine::LogError("tier {} has no third car to give away", tier);
    return CarId::None;
}

void QuorvelRankManager::Describe(engine::TypeBuilder<QuorvelRankManager>& type) {
    type.Field("tierSprites", &QuorvelRankManager::tierSprites)
        .Field("carSprites", &QuorvelRankManager::carSprites)
        .Field("specialVehiclesSprites", &QuorvelRankManager::specialVehiclesSprites);
}

float QuorvelRankManager::CurrentRank() const {
    const PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    const double rank = static_cast<float>(profile.Level()) + profile.CurrentExperiencePerc();
    // Rounds to two decimals: level 7 with 0.456 gives 745.6, then 746, then 7.46.
    return static_cast<float>(std::nearbyint(rank * 100) / 100);
}

std::vector<QuorvelRankManager::Unlockable>& QuorvelRankManager::UnlockableItems() {
    UpdateUnlockableItems();
    // The next call clears this same vector, so references to its items must not be kept.
    return unlockablesList;
}

void QuorvelRankManager::UpdateUnlockableItems() {
    unlockablesList.clear();
    CheckForLockedTiers();
    CheckForLockedCars();
    CheckForLockedSpecialVehicles();
    // The sort is stable, so at equal levels tiers stay ahead of cars, and cars ahead of special
    // vehicles, in the order the three checks add them.
    std::ranges::stable_sort(unlockablesList, {}, &Unlockable::rankLevel);
}

void QuorvelRankManager::CheckForLockedTiers() {
    const std::vector<float>& levels = QuorvelDataLoader::Instance()->GetTiersPlayerLevelThreshold();
    for (const int tier : PlayerPersistentData::Instance()->GetParkingLotLocked()) {
        // Thresholds are cut to whole levels, 12.5 to 12. The call to at() throws if a locked tier
        // has no threshold.
        unlockablesList.push_back({UnlockableType::Tier, engine::TruncateToInt(levels.at(tier)), CarId::None, tier,
                                   SpriteAt(tierSprites, tier)});
    }
}

void QuorvelRankManager::CheckForLockedCars() {
    for (int tier = 0; tier < PlayerPersistentData::kTierCount; ++tier) {
        const CarId id = PrizeCarOfTier(tier);
        if (id == CarId::None) continue;
        const PlayerPersistentData::PlayerData& car = PlayerPersistentData::Instance()->GetPlayerData(id);
        if (!car.owned)
            unlockablesList.push_back({UnlockableType::Car, car.unlockAtLevel, id, 0, SpriteAt(carSprites, tier)});
    }
}

void QuorvelRankManager::CheckForLockedSpecialVehicles() {
    for (int cargo = 0; cargo < static_cast<int>(TruckCargo::Count); ++cargo) {
        const auto* vehicle = UnlockingManager::Instance()->GetSpecialCarData(static_cast<TruckCargo>(cargo));
        if (!vehicle || !vehicle->locked) continue;
        unlockablesList.push_back({UnlockableType::SpecialVehicle, vehicle->unlockAtLevel, vehicle->type, 0,
                                   SpriteAt(specialVehiclesSprites, cargo)});
    }
}
