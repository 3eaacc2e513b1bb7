#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "progression/economy/price_data.h"

class QuorvelGameplay;
class UIShopItem;

/// The boosters for the next run. One is bought, then equipped, and used up when the run begins; the player holds at
/// most one of each. One that was bought and not used comes back equipped after a restart.
class QuorvelBooster {
public:
    using BoosterType = config::BoosterType;

    class Booster {
    public:
        static PriceData::PriceDataId GetPriceDataIdFromBoosterType(BoosterType type);

        Booster(QuorvelBooster& boosterManager, BoosterType type, int quantity);

        bool TryBuying(int howMany, bool avoidPaying, bool skipFlyier = false);
        /// Equips a held booster and unequips an equipped one. False when it is neither.
        bool TryEquipping();

        BoosterType type;
        std::string name;
        std::string displayedName, description;  ///< Translated; empty for the two packs.
        bool equipped = false;
        int quantity = 0;  ///< Held and not equipped: 0 or 1.
        PriceData priceData;
        QuorvelBooster* boosterManager;
        engine::Ref<UIShopItem> shopItemComp;
        bool used = false;  ///< Set on the packs from a multiple pack until the next run.
    };

    /// Made at first use, which must come after the `QuorvelEconomy` is created. Never null.
    static QuorvelBooster* Instance();

    QuorvelBooster() { Load(); }
    QuorvelBooster(const QuorvelBooster&) = delete;
    QuorvelBooster& operator=(const QuorvelBooster&) = delete;

    /// Makes the records anew.
    void Load();
    /// Null for a type that has no record.
    Booster* GetBoosterById(BoosterType type);
    bool IsBoosterEquipped(BoosterType type);

    /// Charges for `quantityBought`, though only one is held. A pack acts at once. False when the booster is already
    /// there, or too dear.
    bool OnBuyBooster(BoosterType type, int quantityBought, bool avoidPaying, Booster* boosterRef = nullptr,
                      bool skipFlyier = false);
    /// Needs no purchase. Gives the quantity that is held afterwards, or -1 for a pack.
    int EquippingBooster(BoosterType type, bool equipped);
    /// Broadcasts "OnEquipBooster" from the level root for each equipped booster, and uses it up.
    void ActivateEquippedBoosters();
    /// There is nothing left to write: each change is stored as it happens.
    void SaveBoosters() {}
    void DebugResetBoosters();

    std::vector<Booster> boosters;  ///< In the order of the types.

private:
    void EquipEverything();
    void HandToRun(BoosterType type);

    engine::Ref<QuorvelGameplay> gameplayManager;
};

/// Lets wired calls equip a booster, free of charge.
class EquipBooster : public engine::Component {
public:
    using BoosterType = QuorvelBooster::BoosterType;

    static void Describe(engine::TypeBuilder<EquipBooster>& type);

    void Equip(BoosterType booster) { QuorvelBooster::Instance()->EquippingBooster(booster, true); }
    void EquipTurbo() { Equip(BoosterType::Turbo); }
    void EquipShield() { Equip(BoosterType::Shield); }
    void EquipSpecialCar() { Equip(BoosterType::SpecialCar); }
    void EquipDoubleCoins() { Equip(BoosterType::DoubleCoins); }
    void EquipDoubleExp() { Equip(BoosterType::DoubleExp); }
    void EquipMoreCheckpointTime() { Equip(BoosterType::MoreCheckpointTime); }
};
