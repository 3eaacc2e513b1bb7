#include "data/config/reading.h"
#include "engine/scene/shared.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "services/adverts/quorvel_coins_service.h"

// The parts of the configuration that reach into the rest of the game.
namespace config {

void Tables::ReadVideoAds(const Node& section) {
    // Read whether or not there is a service to tell, so that a misspelt attribute is refused all the same.
    const bool enabled = section.GetAttributeAsBool("video_ads_are_enabled", false);
    const int coins = section.GetAttributeAsInt("coins_reward_for_video", 100);
    const int videos = section.GetAttributeAsInt("max_videos_per_day", 5);
    const int boosterVideos = section.GetAttributeAsInt("max_booster_videos_per_day", 3);
    const int fuelVideos = section.GetAttributeAsInt("max_freefuel_videos_per_day", 3);
    const int saveMeVideos = section.GetAttributeAsInt("max_freesaveme_videos_per_day", 3);
    if (const auto service = QuorvelCoinsService::Instance())
        service->SetConfigParameters(enabled, coins, videos, boosterVideos, fuelVideos, saveMeVideos);
}

ConsumableBonus Tables::GetLevelBonusAlternative(int level) const {
    if (levelBonusesAlternativedictionary.contains(level)) return levelBonusesAlternativedictionary.at(level);
    return {ConsumableType::OnlyDiamonds, QuorvelConsumableBonusManager::Instance()->GetDiamondsForLevelUp(level),
            level};
}

bool Tables::ShowInappRemoveAdsFeedbackPopup() {
    // Only a store that remembers purchases could tell a player who has paid from one who has not.
    const auto customer = engine::FindShared<RemoveAdsOffer>();
    if (!customer || customer->hasPurchased) return false;

    int& counter = inappRemoveAdsAdviseCounter;
    if (inappRemoveAdsAdviseFreq > 0 && counter >= inappRemoveAdsAdviseFreq) counter = 0;
    const bool show = inappRemoveAdsAdviseFreq >= 0 && counter == 0;
    ++counter;
    engine::Log("showPopup {} inappRemoveAdsAdviseFreq {} inappRemoveAdsAdviseCounter {}", show,
                inappRemoveAdsAdviseFreq, counter);
    return show;
}

}  // namespace config
