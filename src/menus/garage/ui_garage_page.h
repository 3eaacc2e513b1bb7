#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/profile/player_persistent_data.h"
#include "engine/scene/component.h"
#include "menus/garage/carousel.h"

class QuorvelEnvironment;
class QuorvelGameplay;
class UIButton;
class UINewMissionsPanel;
class UIScroller;
class UITextField;

/// The classic garage: four tiers of five cars, to choose, buy, upgrade and drive off in. It pays from the classic
/// profile, and borrows the main camera from `Signal_OnEnter` until `Signal_OnExit`.
///
/// Content leaves for a run in this order: `Signal_OnPlayRelease`, `Signal_OnExit`, hiding the page, and `LevelLoaded`
/// once the place is there. A purchase that can't be paid for is ignored.
class UIGaragePage : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;
    using Cars = std::vector<ObjectRef>;
    using CarId = config::CarId;

    static constexpr engine::Vec3 GARAGE_CAM_POS{0.076f, 7.7f, -36.13f};
    static constexpr engine::Vec3 GARAGE_CAM_ROT{32.63f, 0, 0};  ///< Degrees.
    static constexpr float WAIT_TIME = 0.35f;                    ///< Seconds before the mission panel opens.

    static void Describe(engine::TypeBuilder<UIGaragePage>& type);
    /// The car that a prize gave since the last visit.
    static CarId& lastWonCarId();
    /// Switches a car between being driven and standing in the showroom.
    static void ActivatePlayer(ObjectRef playerRef, bool activate);

    void OnCreate() override;
    void OnFrame() override;
    void Signal_OnEnter();
    void Signal_OnExit();
    void ShowLoadingPopup();
    void HideLoadingPopup();
    void DeactivateWebArrows();
    void OnRefreshRentedCars();

    // Tiers

    /// -1 before the first visit.
    int CurrentSetIndex() const { return currentSetIndex; }
    bool IsComingSoonActive(int index) const { return comingSoonActive.at(index); }
    /// Counted from 1.
    void OnLocationReleased(int locationIndex);
    void OnLeftArrowReleased() { StepTier(-1); }
    void OnRightArrowReleased() { StepTier(1); }

    // What the player's level has opened, or soon will

    bool ShowParkingLotPopup() const { return showParkingLotUnlockedPopup; }
    void SetShowParkingLotPopup(bool show) { showParkingLotUnlockedPopup = show; }
    bool ShowUnlockedCarPopup() const { return showCarUnlockedPopup; }
    void SetShowUnlockedCarPopup(bool show) { showCarUnlockedPopup = show; }
    void ShowCarUnlockedPopup() { showCarUnlockedPopup = false; }
    bool CanShowAdvicePopup() const { return canShowReachRankAdvise; }

    // Choosing a car

    void SelectCar(int iIndex);
    /// The button's name ends in the car's number, from 1.
    void Signal_OnCarSelectedChange(engine::Ref<UIButton> button);
    void Signal_OnInvisibleButtonLeftRelease() { TapBeside(-1); }
    void Signal_OnInvisibleButtonRightRelease() { TapBeside(1); }
    void SwapCarFromKeyboard(int index) { TapBeside(index <= 0 ? -1 : 1); }
    /// Unlike the taps, these wrap.
    void OnMoveSelectedCarLeft() { MoveCar(-1); }
    void OnMoveSelectedCarRight() { MoveCar(1); }

    // The panels: ui_garage_page_panels.cpp

    void FillCarInfo(bool carChanged);
    /// "LockedPanel", "InfoPanel" or "PurchasePanel".
    void ActivatePanel(const std::string& panelName, bool active);
    void FillInfoBar(engine::SceneObject& parent, int value, int minValue, int maxValue, bool carOwned, bool locked,
                     bool forceEmpty, float upgradeCost);
    void ClearSteppers();
    void DestroyBarElements();

    // Buying: ui_garage_page_purchases.cpp

    void Signal_OnBuyParkingLotReleased();
    void Signal_OnBuyParkingLotForDiamondsReleased();
    /// A button with "Coins" in its name pays the alternative price, in coins.
    void Signal_OnBuyCarButtonPressed(engine::Ref<UIButton> button);
    void Signal_OnBuyAlternativeCarButtonPressed();
    /// The button's parent is the statistic's bar.
    void Signal_OnStatButtonPressed(engine::Ref<UIButton> button);
    void Signal_OnBuyAllUpgradesReleased();
    void OnCloseConfirmPopupDelayed();

    // Leaving for a run: ui_garage_page_run.cpp

    /// The chosen car is the player's, and its tier is open or the tutorial is about to replace both.
    bool CanPlay() const;
    void Signal_OnPlayRelease(engine::Ref<UIButton> button);
    void OnSpacePressed();
    void StartPlay();
    /// Readies the run for the booster shop; a first run starts at once.
    void LevelLoaded();
    engine::Task StartPlayImmediatly();
    /// Clears the road and puts the last car back on it, waiting for the start.
    void ReadySession();
    /// `ReadySession`, and on to the booster shop; the tutorial starts at once.
    void RestartSession();
    void ResetStartSequence();

    Cars Cars_EU, Cars_JP, Cars_NY, Cars_USA;
    engine::Ref<UIScroller> Cars_EU_Scroller, Cars_JP_Scroller, Cars_NY_Scroller, Cars_USA_Scroller;
    engine::Ref<UINewMissionsPanel> missionPanel;
    ObjectRef gameLight, garageLight;
    std::vector<ObjectRef> comingSoonObjects;
    engine::Ref<UITextField> buyCarText, unlockCarText;
    ObjectRef LockAnimationBump, LockAnimationUnlock, StarObject;
    ObjectRef BarElementAnimPrefab;
    float minScale = 0.65f, maxScale = 1.05f;
    float scrollerOffset = 0.65f;  ///< Where the chosen car stands, as a share of the screen's width.
    int allUpgradesCost = 0;       ///< Coins.
    ObjectRef buyAllOffer;         ///< Optional. Has a "PurchaseButton", and shows while that is the cheaper way.

private:
    using Record = PlayerPersistentData::PlayerData;
    using Currency = config::CurrencyType;

    /// The player's own choice, while the tutorial drives the first car.
    struct Choice {
        int tier = 0, firstTierCar = 0;
    };

    static constexpr int maxCarSetsNumber = PlayerPersistentData::kTierCount;
    static constexpr int infoBarNum = 4;

    static Record& RecordOf(const engine::SceneObject& car);
    const Cars& CarsOf(int tier) const;
    engine::Ref<UIScroller> ScrollerOf(int tier) const;
    int& SelectedIndex() const;
    engine::SceneObject& ShownCar() const { return *CarsOf(currentSetIndex).at(SelectedIndex()); }

    void InitializePage();
    void FindParts();
    void FindManagers();
    void RestoreSelection();
    void SaveSelection() const;
    void SetupParkingLot();
    void ShowCars() const;
    void SetGarageTitle() const;
    void ShowTier(int tier);
    void StepTier(int step);
    void UnlockTierByXP();
    void UnlockCarsByXP();
    void CheckForAdvicePopup();
    void OpenMissionPanelSafe();
    void OpenMissionPanel();
    void ScaleCars() const;
    void EaseToSelection() const;
    void MoveCar(int step);
    void TapBeside(int step);

    void FillStatistics(const Record& record, bool levelLocked);
    void FillBuyAllOffer(const Record& record) const;
    void FillThirdCarOffer(const Record& record, bool levelLocked);
    engine::SceneObject& Locker() const;
    void FillLocker();
    void FillTierButtons() const;
    void FillHints(const Record& record) const;
    void ShowLockedPanel(bool active) const;
    void ShowInfoPanel(bool active) const;
    void ShowPurchasePanel(bool active) const;

    void BuyParkingLot(Currency currency, int cost);
    engine::Task LockAnimTask(Currency currency, int cost, CarId carId);
    void UnlockCarInternal(Currency currency, int cost, CarId carId);
    bool CheckForLastCarUnlocked(CarId carId) const;

    void ForceTutorialChoice();

    int currentSetIndex = -1;
    std::vector<std::string> garageTitles;  ///< Empty until the first visit.
    std::vector<float> playerLevelToUnlockTiers, tiersBuyFor;
    std::vector<bool> comingSoonActive;
    Carousel carousel;
    float backupFOV = 70;

    bool showParkingLotUnlockedPopup = false, showCarUnlockedPopup = false, canShowReachRankAdvise = false;
    int garageEnteredTimes = 0;
    bool m_bOpenMission = false;
    float m_fWaitToOpenTimer = 0;

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelEnvironment> environmentManager;
    ObjectRef purchaseCar, purchaseCarLocked, purchaseCarUnlocked, lockedPanel, carStatsGroup, locations;
    ObjectRef comingSoonPanel, parkingLotLocker, parkingLotLockerXP;
    std::array<ObjectRef, infoBarNum> infoBars;
    engine::Ref<UIButton> uiPlayButton, lastButton;
    std::vector<ObjectRef> m_kElementsEffects;
    CarId m_eOldCarID = CarId::None;

    ObjectRef selectedCar, baseParkingLotCar;
    std::optional<Choice> backupChoice;
    std::optional<engine::Vec3> backupSliderPosition;
};
