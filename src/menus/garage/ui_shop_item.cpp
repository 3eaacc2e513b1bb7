/*
 * Runs one slot of the booster shop: it shows what is for sale, takes the press, buys the booster
 * and equips it. A page must call `Link` first, since whatever goes through `Linked` fails without
 * a booster. A press leads to `TryToBuy`, which buys outright or asks for a video, and both ways
 * meet in `OnBoosterPurchase`. No purchase state is kept in the slot: whether it looks bought or
 * equipped is read back from which child objects are active.
 */
#include "menus/garage/ui_shop_item.h"

#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "menus/garage/garage_support.h"
#include "run/control/quorvel_gameplay.h"
#include "services/adverts/quorvel_coins_service.h"
#include "services/adverts/quorvel_days_counter_for_advertising.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"

using config::BoosterType;
using engine::SceneObject;
using namespace garage;

ENGINE_TYPE(UIShopItem);

void UIShopItem::Describe(engine::TypeBuilder<UIShopItem>& type) {
    using Self = UIShopItem;
    type.Method("Disable", &Self::Disable)
        .Method("Enable", &Self::Enable)
        .Method("UpdateButtonText", &Self::UpdateButtonText)
        .Method("EquipAndUpdateInAppButton", &Self::EquipAndUpdateInAppButton)
        .Method("Signal_OnItemPressed", &Self::Signal_OnItemPressed)
        .Method("Signal_OnMoreReleased", &Self::Signal_OnMoreReleased)
        .Method("Signal_OnMoreOver", &Self::Signal_OnMoreOver)
        .Method("Signal_OnMoreOut", &Self::Signal_OnMoreOut)
        .Method("Signal_OnInfoReleased", &Self::Signal_OnInfoReleased)
        .Method("GivePrize", &Self::GivePrize);
}

bool UIShopItem::IsPack(BoosterType type) {
    return type == BoosterType::SurprisePack || type == BoosterType::MultiplePack;
}

bool UIShopItem::ShouldOfferVideoAdForBooster(BoosterType type) {
    if (type != BoosterType::SurprisePack) return false;
    const auto videos = QuorvelCoinsService::Instance();
    return videos && videos->IsBoosterVideoAvailable();
}

// The coins service must exist by now; `ShouldOfferVideoAdForBooster` has checked that before
// `TryToBuy` comes here. `onEnd` also hears of a failure, and it runs before the video is counted.
void UIShopItem::WatchBoosterVideo(std::function<void(bool)> onEnd) {
    QuorvelCoinsService::Instance()->WatchVideoForCallback([onEnd = std::move(onEnd)](bool success) {
        onEnd(success);
        const auto days = QuorvelDaysCounterForAdvertising::Instance();
        if (success && days) days->OnVideoAdShown(QuorvelCoinsService::VideoType::Booster);
    });
}

void UIShopItem::OnCreate() {
    Write(Owner(), "FxSoldOut/SoldOut", Translate("item_purchased"));
    // Passing the button's own state leaves it as the scene has it, so that only the selection
    // marks are cleared.
    ResetLook(BuyButton().IsActiveSelf());
    engine::ParticleSystem& stars = Child<engine::ParticleSystem>(Owner(), "FxStars");
    stars.Clear();
    stars.Stop();
}

void UIShopItem::OnEnable() {
    // A banner left on by an earlier purchase would otherwise be there again when the slot comes
    // back.
    Show(Owner(), "FxSoldOut", false);
}

// Looks the record up at each call, with `Count` standing for no booster. Don't keep the pointer
// across a load.
UIShopItem::Booster* UIShopItem::boosterRef() const {
    return boosterType == BoosterType::Count ? nullptr : QuorvelBooster::Instance()->GetBoosterById(boosterType);
}

UIShopItem::Booster& UIShopItem::Linked() const {
    Booster* booster = boosterRef();
    if (!booster) engine::Fail("{} has been given no booster", Path());
    return *booster;
}

// The link runs both ways: the slot keeps the type, and the record keeps a pointer to the slot.
void UIShopItem::Link(Booster& booster) {
    boosterType = booster.type;
    booster.shopItemComp = this;
}

// The look

SceneObject& UIShopItem::BuyButton() const {
    return Child(Owner(), "BuyBoosterButton");
}

bool UIShopItem::IsSelected() const {
    return Child(Owner(), "Background_active").IsActiveSelf();
}

// Asks for the button's own flag, so a hidden page does not make its slots look purchased.
bool UIShopItem::IsPurchased() const {
    return !BuyButton().IsActiveSelf();
}

void UIShopItem::ResetLook(bool forSale) {
    BuyButton().SetActive(forSale);
    for (const char* mark : {"Background_random_selection", "Background_active", "bg_selection_prize"})
        Show(Owner(), mark, false);
}

void UIShopItem::ShowIcon() const {
    // The type's number is the position in this list: type 0 shows Icon6 and type 3 shows Icon3. A
    // type past the eighth name makes `at` throw.
    constexpr std::array kIcons{"Icon6", "Icon8", "Icon5", "Icon3", "Icon7", "Icon4", "Icon2", "Icon1"};  // By type.
    for (const ObjectRef& icon : Child(Owner(), "Item/Icons").Children()) {
        icon->SetActive(icon->Name() == kIcons.at(static_cast<std::size_t>(boosterType)));
    }
}

void UIShopItem::UpdateButtonText() {
    const auto gameplay = QuorvelGameplay::Instance();
    // Without a gameplay, or while it is still in its Start state, the label stays as it is.
    if (!gameplay || gameplay->GameState() == QuorvelGameplay::GameplayStates::Start) return;
    Child<UITextField>(BuyButton(), "tfTextfield").resizeButton = false;
    const PriceData& price = Linked().priceData;
    if (!ShouldOfferVideoAdForBooster(boosterType))
        return ShowPrice(BuyButton(), engine::TruncateToInt(price.Price()), price.Currency());
    // A video has no price, so neither currency icon may stand beside the label.
    Show(BuyButton(), "coin", false);
    Show(BuyButton(), "diamond", false);
    Write(BuyButton(), "tfTextfield", Translate("btVideo"));
}

void UIShopItem::UpdateInAppButton() {
    Show(Owner(), "Background_normal", !Linked().equipped);
    Show(Owner(), "Background_active", Linked().equipped);
}

void UIShopItem::EquipAndUpdateInAppButton() {
    const Booster& booster = Linked();
    // An ordinary booster follows `equipped` in both directions. A pack is left alone until it has
    // been used, and then looks normal but can't be bought.
    if (!IsPack(booster.type)) {
        UpdateInAppButton();
        BuyButton().SetActive(!booster.equipped);
    } else if (booster.used) {
        Show(Owner(), "Background_normal", true);
        Show(Owner(), "Background_active", false);
        BuyButton().SetActive(false);
    }
    if (booster.type == BoosterType::SpecialCar && booster.equipped) Show(Owner(), "bg_selection_prize", false);
}

// Presses

void UIShopItem::Signal_OnItemPressed() {
    // The large button can still be pressed when the buy button is gone; this check makes such a
    // press do nothing.
    if (BuyButton().IsActive()) TryToBuy();
}

void UIShopItem::Signal_OnMoreOver() {
    BuyButton().GetComponent<UIButton>()->SetState(UIButton::StateType::Pressed);
}

void UIShopItem::Signal_OnMoreOut() {
    BuyButton().GetComponent<UIButton>()->SetState(UIButton::StateType::Normal);
}

void UIShopItem::Signal_OnInfoReleased() {
    PlayClick();
    const auto popup = UIManager::Instance()->FrontPopup();
    if (!popup) return engine::LogError("{}: no popup is open to describe the booster in", Path());
    Write(popup->Owner(), "content/popupTitle", Linked().displayedName);
    Write(popup->Owner(), "content/popupTextField", Linked().description);
}

// Buying

void UIShopItem::TryToBuy() {
    PlayClick();
    if (!ShouldOfferVideoAdForBooster(boosterType)) return OnBoosterPurchase(Linked().TryBuying(1, false));
    // The slot may be destroyed before the video ends, so the callback holds a reference that it
    // can test, not a bare `this`.
    WatchBoosterVideo([item = engine::Ref<UIShopItem>(this)](bool success) {
        if (!item) return;
        if (success) item->OnBoosterPurchase(item->Linked().TryBuying(1, true));
        item->UpdateButtonText();
    });
    // Runs at once, without waiting for the video. The callback refreshes the label again at the
    // end, after a failure too.
    UpdateButtonText();
}

// True only when this very call did the equipping, which keeps `OnBoosterPurchase` from playing
// its effects for a booster already equipped.
bool UIShopItem::Equip(bool bought) {
    if (!bought || Linked().equipped) return false;
    Linked().TryEquipping();
    BuyButton().SetActive(false);
    return true;
}

void UIShopItem::OnBoosterPurchase(bool bought) {
    if (!Equip(bought)) return;
    UpdateInAppButton();
    Child<engine::ParticleSystem>(Owner(), "FxStars").Play();
    engine::ClipPlayer& banner = Child<engine::ClipPlayer>(Owner(), "FxSoldOut");
    Reshow(banner.Owner());
    // The clip depends on the slot's side: an x of 1.2 plays SoldOutLeft@, while -1.2 or exactly 0
    // plays SoldOutRight@.
    banner.Play(Owner().LocalPosition().x > 0 ? engine::Name("SoldOutLeft@") : engine::Name("SoldOutRight@"));
}

// Unlike `OnBoosterPurchase`, this plays the stars whatever `Equip` answers, and shows no banner.
void UIShopItem::GivePrize() {
    if (const auto sounds = QuorvelInterfaceSounds::Instance()) sounds->WheelCoinOrDiamonds();
    Equip(Linked().TryBuying(1, true, true));
    Child<engine::ParticleSystem>(Owner(), "FxStars").Play();
}
