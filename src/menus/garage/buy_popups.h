#pragma once

#include <string>

#include "data/profile/player_persistent_data.h"
#include "data/truck_types.h"
#include "engine/scene/component.h"

class UIButton;
class UITextField;

/// The panel beside the special vehicles: a name, a description, and either how to get the vehicle or its duration.
/// It only shows; `UITrucksPage` does the buying.
class UIBuyPopup : public engine::Component {
public:
    static constexpr int kMaxLevel = 10;

    static void Describe(engine::TypeBuilder<UIBuyPopup>& type);

    void OnFirstFrame() override;
    void UpdatePopupStatus();
    void FillDurationBar(int value, int minValue, int maxValue, bool forceEmpty);

    TruckCargo specialCarIndex = TruckCargo::Bigfoot;
    engine::Ref<engine::SceneObject> truckRef;
    engine::Ref<UITextField> MaxedOutText;  ///< Optional.
};

/// Asks whether to buy a car. What yes and no lead to is wired to their buttons.
class UIBuyConfirmPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIBuyConfirmPopup>& type);

    void OnEnable() override;
    void Initialize(const PlayerPersistentData::PlayerData& playerData);
    /// Centres the price with its icon.
    void OnResizeDone();
    void Signal_OnCancelRelease();
    void OnBackButtonAction();

    engine::Ref<UITextField> tfOk, tfNo, tfCost, tfText;
    engine::Ref<engine::SceneObject> diamondIcon, coinIcon;
};

/// Congratulates on a purchase, and offers to share it. With no network to post to, the post is only logged.
class UIBuyFeedbackPopup : public engine::Component {
public:
    enum class ItemBought { Car, ParkingLot, SpecialUnlock, Other };

    static void Describe(engine::TypeBuilder<UIBuyFeedbackPopup>& type);

    void OnCreate() override;
    void OnEnable() override;
    void SetPopupText(const std::string& title, const std::string& descr);
    void SetBoughtItem(ItemBought item) { itemBougth = item; }
    void SetFeedItemName(const std::string& itemName) { feedItemName = itemName; }
    /// Without it, the OK button moves to the middle.
    void SetShareButtonVisibility(bool visible);
    void Signal_OnResumeButtonRelease();
    void Signal_OnShareRelease();
    void SuccessCallback(bool success);
    void SendFBMessage() const;
    void OnBackButtonAction();
    void OnResizeDone();

    engine::Ref<UITextField> descriptionText, titleText, okButtonText, shareButtonText;
    engine::Ref<engine::SceneObject> FBIcon, FBIconGhost;

private:
    engine::Ref<UIButton> okButton, shareButton;
    ItemBought itemBougth = ItemBought::Car;
    std::string feedItemName;
    float defaultOkButtonXPos = 0;
};
