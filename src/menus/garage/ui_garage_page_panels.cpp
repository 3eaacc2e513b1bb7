// What the garage shows of the chosen car and its tier.

#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "menus/garage/car_statistics.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_garage_page.h"
#include "progression/economy/quorvel_economy.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_enter_exit_animations.h"
#include "ui/hud/ui_root.h"

using engine::SceneObject;
using namespace garage;

namespace {

/// The only car of a tier that a level can lock.
constexpr int kThirdCar = 2;

/// Of the levels that are left, bought one at a time.
int CostOfMaxingOut(PlayerPersistentData::PlayerData record, const PlayerGameData& limits) {
    int cost = 0;
    for (const Statistic& statistic : kStatistics) {
        // The record is a copy, so raising its levels prices the steps without granting them. A
        // level of 2 with a maximum of 5 is priced at 2, 3 and 4, and a level already at its
        // maximum adds nothing.
        for (int& level = record.*statistic.level; level < limits.*statistic.max; ++level)
            cost += QuorvelEconomy::Instance()->GetCarUpgradeCost(record, statistic.name);
    }
    return cost;
}

}  // namespace

// Refills everything the page shows of the current car and tier. The early steps set defaults that
// later ones override: FillThirdCarOffer replaces the purchase panel, and FillLocker hides both
// the statistics and the purchase panel, so the order matters.
void UIGaragePage::FillCarInfo(bool carChanged) {
    if (carChanged) ClearSteppers();
    for (const ObjectRef& car : CarsOf(currentSetIndex)) RecordOf(*car).UpdateStatus();
    SetupParkingLot();

    const Record& record = RecordOf(ShownCar());
    // Differs from record.locked, which is read separately below. A car for level 5 is level
    // locked at level 4 but not at level 5, and an owned car is not level locked at any level.
    const bool levelLocked = Profile().Level() < record.unlockAtLevel && !record.owned;
    Write(*carStatsGroup, "tfCarName", Translate(ShownCar().GetComponent<PlayerGameData>()->carName));
    purchaseCarLocked->SetActive(false);
    purchaseCarUnlocked->SetActive(false);
    purchaseCar->SetActive(false);
    // A negative cost keeps the panel closed, while a cost of 0 still opens it.
    ShowPurchasePanel(!record.owned && !record.locked && record.cost >= 0);
    ShowPrice(Child(*purchaseCar, "PurchaseButton"), record.cost, record.currency);
    ShowInfoPanel(true);
    FillStatistics(record, levelLocked);
    ShowLockedPanel(false);
    if (SelectedIndex() == kThirdCar) FillThirdCarOffer(record, levelLocked);

    // Locker() picks by the current tier and level, so the locker of the tier shown before may
    // still be open. All three are closed here, and FillLocker opens the right one.
    for (const ObjectRef& locker : {comingSoonPanel, parkingLotLocker, parkingLotLockerXP}) locker->SetActive(false);
    if (Profile().IsParkingLotLocked(currentSetIndex)) FillLocker();
    // Reads whether the statistics are visible, so it has to come after FillLocker, which may have
    // hidden them.
    FillBuyAllOffer(record);
    FillTierButtons();
    // For a car on sale the button can be pressed but starts no run: Signal_OnPlayRelease
    // remembers it as lastButton and then stops at CanPlay. The arrow on the next line reads the
    // button's state, so it is set afterwards.
    if (!record.owned && purchaseCar->IsActive()) garage::SetEnabled(*uiPlayButton, true);
    ShowPlayArrow(*uiPlayButton, uiPlayButton->State() != UIButton::StateType::Disabled);
    FillHints(record);
}

// The statistics

void UIGaragePage::FillStatistics(const Record& record, bool levelLocked) {
    // Bars and statistics are paired by index, and Signal_OnStatButtonPressed relies on the same
    // pairing to get from a bar back to its statistic. infoBarNum must not exceed the size of
    // either list.
    const PlayerGameData& limits = *ShownCar().GetComponent<PlayerGameData>();
    for (int i = 0; i < infoBarNum; ++i) {
        const Statistic& statistic = kStatistics[i];
        Write(*infoBars[i], "tfDescription", Translate(statistic.labelKey));
        FillInfoBar(*infoBars[i], record.*statistic.level, limits.*statistic.min, limits.*statistic.max, record.owned,
                    levelLocked, false, QuorvelEconomy::Instance()->GetCarUpgradeCost(record, statistic.name));
    }
    Reshow(*carStatsGroup);
}

// Draws one statistic and decides whether its upgrade button can be pressed, is merely visible, or
// gives way to the label for a maxed statistic.
void UIGaragePage::FillInfoBar(SceneObject& parent, int value, int minValue, int maxValue, bool carOwned, bool locked,
                               bool forceEmpty, float upgradeCost) {
    DestroyBarElements();
    const SceneObject& bar = Child(parent, "Bar");
    // The drawn value does not fall below the minimum: level 0 with a minimum of 1 is drawn as 1.
    // The tests below use the raw value.
    FillBar(bar, forceEmpty ? minValue : std::max(value, minValue), maxValue);

    const bool maxed = value >= maxValue;
    // An upgrade also needs a free element in the bar for its effect. With 5 elements, level 4 can
    // still be raised, but at level 5 the button is disabled even if the maximum is higher.
    const bool offered = carOwned && !locked && !maxed && value < bar.ChildCount();
    UIButton& button = Child<UIButton>(parent, "GreenButtonSquare");
    Reshow(button.Owner());
    Write(button.Owner(), "tfPrice", UIRoot::FormatTextNumber(engine::TruncateToInt(upgradeCost)));
    garage::SetEnabled(button, offered);
    button.Owner().Send(
        offered ? engine::Name("UIButtonTextColor_OnEnable") : engine::Name("UIButtonTextColor_OnDisable"), button);
    button.Owner().SetActive(!maxed);
    Write(parent, "tfMaxed", Translate("maxed"));
    Show(parent, "tfMaxed", maxed);
}

// The effects also expire on a timer set in Signal_OnStatButtonPressed. This removes them early,
// so that they do not linger over the bars of another car.
void UIGaragePage::ClearSteppers() {
    DestroyEffects(m_kElementsEffects);
}

// Clears the effects only when the shown car differs from the one seen at the last call.
// FillInfoBar calls this for each bar, and an effect just started by an upgrade has to survive the
// refill that follows it.
void UIGaragePage::DestroyBarElements() {
    const CarId shown = RecordOf(ShownCar()).carId;
    if (std::exchange(m_eOldCarID, shown) != shown) ClearSteppers();
}

// Offers and locks

void UIGaragePage::FillBuyAllOffer(const Record& record) const {
    // The offer is optional. It appears only while its fixed price is below the sum of the
    // remaining steps: at a price of 5000 it shows with 5200 left to pay and hides with 5000.
    if (!buyAllOffer) return;
    buyAllOffer->SetActive(record.owned && carStatsGroup->IsActiveSelf() &&
                           allUpgradesCost < CostOfMaxingOut(record, *ShownCar().GetComponent<PlayerGameData>()));
    ShowPrice(Child(*buyAllOffer, "PurchaseButton"), allUpgradesCost, Currency::FirstCurrency);
}

// If neither branch applies, as for an owned car, the panels stay as FillCarInfo left them.
void UIGaragePage::FillThirdCarOffer(const Record& record, bool levelLocked) {
    if (levelLocked) {
        ShowLockedPanel(true);
        purchaseCar->SetActive(false);
        ShowPrice(Child(*purchaseCarLocked, "PurchaseButton"), record.cost, record.currency);
        Write(*purchaseCarLocked, "Star/tfLevelValue", std::to_string(record.unlockAtLevel));
        // This button carries the alternative price. Signal_OnBuyCarButtonPressed recognises a
        // coin purchase by "Coins" in the button's name, so renaming the object would change what
        // is charged.
        Write(*purchaseCarLocked, "PurchaseButtonCoins/tfTextfield", UIRoot::FormatTextNumber(record.alternativeCost));
        purchaseCarLocked->SetActive(true);
    } else if (!record.owned && record.canBeBought) {
        purchaseCar->SetActive(false);
        purchaseCarUnlocked->SetActive(true);
        ShowPrice(Child(*purchaseCarUnlocked, "PurchaseButton"), record.alternativeCost, record.alternativeCurrency);
        ShowPrice(Child(*purchaseCarUnlocked, "PurchaseButton2"), record.cost, record.currency);
    }
}

// Coming soon wins over the other two. Otherwise a tier for level 10 gets the XP locker at level 9
// and the plain one from level 10 on.
SceneObject& UIGaragePage::Locker() const {
    if (IsComingSoonActive(currentSetIndex)) return *comingSoonPanel;
    return playerLevelToUnlockTiers[currentSetIndex] > Profile().Level() ? *parkingLotLockerXP : *parkingLotLocker;
}

// Fills both the XP locker and the plain one, whichever is going to be seen. ShowInfoPanel(false)
// at the end opens the one that Locker() picks.
void UIGaragePage::FillLocker() {
    const int tier = currentSetIndex;
    Write(*parkingLotLockerXP, "tfXPTitle", Translate("unlock_tier_prefix"));
    Write(*parkingLotLockerXP, "tfXP", engine::FormatNumber(playerLevelToUnlockTiers[tier]));
    Write(*parkingLotLockerXP, "tfXPText", Translate("unlock_tier_postfix"));
    Write(*parkingLotLockerXP, "tfBuyFor", Translate("or_buy_for"));
    SceneObject& early = Child(*parkingLotLockerXP, "BuyParkingLotButton");
    // A price of 0 or less means that the tier cannot be bought early.
    early.SetActive(tiersBuyFor[tier] > 0);
    ShowCurrency(early, Currency::SecondCurrency);
    Write(early, "tfTextfield", engine::FormatNumber(tiersBuyFor[tier]));

    SceneObject& buy = Child(*parkingLotLocker, "BuyParkingLotButton");
    buy.SetActive(tier != 0);
    ShowPrice(buy, Profile().GetParkingLotCost(tier), QuorvelDataLoader::Instance()->GetTiersCurrencies()[tier]);

    ShowLockedPanel(false);
    ShowInfoPanel(false);
    ShowPurchasePanel(false);
}

// The children of locations must be in tier order, with at least maxCarSetsNumber of them.
void UIGaragePage::FillTierButtons() const {
    constexpr float kChosenScale = 0.9f, kOtherScale = 0.7f, kOtherAlpha = 0.5f;
    for (int tier = 0; tier < maxCarSetsNumber; ++tier) {
        SceneObject& button = locations->Child(tier);
        const bool chosen = tier == currentSetIndex;
        button.SetLocalScale(engine::Vec3(chosen ? kChosenScale : kOtherScale));
        button.GetComponent<engine::SpriteRenderer>()->color = engine::kWhite.WithAlpha(chosen ? 1 : kOtherAlpha);
        Show(button, "lockGroup", Profile().IsParkingLotLocked(tier));
        Write(button, "lockGroup/levelToUnlock", engine::FormatNumber(playerLevelToUnlockTiers[tier]));
    }
}

// For a car that is not owned exactly one of the two hints shows, chosen by record.locked. For an
// owned car both are hidden.
void UIGaragePage::FillHints(const Record& record) const {
    if (record.locked) {
        unlockCarText->SetText(EarlyUnlockHint(record.cost, record.unlockAtLevel, "buy_with_coins_postfix"));
    } else {
        buyCarText->SetText(Translate("buy_car"));
    }
    buyCarText->Owner().SetActive(!record.locked && !record.owned);
    unlockCarText->Owner().SetActive(record.locked && !record.owned);
}

// The three panels

void UIGaragePage::ActivatePanel(const std::string& panelName, bool active) {
    if (panelName == "LockedPanel") ShowLockedPanel(active);
    if (panelName == "InfoPanel") ShowInfoPanel(active);
    if (panelName == "PurchasePanel") ShowPurchasePanel(active);
}

// The opened padlock is hidden before the early return, so it is gone whether the panel opens or
// closes.
void UIGaragePage::ShowLockedPanel(bool active) const {
    lockedPanel->SetActive(active);
    lockedPanel->Send("ResetEnterExitAnimation", UIEnterExitAnimations::AnimationType::EnterPage);
    LockAnimationUnlock->SetActive(false);
    if (!active) return;
    Reshow(*LockAnimationBump);
    // Signal_OnBuyCarButtonPressed hides the star, the button and the label when a purchase
    // starts, so they are brought back here. The star also decides whether the next purchase plays
    // the padlock animation.
    StarObject->SetActive(true);
    Show(*purchaseCarLocked, "PurchaseButton", true);
    Show(purchaseCarLocked->FindChild("tfBuyLabel"), true);
}

// Statistics and locker are opposites: showing one hides the other. The upgrade buttons are
// disabled along with the statistics, and only FillInfoBar enables them again.
void UIGaragePage::ShowInfoPanel(bool active) const {
    for (int tier = 0; tier < std::ssize(comingSoonObjects); ++tier)
        Show(comingSoonObjects[tier], IsComingSoonActive(tier));
    Locker().SetActive(!active);
    carStatsGroup->SetActive(active);
    if (active) return;
    for (const ObjectRef& bar : infoBars) garage::SetEnabled(Child<UIButton>(*bar, "GreenButtonSquare"), false);
}

void UIGaragePage::ShowPurchasePanel(bool active) const {
    constexpr float kOffScreenX = 5, kHomeX = 1.3f;
    purchaseCar->SetActive(active);
    // A panel left beyond x = 5 is brought back to 1.3, while one at 4 stays where it is. This
    // happens on hiding as well as on showing.
    if (purchaseCar->LocalPosition().x > kOffScreenX) SetLocalX(*purchaseCar, kHomeX);
}
