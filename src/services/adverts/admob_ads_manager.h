#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/adverts.h"
#include "engine/scene/event.h"

class AdmobAdsSettings;

/// One kind of advert, kept loaded: it loads again when it has failed or been closed. The network reports from any
/// thread, so nothing here touches a scene or an asset.
class AdvertSlot {
public:
    /// Handlers run on the network's thread, in the order in which they were added, and may remove themselves.
    template <class... Args>
    class Event {
    public:
        using Handler = std::function<void(Args...)>;

        explicit Event(const AdvertSlot& slot) : slot(slot) {}

        /// These three only log while the slot has no advert.
        engine::ListenerId Add(Handler handler) { return Attach({std::move(handler), false}); }
        engine::ListenerId AddOnce(Handler handler) { return Attach({std::move(handler), true}); }
        void Remove(engine::ListenerId id) {
            if (!slot.CanChangeEvents("removed")) return;
            const std::lock_guard lock(mutex);
            listeners.erase(id);
        }

    private:
        friend class AdvertSlot;

        struct Listener {
            Handler handler;
            bool once;
        };
        using Listeners = std::map<engine::ListenerId, Listener>;

        engine::ListenerId Attach(Listener listener) {
            if (!slot.CanChangeEvents("added")) return {};
            const std::lock_guard lock(mutex);
            return listeners.emplace(engine::ListenerId{++lastId}, std::move(listener)).first->first;
        }
        void Raise(Args... args) {
            std::unique_lock lock(mutex);
            const Listeners present = listeners;
            std::erase_if(listeners, [](const auto& entry) { return entry.second.once; });
            lock.unlock();
            for (const auto& [id, listener] : present) listener.handler(args...);
        }
        void Clear() {
            const std::lock_guard lock(mutex);
            listeners.clear();
        }

        const AdvertSlot& slot;
        std::mutex mutex;
        Listeners listeners;
        std::uint32_t lastId = 0;
    };

    enum class Kind { Banner, Interstitial, RewardedVideo };

    explicit AdvertSlot(Kind kind) : kind(kind) {}
    ~AdvertSlot() { Release(); }

    /// Replaces the advert, and the handlers go with the old one. `create` gives the network's object.
    void Fill(engine::AdvertRequest request,
              const std::function<std::unique_ptr<engine::Advert>(engine::AdvertEvents)>& create);
    void Release();
    void Load();
    /// Logs why not.
    bool IsReady() const;
    void Show() const;
    void Hide() const;

    Event<> loaded{*this}, closed{*this};
    Event<const std::string&> failedToLoad{*this};
    Event<const engine::AdvertReward&> rewarded{*this};

private:
    std::string_view Name() const;
    std::shared_ptr<engine::Advert> Advert() const;
    engine::AdvertRequest Request() const;
    bool CanChangeEvents(std::string_view verb) const;
    engine::AdvertEvents Reports();

    const Kind kind;
    std::atomic<bool> loading = false;
    mutable std::mutex advertMutex;  ///< Guards what follows.
    engine::AdvertRequest loadRequest;
    std::shared_ptr<engine::Advert> advert;
};

/// The adapter over the advertising network. Its adverts are made at its first use, or never.
class AdmobAdsManager {
    AdvertSlot _bannerAd{AdvertSlot::Kind::Banner};
    AdvertSlot _interstitialAd{AdvertSlot::Kind::Interstitial};
    AdvertSlot _rewardedInterstitialAd{AdvertSlot::Kind::RewardedVideo};

public:
    static AdmobAdsManager& Instance();
    /// Preloads what the settings ask for.
    static void InitialiseOnLoad();

    AdmobAdsManager();

    /// Empty when the scene set has none.
    engine::Ref<AdmobAdsSettings> Settings() const { return _settings; }

    void LoadBanner() { _bannerAd.Load(); }
    /// Replaces the banner by a hidden one that is still to be loaded.
    void LoadBanner(engine::BannerSize size, engine::BannerPosition position) { CreateBanner(size, position); }
    void ShowBanner() const { _bannerAd.Show(); }
    void HideBanner() const { _bannerAd.Hide(); }

    void LoadInterstitial() { _interstitialAd.Load(); }
    bool IsInterstitialReady() const { return _interstitialAd.IsReady(); }
    void ShowInterstitial() const;

    void LoadRewardedInterstitial() { _rewardedInterstitialAd.Load(); }
    bool IsRewardedInterstitialReady() const { return _rewardedInterstitialAd.IsReady(); }
    void ShowRewardedInterstitial() const;

    AdvertSlot::Event<>& OnBannerAdLoaded = _bannerAd.loaded;
    AdvertSlot::Event<>& OnBannerAdClosed = _bannerAd.closed;
    AdvertSlot::Event<const std::string&>& OnBannerAdFailedToLoad = _bannerAd.failedToLoad;
    AdvertSlot::Event<>& OnInterstitialAdLoaded = _interstitialAd.loaded;
    AdvertSlot::Event<>& OnInterstitialAdClosed = _interstitialAd.closed;
    AdvertSlot::Event<const std::string&>& OnInterstitialAdFailedToLoad = _interstitialAd.failedToLoad;
    AdvertSlot::Event<>& OnRewardedInterstitialAdLoaded = _rewardedInterstitialAd.loaded;
    AdvertSlot::Event<>& OnRewardedInterstitialAdClosed = _rewardedInterstitialAd.closed;
    AdvertSlot::Event<const std::string&>& OnRewardedInterstitialAdFailedToLoad = _rewardedInterstitialAd.failedToLoad;
    AdvertSlot::Event<const engine::AdvertReward&>& OnRewardedInterstitialAdCompleted =
        _rewardedInterstitialAd.rewarded;

private:
    engine::AdvertRequest Request() const;
    engine::BannerPoint BannerCorner() const;
    void CreateBanner(engine::BannerSize size, engine::BannerPlace place);

    engine::Ref<AdmobAdsSettings> _settings;
};
