// Buying tiers, cars and upgrades. Each purchase is on the disk, with its payment, when its handler returns.

#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "menus/garage/car_statistics.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_garage_page.h"
#include "progression/economy/quorvel_economy.h"
#include "progression/missions/quorvel_achievements.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "ui/core/ui_button.h"

using engine::Ref;
using namespace garage;
using Achievement = QuorvelAchievements::AchievementType;

namespace {

// Does nothing if there is no achievements service.
void Achieve(Achievement type) {
    if (const auto achievements = QuorvelAchievements::Instance()) achievements->AchievementEvent(type, 1);
}

// A level above its maximum counts as maxed too.
bool IsMaxedOut(const PlayerPersistentData::PlayerData& record, const PlayerGameData& limits) {
    return std::ranges::all_of(kStatistics,
                               [&](const Statistic& each) { return record.*each.level >= limits.*each.max; });
}

}  // namespace

// Tiers

void UIGaragePage::Signal_OnBuyParkingLotReleased() {
    BuyParkingLot(QuorvelDataLoader::Instance()->GetTiersCurrencies()[currentSetIndex],
                  Profile().GetParkingLotCost(currentSetIndex));
}

void UIGaragePage::Signal_OnBuyParkingLotForDiamondsReleased() {
    BuyParkingLot(Currency::SecondCurrency, engine::TruncateToInt(tiersBuyFor[currentSetIndex]));
}

// The page is refilled only if BuyTier reports success. A refused purchase leaves it as it was.
void UIGaragePage::BuyParkingLot(Currency currency, int cost) {
    if (BuyTier(currentSetIndex, currency, cost)) FillCarInfo(false);
}

// Cars

void UIGaragePage::Signal_OnBuyCarButtonPressed(Ref<UIButton> button) {
    const Record& record = RecordOf(ShownCar());
    // The button may be null, as when play was triggered by the space bar and lastButton is empty.
    // The car's main price and currency then apply.
    const bool withCoins = button && button->Owner().Name().find("Coins") != std::string::npos;
    const Currency currency = withCoins ? Currency::FirstCurrency : record.currency;
    const int cost = withCoins ? record.alternativeCost : record.cost;
    // Checked before anything is hidden, so a player who cannot pay keeps the panel intact.
    if (record.owned || !CanPay(currency, cost)) return;

    // Has to be read before the star is switched off below, or the padlock would never be
    // animated.
    const bool animate = record.locked && StarObject->IsActive();
    Show(purchaseCarLocked->FindChild("PurchaseButton"), false);
    if (button) Show(button->Owner().FindChild("../tfBuyLabel"), false);
    StarObject->SetActive(false);
    if (animate) {
        // Price and car are handed over by value, as another car may be on show by the time the
        // padlock is open.
        StartLasting(LockAnimTask(currency, cost, record.carId));
    } else {
        UnlockCarInternal(currency, cost, record.carId);
    }
}

// Skips the padlock and makes no checks of its own: UnlockCarInternal tests ownership and money.
void UIGaragePage::Signal_OnBuyAlternativeCarButtonPressed() {
    const Record& record = RecordOf(ShownCar());
    UnlockCarInternal(record.alternativeCurrency, record.alternativeCost, record.carId);
}

// Resumes the purchase with the button that Signal_OnPlayRelease remembered for a car not yet
// owned.
void UIGaragePage::OnCloseConfirmPopupDelayed() {
    Signal_OnBuyCarButtonPressed(lastButton);
    uiPlayButton->Owner().SetActive(true);
}

engine::Task UIGaragePage::LockAnimTask(Currency currency, int cost, CarId carId) {
    // The page may be gone when the wait ends, so the reference is tested before it is used.
    const Ref<UIGaragePage> page = this;
    co_await OpenPadlock(LockAnimationUnlock, LockAnimationBump);
    if (page) page->UnlockCarInternal(currency, cost, carId);
}

// Finds the record by carId and not by the shown car, so the purchase goes to the car it was
// started for.
void UIGaragePage::UnlockCarInternal(Currency currency, int cost, CarId carId) {
    // Asked again, as the player can go on shopping while a padlock opens.
    if (Record& record = Profile().GetPlayerData(carId); !record.owned && CanPay(currency, cost)) {
        PayForUnlock(currency, cost, "popup_unlocked_car", {});
        record.BuyCar();
        Achieve(Achievement::BUY_CAR);
        // Must follow BuyCar, since the check wants every car of the tier to be owned, this one
        // included.
        if (CheckForLastCarUnlocked(carId)) Achieve(Achievement::ALL_SCENARIO_CARS);
    }
    // Also runs when the purchase falls through. For a third car still below its level this
    // restores the button, label and star that were hidden at the press.
    FillCarInfo(false);
}

// Looks for the tier that holds the car and judges that tier alone. A car locked by the daily
// counts as missing even if it is owned, and an unknown carId gives false.
bool UIGaragePage::CheckForLastCarUnlocked(CarId carId) const {
    const auto isBought = [&](const ObjectRef& car) { return RecordOf(*car).carId == carId; };
    const auto isHad = [](const ObjectRef& car) { return RecordOf(*car).owned && !RecordOf(*car).lockedByDaily; };
    for (int tier = 0; tier < maxCarSetsNumber; ++tier) {
        if (std::ranges::any_of(CarsOf(tier), isBought)) return std::ranges::all_of(CarsOf(tier), isHad);
    }
    return false;
}

// Upgrades

void UIGaragePage::Signal_OnStatButtonPressed(Ref<UIButton> button) {
    PlayClick();
    const ObjectRef bar = button->Owner().Parent();
    // The position of the bar gives the statistic: a button in the third bar raises
    // kStatistics[2]. The button must therefore sit directly under one of infoBars.
    const Statistic& statistic = kStatistics.at(std::ranges::find(infoBars, bar) - infoBars.begin());
    const PlayerGameData& limits = *ShownCar().GetComponent<PlayerGameData>();
    Record& record = RecordOf(ShownCar());
    // Price and bar element both depend on the current level, so they are taken before it is
    // raised.
    const int cost = QuorvelEconomy::Instance()->GetCarUpgradeCost(record, statistic.name);
    if (CanPay(Currency::FirstCurrency, cost)) {
        if (const auto sounds = QuorvelInterfaceSounds::Instance()) sounds->PlayUnlockSound();
        const ObjectRef effect =
            engine::Clone(*BarElementAnimPrefab, NextBarElement(*bar, record.*statistic.level), {});
        // Destroyed on a timer, but also kept in the list so that ClearSteppers can remove it
        // sooner.
        engine::Destroy(m_kElementsEffects.emplace_back(effect), kBarEffectSeconds);
        Profile().BuyItem(Currency::FirstCurrency, cost);
        ++(record.*statistic.level);
        if (IsMaxedOut(record, limits)) Achieve(Achievement::MAX_OUT_CAR);
    }
    // Comes after the level is raised, so that the new level is part of what is saved.
    Profile().SaveWithCars();
    FillCarInfo(false);
}

void UIGaragePage::Signal_OnBuyAllUpgradesReleased() {
    const PlayerGameData& limits = *ShownCar().GetComponent<PlayerGameData>();
    Record& record = RecordOf(ShownCar());
    // A maxed car is turned away before payment, as it would gain nothing.
    if (IsMaxedOut(record, limits) || !CanPay(Currency::FirstCurrency, allUpgradesCost)) return;
    Profile().BuyItem(Currency::FirstCurrency, allUpgradesCost);
    // The price stays the same however many steps are left. FillBuyAllOffer hides the offer once
    // single steps cost no more.
    for (const Statistic& statistic : kStatistics) record.*statistic.level = limits.*statistic.max;
    Profile().SaveWithCars();
    FillCarInfo(false);
}
