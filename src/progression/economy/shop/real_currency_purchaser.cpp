/*
 * Registers products with the platform's store, keeps the price texts it returns and turns a
 * confirmed payment into a grant. Load hands the store four callbacks; after OnInitialized,
 * Purchase only starts a payment, and its outcome comes back through ProcessPurchase or
 * OnPurchaseFailed. ProcessPurchase looks the id up with PurchaseItemWithId, whose result tells
 * the store whether the purchase is finished. IAPButton is a thin view that reads prices from the
 * asset and passes presses on to it.
 */
#include "progression/economy/shop/real_currency_purchaser.h"

#include <algorithm>

#include "engine/engine.h"
#include "progression/economy/digital_currency_purchaser.h"

using engine::PurchaseProcessing;
using engine::StoreFailure;

ENGINE_TYPE(RealCurrencyPurchaser);
ENGINE_TYPE(Game::IAPButton);

void InAppPurchaseItem::Describe(engine::TypeBuilder<InAppPurchaseItem>& type) {
    type.Field("Id", &InAppPurchaseItem::Id)
        .Field("GooglePlayId", &InAppPurchaseItem::GooglePlayId)
        .Field("SuccessfulPurchase", &InAppPurchaseItem::SuccessfulPurchase);
}

void RealCurrencyPurchaser::Describe(engine::TypeBuilder<RealCurrencyPurchaser>& type) {
    using Self = RealCurrencyPurchaser;
    type.Field("DigitalCurrencyPurchaser", &Self::DigitalCurrencyPurchaser)
        .Field("InAppPurchaseItems", &Self::InAppPurchaseItems)
        .Field("OnInAppPurchaseFailed", &Self::OnInAppPurchaseFailed)
        .Field("OnInAppPurchaseInitialized", &Self::OnInAppPurchaseInitialized)
        .Method("Load", &Self::Load)
        .Method("Purchase", &Self::Purchase)
        .Method("PurchaseItemWithId", &Self::PurchaseItemWithId);
}

void RealCurrencyPurchaser::Load() {
    std::vector<engine::ProductDefinition> products;
    for (const InAppPurchaseItem& item : InAppPurchaseItems) {
        products.push_back({item.Id, {{"GooglePlay", item.GooglePlayId}}});
    }
    // The callbacks can run after Load has returned, so each captures a Ref by value instead of a
    // reference to a local. The designated initialisers must follow the declaration order of
    // StoreEvents.
    const engine::Ref<RealCurrencyPurchaser> self = this;
    engine::StoreEvents events{
        .initialised = [self](const auto& offered) { self->OnInitialized(offered); },
        .failedToInitialise = [self](StoreFailure reason) { self->OnInitializeFailed(reason); },
        .purchased = [self](const std::string& id) { return self->ProcessPurchase(id); },
        .purchaseFailed = [self](const std::string& id, auto reason) { self->OnPurchaseFailed(id, reason); },
    };
    engine::Shared<engine::InAppStore>().Initialise(products, std::move(events));
}

std::string RealCurrencyPurchaser::GetLocalizedPrice(const std::string& productId) const {
    const auto found = _itemLocalizedPrices.find(productId);
    // A price text that came back empty counts as missing. The lookup uses find because operator[]
    // would add entries and cannot be called in a const method.
    return found == _itemLocalizedPrices.end() || found->second.empty() ? "Unavailable" : found->second;
}

void RealCurrencyPurchaser::Purchase(const std::string& productId) {
    // Before the store is open, the failure event is raised at once, so listeners need only one
    // way to handle failure.
    if (!_isInitialized) return OnInAppPurchaseFailed.Invoke();
    engine::Shared<engine::InAppStore>().Purchase(productId);
}

bool RealCurrencyPurchaser::PurchaseItemWithId(const std::string& id) {
    const auto item = std::ranges::find(InAppPurchaseItems, id, &InAppPurchaseItem::Id);
    if (item == InAppPurchaseItems.end()) {
        engine::LogError("{}: no product \"{}\"", Path(), id);
        return false;
    }
    // The grant comes first, so that its currency can count when StartPurchase takes up the
    // waiting purchase.
    item->SuccessfulPurchase.Invoke();
    if (DigitalCurrencyPurchaser) DigitalCurrencyPurchaser->StartPurchase();
    return true;
}

// The flag and the prices are set before the event, so a listener can already read a price or buy.
// Clearing first drops products that an earlier call listed and this one does not.
void RealCurrencyPurchaser::OnInitialized(const std::vector<engine::StoreProduct>& products) {
    _isInitialized = true;
    _itemLocalizedPrices.clear();
    engine::Log("Available items:");
    for (const engine::StoreProduct& product : products) {
        _itemLocalizedPrices[product.id] = product.priceText;
        // Skips only the log line: the price of such a product is already stored and will be
        // shown.
        if (!product.purchasable) continue;
        engine::Log("{} - {} - {} - {} - {}", product.title, product.description, product.currencyCode, product.price,
                    product.priceText);
    }
    OnInAppPurchaseInitialized.Invoke();
}

void RealCurrencyPurchaser::OnInitializeFailed(StoreFailure reason) {
    engine::Log("Billing failed to initialize!");
    switch (reason) {
        case StoreFailure::PurchasingUnavailable: return engine::Log("Billing disabled!");
        case StoreFailure::NoProductsAvailable: return engine::Log("No products available for purchase!");
        case StoreFailure::AppNotKnown:
            return engine::LogError("Is your App correctly uploaded on the relevant publisher console?");
    }
}

PurchaseProcessing RealCurrencyPurchaser::ProcessPurchase(const std::string& productId) {
    engine::Log("Purchase OK: {}", productId);
    return PurchaseItemWithId(productId) ? PurchaseProcessing::Complete : PurchaseProcessing::Pending;
}

void RealCurrencyPurchaser::OnPurchaseFailed(const std::string& productId, engine::PurchaseFailure reason) {
    engine::Log("Purchase failed: {} {}", productId, engine::NameOf(reason));
    OnInAppPurchaseFailed.Invoke();
}

namespace Game {

void IAPButton::Describe(engine::TypeBuilder<IAPButton>& type) {
    type.Field("ProductId", &IAPButton::ProductId)
        .Field("RealCurrencyPurchaser", &IAPButton::RealCurrencyPurchaser)
        .Field("Pricetext", &IAPButton::Pricetext)
        .Method("UpdateVisuals", &IAPButton::UpdateVisuals)
        .Method("Purchase", &IAPButton::Purchase);
}

void IAPButton::OnFirstFrame() {
    // Covers a button that appears after the store has opened; before that, UpdateVisuals could
    // only show "Unavailable".
    if (RealCurrencyPurchaser->IsInitialized()) UpdateVisuals();
}

}  // namespace Game
