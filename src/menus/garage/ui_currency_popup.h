#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/scene/component.h"

class UIButton;
class UITextField;

/// One pack of the currency popup.
class UICurrencyShopItem : public engine::Component {
public:
    using ShopPopupTypes = config::ShopPopupTypes;

    static void Describe(engine::TypeBuilder<UICurrencyShopItem>& type);

    void OnFrame() override;
    void FindObjects();
    void SetItemType(ShopPopupTypes type);
    void SetType(ShopPopupTypes curr, bool showDiamondIcon);
    /// `discount` is the percentage that the pack gives beyond the base pack's rate.
    void SetTypeText(const std::string& quantity, const std::string& price, ShopPopupTypes shopType, float discount);
    void SetQuantityText(const std::string& quantity, float discount, ShopPopupTypes shopType);
    void SetPriceText(const std::string& price);
    /// Only an item with a child "Background_ice" can sell the freeze.
    void SetFreezeState(bool active);
    void ActivateBestTag(bool active);
    void ActivateSpecialOffer(bool active);
    void EnableButton();
    void DisableButton();

    engine::Ref<engine::SceneObject> coinIcon, diamondIcon, fuelIcon, background;
    engine::Ref<engine::SceneObject> fuelGroup, fuelFreezeGroup;  ///< Optional.

private:
    void FindObjectsOnce();

    ShopPopupTypes itemType = ShopPopupTypes::Money;
    engine::Ref<UIButton> purchaseButton;
    engine::Ref<UITextField> tfQuantity, tfOldQuantity, tfFuelFreezeTime;
};

/// Sells coins, fuel and the fuel freeze for diamonds, and lists the diamond packs. Push "CurrencyPopup", then send it
/// "Initialize" with the list to show. It must not pause the game.
class UICurrencyPopup : public engine::Component {
public:
    using ShopPopupTypes = config::ShopPopupTypes;
    using ShopOffers = config::ShopOffers;

    static constexpr int kPacks = 6;
    /// The last item gives coins for a video, or sells the freeze.
    static constexpr int freeCoinsIndex = 5;

    static void Describe(engine::TypeBuilder<UICurrencyPopup>& type);

    void OnCreate() override;
    void OnEnable() override;
    void Initialize(ShopPopupTypes popupType);
    /// The button's parent is the item.
    void Signal_OnAddCurrencyRelease(engine::Ref<UIButton> button);
    /// Broadcasts "OnCurrencyPopupClosed" from the UI manager's object.
    void OnExitCurrencyPopup();
    void RefreshVideoButton();
    void ShowFeedbackPopup() const;

    /// For when there is a video, and for when there is none.
    std::vector<engine::Ref<engine::SceneObject>> freeMoneyIcons;

private:
    struct Pack {
        int quantity = 0;
        float price = 0;
    };
    /// The largest first.
    using Packs = std::array<Pack, kPacks>;

    static void ReadPacks(ShopPopupTypes type, Packs& packs);
    const Packs& CurrentPacks() const;
    float ExtraPercent(const Pack& pack) const;
    void FillItem(int index);
    void FillFreeCoins();
    void ShowTags() const;
    void BuyCoins(const Pack& pack) const;
    void BuyFuel(const Pack& pack) const;
    void BuyFreeze(const Pack& pack) const;

    std::array<engine::Ref<UICurrencyShopItem>, kPacks> items;
    Packs moneyPacks{{{10000, 16}, {5000, 15}, {3000, 10}, {2000, 5}, {1000, 2}, {500, 1}}};
    Packs diamondPacks{{{3500, 99.99f}, {1600, 69.99f}, {400, 49.99f}, {150, 35.99f}, {40, 18.99f}, {20, 9.99f}}};
    Packs fuelPacks{{{700, 100}, {250, 30}, {150, 16}, {50, 9}, {20, 3}, {10, 1}}};
    ShopPopupTypes currentPopupType = ShopPopupTypes::Money, lastPopupType = ShopPopupTypes::None;
};
