#pragma once

#include <functional>
#include <string>

#include "core/objects/manager.h"

/// Says whether the classic screens may offer a video, by the configuration's daily limits. No network stands behind
/// it, so a video that is asked for never plays.
class QuorvelCoinsService : public Manager<QuorvelCoinsService> {
public:
    enum class VideoType { FreeCoins, SaveMe, Booster, FreeFuel };

    static void Describe(engine::TypeBuilder<QuorvelCoinsService>& type);

    void OnCreate() override;
    void Init() {}
    void OnTranslationsReady() {}
    void SetConfigParameters(bool enabled, int coinsPerVideo, int videosPerDay, int boosterVideosPerDay,
                             int freeFuelVideosPerDay, int freeSaveMeVideosPerDay);

    bool AreServiceVideoAdsAvailable() const { return true; }
    bool IsVideoAdAvailable() const { return videoAdsAreEnabled && !Videos_ReachedMaxPerDay(); }
    bool IsBoosterVideoAvailable() const { return IsVideoAdAvailable() && !BoosterVideos_ReachedMaxPerDay(); }
    bool IsFreeFuelVideoAvailable() const { return IsVideoAdAvailable() && !FreeFuelVideos_ReachedMaxPerDay(); }
    bool IsFreeSaveMeVideoAvailable() const { return IsVideoAdAvailable() && !FreeSaveMeVideos_ReachedMaxPerDay(); }
    bool Videos_ReachedMaxPerDay() const { return TodaysRemainingVideos() <= 0; }
    bool BoosterVideos_ReachedMaxPerDay() const;
    bool FreeFuelVideos_ReachedMaxPerDay() const;
    bool FreeSaveMeVideos_ReachedMaxPerDay() const;
    /// Negative when the limit was lowered below today's count.
    int TodaysRemainingVideos() const;

    int FreeCoinsReward() const { return coinsRewardPerVideo; }
    /// Puts the reward in place of every "$coins$".
    std::string ReplaceCoinsSymbolWithValue(std::string_view text) const;

    /// Never calls back.
    void WatchVideoForCallback(const std::function<void(bool)>& /*callback*/) {}
    void OnFreeCoinsSelected() {}
    void FreeCoinsRewardCallback(bool success);
    void onCoinsServiceReward(const std::string& /*param*/) { Answer(true); }
    void onCoinsServiceCloseWithoutReward(const std::string& /*param*/) { Answer(false); }

    std::function<void(bool)> coinsRewardCallback;

private:
    void Answer(bool rewarded) const;

    bool videoAdsAreEnabled = false;
    int coinsRewardPerVideo = 0;
    int maxVideosPerDay = 0, maxBoosterVideosPerDay = 0, maxFreeFuelVideosPerDay = 0, maxFreeSaveMeVideosPerDay = 0;
};
