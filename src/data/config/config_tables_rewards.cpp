/*
 * Reads what the player can be given, namely wheel prizes, daily bonuses and level bonuses, along
 * with settings for the rank bar, advertising and social features. Small helpers turn a single
 * element into a prize or bonus, and the Read methods file the results by level, day or position.
 * The wheel is kept in three maps that must cover the same levels, one keyed by name and two by
 * enum. The getters look up what those reads stored.
 */
#include "data/config/reading.h"

namespace config {

namespace {

DailyBonusData ReadPrize(const XMLNode& prize) {
    return {Member<DailyBonus>(RequiredText(prize, "type")), prize.GetAttributeAsInt("quantity")};
}

// The children's tags are not checked, so each child is taken as a prize and needs a type.
// Document order is kept.
std::vector<DailyBonusData> ReadPrizes(const XMLNode& parent) {
    std::vector<DailyBonusData> prizes;
    for (const XMLNode& prize : parent.children) prizes.push_back(ReadPrize(prize));
    return prizes;
}

// Shared by the ordinary and the alternative level bonuses, so a change to the format affects
// both.
ConsumableBonus ReadLevelBonus(const XMLNode& bonus) {
    return {.type = Member<ConsumableType>(RequiredText(bonus, "type")),
            .quantity = bonus.GetAttributeAsInt("quantity"),
            .level = bonus.GetAttributeAsInt("level")};
}

}  // namespace

void Tables::ReadWheel(const Node& section) {
    // Every level gets an empty slice list and -1 for its numbers before the config is read, so a
    // level the config leaves out can still be looked up. Run after the loop below, this would
    // wipe the configured numbers.
    for (const engine::EnumEntry& entry : engine::detail::EnumEntries(typeid(WheelItem::Level))) {
        AddOnce(wheelData, entry.name, {});
        wheelDataPercentages[static_cast<WheelItem::Level>(entry.value)] = -1;
        wheelDataQuantities[static_cast<WheelItem::Level>(entry.value)] = -1;
    }
    for (const Node& entry : section.children) {
        if (entry.tagName == "extra_spin") {
            extraSpinQuantity = entry.GetAttributeAsInt("quantity");
            extraSpinCost = entry.GetAttributeAsInt("cost");
        } else if (entry.tagName == "near_win") {
            nearMissPercentage = entry.GetAttributeAsFloat("perc");
        } else {
            // Any tag not handled above is taken as the name of a level.
            const auto level = Member<WheelItem::Level>(entry.tagName);
            wheelDataPercentages[level] = entry.GetAttributeAsFloat("perc");
            wheelDataQuantities[level] = entry.GetAttributeAsInt("quantity");
            for (const Node& slice : entry.children) {
                // Slices join the list created for this level above, and each one also carries its
                // level.
                wheelData[entry.tagName].push_back(
                    {Member<WheelPrize>(RequiredText(slice, "type")), RequiredInt(slice, "quantity"), level});
            }
        }
    }
}

void Tables::ReadDailyBonus(const Node& section) {
    for (const Node& entry : section.children) {
        if (entry.tagName == "rewards") {
            // These prizes go into one list common to all days, unlike the prizes nested in a
            // single day further down.
            for (DailyBonusData& prize : ReadPrizes(entry)) dailyBonusMisteryRewards.push_back(std::move(prize));
        } else if (entry.tagName == "recover_streak") {
            recoverStreakCost = entry.GetAttributeAsInt("cost");
        } else {
            DailyBonusData day = ReadPrize(entry);
            // Only a Mistery day has its children read as prizes; for other types nested elements
            // are ignored.
            if (day.bonusType == DailyBonus::Mistery) day.misteryRewards = ReadPrizes(entry);
            // A day without a bonusId is filed under 0. The key comes from the element and not
            // from the day, so moving the day is harmless.
            AddOnce(dailyBonusDatas, entry.GetAttributeAsInt("bonusId", 0), std::move(day));
        }
    }
}

void Tables::ReadRankBar(const Node& section) {
    for (const Node& entry : section.children) {
        if (entry.tagName == "level_up_reward") {
            levelUpRewardDictionary = Ints(entry, {"first_time", "increase", "increase_every_levels"});
        } else if (entry.tagName == "consumable_bonuses") {
            // Callers of GetConsumableBonusesData must use these names letter for letter,
            // quantitiy included.
            consumableBonusesDictionary =
                Floats(entry, {"level_interval", "gems_quantitiy_init", "gems_quantitiy_mult", "coins_quantitiy_init",
                               "coins_quantitiy_mult", "fuel_quantitiy_init", "fuel_quantitiy_mult",
                               "spins_quantitiy_init", "spins_quantitiy_mult"});
        }
    }
}

void Tables::ReadLevelBonuses(const Node& section) {
    // Clearing first makes a second read replace the list instead of doubling it. An entry's index
    // is its place in the document, not its level attribute.
    levelBonusesList.clear();
    for (const Node& bonus : section.children) levelBonusesList.push_back(ReadLevelBonus(bonus));
}

// Keyed by level instead of position, so gaps are allowed: GetLevelBonusAlternative makes up a
// diamonds bonus for a level with no entry.
void Tables::ReadAlternativeLevelBonuses(const Node& section) {
    levelBonusesAlternativedictionary.clear();
    for (const Node& element : section.children) {
        const ConsumableBonus bonus = ReadLevelBonus(element);
        AddOnce(levelBonusesAlternativedictionary, bonus.level, bonus);
    }
}

void Tables::ReadAdvertising(const Node& section) {
    for (const Node& entry : section.children) {
        if (entry.tagName == "chartboost_is_enabled") enableChartboost = entry.GetAttributeAsString("value") == "true";
        if (entry.tagName == "chartboost_limit_per_day") chartboostLimitPerDay = entry.GetAttributeAsInt("value");
    }
}

// The fallbacks 2 and 1 apply to an entry that lacks its value. With no entry at all, the field
// keeps what it had.
void Tables::ReadAndroidVideoAds(const Node& section) {
    for (const Node& entry : section.children) {
        if (entry.tagName == "flurry_ads_priority") androidFlurryAdsPriority = entry.GetAttributeAsInt("value", 2);
        if (entry.tagName == "adcolony_priority") androidAdcolonyPriority = entry.GetAttributeAsInt("value", 1);
    }
}

void Tables::ReadSocial(const Node& section) {
    for (const Node& entry : section.children) {
        if (entry.tagName == "gifts") {
            // Gifts and invites use the same attribute name for separate fields, so the element's
            // tag decides which one is set.
            resetGiftAfterDays = entry.GetAttributeAsInt("reset_after_days");
            maxGifts = entry.GetAttributeAsInt("max_gifts");
        } else if (entry.tagName == "invites") {
            resetInvitesAfterDays = entry.GetAttributeAsInt("reset_after_days");
            maxInvites = entry.GetAttributeAsInt("max_invites");
            diamondsReward = entry.GetAttributeAsInt("reward_diamonds");
        } else if (entry.tagName == "fbadvise") {
            fbAdviseDurationIngame = entry.GetAttributeAsFloat("ingame_advise_duration");
        }
    }
}

const std::vector<WheelItem>& Tables::GetWheelData(std::string_view rewardLevel) const {
    return Lookup(wheelData, rewardLevel, "wheel");
}
// A result of -1 means the config has no entry for this level, so callers should not treat it as a
// real percentage. The quantities below follow the same rule.
float Tables::GetWheelDataPercentage(WheelItem::Level rewardLevel) const {
    return Lookup(wheelDataPercentages, rewardLevel, "wheel");
}
int Tables::GetWheelDataQuantities(WheelItem::Level rewardLevel) const {
    return Lookup(wheelDataQuantities, rewardLevel, "wheel");
}
const DailyBonusData& Tables::GetBonusDataById(int bonusId) const {
    return Lookup(dailyBonusDatas, bonusId, "daily_bonus");
}

int Tables::GetLevelUpRewardData(std::string_view data, int defaultValue) const {
    return ValueOr(Present(levelUpRewardDictionary, "level_up_reward"), data, defaultValue);
}

float Tables::GetConsumableBonusesData(std::string_view data, float defaultValue) const {
    return ValueOr(Present(consumableBonusesDictionary, "consumable_bonuses"), data, defaultValue);
}

const ConsumableBonus& Tables::GetLevelBonus(int index) const {
    // The vector's own indexing does no range check, so it is done here: with three entries, 0 to
    // 2 pass, while -1 and 3 fail.
    if (index < 0 || index >= GetLevelBonusCount())
        engine::Fail("config.xml has no entry {} in <level_bonuses>", index);
    return levelBonusesList[index];
}

}  // namespace config
