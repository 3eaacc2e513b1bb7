#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A consumable that the game wants to sell.
struct ProductDefinition {
    std::string id;
    std::map<std::string, std::string> storeIds;  ///< By the name of a store that knows it under another id.
};

/// A product as the store describes it, in the player's language and currency.
struct StoreProduct {
    std::string id;
    bool purchasable = true;
    std::string title, description;
    std::string currencyCode;
    double price = 0;
    std::string priceText;
};

enum class StoreFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailure { PurchasingUnavailable, ProductUnavailable, UserCancelled, PaymentDeclined, Unknown };
/// A purchase left pending is reported again at the next launch.
enum class PurchaseProcessing { Complete, Pending };

std::string_view NameOf(PurchaseFailure failure);

/// What the store reports: on the main thread, perhaps inside the call that caused it. All must be set.
struct StoreEvents {
    std::function<void(const std::vector<StoreProduct>&)> initialised;
    std::function<void(StoreFailure)> failedToInitialise;
    std::function<PurchaseProcessing(const std::string& productId)> purchased;
    std::function<void(const std::string& productId, PurchaseFailure)> purchaseFailed;
};

/// Where real money is spent: `Shared<InAppStore>()`. A desktop has no store, so this class reports that purchasing
/// is unavailable. A port or a test provides its own.
class InAppStore {
public:
    virtual ~InAppStore() = default;

    virtual void Initialise(const std::vector<ProductDefinition>& products, StoreEvents events);
    /// Ends in `purchased` or `purchaseFailed`.
    virtual void Purchase(const std::string& productId);

protected:
    StoreEvents listener;
};

}  // namespace engine
