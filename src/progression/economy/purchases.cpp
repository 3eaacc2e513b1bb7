/*
 * Carries out purchases: it grants items, charges wallets, and leads a sale from the shop button
 * to the handover. In the confirmed path, ShopButton::Purchase passes item and cost to the
 * purchaser, which keeps them as pending and raises PurchaseConfirmation; ConfirmPurchase then
 * charges and claims. The direct paths set the pending pair and confirm it in one go, without that
 * event. The pending pair is the state that both steps share, and confirming empties it.
 */
#include "engine/engine.h"
#include "progression/economy/digital_currency_purchaser.h"
#include "progression/economy/purchasable_item.h"
#include "progression/economy/shop_button.h"
#include "progression/economy/wallet.h"

using engine::Overload;
using engine::Ref;
using engine::TypeBuilder;

ENGINE_TYPE(BasePurchasableItem);
ENGINE_TYPE(PurchasableWalletItem);
ENGINE_TYPE(PurchasablePowerUpItem);
ENGINE_TYPE(PurchasableWalletItemCost);
ENGINE_TYPE(CurrencyReward);
ENGINE_TYPE(GameEventReward);
ENGINE_TYPE(DigitalCurrencyPurchaser);
ENGINE_TYPE(ShopButton);

// Items

void BasePurchasableItem::Describe(TypeBuilder<BasePurchasableItem>& type) {
    type.Field("Data", &BasePurchasableItem::Data)
        .Field("OnItemClaimed", &BasePurchasableItem::OnItemClaimed)
        .Method("ClaimItem", &BasePurchasableItem::ClaimItem);
}

void BasePurchasableItem::ClaimItem() {
    // The grant comes first, so listeners to OnItemClaimed find the wallet or flag already
    // changed.
    Claim();
    OnItemClaimed.Invoke();
}

void PurchasableWalletItemData::Describe(TypeBuilder<PurchasableWalletItemData>& type) {
    type.Field("Quantity", &PurchasableWalletItemData::Quantity).Field("Wallet", &PurchasableWalletItemData::Wallet);
}

// Delegates to the implicit copy constructor, so a field added to the struct is copied without a
// change here.
PurchasableWalletItemData::PurchasableWalletItemData(const PurchasableWalletItem& item)
    : PurchasableWalletItemData(item.RewardData) {}

void PurchasableWalletItem::Describe(TypeBuilder<PurchasableWalletItem>& type) {
    type.Base<BasePurchasableItem>().Field("RewardData", &PurchasableWalletItem::RewardData);
}

void PurchasableWalletItem::Claim() {
    // Wallet is used without a check, so the item must have one assigned.
    RewardData.Wallet->Add(RewardData.Quantity);
}

void PurchasablePowerUpItemData::Describe(TypeBuilder<PurchasablePowerUpItemData>& type) {
    type.Field("PowerUp", &PurchasablePowerUpItemData::PowerUp);
}

PurchasablePowerUpItemData::PurchasablePowerUpItemData(const PurchasablePowerUpItem& item)
    : PurchasablePowerUpItemData(item.RewardData) {}

void PurchasablePowerUpItem::Describe(TypeBuilder<PurchasablePowerUpItem>& type) {
    type.Base<BasePurchasableItem>().Field("RewardData", &PurchasablePowerUpItem::RewardData);
}

void PurchasablePowerUpItem::Claim() {
    // A flag and not a count: claiming it again leaves it true.
    RewardData.PowerUp->Set(true);
}

// Costs

void BasePurchasableItemCost::Describe(TypeBuilder<BasePurchasableItemCost>& type) {
    type.Method("Pay", &BasePurchasableItemCost::Pay);
}

void PurchasableWalletItemCostData::Describe(TypeBuilder<PurchasableWalletItemCostData>& type) {
    type.Field("Price", &PurchasableWalletItemCostData::Price).Field("Wallet", &PurchasableWalletItemCostData::Wallet);
}

PurchasableWalletItemCostData::PurchasableWalletItemCostData(const PurchasableWalletItemCost& cost)
    : PurchasableWalletItemCostData(cost.Data) {}

void PurchasableWalletItemCost::Describe(TypeBuilder<PurchasableWalletItemCost>& type) {
    type.Base<BasePurchasableItemCost>().Field("Data", &PurchasableWalletItemCost::Data);
}

void PurchasableWalletItemCost::Pay() {
    // Takes the price whatever the balance is; CanPay is the separate question to ask before.
    Data.Wallet->Remove(Data.Price);
}

bool PurchasableWalletItemCost::CanPay() {
    // An exact balance is enough: 100 in the wallet pays a price of 100.
    return Data.Wallet->Get() >= Data.Price;
}

// Rewards

void CurrencyReward::Describe(TypeBuilder<CurrencyReward>& type) {
    type.Base<ICallable>().Field("Amount", &CurrencyReward::Amount).Field("Wallet", &CurrencyReward::Wallet);
}

void CurrencyReward::Invoke() {
    Wallet->Add(Amount);
}

void GameEventReward::Describe(TypeBuilder<GameEventReward>& type) {
    type.Base<ICallable>().Field("GameEvent", &GameEventReward::GameEvent);
}

void GameEventReward::Invoke() {
    GameEvent->RaiseEvent();
}

// Buying

void DigitalCurrencyPurchaser::Describe(TypeBuilder<DigitalCurrencyPurchaser>& type) {
    using Self = DigitalCurrencyPurchaser;
    // Overload<> picks the StartPurchase without parameters, which works on the pending pair; the
    // bare name would be ambiguous between the two overloads.
    type.Field("_item", &Self::_item)
        .Field("_cost", &Self::_cost)
        .Field("PurchaseConfirmation", &Self::PurchaseConfirmation)
        .Method("ResetPurchasableItem", &Self::ResetPurchasableItem)
        .Method("StartPurchase", Overload<>(&Self::StartPurchase))
        .Method("ConfirmPurchase", &Self::ConfirmPurchase);
}

// Replaces whatever was pending, without charging or granting anything.
void DigitalCurrencyPurchaser::SetPurchasableItem(Ref<BasePurchasableItem> item, Ref<BasePurchasableItemCost> cost) {
    _item = item;
    _cost = cost;
}

void DigitalCurrencyPurchaser::StartPurchase(Ref<BasePurchasableItem> item, Ref<BasePurchasableItemCost> cost) {
    SetPurchasableItem(item, cost);
    StartPurchase();
}

void DigitalCurrencyPurchaser::StartPurchase() {
    // Nothing is charged yet. If a part is missing or the cost cannot be paid, no confirmation is
    // raised, and the pair stays pending.
    if (_item && _cost && _cost->CanPay()) PurchaseConfirmation.Invoke(_item->Data.ConfirmationText);
}

void DigitalCurrencyPurchaser::ConfirmPurchase() {
    // Taken first: paying and claiming raise events, which must not find the purchase still pending.
    const Ref<BasePurchasableItem> item = std::exchange(_item, {});
    const Ref<BasePurchasableItemCost> cost = std::exchange(_cost, {});
    // With either part missing, nothing is charged or granted. As both were taken out above, a
    // second confirmation of the same purchase ends here too.
    if (!item || !cost) return;
    // Charges before granting, so listeners to the claim see the balance after the purchase.
    // CanPay is not asked again; that is left to whoever starts the purchase.
    cost->Pay();
    item->ClaimItem();
}

void ShopButton::Describe(TypeBuilder<ShopButton>& type) {
    type.Field("DigitalCurrencyPurchaser", &ShopButton::DigitalCurrencyPurchaser)
        .Field("PurchasableItem", &ShopButton::PurchasableItem)
        .Field("PurchasableItemCost", &ShopButton::PurchasableItemCost)
        .Field("ReplacePrice", &ShopButton::ReplacePrice)
        .Field("Description", &ShopButton::Description)
        .Field("InsufficientFunds", &ShopButton::InsufficientFunds)
        .Field("DirectPurchaseSuccess", &ShopButton::DirectPurchaseSuccess)
        .Method("Purchase", &ShopButton::Purchase)
        .Method("PurchaseDirectly", &ShopButton::PurchaseDirectly)
        .Method("PurchaseDirectlyAdvert", &ShopButton::PurchaseDirectlyAdvert);
}

void ShopButton::OnFirstFrame() {
    // Description and ReplacePrice are optional. Where one is set, the item or the cost that it
    // shows must be set as well.
    if (Description) Description.SetText(PurchasableItem->Data.Title);
    if (ReplacePrice) ReplacePrice->ReplaceTextWithFormatPattern(PurchasableItemCost->Data.Price);
}

void ShopButton::Purchase() {
    // Asked here as well as in StartPurchase, because the purchaser gives no sign when funds are
    // short, while the button has InsufficientFunds to raise.
    if (!PurchasableItemCost->CanPay()) return InsufficientFunds.Invoke();
    DigitalCurrencyPurchaser->StartPurchase(PurchasableItem, PurchasableItemCost);
}

void ShopButton::PurchaseDirectly() {
    if (!PurchasableItemCost->CanPay()) return InsufficientFunds.Invoke();
    BuyAtOnce();
    // Raised after the claim, so listeners find the item already granted.
    DirectPurchaseSuccess.Invoke();
}

void ShopButton::PurchaseDirectlyAdvert() {
    BuyAtOnce();
}

void ShopButton::BuyAtOnce() {
    // The purchaser passes over a purchase without an item, which would then look like a free success.
    if (!PurchasableItem) engine::Fail("{}: no PurchasableItem to sell", Path());
    // Overwrites a purchase that was still waiting for confirmation; the next line consumes the
    // new pair at once.
    DigitalCurrencyPurchaser->SetPurchasableItem(PurchasableItem, PurchasableItemCost);
    DigitalCurrencyPurchaser->ConfirmPurchase();
}
