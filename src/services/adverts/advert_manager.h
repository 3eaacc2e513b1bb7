#pragma once

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

#include "engine/platform/date_time.h"
#include "framework/common/callable.h"
#include "framework/events/game_event.h"
#include "framework/variables/variables.h"

/// What the game asks for an advert. Every callback runs on the main thread, and may be empty.
class AdvertManager {
public:
    static AdvertManager& Instance();

    AdvertManager();

    /// `continueCallback` runs when the advert is closed, or at once when none is ready or the last was too recent.
    void ShowInterstitial(bool ignoreTimer, std::function<void()> continueCallback);
    void ShowInterstitial(float interval, std::function<void()> continueCallback);
    /// Calls back with whether the reward was earned.
    void ShowRewardedInterstitial(std::function<void(bool)> continueCallback);

    bool IsInterstitialReady() const;
    bool IsRewardedInterstitialReady() const;
    void LoadInterstitial();
    void LoadRewardedInterstitial();

private:
    static void SetLastTimeInterstitialShown();
    void ShowInterstitialNow(std::function<void()> continueCallback);

    /// Shared with the network's thread, which may report after this is gone.
    const std::shared_ptr<std::atomic<bool>> _rewardedVideoComplete = std::make_shared<std::atomic<bool>>(false);
    double _lastTimeSinceInterstitialShown = std::numeric_limits<float>::lowest();  ///< Real seconds.
};

/// A place in the game at which an interstitial may come.
class ShowAdmobInterstitial : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<ShowAdmobInterstitial>& type);

    /// Every `Frequency`-th call asks for one.
    void ShowInterstitial();
    /// These two are not counted.
    void ShowInterstitial(bool ignoreTimer);
    void ShowInterstitial(float interval);

    IntReference Frequency{1};
    BoolReference DisableAds;

private:
    int _counter = 0;
};

/// A reward for watching a video.
class AdmobRewardedInterstitial : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<AdmobRewardedInterstitial>& type);

    /// With `wait`, a video that is not ready is loaded and shown when it comes.
    void ShowRewardedInterstitial(bool wait);
    /// The listeners of `RewardedInterstitialNotReady` do the waiting.
    void LoadRewardedInterstitial(bool show);
    void HandleOnRewardedInterstitialWatched(bool success);

    std::int64_t Timeout = 30 * engine::TimeSpan::kTicksPerSecond;
    engine::Ref<ICallable> Reward;
    engine::Ref<GameEventWaitData> RewardedInterstitialNotReady;
    engine::Ref<GameEvent> RewardedInterstitialWatched, RewardedInterstitialNotWatched;
};
