/*
 * Hands out the calendar's rewards and keeps the streak counters in encrypted preferences.
 * Initialize copies the calendar and settles the coming booster and car, reusing a saved choice
 * where it still holds, so a promised prize survives a restart. AssignDailyBonusReward turns a
 * streak position into a day's entry, keeps a copy as the last reward and passes it to Grant,
 * which updates the profile, the fuel or the booster. Granting does not move the day; the streak
 * methods do that separately.
 */
#include "progression/missions/quorvel_daily_bonus_manager.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "data/time/quorvel_sessions_manager.h"
#include "engine/engine.h"
#include "menus/garage/ui_garage_page.h"
#include "progression/economy/quorvel_booster.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/missions/quorvel_rank_manager.h"

namespace Prefs = EncryptedPlayerPrefs;
using config::BoosterType;
using config::CarId;

namespace {

constexpr std::string_view kNextBoosterKey = "nextBoosterToWin", kNextCarKey = "nextCarToWin";
constexpr std::string_view kDayCounterKey = "dck", kPreviousDayCounterKey = "pdck", kDaysInARowKey = "dark";
constexpr std::string_view kShowBonusKey = "sdbk", kShowSequenceKey = "ssk", kShowFirstMissionKey = "ft_mpop";
/// The packs, which come after the single boosters, are never a prize.
constexpr BoosterType kFirstPack = BoosterType::SurprisePack;

}  // namespace

ENGINE_TYPE(QuorvelDailyBonusManager);

void QuorvelDailyBonusManager::Describe(engine::TypeBuilder<QuorvelDailyBonusManager>& type) {
    // OnCreate subscribes by this text, so the name here and the one given to AddTarget have to
    // stay equal.
    type.Method("OnDailyBonusSessionBegin", &QuorvelDailyBonusManager::OnDailyBonusSessionBegin)
        .Method("Initialize", &QuorvelDailyBonusManager::Initialize)
        .Method("TestDailyBonus", &QuorvelDailyBonusManager::TestDailyBonus);
}

void QuorvelDailyBonusManager::OnCreate() {
    Manager::OnCreate();
    QuorvelSessionsManager::Instance()->onSessionBegin.AddTarget(Owner(), "OnDailyBonusSessionBegin");
}

void QuorvelDailyBonusManager::OnDestroy() {
    // The sessions manager may be gone already, hence the check; while it lives, the subscription
    // has to end before this object does.
    if (const auto sessions = QuorvelSessionsManager::Instance()) sessions->onSessionBegin.RemoveTarget(Owner());
    Manager::OnDestroy();
}

void QuorvelDailyBonusManager::Initialize() {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    bonusList.clear();
    for (int day = 0; day < data.GetActiveDailyBonusesNumber(); ++day) bonusList.push_back(data.GetBonusDataById(day));
    ChooseNextBooster();
    ChooseNextCar();
}

void QuorvelDailyBonusManager::ChooseNextBooster() {
    const std::optional<BoosterType> stored = engine::ParseEnum<BoosterType>(Prefs::GetString(kNextBoosterKey));
    // A saved name is kept if it names a single booster. One that does not parse, or that names a
    // pack, leads to a new draw, which is saved straight away.
    nextBoosterToWin = stored && *stored < kFirstPack
                           ? *stored
                           : static_cast<BoosterType>(engine::Random().Int(0, static_cast<int>(kFirstPack)));
    Prefs::SetString(kNextBoosterKey, engine::EnumName(nextBoosterToWin));
}

void QuorvelDailyBonusManager::ChooseNextCar() {
    const std::optional<CarId> stored = engine::ParseEnum<CarId>(Prefs::GetString(kNextCarKey));
    SetupAvailableDailyBonusCars();
    // The saved car holds only while it can still be won: its tier open and the car still locked
    // by the daily bonus.
    if (stored && std::ranges::count(carAvailableForReward, *stored)) {
        nextCarToWin = *stored;
        return;
    }
    nextCarToWin = carAvailableForReward.empty() ? CarId::None : carAvailableForReward.front();
    // A saved car that can no longer be won keeps its entry, and the substitute lives in memory
    // alone.
    if (!stored) Prefs::SetString(kNextCarKey, engine::EnumName(nextCarToWin));
}

void QuorvelDailyBonusManager::SetupAvailableDailyBonusCars() {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    carAvailableForReward.clear();
    for (int tier = 0; tier < PlayerPersistentData::kTierCount; ++tier) {
        // Locked tiers are passed over before PrizeCarOfTier is asked. Tiers are walked upwards,
        // so the front of the list is the prize of the lowest tier that qualifies.
        const CarId car = profile.IsParkingLotLocked(tier) ? CarId::None : PrizeCarOfTier(tier);
        if (car != CarId::None && profile.GetPlayerData(car).lockedByDaily) carAvailableForReward.push_back(car);
    }
}

const config::DailyBonusData* QuorvelDailyBonusManager::GetDailyBonusReward(int popupDayCounter) const {
    // With five days, 1 leads to bonusList[0] and 5 to bonusList[4], while 0 and 6 are refused.
    // The pointer is good until Initialize refills the list.
    if (popupDayCounter >= 1 && popupDayCounter <= std::ssize(bonusList)) return &bonusList[popupDayCounter - 1];
    engine::LogError("the daily calendar has no day {} among its {}", popupDayCounter, bonusList.size());
    return nullptr;
}

void QuorvelDailyBonusManager::AssignDailyBonusReward(int daysInaRow, const DailyBonusData* misteryReward) {
    const DailyBonusData* day =
        GetDailyBonusReward(daysInaRow < 0 ? static_cast<int>(bonusList.size()) : daysInaRow + 1);
    if (!day) return;
    rewardItem = misteryReward ? *misteryReward : *day;
    // With no car left to win, the calendar's last reward stands in. The list cannot be empty
    // here, since a day was found in it.
    if (rewardItem->bonusType == DailyBonus::SpecialCar && nextCarToWin == CarId::None) rewardItem = bonusList.back();
    Grant(*rewardItem);
}

void QuorvelDailyBonusManager::Grant(const DailyBonusData& reward) {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    switch (reward.bonusType) {
        case DailyBonus::Coin: return profile.SetCoins(profile.Coins() + static_cast<float>(reward.quantity));
        case DailyBonus::Diamond: return profile.SetDiamonds(profile.Diamonds() + reward.quantity);
        case DailyBonus::ExtraSpin: return profile.SetExtraSpin(profile.ExtraSpin() + reward.quantity);
        case DailyBonus::Fuel:
            return QuorvelFuelManager::Instance()->SetFuel(QuorvelFuelManager::Instance()->Fuel() + reward.quantity);
        case DailyBonus::Boost:
            // A booster that is equipped already is not bought again. The saved choice is replaced
            // either way, while nextBoosterToWin keeps its value until Initialize runs again.
            if (auto* booster = QuorvelBooster::Instance()->GetBoosterById(nextBoosterToWin); !booster->equipped) {
                booster->TryBuying(1, true, true);
                booster->TryEquipping();
            }
            return Prefs::SetString(kNextBoosterKey, "");
        case DailyBonus::SpecialCar:
            if (nextCarToWin == CarId::None) return;
            UIGaragePage::lastWonCarId() = nextCarToWin;
            profile.GetPlayerData(nextCarToWin).UnlockCar();
            return Prefs::SetString(kNextCarKey, "");
        case DailyBonus::Mistery: return;  // The popup draws the prize and passes it in.
    }
}

int QuorvelDailyBonusManager::DaysRemaining() const {
    // After BreakStreak(3) this gives 5 - 3 = 2. With no day kept, the counter in memory is used.
    return MaxDailyBonusDays - Prefs::GetInt(kPreviousDayCounterKey, dailyBonusDaysCounter);
}
int QuorvelDailyBonusManager::DaysInARow() const {
    return Prefs::GetInt(kDaysInARowKey);
}
void QuorvelDailyBonusManager::BreakStreak(int dayMissed) {
    Prefs::SetInt(kPreviousDayCounterKey, dayMissed);
    SetDaysCounter(1);
}
void QuorvelDailyBonusManager::RestoreDailyBonusStreak() {
    // After BreakStreak(4) this brings the counters from 1 back to 4. The kept day is not erased.
    SetDaysCounter(Prefs::GetInt(kPreviousDayCounterKey, 1));
}

void QuorvelDailyBonusManager::TestDailyBonus(int daysCounter) {
    // These two flags live in memory alone, unlike the popup flags.
    newsBadgdesActive = forceActiveMissionsUpdate = true;
    SetDaysCounter(daysCounter);
}

void QuorvelDailyBonusManager::SetDaysCounter(int days) {
    dailyBonusDaysCounter = days;
    Prefs::SetInt(kDayCounterKey, days);
    Prefs::SetInt(kDaysInARowKey, days);
}

int QuorvelDailyBonusManager::GetDailyBonusNotificationTime() {
    return static_cast<int>(engine::TimeSpan::FromDays(1).TotalSeconds());
}
bool QuorvelDailyBonusManager::DailyPopupHasToShow() const {
    // The setter stores the flag as 0 or 1, and anything but 1 reads as false.
    return Prefs::GetInt(kShowBonusKey) == 1;
}
void QuorvelDailyBonusManager::SetDailyPopupHasToShow(bool value) {
    Prefs::SetInt(kShowBonusKey, value);
}
bool QuorvelDailyBonusManager::DailyBonusSequencePopupHasToShow() const {
    return Prefs::GetInt(kShowSequenceKey) == 1;
}
void QuorvelDailyBonusManager::SetDailyBonusSequencePopupHasToShow(bool value) {
    Prefs::SetInt(kShowSequenceKey, value);
}
bool QuorvelDailyBonusManager::ShowFirstTimeMissionPopup() const {
    return Prefs::GetInt(kShowFirstMissionKey) == 1;
}
void QuorvelDailyBonusManager::SetShowFirstTimeMissionPopup(bool value) {
    Prefs::SetInt(kShowFirstMissionKey, value);
}
