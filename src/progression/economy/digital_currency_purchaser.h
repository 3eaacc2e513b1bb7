#pragma once

#include <string>

#include "engine/assets/asset.h"
#include "engine/scene/event.h"

class BasePurchasableItem;
class BasePurchasableItemCost;

/// Holds the one purchase in game currency that waits for the player's yes.
class DigitalCurrencyPurchaser : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<DigitalCurrencyPurchaser>& type);

    /// Makes the pair the pending purchase, and asks nothing.
    void SetPurchasableItem(engine::Ref<BasePurchasableItem> item, engine::Ref<BasePurchasableItemCost> cost);
    void ResetPurchasableItem() { SetPurchasableItem({}, {}); }
    /// Raises `PurchaseConfirmation` if the cost can be paid. The pair stays pending either way.
    void StartPurchase(engine::Ref<BasePurchasableItem> item, engine::Ref<BasePurchasableItemCost> cost);
    void StartPurchase();
    /// Pays for the pending item, without looking at the balance, and claims it.
    void ConfirmPurchase();

    engine::Event<std::string> PurchaseConfirmation;  ///< With the item's `ConfirmationText`.

private:
    engine::Ref<BasePurchasableItem> _item;
    engine::Ref<BasePurchasableItemCost> _cost;
};
