#include "data/config/reading.h"
#include "engine/scene/shared.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "services/adverts/quorvel_coins_service.h"

// The parts of the configuration that reach into the rest of the game.
namespace config {

void Tables::ReadVideoAds(const Node& section) {
    const auto service = QuorvelCoinsService::Instance();
    if (!service) return;
    service->SetConfigParameters(
        section.GetAttributeAsBool("video_ads_are_enabled"), section.GetAttributeAsInt("coins_reward_for_video", 100),
        section.GetAttributeAsInt("max_videos_per_day", 5), section.GetAttributeAsInt("max_booster_videos_per_day", 3),
        section.GetAttributeAsInt("max_freefuel_videos_per_day", 3),
        section.GetAttributeAsInt("max_freesaveme_videos_per_day", 3));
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
