/*
 * Runs one popup that serves as the coin, diamond and fuel shop, refilling the same row of items
 * for whichever type is asked for. OnCreate finds the items and reads the packs from the
 * configuration, Initialize picks the shop, and FillItem dresses each item before ShowTags marks
 * the offers. A pack and its item share an index, which is also how a pressed button leads back to
 * its pack. The last place is special: free coins for a video in the coin shop, and a fuel freeze
 * in the fuel shop. Since items are reused, each filling has to undo what the former shop left on
 * them.
 */
#include "menus/garage/ui_currency_popup.h"

#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "menus/garage/garage_support.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "run/control/ui_shared_data.h"
#include "services/adverts/quorvel_coins_service.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using engine::Ref;
using engine::TruncateToInt;
using namespace garage;
using enum config::ShopPopupTypes;

ENGINE_TYPE(UICurrencyShopItem);
ENGINE_TYPE(UICurrencyPopup);

namespace {

bool IsFreeCoinsVideoAvailable() {
    const auto videos = QuorvelCoinsService::Instance();
    // Without the service there is no video either.
    return videos && videos->IsVideoAdAvailable();
}

}  // namespace

// A pack

void UICurrencyShopItem::Describe(engine::TypeBuilder<UICurrencyShopItem>& type) {
    using Self = UICurrencyShopItem;
    type.Field("coinIcon", &Self::coinIcon)
        .Field("diamondIcon", &Self::diamondIcon)
        .Field("fuelIcon", &Self::fuelIcon)
        .Field("background", &Self::background)
        .Field("fuelGroup", &Self::fuelGroup)
        .Field("fuelFreezeGroup", &Self::fuelFreezeGroup)
        .Method("EnableButton", &Self::EnableButton)
        .Method("DisableButton", &Self::DisableButton);
}

// Finds the children and sets the item to a neutral look, with the bonus and both fuel groups
// hidden. Run later, it would wipe out what the setters have shown, so they go through
// FindObjectsOnce.
void UICurrencyShopItem::FindObjects() {
    purchaseButton = Child<UIButton>(Owner(), "PurchaseButton");
    tfQuantity = Child<UITextField>(Owner(), "tfQuantity");
    tfOldQuantity = Child<UITextField>(Owner(), "tfOldQuantity");
    if (fuelFreezeGroup) tfFuelFreezeTime = Child<UITextField>(*fuelFreezeGroup, "tfTime");
    Reshow(tfQuantity->Owner());
    tfOldQuantity->Owner().SetActive(false);
    Show(fuelGroup, false);
    Show(fuelFreezeGroup, false);
}

void UICurrencyShopItem::FindObjectsOnce() {
    // The purchase button doubles as the mark that the search has been done.
    if (!purchaseButton) FindObjects();
}

void UICurrencyShopItem::OnFrame() {
    // The time field is visible just while a freeze runs, so the check on it also ends the updates
    // after the freeze is over.
    if (itemType != FuelFreeze || !tfFuelFreezeTime || !tfFuelFreezeTime->Owner().IsActive()) return;
    // The freeze has run out while the item is on view: this puts the offer back, enables the
    // button and hides the time.
    if (!QuorvelFuelManager::Instance()->IsFuelFreezeActive()) return SetFreezeState(true);
    // Whole seconds: "hh:mm:ss" under a day, and the days in front beyond, which a long freeze or a clock set back
    // can leave.
    const std::int64_t left = QuorvelFuelManager::Instance()->FuelFreezeTimer().ticks;
    // The remainder below a second is cut off, so 2.7 seconds are shown as 2.
    tfFuelFreezeTime->SetText(engine::FormatDuration(left - left % engine::TimeSpan::kTicksPerSecond));
}

void UICurrencyShopItem::SetItemType(ShopPopupTypes type) {
    // The search comes first because it hides both groups, which would undo the choice made below.
    FindObjectsOnce();
    itemType = type;
    Show(fuelGroup, type == Fuel);
    Show(fuelFreezeGroup, type == FuelFreeze);
}

void UICurrencyShopItem::SetType(ShopPopupTypes curr, bool showDiamondIcon) {
    Show(Owner(), "PurchaseButton/diamond", showDiamondIcon);
    coinIcon->SetActive(curr == Money);
    diamondIcon->SetActive(curr == Diamonds);
    fuelIcon->SetActive(curr == Fuel || curr == FuelFreeze);
}

void UICurrencyShopItem::SetTypeText(const std::string& quantity, const std::string& price, ShopPopupTypes shopType,
                                     float discount) {
    SetQuantityText(quantity, discount, shopType);
    SetPriceText(price);
    // Has to come last, as SetQuantityText shows the quantity that a freeze item hides again.
    // Ordinary fuel packs pass true as well, but SetFreezeState ignores an item without the ice
    // background.
    SetFreezeState(shopType == Fuel || shopType == FuelFreeze);
}

// An empty quantity shows a dash; anything else must start with a whole number, or std::stoi
// throws.
void UICurrencyShopItem::SetQuantityText(const std::string& quantity, float discount, ShopPopupTypes shopType) {
    FindObjectsOnce();
    if (quantity.empty()) return tfQuantity->SetText("-");
    // Fuel is counted with its thousands apart; a pack of coins or diamonds shows its bare figure.
    const int amount = std::stoi(quantity);
    // Goes by the item's own type, not shopType: the freeze item is filled as part of the Fuel
    // shop but has the type FuelFreeze, so its text stays out of the fuel group.
    const bool inFuelGroup = itemType == Fuel && fuelGroup;
    tfQuantity->Owner().SetActive(!inFuelGroup);
    Write(inFuelGroup ? *fuelGroup : Owner(), "tfQuantity",
          itemType == Fuel ? UIRoot::FormatTextNumber(amount) : std::to_string(amount));

    // A bonus above zero makes the field active, but its text stays blank unless the configuration
    // lets this shop show percentages.
    const bool boasts = discount > 0 && QuorvelDataLoader::Instance()->GetShowShopPerc(shopType);
    tfOldQuantity->Owner().SetActive(discount > 0);
    tfOldQuantity->SetText(boasts ? fmt::format("+{}%", discount) : "");
    for (const ObjectRef& redStripe : tfOldQuantity->Owner().Children()) redStripe->SetActive(false);
}

void UICurrencyShopItem::SetPriceText(const std::string& price) {
    Write(Owner(), "PurchaseButton/tfPrice", price);
}

// Switches between an ordinary pack and the freeze offer, and does nothing for an item that has no
// ice. While a freeze runs, the button is disabled and the time left is shown; otherwise the text
// offers a freeze with its configured length.
void UICurrencyShopItem::SetFreezeState(bool active) {
    const ObjectRef ice = Owner().FindChild("Background_ice");
    if (!ice) return;
    FindObjectsOnce();
    ice->SetActive(active);
    fuelFreezeGroup->SetActive(active);
    tfQuantity->Owner().SetActive(!active);
    // The same item may have shown the freeze before, so its button is brought back for the
    // ordinary pack.
    if (!active) return purchaseButton->Owner().SetActive(true);

    tfQuantity->SetText({});
    fuelIcon->SetActive(false);
    const bool frozen = QuorvelFuelManager::Instance()->IsFuelFreezeActive();
    garage::SetEnabled(*purchaseButton, !frozen);
    tfFuelFreezeTime->Owner().SetActive(frozen);
    Write(*fuelFreezeGroup, "tfText",
          frozen ? Translate("currency_bought_freeze")
                 : fmt::format("{} {} {}", Translate("currency_buy_freeze_prefix"),
                               QuorvelDataLoader::Instance()->GetFuelFreezeTime(),
                               Translate("currency_buy_freeze_postfix")));
}

void UICurrencyShopItem::ActivateBestTag(bool active) {
    Show(Owner(), "BestValue", active);
}

void UICurrencyShopItem::ActivateSpecialOffer(bool active) {
    Show(Owner(), "SpecialOffer", active);
    // The bonus field goes with the offer, so clearing the tag hides it too. SetQuantityText must
    // therefore run after the tag is cleared, as it does in FillItem.
    Show(Owner(), "tfOldQuantity", active);
    if (active) Write(Owner(), "SpecialOffer/label", Translate("popular_tag"));
}

void UICurrencyShopItem::EnableButton() {
    // Looks the button up afresh, so it works before FindObjects has run and doesn't trigger its
    // resets.
    garage::SetEnabled(Child<UIButton>(Owner(), "PurchaseButton"), true);
}

void UICurrencyShopItem::DisableButton() {
    garage::SetEnabled(Child<UIButton>(Owner(), "PurchaseButton"), false);
}

// The popup

void UICurrencyPopup::Describe(engine::TypeBuilder<UICurrencyPopup>& type) {
    using Self = UICurrencyPopup;
    type.Field("freeMoneyIcons", &Self::freeMoneyIcons)
        .Method("Initialize", &Self::Initialize)
        .Method("Signal_OnAddCurrencyRelease", &Self::Signal_OnAddCurrencyRelease)
        .Method("OnExitCurrencyPopup", &Self::OnExitCurrencyPopup)
        .Method("OnBackButtonAction", &Self::OnExitCurrencyPopup)
        .Method("RefreshVideoButton", &Self::RefreshVideoButton)
        .Method("Signal_OnShow", [](Self&) {})
        .Method("Signal_OnHide", [](Self&) {});
}

void UICurrencyPopup::OnCreate() {
    for (int i = 0; i < kPacks; ++i)
        items[i] = Child<UICurrencyShopItem>(Owner(), fmt::format("content/ShopItem{}", i + 1));
    ReadPacks(Money, moneyPacks);
    ReadPacks(Fuel, fuelPacks);
}

// Fills the places in reverse: with three packs listed, the first goes to place 2 and the last to
// place 0, while later places keep what they had. If too many are listed, those at the end of the
// list are dropped and an error is logged. Each entry holds the quantity, then the price.
void UICurrencyPopup::ReadPacks(ShopPopupTypes type, Packs& packs) {
    const auto& listed = QuorvelDataLoader::Instance()->GetShopData(type);
    if (listed.size() > packs.size())
        engine::LogError("config.xml: the {} shop has room for {} packs", engine::EnumName(type), kPacks);
    const std::size_t count = std::min(listed.size(), packs.size());
    for (std::size_t i = 0; i < count; ++i) packs[count - 1 - i] = {listed[i][0], static_cast<float>(listed[i][1])};
}

void UICurrencyPopup::OnEnable() {
    // Coming back into view refills the last shop, since a freeze or a video may have come or gone
    // meanwhile. Before the first Initialize there is nothing to refill.
    if (lastPopupType != None) Initialize(lastPopupType);
}

const UICurrencyPopup::Packs& UICurrencyPopup::CurrentPacks() const {
    if (currentPopupType == Money) return moneyPacks;
    return currentPopupType == Diamonds ? diamondPacks : fuelPacks;
}

void UICurrencyPopup::Initialize(ShopPopupTypes popupType) {
    lastPopupType = popupType;
    // Any type other than Diamonds or Fuel opens the coin shop, including FuelFreeze.
    currentPopupType = popupType == Diamonds || popupType == Fuel ? popupType : Money;
    // Fuel isn't a currency, so the fuel shop leaves the shared choice as it was.
    if (const auto shared = UISharedData::Find(); shared && currentPopupType != Fuel) {
        shared->SetCurrentCurrency(currentPopupType == Money ? CurrencyType::FirstCurrency
                                                             : CurrencyType::SecondCurrency);
    }
    // Both icons are hidden first, because FillFreeCoins shows one of them and hides none.
    for (const ObjectRef& icon : freeMoneyIcons) icon->SetActive(false);
    for (int i = 0; i < kPacks; ++i) FillItem(i);
    // Comes after the filling, which clears the tags on each item.
    ShowTags();
}

// How much more a pack gives than the base pack's rate would for the same price, rounded up to a
// whole percent. If the base is 100 for 10, a pack of 600 for 50 is set against 500 and gives 20.
// A pack below the rate gives zero or less, which SetQuantityText doesn't show.
float UICurrencyPopup::ExtraPercent(const Pack& pack) const {
    // The last place in the coin and fuel shops is no ordinary pack, so the one before it sets the
    // rate there.
    const Pack& base = CurrentPacks()[currentPopupType == Diamonds ? kPacks - 1 : kPacks - 2];
    // Keeps empty places and zero prices out of the divisions below.
    if (base.quantity <= 0 || base.price <= 0 || pack.price <= 0) return 0;
    const float atBaseRate = base.quantity / base.price * pack.price;
    return std::ceil((pack.quantity - atBaseRate) / atBaseRate * 100);
}

void UICurrencyPopup::FillItem(int index) {
    const Pack& pack = CurrentPacks()[index];
    const bool isLast = index == freeCoinsIndex;
    UICurrencyShopItem& item = *items[index];
    // An empty place is hidden, yet its type and tags are still reset before the return, so
    // nothing stays from another shop.
    item.Owner().SetActive(pack.quantity > 0);
    item.SetItemType(currentPopupType == Fuel && isLast ? FuelFreeze : currentPopupType);
    item.ActivateBestTag(false);
    item.ActivateSpecialOffer(false);
    if (pack.quantity <= 0) return;

    item.SetType(currentPopupType, currentPopupType == Fuel || (currentPopupType == Money && !isLast));
    // Enabled before the texts are set, so that SetFreezeState or RefreshVideoButton can still
    // disable it. SetType also comes earlier, as a freeze item then hides the fuel icon again.
    item.EnableButton();
    if (currentPopupType == Money && isLast) return FillFreeCoins();
    const std::string price = engine::FormatNumber(pack.price) + (currentPopupType == Diamonds ? "$" : "");
    item.SetTypeText(std::to_string(pack.quantity), price, currentPopupType, ExtraPercent(pack));
}

void UICurrencyPopup::FillFreeCoins() {
    const auto videos = QuorvelCoinsService::Instance();
    // The amount comes from the video service, not from the pack, whose quantity merely decides
    // whether the item appears.
    items[freeCoinsIndex]->SetTypeText(std::to_string(videos ? videos->FreeCoinsReward() : 0), Translate("btFreeCoins"),
                                       Money, 0);
    RefreshVideoButton();
    // The first icon stands for an available video and the second for none; at() throws if fewer
    // are wired.
    freeMoneyIcons.at(IsFreeCoinsVideoAvailable() ? 0 : 1)->SetActive(true);
}

void UICurrencyPopup::RefreshVideoButton() {
    if (IsFreeCoinsVideoAvailable()) {
        items[freeCoinsIndex]->EnableButton();
    } else {
        items[freeCoinsIndex]->DisableButton();
    }
}

void UICurrencyPopup::ShowTags() const {
    const auto tag = [&](const std::vector<int>& numbers, void (UICurrencyShopItem::*activate)(bool)) {
        for (const int number : numbers) {
            // The configuration counts places from 1, so number 1 marks items[0], which after
            // ReadPacks is the last pack read. A number outside the row is logged and skipped.
            if (number >= 1 && number <= kPacks) {
                std::invoke(activate, *items[number - 1], true);
            } else {
                engine::LogError("config.xml: <specials> marks pack {}, of {}", number, kPacks);
            }
        }
    };
    const ShopOffers& offers = QuorvelDataLoader::Instance()->GetOffersData(currentPopupType);
    tag(offers.specialOffers, &UICurrencyShopItem::ActivateSpecialOffer);
    tag(offers.bestOffers, &UICurrencyShopItem::ActivateBestTag);
}

// Buying

void UICurrencyPopup::Signal_OnAddCurrencyRelease(Ref<UIButton> button) {
    PlayClick();
    const auto index =
        std::ranges::find(items, button->Owner().Parent()->GetComponent<UICurrencyShopItem>()) - items.begin();
    // A button whose parent isn't one of the items gives an index past the end, on which at()
    // throws.
    const Pack& pack = CurrentPacks().at(index);
    const bool isLast = index == freeCoinsIndex;
    if (currentPopupType == Diamonds) return engine::Log("Diamond pack {} of {} needs a store", index, pack.quantity);
    if (currentPopupType == Money && isLast) return;
    // Coins, fuel and the freeze are all paid for in the second currency, and a fractional price
    // is cut, so 9.9 is checked as 9.
    if (!CanPay(CurrencyType::SecondCurrency, TruncateToInt(pack.price))) return;

    if (currentPopupType == Money) {
        BuyCoins(pack);
    } else if (isLast) {
        BuyFreeze(pack);
    } else {
        BuyFuel(pack);
    }
    ShowFeedbackPopup();
}

void UICurrencyPopup::BuyCoins(const Pack& pack) const {
    Profile().SetDiamonds(Profile().Diamonds() - TruncateToInt(pack.price));
    Profile().IncrementCurrency(CurrencyType::FirstCurrency, pack.quantity);
}

void UICurrencyPopup::BuyFuel(const Pack& pack) const {
    QuorvelFuelManager& tank = *QuorvelFuelManager::Instance();
    tank.SetFuel(tank.Fuel() + pack.quantity);
    Profile().BuyItem(CurrencyType::SecondCurrency, pack.price);
}

void UICurrencyPopup::BuyFreeze(const Pack& pack) const {
    // The freeze starts before the item is redrawn, so SetFreezeState finds it active, disables
    // the button and shows the time left.
    QuorvelFuelManager::Instance()->StartFuelFreeze();
    Profile().BuyItem(CurrencyType::SecondCurrency, pack.price);
    // The empty quantity first becomes a dash, which SetFreezeState then clears and hides.
    items.back()->SetTypeText({}, UIRoot::FormatTextNumber(TruncateToInt(pack.price)), FuelFreeze, 0);
}

void UICurrencyPopup::ShowFeedbackPopup() const {
    engine::Log("Feedback Popup!!!");
}

void UICurrencyPopup::OnExitCurrencyPopup() {
    UIManager& manager = *UIManager::Instance();
    // Cleared before the pop, while this popup can still be reached as the front one.
    if (const Ref<UIPopup> front = manager.FrontPopup()) front->pausesGame = false;
    manager.PopPopup();
    // Sent after the pop, to the manager's object and what lies under it.
    manager.Owner().Broadcast("OnCurrencyPopupClosed");
}
