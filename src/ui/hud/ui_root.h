#pragma once

#include <functional>
#include <string>

#include "core/objects/manager.h"
#include "data/truck_types.h"

/// The steps of a run that the HUD and its popups share: crossing a checkpoint, restarting and quitting. Its object,
/// named "UI", also carries `UISharedData` and outlives scene loads. Every run needs it, whichever HUD is shown; where
/// there is no `UIManager`, what concerns popups and flyers is skipped.
class UIRoot : public Manager<UIRoot> {
public:
    static void Describe(engine::TypeBuilder<UIRoot>& type);

    /// 1234567 gives "1,234,567".
    static std::string FormatTextNumber(int num);

    /// Moves the goal on, thickens the traffic, extends the time, and tells the car, the missions and the sounds.
    void OnCheckpointEnter();
    void OnChangePlayerCar();

    /// Clears the way for a new run, which the button's other targets start. Without fuel it quits instead.
    void RestartFromGame();
    void QuitFromGame();
    /// For buttons on a popup that lies over another: both popups go.
    void Signal_OnRestart();
    void Signal_OnExit();
    /// Opens the save-me popup after a moment, with the final camera move.
    engine::Task DelaySequence();

    /// The four tasks end when no exit animation runs any more. Changing the page is up to whoever awaits them.
    void AdvanceToNextPage();
    engine::Task GoToGarage();
    engine::Task GoToSpecialVehiclesPage();
    engine::Task GoToMissionPage();
    engine::Task SkipMissionsPage();

    /// The first locked special vehicle whose level the player has reached.
    TruckCargo SpecialVehicleJustUnlockedByXPPopup() const;
    /// True while there is one, and it has not been announced.
    bool CheckForSpecialVehicleUnlockedPopup() const;
    /// Grants it, and notes that it has been announced.
    void ShowSpecialVehicleUnlockedPopup();

    void ShowLoadingPopup();
    void HideLoadingPopup();
    /// The game has no login of its own, so the callback is only kept.
    void ShowFBLoginSequence(std::function<void(bool)> callback) { successCallbackBackup = std::move(callback); }

    /// Moments of a run that the root is told of, and that need no answer from it.
    void LaunchFlyer(const std::string& /*name*/, const std::string& /*text*/, engine::Vec3, engine::Quat) {}
    void LaunchTimeOutFlyer() {}
    void GoToRewardSequence() {}
    void StopGoingRewardIfNecessary() {}

    void OnCreate() override;

private:
    void FindMissingReferences();

    engine::Ref<engine::SceneObject> gameplayManager, interfaceSounds, player;
    std::function<void(bool)> successCallbackBackup;
};
