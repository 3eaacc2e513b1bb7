// What a desktop answers when the game asks for a phone's services.

#include "engine/base/log.h"
#include "engine/platform/adverts.h"
#include "engine/platform/in_app_store.h"

namespace engine {
namespace {

// Stands in for all three kinds of advert, so callers get an object to call and need no null
// check. It holds no state: loading changes nothing, and `IsLoaded` stays false.
class AbsentAdvert final : public Advert {
public:
    void Load(const AdvertRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Hide() override {}
};

}  // namespace

void AdvertService::Initialise(const std::string&) {
    Log("This device has no advertising network");
}

// The events are dropped here, as in the two methods below, so none of their callbacks is ever
// called.
std::unique_ptr<Advert> AdvertService::CreateBanner(const std::string&, BannerSize, BannerPlace, AdvertEvents) {
    return std::make_unique<AbsentAdvert>();
}

std::unique_ptr<Advert> AdvertService::CreateInterstitial(const std::string&, AdvertEvents) {
    return std::make_unique<AbsentAdvert>();
}

std::unique_ptr<Advert> AdvertService::CreateRewardedVideo(const std::string&, AdvertEvents) {
    return std::make_unique<AbsentAdvert>();
}

// The views point to literals and stay valid for good. With no default case, a compiler can warn
// when a new failure has no name; a value outside the enum gives "Unknown".
std::string_view NameOf(PurchaseFailure failure) {
    switch (failure) {
        case PurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailure::UserCancelled: return "UserCancelled";
        case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailure::Unknown: break;
    }
    return "Unknown";
}

void InAppStore::Initialise(const std::vector<ProductDefinition>&, StoreEvents events) {
    // Kept before the report below, so that `Purchase` can answer through the same callbacks, even
    // when called from within that report.
    listener = std::move(events);
    listener.failedToInitialise(StoreFailure::PurchasingUnavailable);
}

void InAppStore::Purchase(const std::string& productId) {
    // Refuses whatever the product, and before this call returns.
    if (listener.purchaseFailed) listener.purchaseFailed(productId, PurchaseFailure::PurchasingUnavailable);
}

}  // namespace engine
