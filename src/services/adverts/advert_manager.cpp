/*
 * Decides whether an advert may be shown now, shows it through the adapter and brings the outcome
 * back to the game. Requests run on the main thread, while the closed and rewarded reports come on
 * the network's thread and are passed back through MainThreadHelper. The time of the last close
 * and the reward flag are the state that links one advert to the next step. The two asset types
 * put this within reach of game data: one counts calls and asks for an interstitial, the other
 * turns a rewarded video into a reward and events.
 */
#include "services/adverts/advert_manager.h"

#include "engine/engine.h"
#include "framework/startup/task_hosts.h"
#include "services/adverts/admob_ads_manager.h"
#include "services/adverts/admob_ads_settings.h"

ENGINE_TYPE(ShowAdmobInterstitial);
ENGINE_TYPE(AdmobRewardedInterstitial);

namespace {

AdmobAdsManager& Adapter() {
    return AdmobAdsManager::Instance();
}

}  // namespace

AdvertManager& AdvertManager::Instance() {
    return engine::Shared<AdvertManager>();
}

AdvertManager::AdvertManager() {
    // The time is a plain double that the main thread reads, so the network's thread queues the
    // write instead of making it.
    Adapter().OnInterstitialAdClosed.Add([] { MainThreadHelper::Enqueue(SetLastTimeInterstitialShown); });
    // The flag is atomic and held by shared pointer, so it can be set directly on the network's
    // thread without touching the manager.
    Adapter().OnRewardedInterstitialAdCompleted.Add(
        [complete = _rewardedVideoComplete](const engine::AdvertReward&) { *complete = true; });
}

void AdvertManager::SetLastTimeInterstitialShown() {
    Instance()._lastTimeSinceInterstitialShown = engine::Time().RealNow();
}

void AdvertManager::ShowInterstitial(bool ignoreTimer, std::function<void()> continueCallback) {
    const engine::Ref<AdmobAdsSettings> settings = Adapter().Settings();
    // Without settings there is no delay to compare with, so the advert is treated as if the timer
    // were ignored.
    if (ignoreTimer || !settings) return ShowInterstitialNow(std::move(continueCallback));
    ShowInterstitial(settings->InterstitialDelay(), std::move(continueCallback));
}

void AdvertManager::ShowInterstitial(float interval, std::function<void()> continueCallback) {
    // With an interval of 30 and a close at 100, a request at 120 is too soon (20 < 30) and one at
    // 130 is not. The starting value is so low that the first request passes.
    const bool tooSoon = engine::Time().RealNow() - _lastTimeSinceInterstitialShown < interval;
    if (!tooSoon) return ShowInterstitialNow(std::move(continueCallback));
    if (continueCallback) continueCallback();
}

void AdvertManager::ShowInterstitialNow(std::function<void()> continueCallback) {
    // Must come before the handler is added: without a shown advert no close would follow, and the
    // caller would wait for its callback. Here the callback runs at once, inside this call.
    if (!IsInterstitialReady()) {
        engine::Log("Interstitial ad not ready yet.");
        if (continueCallback) continueCallback();
        return;
    }
    // Added before showing, so that the close cannot be missed, and only once, so that a later
    // advert does not call this caller back again.
    Adapter().OnInterstitialAdClosed.AddOnce([continueCallback] { MainThreadHelper::Enqueue(continueCallback); });
    Adapter().ShowInterstitial();
}

void AdvertManager::ShowRewardedInterstitial(std::function<void(bool)> continueCallback) {
    if (!IsRewardedInterstitialReady()) {
        engine::Log("Rewarded interstitial ad not ready yet.");
        if (continueCallback) continueCallback(false);
        return;
    }
    const std::function<void()> answer = [continueCallback, complete = _rewardedVideoComplete] {
        // Reads and clears the flag in one step, so a reward earned here is not counted for the
        // next video. It runs on the main thread after the close, when a reward reported before it
        // has already set the flag.
        const bool earned = complete->exchange(false);
        if (continueCallback) continueCallback(earned);
    };
    Adapter().OnRewardedInterstitialAdClosed.AddOnce([answer] { MainThreadHelper::Enqueue(answer); });
    Adapter().ShowRewardedInterstitial();
}

bool AdvertManager::IsInterstitialReady() const {
    return Adapter().IsInterstitialReady();
}

bool AdvertManager::IsRewardedInterstitialReady() const {
    return Adapter().IsRewardedInterstitialReady();
}

void AdvertManager::LoadInterstitial() {
    Adapter().LoadInterstitial();
}

void AdvertManager::LoadRewardedInterstitial() {
    Adapter().LoadRewardedInterstitial();
}

void ShowAdmobInterstitial::Describe(engine::TypeBuilder<ShowAdmobInterstitial>& type) {
    using Self = ShowAdmobInterstitial;
    type.Field("Frequency", &Self::Frequency)
        .Field("DisableAds", &Self::DisableAds)
        .Method("ShowInterstitial", engine::Overload<>(&Self::ShowInterstitial))
        .Method("ShowInterstitial", engine::Overload<bool>(&Self::ShowInterstitial))
        .Method("ShowInterstitial", engine::Overload<float>(&Self::ShowInterstitial));
}

void ShowAdmobInterstitial::ShowInterstitial() {
    if (DisableAds.Value() || Frequency.Value() < 1) return;
    // With a Frequency of 3 the counter goes 1, 2, 0, and the third call asks for an advert; with
    // 1 each call does. The check above keeps the divisor from being zero, and calls made while
    // adverts are disabled do not move the counter.
    _counter = (_counter + 1) % Frequency.Value();
    if (_counter == 0) ShowInterstitial(false);
}

void ShowAdmobInterstitial::ShowInterstitial(bool ignoreTimer) {
    if (!DisableAds.Value()) AdvertManager::Instance().ShowInterstitial(ignoreTimer, {});
}

void ShowAdmobInterstitial::ShowInterstitial(float interval) {
    if (!DisableAds.Value()) AdvertManager::Instance().ShowInterstitial(interval, {});
}

void AdmobRewardedInterstitial::Describe(engine::TypeBuilder<AdmobRewardedInterstitial>& type) {
    using Self = AdmobRewardedInterstitial;
    type.Field("Timeout", &Self::Timeout)
        .Field("Reward", &Self::Reward)
        .Field("RewardedInterstitialNotReady", &Self::RewardedInterstitialNotReady)
        .Field("RewardedInterstitialWatched", &Self::RewardedInterstitialWatched)
        .Field("RewardedInterstitialNotWatched", &Self::RewardedInterstitialNotWatched)
        .Method("ShowRewardedInterstitial", &Self::ShowRewardedInterstitial)
        .Method("LoadRewardedInterstitial", &Self::LoadRewardedInterstitial)
        .Method("HandleOnRewardedInterstitialWatched", &Self::HandleOnRewardedInterstitialWatched);
}

void AdmobRewardedInterstitial::ShowRewardedInterstitial(bool wait) {
    AdvertManager& adverts = AdvertManager::Instance();
    // Loading with `true` comes back here with `wait` false once the video is ready, so there is
    // one round of waiting at most.
    if (wait && !adverts.IsRewardedInterstitialReady()) return LoadRewardedInterstitial(true);
    // The answer comes after this call has returned, so the reference is tested before use.
    adverts.ShowRewardedInterstitial([self = engine::Ref<AdmobRewardedInterstitial>(this)](bool success) {
        if (self) self->HandleOnRewardedInterstitialWatched(success);
    });
}

void AdmobRewardedInterstitial::LoadRewardedInterstitial(bool show) {
    AdvertManager::Instance().LoadRewardedInterstitial();
    // With no event to raise, the video is still loaded but nothing waits for it, so `show` has no
    // effect.
    if (!RewardedInterstitialNotReady) return;
    RewardedInterstitialNotReady->RaiseEvent({
        .Timeout = Timeout,
        .Condition = [] { return AdvertManager::Instance().IsRewardedInterstitialReady(); },
        .ConditionMetAction =
            [self = engine::Ref<AdmobRewardedInterstitial>(this), show] {
                if (self && show) self->ShowRewardedInterstitial(false);
            },
    });
}

void AdmobRewardedInterstitial::HandleOnRewardedInterstitialWatched(bool success) {
    // The reward is given before the event is raised, so listeners of RewardedInterstitialWatched
    // find it already granted.
    if (success && Reward) Reward->Invoke();
    if (const auto outcome = success ? RewardedInterstitialWatched : RewardedInterstitialNotWatched) {
        outcome->RaiseEvent();
    }
}
