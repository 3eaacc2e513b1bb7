#pragma once

#include "framework/bindings/text_bindings.h"
#include "framework/bindings/text_field.h"

class BasePurchasableItem;
class DigitalCurrencyPurchaser;
class PurchasableWalletItemCost;

/// Shows an item's title and price, and sells it for game currency.
class ShopButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShopButton>& type);

    void OnFirstFrame() override;

    /// Asks the player to confirm.
    void Purchase();
    void PurchaseDirectly();
    /// For an advert's reward: pays the cost even when the wallet is short of it, so make that 0.
    void PurchaseDirectlyAdvert();

    engine::Ref<::DigitalCurrencyPurchaser> DigitalCurrencyPurchaser;
    engine::Ref<BasePurchasableItem> PurchasableItem;
    engine::Ref<PurchasableWalletItemCost> PurchasableItemCost;
    engine::Ref<ReplaceVeskTextInt> ReplacePrice;
    TextField Description;
    engine::Event<> InsufficientFunds;
    engine::Event<> DirectPurchaseSuccess;  ///< Only from `PurchaseDirectly`.

private:
    void BuyAtOnce();
};
