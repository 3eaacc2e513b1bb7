#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "menus/garage/carousel.h"
#include "progression/economy/unlocking_manager.h"

class UIBuyPopup;
class UIScroller;
class UITextField;

/// The classic garage of the five special vehicles, each on its transform truck. It borrows the main camera, and keeps
/// its vehicles, from `Signal_OnEnter` until `Signal_OnExit`. A `carType` is a `TruckCargo`'s number.
class UITrucksPage : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;
    using SpecialCarData = UnlockingManager::SpecialCarData;

    static void Describe(engine::TypeBuilder<UITrucksPage>& type);
    static void SetLayerRecursively(engine::SceneObject& object, int layer);

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override { lockAnimPlaying = false; }
    void Signal_OnEnter();
    void Signal_OnExit();
    void DeactivateWebArrows();
    void CheckForSpecialTruckAdvise() const;

    // The carousel

    void SelectCar(int iIndex);
    void Signal_OnInvisibleButtonLeftRelease() { TapBeside(-1); }
    void Signal_OnInvisibleButtonRightRelease() { TapBeside(1); }
    void SwapCarFromKeyboard(int index) { TapBeside(index <= 0 ? -1 : 1); }
    /// Tells the buy panel what is chosen.
    void SetupPanel();
    void InitScroller();
    void DestroyScroller();
    /// Loads a truck with that vehicle, to be driven or only shown.
    void ActivatePlayer(engine::SceneObject& vehicle, bool activate, int index, bool locked) const;

    // Buying. What is owned already, not for sale or too dear is ignored.

    void OnBuyPressed(int carType, ObjectRef vehicle);
    void OnBuyAlternativePressed(int carType, ObjectRef vehicle);
    void OnMoreDurationPressed(int carType);
    void SetupLockedPanel(const SpecialCarData& data) const;
    void PlayBarElementEffectTrucks(float x, float y, float z);
    void ClearSteppers();
    void DestroyBarElements();

    std::vector<ObjectRef> specialCarList;
    ObjectRef firemenLightsRef, firemenLightsRefGrey;
    ObjectRef lockItem, buyButtons, buyAlternative, buyNormal, BuyPanelLocked, LockAnimationBump, LockAnimationUnlock;
    engine::Ref<UITextField> OrTextBuyButtons, OrText;
    ObjectRef BarElementAnimPrefab, InfoItem;
    ObjectRef vehicleLayer;  ///< Optional: the vehicles are put on this object's layer.
    float minScale = 0.65f, maxScale = 0.9f;

private:
    void UpdateVehiclesPositionScale() const;
    void TapBeside(int step);
    engine::Task BuyTruckTask(int carType, ObjectRef vehicle);
    void UnlockTruckInternal(int carType, ObjectRef vehicle);
    void Purchase(int carType, config::CurrencyType currency, int cost, ObjectRef vehicle) const;

    engine::Ref<UIBuyPopup> panel;
    engine::Ref<UIScroller> vehiclesScroller;
    std::vector<ObjectRef> scrollerCarsList;
    ObjectRef idleCarsGroup;  ///< Emptied when the page is left.
    int currentSpecialCarSelected = 0;
    Carousel carousel;
    float backupFOV = 70;
    bool lockAnimPlaying = false;
    std::vector<ObjectRef> m_kElementsEffects;
    int m_eOldCarID = -1;
};
