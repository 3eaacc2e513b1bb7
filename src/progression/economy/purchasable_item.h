/*
 * Defines what can be sold or given away, what it costs, and rewards that take effect through a
 * plain call. An item and its cost are separate assets that do not know each other; whoever sells
 * pairs them, asks the cost whether it can be paid, pays it and then claims the item. The wallet
 * types keep their amounts in small data structs, which can also be copied out of the asset that
 * holds them.
 */
#pragma once

#include "engine/scene/event.h"
#include "framework/common/callable.h"
#include "framework/events/game_event.h"
#include "framework/variables/variables.h"

class PurchasablePowerUpItem;
class PurchasableWalletItem;
class PurchasableWalletItemCost;
class Wallet;

/// Something that a shop or a reward hands over. This base grants only what is wired to `OnItemClaimed`.
class BasePurchasableItem : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<BasePurchasableItem>& type);

    // Not virtual: it runs Claim and then raises OnItemClaimed, so a new kind of item overrides
    // Claim and still gets the event.
    void ClaimItem();

    PurchasableItemData Data;
    engine::Event<> OnItemClaimed;

protected:
    virtual void Claim() {}
};

struct PurchasableWalletItemData {
    static void Describe(engine::TypeBuilder<PurchasableWalletItemData>& type);

    PurchasableWalletItemData() = default;
    // Copies the item's RewardData; later changes to the item do not reach the copy.
    explicit PurchasableWalletItemData(const PurchasableWalletItem& item);

    int Quantity = 0;
    // The leading :: names the global class, since the member itself is called Wallet.
    engine::Ref<::Wallet> Wallet;
};

/// An amount of a currency.
class PurchasableWalletItem : public BasePurchasableItem {
public:
    static void Describe(engine::TypeBuilder<PurchasableWalletItem>& type);

    PurchasableWalletItemData RewardData;

protected:
    void Claim() override;
};

struct PurchasablePowerUpItemData {
    static void Describe(engine::TypeBuilder<PurchasablePowerUpItemData>& type);

    PurchasablePowerUpItemData() = default;
    explicit PurchasablePowerUpItemData(const PurchasablePowerUpItem& item);

    // The variable that a claim sets to true.
    engine::Ref<BoolVariable> PowerUp;
};

/// Sets a flag.
class PurchasablePowerUpItem : public BasePurchasableItem {
public:
    static void Describe(engine::TypeBuilder<PurchasablePowerUpItem>& type);

    PurchasablePowerUpItemData RewardData;

protected:
    void Claim() override;
};

class BasePurchasableItemCost : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<BasePurchasableItemCost>& type);

    /// Pays whether or not `CanPay`.
    virtual void Pay() = 0;
    // Only answers; Pay does not ask it, so the caller has to.
    virtual bool CanPay() = 0;
};

struct PurchasableWalletItemCostData {
    static void Describe(engine::TypeBuilder<PurchasableWalletItemCostData>& type);

    PurchasableWalletItemCostData() = default;
    explicit PurchasableWalletItemCostData(const PurchasableWalletItemCost& cost);

    // In the currency of the wallet below, which is both checked and charged.
    int Price = 0;
    engine::Ref<::Wallet> Wallet;
};

/// A price in one wallet's currency.
class PurchasableWalletItemCost : public BasePurchasableItemCost {
public:
    static void Describe(engine::TypeBuilder<PurchasableWalletItemCost>& type);

    void Pay() override;
    bool CanPay() override;

    PurchasableWalletItemCostData Data;
};

/// Rewards for whatever takes an `ICallable`, such as a watched advert.
class CurrencyReward : public ICallable {
public:
    static void Describe(engine::TypeBuilder<CurrencyReward>& type);

    void Invoke() override;

    int Amount = 0;
    engine::Ref<::Wallet> Wallet;
};

// Raises an event in place of adding currency, so whoever listens decides what the reward is.
class GameEventReward : public ICallable {
public:
    static void Describe(engine::TypeBuilder<GameEventReward>& type);

    void Invoke() override;

    engine::Ref<::GameEvent> GameEvent;
};
