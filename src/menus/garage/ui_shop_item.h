#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "progression/economy/quorvel_booster.h"

class UIButton;

/// One slot of the booster shop. A press buys its booster and equips it.
class UIShopItem : public engine::Component {
public:
    using Booster = QuorvelBooster::Booster;

    static void Describe(engine::TypeBuilder<UIShopItem>& type);
    static bool IsPack(config::BoosterType type);
    /// Only the surprise pack is ever had for a video.
    static bool ShouldOfferVideoAdForBooster(config::BoosterType type);
    /// Asks for a video, and counts it once it has been watched. `onEnd` may never be called.
    static void WatchBoosterVideo(std::function<void(bool success)> onEnd);

    void OnCreate() override;
    void OnEnable() override;

    /// Null until a page has called `Link`.
    Booster* boosterRef() const;
    void Link(Booster& booster);
    /// The slot looks equipped.
    bool IsSelected() const;
    /// Its buy button is gone.
    bool IsPurchased() const;
    void Disable() { ResetLook(false); }
    void Enable() { ResetLook(true); }
    void ShowIcon() const;
    void UpdateButtonText();
    void UpdateInAppButton();
    void EquipAndUpdateInAppButton();

    /// The large button and the buy button.
    void Signal_OnItemPressed();
    void Signal_OnMoreReleased() { TryToBuy(); }
    /// A finger anywhere on the slot shows on its buy button.
    void Signal_OnMoreOver();
    void Signal_OnMoreOut();
    /// Describes the booster in the popup that is in front.
    void Signal_OnInfoReleased();
    void OnBoosterPurchase(bool bought);
    /// The surprise pack has landed here.
    void GivePrize();

private:
    Booster& Linked() const;
    engine::SceneObject& BuyButton() const;
    void ResetLook(bool forSale);
    void TryToBuy();
    bool Equip(bool bought);

    /// Not the record itself, which the inventory makes anew at each load.
    config::BoosterType boosterType = config::BoosterType::Count;
};
