/*
 * Pays coins for watched videos and keeps daily counts of the adverts shown, to be compared with
 * limits given to SetConfigParameters(). The service reads the counts through Today(), and a
 * successful free-coins video goes the other way, to OnVideoAdShown(). The counter object works on
 * numbers in memory, loaded when it is created, and writes them to EncryptedPlayerPrefs after a
 * change. AdvertisingDaysCounterSessionBegin() compares the saved day with the current one and is
 * the step that clears the counts, so without that call they run on into the next day.
 */
#include "services/adverts/quorvel_coins_service.h"

#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "data/time/quorvel_sessions_manager.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "services/adverts/quorvel_days_counter_for_advertising.h"

ENGINE_TYPE(QuorvelCoinsService);
ENGINE_TYPE(QuorvelDaysCounterForAdvertising);
ENGINE_ENUM(QuorvelCoinsService::VideoType, FreeCoins, SaveMe, Booster, FreeFuel);

namespace {

using DaysCounter = QuorvelDaysCounterForAdvertising;

constexpr std::string_view kDayKey = "elapsed_days_at_today";
// The key at index i belongs to counts[i], for loading and for saving, so the order is tied to the
// Counter enum. A renamed key would lose the count saved under the old one.
constexpr std::array<std::string_view, 6> kCounterKeys = {
    "chartboost_interstitials_shown_today",
    "interstitials_shown_today",
    "videos_shown_stoday",  // Saved games hold this spelling.
    "booster_videos_shown_today",
    "freefuel_videos_shown_today",
    "freesaveme_videos_shown_today",
};

// Without a counter object the answer is 0, as if nothing had been shown today.
int Today(int (DaysCounter::*count)() const) {
    const auto counter = DaysCounter::Get();
    return counter ? (*counter.*count)() : 0;
}

int DayIndex() {
    int days = 0;
    QuorvelSessionsManager::Instance()->GetDaysPassedSinceFirstSession(days);
    return days;
}

}  // namespace

void QuorvelCoinsService::Describe(engine::TypeBuilder<QuorvelCoinsService>& type) {
    using Self = QuorvelCoinsService;
    type.Method("OnFreeCoinsSelected", &Self::OnFreeCoinsSelected)
        .Method("FreeCoinsRewardCallback", &Self::FreeCoinsRewardCallback)
        .Method("onCoinsServiceReward", &Self::onCoinsServiceReward)
        .Method("onCoinsServiceCloseWithoutReward", &Self::onCoinsServiceCloseWithoutReward);
}

void QuorvelCoinsService::OnCreate() {
    Manager::OnCreate();
    engine::KeepAcrossScenes(Owner());
}

// Five of the six arguments are plain ints, so a swapped pair compiles unnoticed. New limits apply
// from the next check and leave today's counts as they are.
void QuorvelCoinsService::SetConfigParameters(bool enabled, int coinsPerVideo, int videosPerDay,
                                              int boosterVideosPerDay, int freeFuelVideosPerDay,
                                              int freeSaveMeVideosPerDay) {
    videoAdsAreEnabled = enabled;
    coinsRewardPerVideo = coinsPerVideo;
    maxVideosPerDay = videosPerDay;
    maxBoosterVideosPerDay = boosterVideosPerDay;
    maxFreeFuelVideosPerDay = freeFuelVideosPerDay;
    maxFreeSaveMeVideosPerDay = freeSaveMeVideosPerDay;
}

bool QuorvelCoinsService::BoosterVideos_ReachedMaxPerDay() const {
    // With a maximum of 3 the limit is reached once the third video has been counted; a maximum of
    // 0 is reached from the start.
    return Today(&DaysCounter::BoosterVideosShownToday) >= maxBoosterVideosPerDay;
}

bool QuorvelCoinsService::FreeFuelVideos_ReachedMaxPerDay() const {
    return Today(&DaysCounter::FreeFuelVideosShownToday) >= maxFreeFuelVideosPerDay;
}

bool QuorvelCoinsService::FreeSaveMeVideos_ReachedMaxPerDay() const {
    return Today(&DaysCounter::FreeSaveMeVideosShownToday) >= maxFreeSaveMeVideosPerDay;
}

int QuorvelCoinsService::TodaysRemainingVideos() const {
    // With a maximum of 5 and 3 shown, 2 remain. The result drops below zero if the maximum is
    // lowered under the number already shown.
    return maxVideosPerDay - Today(&DaysCounter::VideosShownToday);
}

std::string QuorvelCoinsService::ReplaceCoinsSymbolWithValue(std::string_view text) const {
    // With 50 coins per video, "Get $coins$" becomes "Get 50".
    return engine::ReplaceAll(text, "$coins$", std::to_string(coinsRewardPerVideo));
}

void QuorvelCoinsService::FreeCoinsRewardCallback(bool success) {
    if (!success) return;
    PlayerPersistentData::Instance()->IncrementCurrency(config::CurrencyType::FirstCurrency,
                                                        static_cast<float>(coinsRewardPerVideo));
    // The count depends on a counter being there, the payment above does not.
    if (const auto counter = DaysCounter::Get()) counter->OnVideoAdShown(VideoType::FreeCoins);
}

void QuorvelCoinsService::Answer(bool rewarded) const {
    // The callback may be empty, and then the outcome goes nowhere.
    if (coinsRewardCallback) coinsRewardCallback(rewarded);
}

void DaysCounter::Describe(engine::TypeBuilder<DaysCounter>& type) {
    type.Method("AdvertisingDaysCounterSessionBegin", &DaysCounter::AdvertisingDaysCounterSessionBegin)
        .Method("OnVideoAdShown", &DaysCounter::OnVideoAdShown)
        .Method("OnInterstitialShown", &DaysCounter::OnInterstitialShown)
        .Method("OnChartboostInterstitialShown", &DaysCounter::OnChartboostInterstitialShown);
}

void DaysCounter::OnCreate() {
    Manager::OnCreate();
    engine::KeepAcrossScenes(Owner());
    // Needed before the first count: saving writes the whole array, so starting from zeros would
    // overwrite what was stored earlier today.
    LoadCounters();
}

void DaysCounter::OnVideoAdShown(QuorvelCoinsService::VideoType videoType) {
    using enum QuorvelCoinsService::VideoType;
    // A booster video raises both its own count and the total, while a free-coins video raises the
    // total alone. The separate counts must go up before Count(), which saves the whole array in
    // one go.
    if (videoType == SaveMe) ++counts[FreeSaveMeVideos];
    if (videoType == FreeFuel) ++counts[FreeFuelVideos];
    if (videoType == Booster) ++counts[BoosterVideos];
    Count(Videos);
}

void DaysCounter::Count(Counter counter) {
    ++counts[counter];
    SaveCounters();
}

void DaysCounter::ResetDaysCounters() {
    // Clears the interstitial counts along with those of the videos.
    counts = {};
    SaveCounters();
}

void DaysCounter::LoadCounters() {
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = EncryptedPlayerPrefs::GetInt(kCounterKeys[i]);
}

void DaysCounter::SaveCounters() const {
    for (std::size_t i = 0; i < counts.size(); ++i) EncryptedPlayerPrefs::SetInt(kCounterKeys[i], counts[i]);
    EncryptedPlayerPrefs::Save();
}

void DaysCounter::AdvertisingDaysCounterSessionBegin() {
    // The saved day must be read first, because IsNewDay() compares the field it fills. With 4
    // saved, a session on day 4 keeps the counts, and one on day 5 saves 5 and clears them.
    LoadLastElapsedDaysAtToday();
    if (!IsNewDay()) return;
    UpdateAndSaveLastElapsedDaysAtToday();
    ResetDaysCounters();
}

void DaysCounter::LoadLastElapsedDaysAtToday() {
    // The default of -1 lies below day 0, so a first session counts as a new day and saves its
    // index.
    elapsedDaysAtToday = EncryptedPlayerPrefs::GetInt(kDayKey, -1);
}

bool DaysCounter::IsNewDay() const {
    // Only a later day counts as new. If the day index falls back, for example from 5 to 4, the
    // counts and the saved day stay.
    return elapsedDaysAtToday < DayIndex();
}

void DaysCounter::UpdateAndSaveLastElapsedDaysAtToday() {
    elapsedDaysAtToday = DayIndex();
    EncryptedPlayerPrefs::SetInt(kDayKey, elapsedDaysAtToday);
    EncryptedPlayerPrefs::Save();
}
