#pragma once

#include "data/records.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "run/control/horrible_helper.h"

class UICurrencyPopup;
class UIFlyer;
class UIGaragePage;
class UIInAppPage;
class UIIngamePage;
class UIStartPage;
class UITrucksPage;
class Wallet;

/// Leads from one classic page to the next, and through a run: the wait for the place, the go sequence, and paying the
/// run's coins into the profile. The pages start and end races by changing the controller's state, which this follows.
class ClassicFlow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ClassicFlow>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    /// These three follow the page's own handler of the same button, or call it.
    void OnTierChosen();
    void Play();
    void Restart();
    void ShowStart();
    void ShowGarage();
    void ShowTrucks();
    void OpenShop(config::ShopPopupTypes list);
    /// The back key.
    void GoBack();

    engine::Ref<UIStartPage> startPage;
    engine::Ref<UIGaragePage> garagePage;
    engine::Ref<UITrucksPage> trucks;
    engine::Ref<UIInAppPage> boosters;
    engine::Ref<UIIngamePage> runPage;
    engine::Ref<UICurrencyPopup> shop;
    engine::Ref<engine::SceneObject> topBar;  ///< Shown on every page but the run's, and with the shop.
    engine::LayerMask showroomLayers;         ///< All that the camera sees in the two garages.
    engine::Ref<UIFlyer> flyer;               ///< The template of the announcements.
    engine::Ref<Wallet> runCoins;
    engine::Event<> onPlaceLoaded, onGo, onRunLeft;
    engine::Event<> onPlayRefused;  ///< Play was pressed on a car that can't race: for showing what it needs first.

private:
    using Page = HorribleHelper::GameState;

    /// How the camera is set for the road.
    struct View {
        engine::LayerMask layers;
        float tilt = 0;
    };

    engine::Task Launch();
    void ReadKeys();
    void Show(engine::Ref<engine::Component> next, Page state);
    bool Showing(engine::Ref<engine::Component> screen) const { return page == screen; }
    engine::Task LoadRun(bool fromGarage);
    engine::Task GoSequence();
    void UpdateHud();
    void LeaveRun();
    void FinishRun();

    engine::Ref<engine::Component> page;
    View roadView;
    int shownCoins = 0;
    bool missionAnnounced = false;
};
