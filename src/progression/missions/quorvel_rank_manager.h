#pragma once

#include <vector>

#include "core/objects/manager.h"
#include "data/records.h"

namespace engine {
class Sprite;
}

/// The classic rank, which is the profile's level with its experience as the fraction, and what higher ranks unlock.
class QuorvelRankManager : public Manager<QuorvelRankManager> {
public:
    enum class UnlockableType { Tier, Car, SpecialVehicle };

    struct Unlockable {
        UnlockableType category = UnlockableType::Tier;
        int rankLevel = 0;
        config::CarId carId = config::CarId::None;
        int tierIndex = 0;
        engine::Ref<engine::Sprite> sprite;
    };

    static void Describe(engine::TypeBuilder<QuorvelRankManager>& type);

    /// To two decimals.
    float CurrentRank() const;
    /// Built afresh and sorted by level; the caller may use it up.
    std::vector<Unlockable>& UnlockableItems();
    void UpdateUnlockableItems();
    void Load() {}
    void Save() {}

    /// By tier, by the tier of the car, and by the vehicle as trucks carry it.
    std::vector<engine::Ref<engine::Sprite>> tierSprites, carSprites, specialVehiclesSprites;

private:
    void CheckForLockedTiers();
    void CheckForLockedCars();
    void CheckForLockedSpecialVehicles();

    std::vector<Unlockable> unlockablesList;
};

/// The car of a tier that ranks and daily bonuses give away: its third. `None`, with an error, when there is none.
config::CarId PrizeCarOfTier(int tier);
