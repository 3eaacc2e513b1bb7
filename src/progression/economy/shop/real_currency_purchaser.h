#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/platform/in_app_store.h"
#include "engine/scene/component.h"
#include "framework/bindings/text_field.h"

class DigitalCurrencyPurchaser;

struct InAppPurchaseItem {
    static void Describe(engine::TypeBuilder<InAppPurchaseItem>& type);

    std::string Id;
    std::string GooglePlayId;
    engine::Event<> SuccessfulPurchase;  ///< Wired to the grant.
};

/// Sells consumables for real money through the platform's store. Where there is none, every purchase fails.
class RealCurrencyPurchaser : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<RealCurrencyPurchaser>& type);

    /// For the start-up: registers the products and opens the store.
    void Load();
    bool IsInitialized() const { return _isInitialized; }
    /// "Unavailable" until the store has named one.
    std::string GetLocalizedPrice(const std::string& productId) const;
    void Purchase(const std::string& productId);
    /// Grants the product, and offers again the purchase that was short of currency. False for an unknown id.
    bool PurchaseItemWithId(const std::string& id);

    // What the store reports.
    void OnInitialized(const std::vector<engine::StoreProduct>& products);
    void OnInitializeFailed(engine::StoreFailure reason);
    /// An unknown product stays pending, so that a later version can still grant it.
    engine::PurchaseProcessing ProcessPurchase(const std::string& productId);
    void OnPurchaseFailed(const std::string& productId, engine::PurchaseFailure reason);

    engine::Ref<::DigitalCurrencyPurchaser> DigitalCurrencyPurchaser;
    std::vector<InAppPurchaseItem> InAppPurchaseItems;
    engine::Event<> OnInAppPurchaseFailed, OnInAppPurchaseInitialized;

private:
    bool _isInitialized = false;
    std::map<std::string, std::string> _itemLocalizedPrices;
};

namespace Game {

/// Shows one product's price, and buys it.
class IAPButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IAPButton>& type);

    void OnFirstFrame() override;

    void UpdateVisuals() { Pricetext.SetText(RealCurrencyPurchaser->GetLocalizedPrice(ProductId)); }
    void Purchase() { RealCurrencyPurchaser->Purchase(ProductId); }

    std::string ProductId;
    engine::Ref<::RealCurrencyPurchaser> RealCurrencyPurchaser;
    TextField Pricetext;
};

}  // namespace Game
