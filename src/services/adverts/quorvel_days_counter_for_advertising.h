/*
 * Keeps tallies of adverts shown in one array indexed by Counter, and the getters read that array
 * straight from memory without loading anything. The tallies start at zero, so a getter called
 * before they are loaded reports 0. OnVideoAdShown takes the kind of video from
 * QuorvelCoinsService, while the two interstitial events go to Count with a fixed index.
 */
#pragma once

#include <array>

#include "services/adverts/quorvel_coins_service.h"

/// Counts the adverts seen today. A day begins at the hour of the player's first session.
class QuorvelDaysCounterForAdvertising : public Manager<QuorvelDaysCounterForAdvertising> {
public:
    static void Describe(engine::TypeBuilder<QuorvelDaysCounterForAdvertising>& type);

    void OnCreate() override;

    int ChartboostInterstitialsShownToday() const { return counts[ChartboostInterstitials]; }
    int InterstitialsShownToday() const { return counts[Interstitials]; }
    int VideosShownToday() const { return counts[Videos]; }
    int BoosterVideosShownToday() const { return counts[BoosterVideos]; }
    int FreeFuelVideosShownToday() const { return counts[FreeFuelVideos]; }
    int FreeSaveMeVideosShownToday() const { return counts[FreeSaveMeVideos]; }

    /// These four save.
    void OnVideoAdShown(QuorvelCoinsService::VideoType videoType);
    void OnInterstitialShown() { Count(Interstitials); }
    void OnChartboostInterstitialShown() { Count(ChartboostInterstitials); }
    void ResetDaysCounters();

    void LoadCounters();
    void SaveCounters() const;

    /// Clears the counters on a new day.
    void AdvertisingDaysCounterSessionBegin();
    void LoadLastElapsedDaysAtToday();
    bool IsNewDay() const;
    void UpdateAndSaveLastElapsedDaysAtToday();

private:
    enum Counter { ChartboostInterstitials, Interstitials, Videos, BoosterVideos, FreeFuelVideos, FreeSaveMeVideos };

    void Count(Counter counter);

    int elapsedDaysAtToday = -1;
    // The size comes from the last enumerator: FreeSaveMeVideos is 5, so there are 6 slots. A
    // counter added after it would index past the end unless this line names the new last one.
    std::array<int, FreeSaveMeVideos + 1> counts{};
};
