/*
 * Turns the general section of config.xml into fields of Tables and answers queries for the values
 * kept by name. ReadGeneral hands each child element to four readers in turn, and each reader acts
 * only on the tags it knows. Plain numbers go through two lookup tables, while lists, dictionaries
 * and camera data have branches of their own. The getters depend on these reads having run, and
 * they use the config's attribute names as keys.
 */
#include "data/config/reading.h"

namespace config {

// The four readers do not exclude one another, since one element may feed several: checkpoints
// gives its distance to ReadSingleNumber and its times to ReadRunSetting, and facebook_login is
// split between ReadSingleNumber and ReadServiceSetting.
void Tables::ReadGeneral(const Node& section) {
    for (const Node& setting : section.children) {
        ReadSingleNumber(setting);
        ReadRunSetting(setting);
        ReadProgressionSetting(setting);
        ReadServiceSetting(setting);
    }
}

/// The attributes that go straight into a field.
void Tables::ReadSingleNumber(const Node& setting) {
    // A row ties an element and attribute to the int member it fills. The pointer to member lets
    // one loop write to whichever field the row names.
    struct IntSetting {
        std::string_view element, attribute;
        int Tables::*field;
        /// Without one, the attribute is needed and reads 0 when absent.
        std::optional<int> whenAbsent = std::nullopt;
    };
    struct FloatSetting {
        std::string_view element, attribute;
        float Tables::*field;
    };
    // Names are compared exactly, so a spelling such as weekly_challemge_reward is part of the
    // config format and can change only together with it. The fallback covers an element that is
    // there without its attribute: tiers_count without a value stores 4, but with no tiers_count
    // element this code does not touch the field.
    static constexpr IntSetting kInts[] = {
        {"tiers_count", "value", &Tables::tiersCount, 4},
        {"max_player_level", "value", &Tables::maxPlayerLevel, -1},
        {"initial_currencies", "diamonds", &Tables::initDiamonds},
        {"initial_currencies", "coins", &Tables::initCoins},
        {"visible_fuel", "value", &Tables::fuelVisibleInBar},
        {"time_to_wait_to_trucks_advise", "value", &Tables::timeToWaitToShowTrucksAdvise},
        {"time_to_wait_to_reach_rank", "value", &Tables::timeToWaitToShowReachRank},
        {"opponent_crash", "normal", &Tables::crashNormal},
        {"opponent_crash", "special", &Tables::crashSpecialVehicle},
        {"missions_xp", "increment", &Tables::missionsXPIncrement},
        {"missions_cost", "increment", &Tables::missionsCostIncrement},
        {"weekly_challemge_reward", "quantity", &Tables::weeklyChallengeReward},
        {"first_fuel_gift", "quantity", &Tables::firstFuelGift},
        {"first_fuel_gift", "enabled", &Tables::firstFuelGiftEnabled},
        {"avg_coins_per_run", "value", &Tables::avgCoinsPerRun},
        {"avg_xp_per_run", "value", &Tables::avgXPPerRun},
        {"num_scores_offgame_ranks", "value", &Tables::numScoresOffgameRanks, 50},
        {"num_scores_ingame_ranks", "value", &Tables::numScoresIngameRanks, 100},
        {"facebook_login", "with_reward_appear_after", &Tables::facebookLoginRewardAfter},
        {"facebook_login", "initial_counter", &Tables::facebookInitialCounter},
        {"facebook_login", "delta_counter", &Tables::facebookDeltaCounter},
        {"facebook_login", "max_times_shown", &Tables::facebookMaxTimesShown},
        {"facebook_login", "diamonds_for_invite", &Tables::facebookDiamondsForInvite},
        {"inapp_remove_ads_advisefreq", "value", &Tables::inappRemoveAdsAdviseFreq},
        {"popup_store", "frequency", &Tables::popupStoreFrequency},
        {"popup_store", "max_for_session", &Tables::popupStoreMaxForSession},
        {"checkpoints", "distance", &Tables::checkpointDistance},
    };
    static constexpr FloatSetting kFloats[] = {
        {"percentage_force_special_vehicle", "value", &Tables::percentageForceSpecialVehicle},
        {"collision_protection_time", "value", &Tables::protectFromCollisionTime},
        {"fuel_freeze", "duration_hours", &Tables::fuelFreezeDuration},
        {"fuel_freeze", "notification_advance_seconds", &Tables::fuelFreezeNotificationAdvance},
        {"fuel_refill", "duration_minutes", &Tables::fuelSingleRefillTime},
        {"slipstreamReward", "base", &Tables::slipstreamBase},
        {"slipstreamReward", "step", &Tables::slipstreamStep},
        {"slipstreamReward", "exponent", &Tables::slipstreamExponent},
        {"helicopter_cone", "coins_for_delta", &Tables::helicopterCoins},
        {"helicopter_cone", "delta_time", &Tables::helicopterCoinsDeltaTime},
        {"turbo_duration", "seconds", &Tables::turboDuration},
        {"slipstream_from_truck_duration", "seconds", &Tables::slipstreamEffectDuration},
    };
    // The scan goes on after a match because one element can own several rows. Stopping at the
    // first hit for facebook_login would fill one of its five fields and leave four unset.
    for (const IntSetting& entry : kInts) {
        if (entry.element != setting.tagName) continue;
        // The optional is dereferenced only when it holds a number; doing so on an empty one would
        // be undefined.
        this->*entry.field = entry.whenAbsent ? setting.GetAttributeAsInt(entry.attribute, *entry.whenAbsent)
                                              : setting.GetAttributeAsInt(entry.attribute);
    }
    for (const FloatSetting& entry : kFloats) {
        if (entry.element == setting.tagName) this->*entry.field = setting.GetAttributeAsFloat(entry.attribute);
    }
}

void Tables::ReadRunSetting(const Node& setting) {
    if (setting.tagName == "slipstream") {
        ReadSlipstream(setting);
    } else if (setting.tagName == "checkpoints") {
        checkpointTimes = ParseArrayData(setting, "time_list");
        // These three are looked up by name in GetCheckpointData. The distance and time_list
        // attributes go to fields of their own and are not keys there.
        checkpointTimeData = Floats(setting, {"init_time", "decrease_time", "min_time"});
    } else if (setting.tagName == "special_cameras") {
        for (const Node& camera : setting.children) {
            // The numbers are read before the tag is examined, so this happens for each child,
            // whichever camera it names. The array keeps no names, so the order active, enter,
            // exit is all that tells them apart.
            const std::array data{camera.GetAttributeAsFloat("active"), camera.GetAttributeAsFloat("enter_speed"),
                                  camera.GetAttributeAsFloat("exit_speed")};
            if (camera.tagName == "slideshow") slideshowData = data;
            if (camera.tagName == "turbo") turboCameraData = data;
            if (camera.tagName == "final") finalCameraData = data;
        }
    }
}

void Tables::ReadSlipstream(const Node& setting) {
    for (const auto& [name, value] : Floats(setting, {"duration", "distance"})) AddOnce(slipstreamData, name, value);
    // An absent attribute adds no key here, rather than a key holding 0.
    for (const char* name : {"wait_for_activation", "acceleration", "deltaSpeed"}) {
        if (setting.HasAttribute(name)) AddOnce(slipstreamData, name, setting.GetAttributeAsFloat(name));
    }
    if (setting.HasAttribute("acceleration_list")) {
        // Position carries the meaning: acceleration at 0 and deltaSpeed at 1, as
        // GetSlipstreamAdvancedData expects. The second list is read only when the first is
        // present.
        slipstreamAdvancedData = {ParseArrayData(setting, "acceleration_list"),
                                  ParseArrayData(setting, "deltaSpeed_list")};
    }
}

// The branches assign whole dictionaries and lists instead of adding to them, so a repeated
// element replaces what the earlier one gave.
void Tables::ReadProgressionSetting(const Node& setting) {
    const std::string& name = setting.tagName;
    if (name == "mission_related_modifications") {
        missionsModificationsDictionary =
            Floats(setting, {"helicopter_distance_multiplier", "police_distance_multiplier"});
    } else if (name == "mission_reward") {
        missionsRewardDictionary =
            Floats(setting, {"base_value", "increase_per_level", "meters_multiplier", "diamonds", "diamond_perc"});
    } else if (name == "skip_mission_popup") {
        skipMissionPopupDictionary = Ints(setting, {"first_time", "shown_every", "diamonds_to_skip_multiplier"});
    } else if (name == "tiers_xp_threshold") {
        tiersXPThreshold = ParseArrayData(setting, "value");
        tiersBuyFor = ParseArrayData(setting, "buy_for");
    } else if (name == "tiers_price") {
        tiersPrices = ParseArrayData(setting, "value");
        tiersCurrencies = ParseCurrencyArrayData(setting, "currency");
    } else if (name == "tiers_coming_soon") {
        tiersComingSoon = ParseBoolArrayData(setting, "value");
    }
}

void Tables::ReadServiceSetting(const Node& setting) {
    const std::string& name = setting.tagName;
    if (name == "show_fps") {
        // Only the exact text true switches this on; True or 1 gives false.
        fpsIsEnabled = setting.GetAttributeAsString("value") == "true";
    } else if (name == "facebook_page_link") {
        facebookPageLink = setting.GetAttributeAsString("value", "");
    } else if (name == "facebook_login") {
        facebookLoginReward = ParseArrayData(setting, "value");
        facebookPageCurrency = ParseCurrencyArrayData(setting, "type");
    } else if (name == "facebook_logged_popup") {
        facebookLoggedPopupData = Floats(setting, {"days", "minutes", "friends"});
    }
}

// The element name handed to Present has to stay in step with the tag tested in
// ReadProgressionSetting, and the keys with the attribute names listed there.
float Tables::GetMissionsModificationsData(std::string_view data, float defaultValue) const {
    return ValueOr(Present(missionsModificationsDictionary, "mission_related_modifications"), data, defaultValue);
}

float Tables::GetMissionsRewardData(std::string_view data, float defaultValue) const {
    return ValueOr(Present(missionsRewardDictionary, "mission_reward"), data, defaultValue);
}

int Tables::GetSkipPopupData(std::string_view data, int defaultValue) const {
    return ValueOr(Present(skipMissionPopupDictionary, "skip_mission_popup"), data, defaultValue);
}

const std::vector<float>& Tables::GetSlipstreamAdvancedData(std::string_view data) const {
    // The check must come before the indexing, because the lists are filled only when the config
    // gives acceleration_list.
    if (!SlipstreamAdvancedDataValid()) engine::Fail("config.xml has no 'acceleration_list' in <slipstream>");
    // Any name other than acceleration_list selects the deltaSpeed list.
    return slipstreamAdvancedData[data == "acceleration_list" ? 0 : 1];
}

float Tables::GetSlipstreamData(std::string_view key) const {
    return Lookup(slipstreamData, key, "slipstream");
}
float Tables::GetCheckpointData(std::string_view data) const {
    return Lookup(checkpointTimeData, data, "checkpoints");
}
// Valid keys are days, minutes and friends, the names ReadServiceSetting collects.
float Tables::GetFacebookLoggedPopupData(std::string_view data) const {
    return Lookup(facebookLoggedPopupData, data, "facebook_logged_popup");
}

}  // namespace config
