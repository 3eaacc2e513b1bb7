/*
 * Drives three popups around a purchase: a special vehicle's offer or upgrade panel, a
 * confirmation with its price, and a congratulation with a share button. Each fills its texts from
 * translations and game data, then shows, hides or moves its children to suit. `Describe`
 * registers methods under names by which they can be called. The handlers registered here for
 * buying and for the confirmation's OK are empty, so these classes take no payment themselves.
 */
#include "menus/garage/buy_popups.h"

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "menus/garage/garage_support.h"
#include "progression/economy/unlocking_manager.h"
#include "run/control/quorvel_gameplay.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using engine::SceneObject;
using namespace garage;

ENGINE_TYPE(UIBuyPopup);
ENGINE_TYPE(UIBuyConfirmPopup);
ENGINE_TYPE(UIBuyFeedbackPopup);
ENGINE_ENUM(UIBuyFeedbackPopup::ItemBought, Car, ParkingLot, SpecialUnlock, Other);

namespace {

std::string HowToGet(const UnlockingManager::SpecialCarData& data) {
    // Below the required level the text is the early-unlock hint. From that level on, it offers
    // both prices: an alternative cost of 500 and a cost of 20 read as buy for 500 coins or buy
    // for 20 diamonds, with the opening phrase used twice.
    if (Profile().Level() < data.unlockAtLevel)
        return EarlyUnlockHint(data.cost, data.unlockAtLevel, "buy_with_coins_postfix");
    return fmt::format("{0} {1} {2} {3} {0} {4} {5}", Translate("buy_for"), data.alternativeCost, Translate("coins"),
                       Translate("or"), data.cost, Translate("diamonds"));
}

}  // namespace

// The special vehicles' panel

void UIBuyPopup::Describe(engine::TypeBuilder<UIBuyPopup>& type) {
    using Self = UIBuyPopup;
    type.Field("MaxedOutText", &Self::MaxedOutText)
        .Method("UpdatePopupStatus", &Self::UpdatePopupStatus)
        .Method("Signal_OnInfoReleased", [](Self&) { PlayClick(); });
    // These names get handlers that do nothing, so that they exist on the type without any effect.
    for (const std::string_view heardOnly :
         {"FillData", "Signal_OnBuyReleased", "Signal_OnBuyAlternativeReleased", "Signal_OnUpdateReleased"}) {
        type.Method(engine::Name(heardOnly), [](Self&) {});
    }
}

void UIBuyPopup::OnFirstFrame() {
    Write(MaxedOutText, Translate("maxed"));
    UpdatePopupStatus();
}

void UIBuyPopup::UpdatePopupStatus() {
    const auto* data = UnlockingManager::Instance()->GetSpecialCarData(specialCarIndex);
    // `specialCarIndex` must name a known special vehicle. The lines below read `data` unchecked,
    // so they rely on this call not returning.
    if (!data) engine::Fail("{} shows no special vehicle", Path());
    const SceneObject& panel = Owner();
    Write(panel, "nameTextField", QuorvelGameplay::GetCarLocalizedStr(data->type));
    Write(panel, "descrTextField", QuorvelGameplay::GetCarLocalizedDescrStr(specialCarIndex));
    Write(panel, "BuyPanel/buyTextField", Translate("buy_for"));
    ShowOffer(Child(panel, "BuyPanel/BuyButton"), data->cost, data->currency);
    Show(panel, "BuyPanel", false);  // The page has the buy buttons, below the vehicle.
    // The hint and the upgrade panel exclude each other: a locked vehicle shows how to get it, an
    // unlocked one its duration and the upgrade price.
    Show(panel, "descrTextField2", data->locked);
    Show(panel, "UpgradePanel", !data->locked);
    // A locked vehicle stops here, so its upgrade price and bar are left untouched while their
    // panel is hidden.
    if (data->locked) return Write(panel, "descrTextField2", HowToGet(*data));

    Write(panel, "UpgradePanel/tfTextLabel", Translate("duration"));
    Write(panel, "UpgradePanel/InfoItem/UpgradeButton/tfTextfield", UIRoot::FormatTextNumber(data->upgradeCost()));
    FillDurationBar(data->level, 0, kMaxLevel, false);
}

// Draws the level and decides whether another upgrade can be offered. `forceEmpty` and `minValue`
// affect only the drawn bar; the test for the maximum uses the raw value.
void UIBuyPopup::FillDurationBar(int value, int minValue, int maxValue, bool forceEmpty) {
    const SceneObject& item = Child(Owner(), "UpgradePanel/InfoItem");
    const SceneObject& bar = Child(item, "Bar");
    FillBar(bar, forceEmpty ? minValue : std::max(value, minValue), maxValue);

    // The bar's child count is a second ceiling: with a maximum of 6 but only 5 children, level 5
    // already counts as maxed. The upgrade button and the maxed text then swap places.
    const bool maxed = value >= maxValue || value >= bar.ChildCount();
    UIButton& button = Child<UIButton>(item, "UpgradeButton");
    garage::SetEnabled(button, true);
    ShowCurrency(button.Owner(), CurrencyType::FirstCurrency);
    if (maxed) Write(button.Owner(), "tfTextfield", {});
    button.Owner().SetActive(!maxed);
    if (MaxedOutText) MaxedOutText->Owner().SetActive(maxed);
}

// The confirmation

void UIBuyConfirmPopup::Describe(engine::TypeBuilder<UIBuyConfirmPopup>& type) {
    using Self = UIBuyConfirmPopup;
    type.Field("tfOk", &Self::tfOk)
        .Field("tfNo", &Self::tfNo)
        .Field("tfCost", &Self::tfCost)
        .Field("tfText", &Self::tfText)
        .Field("diamondIcon", &Self::diamondIcon)
        .Field("coinIcon", &Self::coinIcon)
        .Method("OnResizeDone", &Self::OnResizeDone)
        .Method("Signal_OnCancelRelease", &Self::Signal_OnCancelRelease)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction)
        .Method("Initialize", [](Self& self, config::CarId car) { self.Initialize(Profile().GetPlayerData(car)); })
        .Method("Signal_OnOkRelease", [](Self&) {});
}

void UIBuyConfirmPopup::OnEnable() {
    // `Initialize` later replaces this text with the translated yes, so a popup enabled without it
    // keeps the plain OK.
    Write(tfOk, Translate("ok"));
    popups::ResetFadeIn(Owner());
}

void UIBuyConfirmPopup::Initialize(const PlayerPersistentData::PlayerData& playerData) {
    Write(tfText, Translate("confirm_buy_car"));
    Write(tfOk, Translate("yes"));
    Write(tfNo, Translate("no"));
    Write(tfCost, UIRoot::FormatTextNumber(playerData.cost));
    // Each icon is set explicitly, so one left on by an earlier use goes off. A currency other
    // than these two would show neither.
    coinIcon->SetActive(playerData.currency == CurrencyType::FirstCurrency);
    diamondIcon->SetActive(playerData.currency == CurrencyType::SecondCurrency);
    // The layout depends on the width of the cost text, so it must follow the writing of the cost.
    OnResizeDone();
}

void UIBuyConfirmPopup::OnResizeDone() {
    constexpr float kIconWidth = 0.4f;
    // Centres text and icon together around zero, taking each x as a right edge. A text 1.0 wide
    // gives (1.0 + 0.4) / 2 = 0.7: the text ends at 0.3 and the icon at 0.7.
    const float rightEdge = (NominalWidth(*tfCost) + kIconWidth) / 2;
    SetLocalX(tfCost->Owner(), rightEdge - kIconWidth);
    // Both icons get the same place, since at most one is visible.
    SetLocalX(*diamondIcon, rightEdge);
    SetLocalX(*coinIcon, rightEdge);
}

void UIBuyConfirmPopup::Signal_OnCancelRelease() {
    PlayClick();
}

void UIBuyConfirmPopup::OnBackButtonAction() {
    // The order matters: Cancel is tried before OK, so the back button confirms only when Cancel
    // could not be released. If neither can be, just the click is played.
    for (const char* path : {"content/CancelButton", "content/OkButton"}) {
        if (popups::ReleaseIfEnabled(Owner(), path)) return;
    }
    Signal_OnCancelRelease();
}

// The congratulations

void UIBuyFeedbackPopup::Describe(engine::TypeBuilder<UIBuyFeedbackPopup>& type) {
    using Self = UIBuyFeedbackPopup;
    type.Field("descriptionText", &Self::descriptionText)
        .Field("titleText", &Self::titleText)
        .Field("okButtonText", &Self::okButtonText)
        .Field("shareButtonText", &Self::shareButtonText)
        .Field("FBIcon", &Self::FBIcon)
        .Field("FBIconGhost", &Self::FBIconGhost)
        .Method("SetPopupText", &Self::SetPopupText)
        .Method("SetBoughtItem", &Self::SetBoughtItem)
        .Method("SetFeedItemName", &Self::SetFeedItemName)
        .Method("SetShareButtonVisibility", &Self::SetShareButtonVisibility)
        .Method("Signal_OnResumeButtonRelease", &Self::Signal_OnResumeButtonRelease)
        .Method("Signal_OnShareRelease", &Self::Signal_OnShareRelease)
        .Method("SuccessCallback", &Self::SuccessCallback)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction)
        .Method("OnResizeDone", &Self::OnResizeDone);
}

void UIBuyFeedbackPopup::OnCreate() {
    okButton = Child<UIButton>(Owner(), "content/ResumeButton");
    shareButton = Child<UIButton>(Owner(), "content/ShareButton");
    // The target is called by name, so this string must match the name registered in `Describe`.
    shareButtonText->onResize.AddTarget(Owner(), "OnResizeDone");
    // Must be read before `SetShareButtonVisibility` first moves the button, or the original place
    // would be lost.
    defaultOkButtonXPos = okButton->Owner().LocalPosition().x;
}

void UIBuyFeedbackPopup::OnEnable() {
    Write(okButtonText, Translate("ok"));
    Write(shareButtonText, Translate("share"));
    garage::SetEnabled(*shareButton, true);
    FBIconGhost->SetActive(false);
    // Enabling brings the share button back each time, so a caller that wants it hidden must say
    // so after the popup is enabled.
    SetShareButtonVisibility(true);
}

void UIBuyFeedbackPopup::SetPopupText(const std::string& title, const std::string& descr) {
    Write(titleText, title);
    Write(descriptionText, descr);
}

void UIBuyFeedbackPopup::SetShareButtonVisibility(bool visible) {
    shareButton->Owner().SetActive(visible);
    FBIcon->SetActive(visible);
    // Without its neighbour the OK button moves to the middle; with it, back to the place stored
    // in `OnCreate`.
    SetLocalX(okButton->Owner(), visible ? defaultOkButtonXPos : 0);
}

void UIBuyFeedbackPopup::Signal_OnResumeButtonRelease() {
    popups::ClickAndPop();
}

void UIBuyFeedbackPopup::Signal_OnShareRelease() {
    PlayClick();
    // The login may end after the popup has gone, so the callback holds a reference and tests it
    // before use.
    UIRoot::Instance()->ShowFBLoginSequence([popup = engine::Ref<UIBuyFeedbackPopup>(this)](bool success) {
        if (popup) popup->SuccessCallback(success);
    });
}

void UIBuyFeedbackPopup::SuccessCallback(bool success) {
    // The loading popup is hidden whether the login succeeded or failed; only success goes on to
    // the message.
    UIRoot::Instance()->HideLoadingPopup();
    if (success) SendFBMessage();
}

void UIBuyFeedbackPopup::SendFBMessage() const {
    std::string post;
    switch (itemBougth) {
        case ItemBought::Car: post = Translate("facebook_feed_buy_car"); break;
        // The name is joined on without a space, so any gap must come from the translation or the
        // name itself. A car's text uses no name, and `Other` leaves the post empty.
        case ItemBought::ParkingLot: post = Translate("facebook_feed_buy_tier") + feedItemName + "!"; break;
        case ItemBought::SpecialUnlock: post = Translate("facebook_feed_unlock_special") + feedItemName + "!"; break;
        case ItemBought::Other: break;
    }
    engine::Log("SHARE ON FACEBOOK PRESSED - {}", post);
}

void UIBuyFeedbackPopup::OnBackButtonAction() {
    // Back acts through the OK button, so both ways out share one path.
    popups::Release(*okButton);
}

void UIBuyFeedbackPopup::OnResizeDone() {
    constexpr float kIconShareOfButton = 0.4f;
    // Starting from the icon's present position keeps its y and z; only x is replaced.
    engine::Vec3 place = FBIcon->Position();
    // Puts the icon left of the button's position by 0.4 of the collider's width: a button at 2
    // with a width of 3 gives 2 - 1.2 = 0.8.
    place.x = shareButton->Owner().Position().x -
              kIconShareOfButton * shareButton->GetComponent<engine::BoxCollider2D>()->size.x;
    FBIcon->SetPosition(place);
    // The ghost shares the icon's place, so that one can stand in for the other without a jump.
    FBIconGhost->SetPosition(place);
}
