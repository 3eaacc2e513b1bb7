/*
 * Fetches a promotion from the service, downloads its banner image and puts it on the screen.
 * InHouseAdsManager::Load() is a task that asks for the listing, reads it into a Promotion,
 * fetches the picture for one size and hands it to Publish(), which stores it and tells the
 * listeners. One load runs at a time, guarded by a flag, and the time of the last success drives
 * the refresh in OnFrame(). InHouseBanner listens for loaded banners while it is enabled and
 * starts a load itself when its size is not there yet.
 */
#include "services/adverts/in_house_ads.h"

#include <nlohmann/json.hpp>

#include "engine/canvas/controls.h"
#include "engine/canvas/graphic.h"
#include "engine/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "engine/render/texture.h"
#include "gui/layouts/layout_helpers.h"

ENGINE_TYPE(InHouseAdsManager);
ENGINE_TYPE(InHouseBanner);
ENGINE_ENUM(AdSize, MediumRectangle, Square, SmallSquare, LargeMobileBanner, MobileLeaderboard);

namespace {

struct BannerFormat {
    std::string_view key;  ///< In the service's reply.
    float aspectRatio;
};

/// By `AdSize`.
constexpr std::array<BannerFormat, 5> kFormats{
    {{"rectangle", 1.2f}, {"square", 1}, {"smallsquare", 1}, {"largebanner", 3.2f}, {"leaderboard", 6.4f}}};

// Missing fields or values of the wrong type throw here, and ReadJson() turns that into an empty
// result.
std::optional<Promotion> ReadFirstPromotion(const nlohmann::json& listed) {
    const nlohmann::json& banners = listed.at("banners");
    if (!banners.is_object()) return std::nullopt;
    Promotion promotion{.Target = listed.at("target").get<std::string>(), .Banners = {}};
    for (const auto& [key, address] : banners.items()) {
        const auto format = std::ranges::find(kFormats, key, &BannerFormat::key);
        // One unknown size name rejects the whole reply, not just that banner.
        if (format == kFormats.end()) return std::nullopt;
        // The position in kFormats is the enum value: "square" stands at index 1, which is
        // AdSize::Square. A new size must therefore take the same place in both.
        promotion.Banners[static_cast<AdSize>(format - kFormats.begin())] = address.get<std::string>();
    }
    return promotion;
}

/// Raises a flag for as long as a task lives, however that ends.
struct Raised {
    explicit Raised(bool& flag) : flag(flag) { flag = true; }
    ~Raised() { flag = false; }

    bool& flag;
};

}  // namespace

std::optional<InHouseAdServerJsonResponse> InHouseAdServerJsonResponseConverter::ReadJson(std::string_view text) try {
    const auto json = nlohmann::json::parse(text);
    InHouseAdServerJsonResponse response;
    // Throws when the text is valid JSON but not an object, so the lookups below work on an
    // object.
    response.Error = json.value("error", false);
    if (const auto message = json.find("message"); message != json.end() && !message->is_null()) {
        response.ErrorMessage = message->get<std::string>();
    }
    // A null or empty list is a valid reply without a promotion, which ReadPromotion() reports as
    // "No inventory."; a first entry that cannot be read makes the whole reply unreadable.
    if (const auto listed = json.find("promotions"); listed != json.end() && !listed->empty()) {
        response.Promotion = ReadFirstPromotion(listed->at(0));
        if (!response.Promotion) return std::nullopt;
    }
    return response;
} catch (const nlohmann::json::exception&) {
    return std::nullopt;
}

void InHouseAdsManager::Describe(engine::TypeBuilder<InHouseAdsManager>& type) {
    using Self = InHouseAdsManager;
    type.Field("_autoLoad", &Self::_autoLoad)
        .Field("_refreshRate", &Self::_refreshRate)
        .Field("_gameIdentifier", &Self::_gameIdentifier)
        .Field("_onAdLoaded", &Self::_onAdLoaded)
        .Field("_onAdFailedToLoad", &Self::_onAdFailedToLoad);
}

SingletonAttribute InHouseAdsManager::Singleton() {
    using enum SingletonAttribute::Type;
    return {.SingletonTypePriority = {ExistsInScene, LoadedFromResources},
            .InitialiseOnAwake = true,
            .ResourcesLoadPath = "In House Ad Manager"};
}

void InHouseAdsManager::Initialise() {
    _isInHouseAdSupported = engine::Shared<engine::Device>().Kind() != engine::DeviceKind::Desktop;
    if (!_isInHouseAdSupported) return;
    // Has to precede the automatic load, since Load() builds the listing's address from the
    // identifier.
    if (_gameIdentifier.empty()) _gameIdentifier = engine::Setting("application.identifier");
    if (_autoLoad) LoadAd(_adSizeToAutoLoad);
}

void InHouseAdsManager::CleanUp() {
    // The map is emptied before the textures are destroyed, so IsAdReady() does not offer a banner
    // whose image is going away.
    for (const auto& [size, banner] : std::exchange(_banners, {})) engine::Destroy(banner.Image);
    _onAdLoaded.RemoveAllListeners();
    _onAdFailedToLoad.RemoveAllListeners();
}

void InHouseAdsManager::OnFrame() {
    // The time stays at -1 until a first success, so nothing is refreshed before that. With a rate
    // of 30 and a success at 100, loads are asked for from 130 on; the calls in the frames while
    // one is running are dropped by LoadAd().
    if (_lastSuccessfulRequestTime > 0 && engine::Time().RealNow() - _lastSuccessfulRequestTime >= _refreshRate) {
        LoadAd(_adSizeToAutoLoad);
    }
}

void InHouseAdsManager::LoadAd(AdSize adSize, Callback callback) {
    if (!_isInHouseAdSupported) {
        return engine::Log("In house ad is not supported on {}", engine::Shared<engine::Device>().KindName());
    }
    if (!_isRequestBeingProcessed) StartTask(Load(adSize, std::move(callback)));
}

AdBannerData InHouseAdsManager::operator[](AdSize adSize) const {
    // The check also protects at(), which throws for a size that has not been loaded.
    return IsAdReady(adSize) ? _banners.at(adSize) : AdBannerData{};
}

engine::Task InHouseAdsManager::Load(AdSize adSize, Callback callback) {
    const Raised processing(_isRequestBeingProcessed);
    const std::string& service = engine::Setting("web.promotionService");
    engine::WebRequest listing(service.empty() ? "" : service + _gameIdentifier);
    // Waits at least one frame even if the request is done at once, so no event is raised from
    // inside the LoadAd() call that started it.
    do {
        co_await engine::NextFrame();
    } while (!listing.IsDone());
    if (!listing.Succeeded()) co_return LogAndFail(listing.ErrorText());

    const std::optional<Promotion> promotion = ReadPromotion(listing.Body());
    if (!promotion || !promotion->Banners.contains(adSize)) co_return;

    engine::WebRequest image(promotion->Banners.at(adSize));
    while (!image.IsDone()) co_await engine::NextFrame();
    if (!image.Succeeded()) co_return LogAndFail(image.ErrorText());

    engine::Bitmap pixels;
    try {
        pixels = engine::Bitmap::Decode(image.Body(), image.Address());
    } catch (const engine::Error& error) {
        co_return LogAndFail(error.what());
    }
    // The texture is made only after decoding has succeeded, so a bad image leaves the banner
    // already stored in place.
    Publish(adSize, {promotion->Target, engine::Assets().Create<engine::Texture>(std::move(pixels))}, callback);
}

// The checks go from unreadable, to an error the service declares, to an empty inventory. A reply
// that carries both an error and a promotion counts as an error.
std::optional<Promotion> InHouseAdsManager::ReadPromotion(const std::string& reply) {
    engine::Log("Server response: {}", reply);
    const auto response = InHouseAdServerJsonResponseConverter::ReadJson(reply);
    if (!response) {
        _onAdFailedToLoad.Invoke("The server response could not be deserialize.");
    } else if (response->Error) {
        LogAndFail(response->ErrorMessage);
    } else if (!response->Promotion) {
        _onAdFailedToLoad.Invoke("No inventory.");
    } else {
        return response->Promotion;
    }
    return std::nullopt;
}

void InHouseAdsManager::Publish(AdSize adSize, const AdBannerData& banner, const Callback& callback) {
    // The new banner is in the map before the old texture is destroyed, so the map does not refer
    // to a destroyed one. On the first load of a size the old image is an empty reference.
    engine::Destroy(std::exchange(_banners[adSize], banner).Image);
    _onAdLoaded.Invoke(banner);
    if (callback) callback(banner);
    // Success for any size restarts the refresh clock; failures leave it alone.
    _lastSuccessfulRequestTime = engine::Time().RealNow();
}

void InHouseAdsManager::LogAndFail(const std::string& reason) {
    engine::Log("{}", reason);
    _onAdFailedToLoad.Invoke(reason);
}

void InHouseBanner::Describe(engine::TypeBuilder<InHouseBanner>& type) {
    type.Field("_adSize", &InHouseBanner::_adSize)
        .Method("Setup", &InHouseBanner::Setup)
        .Method("OpenUrl", &InHouseBanner::OpenUrl);
}

void InHouseBanner::OnCreate() {
    using Fitter = Brindlewick::Gui::Runtime::Layouts::ConstrainedAspectRatioFitter;
    _rawImage = Owner().GetOrAddComponent<engine::RawImage>();
    _button = Owner().GetOrAddComponent<engine::Button>();
    Fitter& fitter = *Owner().GetOrAddComponent<Fitter>();
    fitter.SetAspectMode(Fitter::AspectMode::WidthControlsHeight);
    // at() throws if the stored size lies outside the table.
    fitter.SetAspectRatio(kFormats.at(static_cast<std::size_t>(_adSize)).aspectRatio);
}

void InHouseBanner::OnEnable() {
    manager = InHouseAdsManager::Instance();
    if (!manager) return;
    // Listening starts before the load, so its result is not missed. If LoadAd() is ignored
    // because another load is running, this listener still receives that one's banner.
    manager->OnAdLoadedEvent().AddListener(*this, [this](const AdBannerData& data) { Setup(data); });
    if (manager->IsAdReady(_adSize)) return Setup((*manager)[_adSize]);
    manager->LoadAd(_adSize);
}

void InHouseBanner::OnDisable() {
    if (manager) manager->OnAdLoadedEvent().RemoveListeners(*this);
    if (_button) _button->onClick.RemoveListeners(*this);
}

void InHouseBanner::Setup(const AdBannerData& data) {
    _url = data.Url;
    _rawImage->SetTexture(data.Image);
    // Setup() runs again for each refreshed banner. Without this removal the click listeners would
    // pile up, and after three banners one click would open the page three times.
    _button->onClick.RemoveListeners(*this);
    _button->onClick.AddListener(*this, [this] { OpenUrl(); });
}

void InHouseBanner::OpenUrl() const {
    engine::Shared<engine::Device>().OpenAddress(_url);
}
