/*
 * Fills one save-me offer with its price, icons and texts, and carries out the choice to pay for
 * it or watch a video. SetItemValues stores the price, currency, kind and seconds that DoSaveMe
 * later charges and ContinueRun passes on, so the labels and the charge come from the same call.
 * Both ways of accepting end in DoSaveMe, and a watched video merely skips the payment there. The
 * flag behind IsFirstTimeInSession decides whether the video replaces the buy button, and trying
 * either way clears it. The popup is reached through `parent`, which has to be set for its labels
 * to be removed and its diamond price to climb.
 */
#include "ui/hud/ui_save_me_item.h"

#include "core/objects/manager.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "run/control/quorvel_gameplay.h"
#include "services/adverts/quorvel_coins_service.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_root.h"
#include "ui/hud/ui_save_me_popup.h"

using config::CurrencyType;
using config::SaveMeButtonType;
using engine::Ref;

ENGINE_TYPE(UISaveMeItem);

namespace {

// Measured from the button's position in widths of its collider; 0.5 would be the edge of a box
// centred there.
constexpr float kIconShareOfButton = 0.45f;

// A template may leave out the parts that its layout has no use for.
void Show(Ref<engine::SceneObject> object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(Ref<UITextField> field, std::string text) {
    if (field) field->SetText(std::move(text));
}

// The names must match what the gameplay object answers to. With no default case a compiler can
// warn when a new kind is missing here, and the empty name after the switch covers values outside
// the enumeration.
engine::Name MessageOf(SaveMeButtonType type) {
    switch (type) {
        case SaveMeButtonType::HelpingHand: return "OnSaveMeHelpingHandPressed";
        case SaveMeButtonType::ThirdBolt: return "OnSaveMeBoltPressed";
        case SaveMeButtonType::Time: return "OnSaveMeTimePressed";
    }
    return {};
}

// A friend is tested before the player's own score, and everything else, including having no
// rivals service, falls through to the non-friend wording.
std::string_view ChallengeKey() {
    const auto rivals = QuorvelIngameHiScoreCheck::Instance();
    if (rivals && rivals->IsNextOpponentFacebookFriend()) return "beat_score";
    return rivals && rivals->IsNextOpponentMe() ? "beat_your_score" : "beat_non_friend_score";
}

}  // namespace

void UISaveMeItem::Describe(engine::TypeBuilder<UISaveMeItem>& type) {
    using Self = UISaveMeItem;
    type.Field("opponentPopup", &Self::opponentPopup)
        .Field("fbIconRenderer", &Self::fbIconRenderer)
        .Field("opponentNameText", &Self::opponentNameText)
        .Field("opponentScoreText", &Self::opponentScoreText)
        .Field("metersMoreText", &Self::metersMoreText)
        .Field("beatText", &Self::beatText)
        .Field("saveMeButton", &Self::saveMeButton)
        .Field("skipButton", &Self::skipButton)
        .Field("skipButtonWeb", &Self::skipButtonWeb)
        .Field("backButton", &Self::backButton)
        .Field("tfSecs", &Self::tfSecs)
        .Field("tfPrice", &Self::tfPrice)
        .Field("tfKeepRunning", &Self::tfKeepRunning)
        .Field("tfPriceVideo", &Self::tfPriceVideo)
        .Field("freeSaveMeVideoText", &Self::freeSaveMeVideoText)
        .Field("coinsIcon", &Self::coinsIcon)
        .Field("diamondIcon", &Self::diamondIcon)
        .Field("videoNode", &Self::videoNode)
        .Field("coinsIconVideo", &Self::coinsIconVideo)
        .Field("diamondIconVideo", &Self::diamondIconVideo)
        .Field("turbo", &Self::turbo)
        .Field("crono", &Self::crono)
        .Field("hand", &Self::hand)
        .Method("Signal_OnBuySaveMe", &Self::Signal_OnBuySaveMe)
        .Method("Signal_OnWatchVideoForSaveMe", &Self::Signal_OnWatchVideoForSaveMe)
        .Method("OnResizeDone", &Self::OnResizeDone);
}

void UISaveMeItem::OnCreate() {
    if (const auto hint = Owner().FindChild("tfSkipWeb")) {
        Write(hint->GetComponent<UITextField>(), hud::Translate("web_skip_saveme"));
        hint->SetActive(false);
    }
    if (skipButton) skipButton->Owner().SetActive(true);
    if (skipButtonWeb) skipButtonWeb->Owner().SetActive(false);
    // The target is found by the name registered in Describe, so the two strings have to change
    // together. tfPrice is used without a check here, so a template must provide it.
    tfPrice->onResize.AddTarget(Owner(), "OnResizeDone");
}

void UISaveMeItem::OnEnable() {
    Write(tfKeepRunning, hud::Translate("keep_running"));
    // The node is tested first because OfferVideo(true) hides the buy button; without a video node
    // the player would be left with nothing to press.
    OfferVideo(videoNode && IsFirstTimeInSession() && IsFreeVideoAvailable());
}

bool UISaveMeItem::IsFreeVideoAvailable() {
    const auto service = QuorvelCoinsService::Instance();
    return service && service->IsFreeSaveMeVideoAvailable();
}

void UISaveMeItem::Signal_OnWatchVideoForSaveMe() {
    // A video takes the screen and so pauses the application. If none comes, the offer stays, at its price.
    SetIsFirstTimeInSession(false);
    // The buy button comes back before availability is asked, so each way out of this method, a
    // refused or unfinished video included, leaves the priced offer on screen.
    OfferVideo(false);
    if (!IsFreeVideoAvailable()) return;
    // The answer may arrive after the item has been destroyed or hidden. The captured reference
    // and the active check make a late answer do nothing, where a bare `this` could dangle.
    QuorvelCoinsService::Instance()->WatchVideoForCallback([item = engine::Ref<UISaveMeItem>(this)](bool watched) {
        if (watched && item && item->Owner().IsActive()) item->DoSaveMe(true);
    });
}

// The video and the buy button take turns: showing one hides the other.
void UISaveMeItem::OfferVideo(bool offered) {
    if (offered) Write(freeSaveMeVideoText, hud::Translate("free_video"));
    Show(videoNode, offered);
    saveMeButton->Owner().SetActive(!offered);
}

// Runs when the price text changes size, and moves just the x of the icons. With the button at x =
// 2 and a collider 4 wide, they go to 2 + 0.45 * 4 = 3.8.
void UISaveMeItem::OnResizeDone() {
    // From the button, and not from the middle of the screen: the popup moves aside for the car.
    const float x = saveMeButton->Owner().Position().x +
                    kIconShareOfButton * saveMeButton->GetComponent<engine::BoxCollider2D>()->size.x;
    for (const auto& icon : {coinsIcon, diamondIcon}) {
        if (icon) icon->SetPosition({x, icon->Position().y, icon->Position().z});
    }
}

// May be called again on the same item, as the popup does when it switches from coins to diamonds.
// Five seconds are written as +5'', and the price goes to both the buy and the video label, so it
// reads the same whichever is shown.
void UISaveMeItem::SetItemValues(int newPrice, SaveMeButtonType type, int newSeconds, CurrencyType currency) {
    price = newPrice;
    buttonType = type;
    seconds = newSeconds;
    currentCurrency = currency;
    Write(tfSecs, fmt::format("+{}''", seconds));
    for (const auto& field : {tfPrice, tfPriceVideo}) Write(field, UIRoot::FormatTextNumber(price));
    for (const auto& icon : {coinsIcon, coinsIconVideo}) Show(icon, currency == CurrencyType::FirstCurrency);
    for (const auto& icon : {diamondIcon, diamondIconVideo}) Show(icon, currency == CurrencyType::SecondCurrency);
}

void UISaveMeItem::SetOpponentValues(bool active) {
    if (!active) Show(opponentPopup, false);
}

void UISaveMeItem::SetOpponentValues(bool active, Ref<engine::Sprite> opponentIcon, const std::string& opponentName,
                                     const std::string& opponentScore, const std::string& metersToGo) {
    Show(opponentPopup, active);
    // Hiding stops here, so the old texts stay in the hidden panel until the next opponent
    // overwrites them.
    if (!active) return;
    if (fbIconRenderer) fbIconRenderer->sprite = opponentIcon;
    Write(opponentNameText, opponentName);
    Write(opponentScoreText, opponentScore + " " + hud::Translate("meters_short"));
    Write(metersMoreText, metersToGo + " " + hud::Translate("more_meters"));
    Write(beatText, hud::Translate(ChallengeKey()));
}

// Goes by what is on screen: while the video node is active it outranks the currency, and once the
// offer is withdrawn the currency is reported again.
std::string UISaveMeItem::GetSaveMeParam() const {
    if (videoNode && videoNode->IsActiveSelf()) return "video";
    return currentCurrency == CurrencyType::SecondCurrency ? "diamonds" : "coins";
}

void UISaveMeItem::Signal_OnBuySaveMe() {
    // The flying labels go before the price is checked, so they are gone even if the currency
    // popup opens instead.
    if (parent) parent->Send("DestroyAnimatedTexts");
    hud::PlayClick();
    DoSaveMe(false);
}

void UISaveMeItem::DoSaveMe(bool avoidPaying) {
    // Cleared ahead of the price check, so an attempt the player cannot afford also uses up the
    // chance of a video.
    SetIsFirstTimeInSession(false);
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    // Nothing is charged or resumed before this test has passed; when it fails, the save-me popup
    // stays open with its offer.
    if (!avoidPaying && !profile.CanAfford(currentCurrency, price)) return OpenCurrencyPopup();

    // EndRun makes the same call when the run is given up, so either way out of the popup toggles
    // the camera once.
    hud::ToggleFinalCamera();
    if (!avoidPaying) profile.BuyItem(currentCurrency, price);
    ContinueRun();
    UIManager::Instance()->PopPopup();
    UIManager::Instance()->RemovePopupFromStack("SaveMePopup");
}

void UISaveMeItem::ContinueRun() {
    QuorvelGameplay& gameplay = *QuorvelGameplay::Instance();
    // Set before the message goes out, so that its handler can already read it.
    gameplay.restartFromSaveMe = true;
    gameplay.Owner().Send(MessageOf(buttonType), seconds);
    // The flag has to be read before the next line clears it. The first save-me leaves the counter
    // at 0, so the second is offered at costs[0]; buying that one counts, and the third costs
    // costs[1].
    if (!gameplay.FirstTimeSaveMeShown() && parent) parent->GetComponent<UISaveMePopup>()->CountDiamondSaveMe();
    gameplay.SetFirstTimeSaveMeShown(false);
}

void UISaveMeItem::OpenCurrencyPopup() const {
    const Ref<UIPopup> shop = UIManager::Instance()->FindPopup("CurrencyPopup");
    if (!shop) return;
    UIManager::Instance()->PushPopup(*shop, true);
    using enum config::ShopPopupTypes;
    shop->Owner().Send("Initialize", currentCurrency == CurrencyType::FirstCurrency ? Money : Diamonds);
}
