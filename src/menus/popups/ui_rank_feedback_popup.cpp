/*
 * Shows the player a reached level and pays out on collect. `Signal_OnShow` resets the card and
 * decides whether there is a gift; `Signal_OnCollectRelease` then takes the gift at once and
 * starts a delay, after which one diamond is paid. If the popup is disabled during that delay,
 * `OnDisable` pays the diamond instead, and a shared flag keeps it from being paid twice. The
 * texts come separately through `SetText`, and sharing goes through a login sequence that calls
 * back into a static method.
 */
#include "menus/popups/ui_rank_feedback_popup.h"

#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "menus/popups/popup_support.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "progression/missions/quorvel_rank_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using namespace popups;
using config::ConsumableType;

namespace {

constexpr std::string_view kShareButton = "content/ShareButton";
// The fade lasts longer than the delay before the diamond: with a gift the payment comes after
// 0.75 of the 1.5 seconds, so the tweens can still be running when the popup goes away.
constexpr float kGiftScale = 1.6f, kGiftGrowSeconds = 0.5f, kGiftFadeSeconds = 1.5f;
constexpr float kPlainDelaySeconds = 0.4f, kGiftDelaySeconds = 0.75f;

// Takes the first unlockable item whose rank level equals the player's current level, and names
// its category rather than the item itself. A category other than `Tier` or `Car` gets the text
// for special vehicles, and a level that unlocks nothing gives an empty string.
std::string UnlockedName() {
    using enum QuorvelRankManager::UnlockableType;
    for (const auto& item : QuorvelRankManager::Instance()->UnlockableItems()) {
        if (item.rankLevel != PlayerPersistentData::Instance()->Level()) continue;
        return Translate(item.category == Tier  ? "tier_unlocked"
                         : item.category == Car ? "car_unlocked"
                                                : "special_vehicles");
    }
    return "";
}

std::string GiftName(ConsumableType type) {
    switch (type) {
        case ConsumableType::GemsPack: return Translate("gems_pack");
        case ConsumableType::CoinsPack: return Translate("coins_pack");
        case ConsumableType::FuelPack: return Translate("fuel_pack");
        case ConsumableType::FreeSpinsPack: return Translate("free_spin_pack");
        case ConsumableType::FuelFreeze: return Translate("fuel_freeze");
        case ConsumableType::Car: return Translate("car_unlocked");
        // Types without a text of their own are described by what the player's level unlocks,
        // which may be nothing and leaves the label empty.
        default: return UnlockedName();
    }
}

}  // namespace

ENGINE_TYPE(UIRankFeedbackPopup);

void UIRankFeedbackPopup::Describe(engine::TypeBuilder<UIRankFeedbackPopup>& type) {
    using Self = UIRankFeedbackPopup;
    type.Field("numText", &Self::numText)
        .Field("youWinText", &Self::youWinText)
        .Field("greatText", &Self::greatText)
        .Field("collectButtonText", &Self::collectButtonText)
        .Field("shareButtonText", &Self::shareButtonText)
        .Field("FBIcon", &Self::FBIcon)
        .Field("FBIconGhost", &Self::FBIconGhost)
        .Field("normalItem", &Self::normalItem)
        .Field("bonusItem", &Self::bonusItem)
        .Field("bonusYouWinText", &Self::bonusYouWinText)
        .Field("bonusRewardText", &Self::bonusRewardText)
        .Field("bonusSprite", &Self::bonusSprite)
        .Method("ActivateSharedButton", &Self::ActivateSharedButton)
        .Method("StartFireworks", &Self::StartFireworks)
        .Method("Signal_OnShow", &Self::Signal_OnShow)
        .Method("Signal_OnExit", &Self::Signal_OnExit)
        .Method("Signal_OnCollectRelease", &Self::Signal_OnCollectRelease)
        .Method("Signal_OnShareRelease", &Self::Signal_OnShareRelease)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

void UIRankFeedbackPopup::OnEnable() {
    collectButtonText->SetText(Translate("collect"));
    shareButtonText->SetText(Translate("share"));
    PrepareShareButton(Child<UIButton>(Owner(), kShareButton), FBIcon, FBIconGhost);
}

// The number arrives as text and is parsed so that it can be formatted like other numbers in the
// interface. If it doesn't parse, the error is logged, `numText` keeps its previous content, and
// the rest of the popup is still set up.
void UIRankFeedbackPopup::SetText(std::string titleText, std::string descrText, const std::string& num,
                                  bool shareActive) const {
    greatText->SetText(std::move(titleText));
    youWinText->SetText(std::move(descrText));
    if (const std::optional<int> number = engine::ParseInt(num)) {
        numText->SetText(UIRoot::FormatTextNumber(*number));
    } else {
        engine::LogError("{} can't show '{}' as a number", Path(), num);
    }
    ActivateSharedButton(shareActive);
}

// The button and its icon are switched together because the icon is a separate object. The ghost
// icon is hidden for either value. Both icons may be unset, hence the checks.
void UIRankFeedbackPopup::ActivateSharedButton(bool value) const {
    ShowChild(Owner(), kShareButton, value);
    if (FBIcon) FBIcon->SetActive(value);
    if (FBIconGhost) FBIconGhost->SetActive(false);
}

void UIRankFeedbackPopup::StartFireworks() const {
    popups::StartFireworks(Owner(), "fireworks");
}

void UIRankFeedbackPopup::setBonusAlpha(float newAlpha) const {
    // Only the alpha changes, so the sprite keeps its tint. Values outside 0 to 1 are clamped, so
    // 1.2 gives 1.
    bonusSprite->color.a = engine::Clamp01(newAlpha);
}

void UIRankFeedbackPopup::Signal_OnShow() {
    pressed = false;
    // Tweens from an earlier collect must end before the scale and alpha are reset. One that was
    // still running would overwrite both on its next update.
    engine::KillTweens(bonusSprite->Owner());
    bonusSprite->Owner().SetLocalScale(engine::Vec3(1));
    setBonusAlpha(1);
    // Brings back the collect button, which the previous collect hid. The button is the parent of
    // its text.
    collectButtonText->Owner().Parent()->SetActive(true);

    const QuorvelConsumableBonusManager& gifts = *QuorvelConsumableBonusManager::Instance();
    const config::ConsumableBonus* gift = gifts.IsConsumableBounsAvailable();
    // A gift of type `None` or `OnlyDiamonds` counts as no gift: the normal card is shown, and
    // collecting doesn't call `TakeConsumableBonusReward`. The single diamond is paid either way.
    isBonusAvailable = gift && gift->type != ConsumableType::None && gift->type != ConsumableType::OnlyDiamonds;
    normalItem->SetActive(!isBonusAvailable);
    bonusItem->SetActive(isBonusAvailable);
    if (!isBonusAvailable) return;
    bonusYouWinText->SetText("");
    bonusRewardText->SetText(GiftName(gift->type));
    bonusSprite->sprite = gifts.GetConsumableSprite(gift->type);
}

void UIRankFeedbackPopup::Signal_OnExit() const {
    ClearFireworks();
}

void UIRankFeedbackPopup::Signal_OnCollectRelease() {
    // The first press sets the flag and goes on; later ones return here until `Signal_OnShow`
    // clears it. Without this, a second press would take the gift again and start another payment.
    if (std::exchange(pressed, true)) return;
    PlayClick();
    collectButtonText->Owner().Parent()->SetActive(false);
    engine::SceneObject& gift = bonusSprite->Owner();
    engine::TweenScale(gift, engine::Vec3(kGiftScale), kGiftGrowSeconds)
        .SetEase(engine::Ease::OutBounce)
        .SetGroup(engine::TweenGroup::Sprites);
    engine::TweenFromTo(gift, 1, 0, kGiftFadeSeconds, [this](float alpha) { setBonusAlpha(alpha); })
        .SetEase(engine::Ease::OutCirc)
        .SetGroup(engine::TweenGroup::Sprites);
    // The gift is granted right away, without waiting for the animation. Only the diamond is
    // delayed.
    if (isBonusAvailable) QuorvelConsumableBonusManager::Instance()->TakeConsumableBonusReward();
    StartTask(CloseDelay(isBonusAvailable ? kGiftDelaySeconds : kPlainDelaySeconds));
}

engine::Task UIRankFeedbackPopup::CloseDelay(float time) {
    // Raised before the wait, so that a popup disabled in the meantime still owes the diamond and
    // `OnDisable` can pay it.
    diamondPending = true;
    co_await engine::Seconds(time);
    PayPendingDiamond();
}

// Called both at the end of the delay and from `OnDisable`. Reading and clearing the flag in one
// step means that whichever comes first pays, and the other finds false and does nothing. It also
// makes disabling the popup harmless when nothing was collected.
void UIRankFeedbackPopup::PayPendingDiamond() {
    if (!std::exchange(diamondPending, false)) return;
    PlayerPersistentData::Instance()->IncrementCurrency(config::CurrencyType::SecondCurrency, 1);
}

void UIRankFeedbackPopup::Signal_OnShareRelease() const {
    PlayClick();
    UIRoot::Instance()->ShowFBLoginSequence(SuccessCallback);
}

// Static, so it depends on no popup instance by the time the login sequence answers. The loading
// popup is hidden on failure too, since it would otherwise stay up.
void UIRankFeedbackPopup::SuccessCallback(bool success) {
    UIRoot::Instance()->HideLoadingPopup();
    if (success) SendFBMessage();
}

void UIRankFeedbackPopup::SendFBMessage() {
    engine::Log("SHARE ON FACEBOOK PRESSED - {}{}", Translate("facebook_feed_share_rank"),
                PlayerPersistentData::Instance()->Level());
}

// Back counts as collecting: it goes through the collect button instead of leaving the popup
// without the reward.
void UIRankFeedbackPopup::OnBackButtonAction() const {
    Release(Child<UIButton>(Owner(), "content/CollectButton"));
}
