#pragma once

#include <vector>

#include "data/records.h"
#include "engine/scene/component.h"

class UISaveMeItem;

/// Offers one way to continue a run whose time is out, until its own countdown ends the run. It counts on the master
/// clock, so its `UIPopup`, named "SaveMePopup", must not pause the game.
class UISaveMePopup : public engine::Component {
public:
    using SaveMeButtonType = config::SaveMeButtonType;

    static void Describe(engine::TypeBuilder<UISaveMePopup>& type);

    void Signal_OnShow();
    void Signal_OnHide() { DestroyAnimatedTexts(); }
    /// These three take a quarter off the countdown, or end the run when less than that is left.
    void Signal_OnGoToOffgame();
    void OnSpacePressed() { Signal_OnGoToOffgame(); }
    void OnBackButtonAction() { SkipPopup(); }

    void ResetSaveMeTimer() { timer = duration; }
    float TimeRemaining() const { return duration > 0 ? timer : 0; }
    float TimePassed() const { return duration - TimeRemaining(); }
    /// Diamonds. The price climbs with each save-me bought for them.
    int CurrentSaveMeCost() const;
    void CountDiamondSaveMe() { ++counter; }
    engine::Ref<UISaveMeItem> CurrentItem() const { return currentItem; }

    void OnLaunchBestMetersFlyer();
    void OnLaunchYourMetersFlyer();
    void DestroyAnimatedTexts();

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    engine::Ref<engine::SceneObject> saveMeItemPrefab, bestObj, metersObj;
    int buttonsNumber = 3;  ///< How many kinds of offer there are, up to 3.
    engine::Vec3 originalPosition;

private:
    struct SaveMeButtonStruct {
        engine::Ref<UISaveMeItem> button;
        SaveMeButtonType type = SaveMeButtonType::HelpingHand;
        int coins = 0, seconds = 0;
    };

    void CreateItem(SaveMeButtonType type);
    void MoveClearOfCar();
    SaveMeButtonType ChooseOffer() const;
    void ShowOffer(const SaveMeButtonStruct& offer);
    void ShowOpponent();
    float ShareLeft() const;
    void ShowTimeLeft();
    void SkipPopup();
    void EndRun();

    std::vector<SaveMeButtonStruct> buttons;
    engine::Ref<UISaveMeItem> currentItem;
    engine::Ref<engine::SceneObject> timeBar, bestMeters, yourMeters;
    float duration = 0, timer = -1;  ///< Seconds.
    std::vector<float> costs;
    int counter = 0;
    bool finalCameraActive = false;
};
