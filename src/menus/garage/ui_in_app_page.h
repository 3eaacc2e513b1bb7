#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "progression/economy/quorvel_booster.h"

class UIButton;
class UINewMissionsPanel;
class UIShopItem;
class UITextField;

/// The booster shop, the last page before a run: six boosters, a surprise for a video, and the play button, which takes
/// the fuel. The inventory finds it by its object's name, "InAppPage".
class UIInAppPage : public engine::Component {
public:
    static constexpr float MAX_BLINK_TIMEOUT = 0.5f;  ///< Seconds.

    static void Describe(engine::TypeBuilder<UIInAppPage>& type);

    void OnEnable() override;
    void OnFrame() override;
    void AddShopElements();
    void OnShopEnter();
    /// True when the slot's booster is equipped.
    bool FillData(engine::SceneObject& slot, int slotIndex) const;
    void UpdateFreeBoosterButton(int howManyBought) const;
    void UpdateFreeVideoButtonText() const;
    void UpdateAllButtons() const;

    // The surprise pack: a highlight runs over the slots, slows down, and gives away the one that it stops on.

    void Signal_OnFreeBoosterPressed(engine::Ref<UIButton> button);
    void OnBoosterPurchase(bool bought, QuorvelBooster::Booster& boosterRef, engine::Ref<UIButton> button) const;
    void SpinForSurprisePack();
    /// The only slot still to be had, not counting the last two. Empty when there are more, or none.
    engine::Ref<UIShopItem> FindLeftItem() const;
    void EndSpinForSurprisePack();
    void DisableBoosters(bool active) const;

    /// Starts the race once the screens have stopped moving.
    engine::Task Signal_OnPlayPressed();

    engine::Ref<UIButton> PlayButton;
    engine::Ref<UINewMissionsPanel> missionPanel;
    engine::Ref<UITextField> freeBoosterText, getBoosterText;
    std::vector<engine::Ref<engine::SceneObject>> pageElements;
    engine::Ref<engine::SceneObject> freeBoosterElement;

private:
    void OfferFreeBooster(bool offered) const;
    void GrantSurprisePack(engine::Ref<UIButton> button) const;
    void StepHighlight(float now);
    void EnablePlay(bool enabled) const;

    bool elementsHeveBeenAdded = false;
    std::vector<engine::Ref<UIShopItem>> shopItems;
    bool purchasedRandomPowerup = false, oncePerRun = true, spinning = false;
    float randomSpinTime = 0, randomBlinkTimer = 0, blinkTimeout = 0;
    int currentRandomIndex = 0;
    engine::Ref<UIShopItem> lastItemSelected;
};

/// The shop as a popup, with every booster in a grid and a play button of its own.
class UIInAppPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIInAppPopup>& type);

    void OnCreate() override;
    void OnEnable() override;
    void AddShopElements();
    void FillShopElementData(engine::SceneObject& shopElement, int elementIndex) const;
    void Signal_OnPlayPressed();

    engine::Ref<engine::SceneObject> ShopElementPrefab;
    int numItems = 8;
    float spaceLeftBelow = 0.14f;

private:
    float aspectRatio = 1;
    bool elementsHeveBeenAdded = false;
};
