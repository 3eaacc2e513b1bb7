#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "framework/startup/singleton.h"

namespace engine {
class Button;
class RawImage;
class Texture;
}  // namespace engine

enum class AdSize { MediumRectangle, Square, SmallSquare, LargeMobileBanner, MobileLeaderboard };

struct AdBannerData {
    std::string Url;  ///< Where a click leads.
    engine::Ref<engine::Texture> Image;
};

struct Promotion {
    std::string Target;
    std::map<AdSize, std::string> Banners;  ///< The images' addresses.
};

struct InHouseAdServerJsonResponse {
    bool Error = false;
    std::string ErrorMessage;
    std::optional<::Promotion> Promotion;  ///< The first of those listed.
};

namespace InHouseAdServerJsonResponseConverter {
/// Nothing when the text is no reply of the promotion service.
std::optional<InHouseAdServerJsonResponse> ReadJson(std::string_view text);
}  // namespace InHouseAdServerJsonResponseConverter

/// Fetches the banners of our own promotions, on phones only. After a first success it keeps them fresh.
class InHouseAdsManager : public BaseGameobjectSingleton<InHouseAdsManager> {
public:
    using Callback = std::function<void(const AdBannerData&)>;

    static void Describe(engine::TypeBuilder<InHouseAdsManager>& type);
    static SingletonAttribute Singleton();

    void OnFrame() override;

    /// Ignored while another load runs. A failure raises the event and never calls back.
    void LoadAd(AdSize adSize, Callback callback = {});
    bool IsAdReady(AdSize adSize) const { return _isInHouseAdSupported && _banners.contains(adSize); }
    /// Empty until it is ready.
    AdBannerData operator[](AdSize adSize) const;

    engine::Event<AdBannerData>& OnAdLoadedEvent() { return _onAdLoaded; }
    engine::Event<std::string>& OnAdFailedToLoadEvent() { return _onAdFailedToLoad; }

private:
    static constexpr AdSize _adSizeToAutoLoad = AdSize::MediumRectangle;

    void Initialise() override;
    void CleanUp() override;
    engine::Task Load(AdSize adSize, Callback callback);
    /// Reports why there is none.
    std::optional<Promotion> ReadPromotion(const std::string& reply);
    void Publish(AdSize adSize, const AdBannerData& banner, const Callback& callback);
    void LogAndFail(const std::string& reason);

    bool _autoLoad = false;
    float _refreshRate = 30;  ///< Real seconds.
    std::string _gameIdentifier;
    engine::Event<AdBannerData> _onAdLoaded;
    engine::Event<std::string> _onAdFailedToLoad;

    bool _isInHouseAdSupported = false;
    bool _isRequestBeingProcessed = false;
    double _lastSuccessfulRequestTime = -1;
    std::map<AdSize, AdBannerData> _banners;
};

/// Shows the newest promotion, of whatever size, on its object's raw image, and opens its page when clicked.
class InHouseBanner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InHouseBanner>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void Setup(const AdBannerData& data);
    void OpenUrl() const;

private:
    AdSize _adSize = AdSize::MediumRectangle;
    engine::Ref<engine::RawImage> _rawImage;
    engine::Ref<engine::Button> _button;
    engine::Ref<InHouseAdsManager> manager;
    std::string _url;
};
