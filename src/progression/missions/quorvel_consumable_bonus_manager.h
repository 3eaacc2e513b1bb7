#pragma once

#include <array>
#include <vector>

#include "core/objects/manager.h"
#include "data/records.h"

namespace engine {
class Sprite;
}

/// The gifts that come with classic levels. A level whose gift the player has already bought gives diamonds instead.
class QuorvelConsumableBonusManager : public Manager<QuorvelConsumableBonusManager> {
public:
    using ConsumableType = config::ConsumableType;
    using ConsumableBonus = config::ConsumableBonus;

    static void Describe(engine::TypeBuilder<QuorvelConsumableBonusManager>& type);
    /// Initialised at the first access.
    static engine::Ref<QuorvelConsumableBonusManager> Instance();

    void Initialize();
    const std::vector<ConsumableBonus>& GetConsumableBonusList() const { return listOfConsumablesBonus; }
    /// Both are null for a level without one.
    const ConsumableBonus* GetCurrentConsumableBonus(int playerLevel) const;
    const ConsumableBonus* IsConsumableBounsAvailable() const;
    void TakeConsumableBonusReward();
    int GetDiamondsForLevelUp(int currLevel) const;
    engine::Ref<engine::Sprite> GetConsumableSprite(ConsumableType type) const;
    /// Also for a tier or a car.
    void OnSpecialVehicleBought(int unlock_level);
    static const ConsumableBonus& GetNextConsumableBonusQuantityAndLevel(int index);
    /// The quantity and the level that the next pack of this kind would have; zeros for what is no pack.
    std::array<int, 2> GetNextConsumableBonusQuantityAndLevel(const ConsumableBonus& bonus) const;
    void LoadConsumables(int count);
    void SaveConsumables() const;

    engine::Ref<engine::Sprite> coinsSpriteRef, gemsSpriteRef, fuelSpriteRef, fuelFreezeSpriteRef, freeSpinsSpriteRef;

private:
    struct PackGrowth {
        int init = 1;
        float multiplier = 1.5f;
    };

    bool initialized = false;
    std::vector<ConsumableBonus> listOfConsumablesBonus;
    int globalCounter = 0;  ///< One more than the bonuses taken so far.
    int levelInit = 10, levelInterval = 7;
    PackGrowth coins, gems, fuel, spins;
    int diamondsForLevelUpStart = 1, diamondsForLevelUpIncrease = 1, diamondsForLevelUpThreshold = 10;
};
