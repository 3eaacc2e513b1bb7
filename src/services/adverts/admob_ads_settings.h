/*
 * Holds the advert switches, the delay, the banner placement and the ids, and decides which copy
 * of a value applies. The switches, delay and placement are read through Effective(), which picks
 * the shared block or the override block of _androidSettings. The load-on-start flags go through
 * BlockFor(), which also depends on whether that kind of advert is shown. Nothing is cached, so a
 * changed field counts from the next call.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "framework/startup/default_resource.h"

/// Which adverts exist, and what the network knows them as. An id that is left empty comes from settings.yaml.
class AdmobAdsSettings : public DefaultResource<AdmobAdsSettings> {
public:
    static constexpr DefaultResourceAttribute kDefaultResource{"Assets/Resources/Settings"};

    struct SharedSettings {
        static void Describe(engine::TypeBuilder<SharedSettings>& type);

        bool _isTestMode = false;
        std::vector<std::string> _deviceIds;
        bool _loadBannerOnGameStart = false, _loadInterstitialOnGameStart = false;
        bool _loadRewardedInterstitialOnGameStart = false;
        bool _showBanner = false, _showInterstitial = false, _showRewardedInterstitial = false;
        float _interstitialDelay = 30;  ///< Real seconds from closing one to showing the next.
        engine::Vec2 _bannerOffset;     ///< A share of the screen.
        engine::Vec2 _bannerPivot;      ///< A share of the banner.
    };

    struct PlatformSettings {
        static void Describe(engine::TypeBuilder<PlatformSettings>& type);

        // Switches the block over as a whole, not field by field. With a shared delay of 60 and
        // the default 30 left untouched in the override, InterstitialDelay() gives 30.
        bool _overrideSharedSettings = false;
        SharedSettings _overriddenSharedSettings;
        std::string _appId, _bannerId, _interstitialId, _rewardedInterstitialId;
    };

    static void Describe(engine::TypeBuilder<AdmobAdsSettings>& type);

    std::string AppId() const;
    std::string BannerId() const;
    std::string InterstitialId() const;
    std::string RewardedInterstitialId() const;

    bool IsTestMode() const { return Effective()._isTestMode; }
    /// A platform's own block never replaces these.
    const std::vector<std::string>& DeviceIds() const { return _sharedSettings._deviceIds; }
    bool ShowBanner() const { return Effective()._showBanner; }
    bool ShowInterstitial() const { return Effective()._showInterstitial; }
    bool ShowRewardedInterstitial() const { return Effective()._showRewardedInterstitial; }
    bool LoadBannerOnGameStart() const { return BlockFor(ShowBanner())._loadBannerOnGameStart; }
    bool LoadInterstitialOnGameStart() const { return BlockFor(ShowInterstitial())._loadInterstitialOnGameStart; }
    bool LoadRewardedInterstitialOnGameStart() const {
        return BlockFor(ShowRewardedInterstitial())._loadRewardedInterstitialOnGameStart;
    }
    float InterstitialDelay() const { return Effective()._interstitialDelay; }
    engine::Vec2 BannerOffset() const { return Effective()._bannerOffset; }
    engine::Vec2 BannerPivot() const { return Effective()._bannerPivot; }

private:
    // The result refers into this object, so it must not be kept longer than the settings.
    const SharedSettings& Effective() const {
        return _androidSettings._overrideSharedSettings ? _androidSettings._overriddenSharedSettings : _sharedSettings;
    }
    // With the override on, a banner shown there takes its load flag from the override; one not
    // shown there takes it from the shared block.
    const SharedSettings& BlockFor(bool shown) const { return shown ? Effective() : _sharedSettings; }

    SharedSettings _sharedSettings;
    PlatformSettings _androidSettings, _iOSSettings;
};
