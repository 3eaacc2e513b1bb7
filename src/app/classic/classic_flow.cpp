/*
 * Shows the classic screens one at a time and carries a run from loading to payout. Screens change
 * through Show, which keeps the current one in page, the app's page state and the camera in step.
 * OnFrame compares that page with the controller's state: Racing without the run page starts
 * GoSequence, and Offgame with the run page still up leads to FinishRun. Loading is a task that
 * waits for the new place with no page shown. The run's coins gather in runCoins and reach the
 * profile in LeaveRun, which both finishing and restarting pass through.
 */
#include "app/classic/classic_flow.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_currency_popup.h"
#include "menus/garage/ui_garage_page.h"
#include "menus/garage/ui_in_app_page.h"
#include "menus/garage/ui_start_page.h"
#include "menus/garage/ui_trucks_page.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/wallet.h"
#include "progression/missions/driver_mission.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_page.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_ingame_page.h"
#include "ui/hud/ui_root.h"

using engine::Ref;
using garage::Profile;
using States = QuorvelGameplay::GameplayStates;

ENGINE_TYPE(ClassicFlow);

namespace {

constexpr float kReadySeconds = 1.5f;

// Dereferences the instance unchecked, so the controller has to exist before anything here runs.
QuorvelGameplay& Gameplay() {
    return *QuorvelGameplay::Instance();
}

/// The controller announces no load, but it is without a place from the frame after the request until the end.
engine::Task PlaceLoaded() {
    // The wait comes before the test, because in the frame of the request the old place may still
    // be set, and testing first would end the wait at once.
    do {
        co_await engine::NextFrame();
    } while (!Gameplay().EnvironmentSceneGo);
    co_await engine::NextFrame();
}

/// Where the words of the run rise: above the road ahead.
constexpr engine::Vec3 kRunAnnouncementPlace = engine::kUp;
/// Where the coins of a run rise as the garage comes back: beneath the middle of its car, as its hint stands, and clear
/// of the buttons below.
constexpr engine::Vec3 kGarageAnnouncementPlace{2, -1.35f, 0};

// If the manager gives no flyer, the words are dropped and the flow goes on.
void Announce(const std::string& text, engine::Vec3 place = kRunAnnouncementPlace) {
    const Ref<UIFlyer> flyer = UIManager::Instance()->PlayFlyer("SimpleFlyer", place);
    if (flyer) flyer->Owner().GetComponentInChildren<UITextField>()->SetText(text);
}

}  // namespace

void ClassicFlow::Describe(engine::TypeBuilder<ClassicFlow>& type) {
    using Self = ClassicFlow;
    type.Field("startPage", &Self::startPage)
        .Field("garagePage", &Self::garagePage)
        .Field("trucks", &Self::trucks)
        .Field("boosters", &Self::boosters)
        .Field("runPage", &Self::runPage)
        .Field("shop", &Self::shop)
        .Field("topBar", &Self::topBar)
        .Field("showroomLayers", &Self::showroomLayers)
        .Field("flyer", &Self::flyer)
        .Field("runCoins", &Self::runCoins)
        .Field("onPlaceLoaded", &Self::onPlaceLoaded)
        .Field("onGo", &Self::onGo)
        .Field("onRunLeft", &Self::onRunLeft)
        .Field("onPlayRefused", &Self::onPlayRefused)
        .Method("OnTierChosen", &Self::OnTierChosen)
        .Method("Play", &Self::Play)
        .Method("Restart", &Self::Restart)
        .Method("ShowStart", &Self::ShowStart)
        .Method("ShowGarage", &Self::ShowGarage)
        .Method("ShowTrucks", &Self::ShowTrucks)
        .Method("OpenShop", &Self::OpenShop)
        .Method("GoBack", &Self::GoBack);
}

// The camera's mask and tilt are copied before any page is shown, since Show overwrites both for
// the garages and needs these values to return to the road.
void ClassicFlow::OnFirstFrame() {
    const engine::Camera& camera = *Gameplay().MainCamera();
    roadView = {camera.cullingMask, camera.tilt};
    UIManager::Instance()->RegisterFlyerPrefab(*flyer);
    StartTask(Launch());
}

// The start page waits for the first place, as ShowStart readies a session on it.
engine::Task ClassicFlow::Launch() {
    Gameplay().LoadNewLevel(true);
    co_await PlaceLoaded();
    ShowStart();
}

// GoSequence shows the run page before its first wait, and from then on the other two branches
// apply, so one race starts one sequence. It is started under a name so that LeaveRun can stop it.
void ClassicFlow::OnFrame() {
    ReadKeys();
    const States state = Gameplay().GameState();
    if (!Showing(runPage)) {
        if (state == States::Racing) StartTask(GoSequence(), "GoSequence");
    } else if (state == States::Offgame) {
        FinishRun();
    } else {
        UpdateHud();
    }
    // Worked out after the page changes above, so it fits this frame's page. While a place loads,
    // page is empty and the bar hides, unless the shop is open.
    topBar->SetActive(shop->Owner().IsActive() || (page && !Showing(runPage)));
}

// Escape is handled before the popup test because GoBack is what closes popups; the other keys
// must not reach a page that lies behind one.
void ClassicFlow::ReadKeys() {
    using engine::Key;
    const auto& input = engine::Input();
    if (input.KeyPressed(Key::Escape)) return GoBack();
    if (UIManager::Instance()->FrontPopup()) return;
    if (Showing(garagePage) || Showing(trucks)) {
        if (input.KeyPressed(Key::Left)) page->Owner().Send("SwapCarFromKeyboard", -1);
        if (input.KeyPressed(Key::Right)) page->Owner().Send("SwapCarFromKeyboard", 1);
    }
    // Space stands for the play button of the page shown, so on the boosters page it obeys that
    // button's disabled state.
    if (!input.KeyPressed(Key::Space)) return;
    if (Showing(garagePage)) {
        Play();
    } else if (Showing(boosters) && boosters->PlayButton->State() != UIButton::StateType::Disabled) {
        boosters->Owner().Send("OnSpacePressed");
    }
}

// Pages

void ClassicFlow::Show(Ref<engine::Component> next, Page state) {
    // The old screen's exit event runs when page already holds the next one but the app's state is
    // still the old one. Each screen passed in needs a UIPage on its object, as it is used
    // unchecked on leaving. Showing the current screen again switches it off and on.
    if (const Ref<engine::Component> left = std::exchange(page, next)) {
        const Ref<UIPage> frame = left->GetComponent<UIPage>();
        frame->onExit.Invoke(frame);
        left->Owner().SetActive(false);
    }
    // Set before the next screen is activated, so that whatever it does on waking reads its own
    // state.
    HorribleHelper::SetCurrentState(state);
    // The showroom view names only its layers and so has a tilt of 0. Every other case, an empty
    // page included, gets the road view back.
    const View view = Showing(garagePage) || Showing(trucks) ? View{showroomLayers} : roadView;
    Gameplay().MainCamera()->cullingMask = view.layers;
    Gameplay().MainCamera()->tilt = view.tilt;
    if (next) next->Owner().SetActive(true);
}

// The old page is left first, so its exit handlers run before the session is readied and can't
// disturb it. The garage page does this work without being shown.
void ClassicFlow::ShowStart() {
    Show({}, Page::OtherPage);
    garagePage->ReadySession();  // A car cruises behind the cards.
    Show(startPage, Page::StartPage);
}

// The state changes first: were it still Racing with the garage shown, OnFrame would take that for
// a new race and start GoSequence.
void ClassicFlow::ShowGarage() {
    Gameplay().ChangeState(States::Offgame);
    Show(garagePage, Page::GaragePage);
}

void ClassicFlow::ShowTrucks() {
    Show(trucks, Page::TruckPage);
}

// A shop that is already open is not stacked twice, but it still turns to the list asked for.
void ClassicFlow::OpenShop(config::ShopPopupTypes list) {
    UIPopup& popup = *shop->GetComponent<UIPopup>();
    if (!UIManager::Instance()->IsPopupInStack(popup)) UIManager::Instance()->PushPopup(popup, true);
    shop->Initialize(list);
}

// The front popup takes the key before any page does. On the start page, or while no page is
// shown, nothing happens.
void ClassicFlow::GoBack() {
    if (const Ref<UIPopup> popup = UIManager::Instance()->FrontPopup()) {
        popup->Owner().Send("OnBackButtonAction");
    } else if (Showing(runPage)) {
        runPage->OnBackButtonAction();
    } else if (Showing(garagePage)) {
        ShowStart();
    } else if (Showing(trucks) || Showing(boosters)) {
        ShowGarage();
    }
}

// Into a run

void ClassicFlow::OnTierChosen() {
    // A first-time player skips the garage and goes straight to the road, so the start page is the
    // one told when the level has loaded.
    if (Profile().FirstTimePlaying()) {
        StartTask(LoadRun(false));
    } else {
        ShowGarage();
    }
}

// An empty tank opens the shop unless a fuel freeze is active: with 0 fuel and a freeze, play goes
// on. The garage's own release handler runs before CanPlay is asked, and a refusal there starts no
// load.
void ClassicFlow::Play() {
    const QuorvelFuelManager& tank = *QuorvelFuelManager::Instance();
    if (tank.Fuel() < 1 && !tank.IsFuelFreezeActive()) return OpenShop(config::ShopPopupTypes::Fuel);
    garagePage->Signal_OnPlayRelease({});
    if (!garagePage->CanPlay()) return onPlayRefused.Invoke();
    StartTask(LoadRun(true));
}

// Requests no place itself, only waits for one. The page that began the run must have asked
// already, or the wait ends with the place that is there.
engine::Task ClassicFlow::LoadRun(bool fromGarage) {
    Show({}, Page::OtherPage);
    UIRoot::Instance()->ShowLoadingPopup();
    co_await PlaceLoaded();
    UIRoot::Instance()->HideLoadingPopup();
    onPlaceLoaded.Invoke();
    if (fromGarage) {
        garagePage->LevelLoaded();
    } else {
        startPage->LevelLoaded();
    }
    // Show set OtherPage above, so InAppPage here means that the state has changed since.
    // Otherwise no page comes up until the controller is Racing and OnFrame starts GoSequence.
    if (HorribleHelper::CurrentState() == Page::InAppPage) Show(boosters, Page::InAppPage);
}

// The coins and the mission flag are reset before the run page appears, so its first update
// doesn't work with the last run's values.
engine::Task ClassicFlow::GoSequence() {
    runCoins->Set(0);
    missionAnnounced = false;
    Show(runPage, Page::IngamePage);
    Gameplay().StartGoSequence();
    Announce(garage::Translate("item_ready"));
    co_await engine::Seconds(kReadySeconds);
    Announce(garage::Translate("item_go"));
    onGo.Invoke();
}

void ClassicFlow::UpdateHud() {
    // The controller counts the coins on the road, and the wallet those for crashes and combos as well.
    if (Gameplay().CoinsCollected() != runCoins->Get()) Gameplay().SetCoinsCollected(runCoins->Get());
    // The exchange stores the new count while comparing the old: with 4 shown and 5 in the wallet
    // it yields 4, the text is rewritten, and the next frame finds 5 on both sides.
    if (std::exchange(shownCoins, runCoins->Get()) != runCoins->Get()) runPage->UpdateIngameCoinsText();
    const missions::DriverMission* mission = hud::CurrentMission();
    // The flag is touched only once the mission has passed, as the conditions before it cut the
    // test short. The animation therefore starts once a run.
    if (mission && mission->IsPassed() && !std::exchange(missionAnnounced, true))
        runPage->StartMissionPassedAnimation();
}

// Out of a run

void ClassicFlow::LeaveRun() {
    // A player may quit between the two announcements; without this, the second would rise over
    // the garage.
    StopTasks("GoSequence");
    UIRoot::Instance()->StopTasks("DelaySequence");
    // A lesson that was open when the player quit still holds its pause.
    while (TimeManager::Master().IsPaused()) TimeManager::Master().Resume();
    Profile().SetBestMeters(UISharedData::Find()->InterfaceDistance());
    // Paid before the wallet is emptied, as the other order would pay 0. Emptying it also means
    // that leaving twice pays once.
    Profile().IncrementCurrency(config::CurrencyType::FirstCurrency, runCoins->Get());
    runCoins->Set(0);
    Show({}, Page::OtherPage);
    onRunLeft.Invoke();
}

void ClassicFlow::FinishRun() {
    // Read before LeaveRun sets the wallet to 0. A run without coins announces nothing, and
    // exactly 1 takes the singular word.
    if (const int coins = runCoins->Get(); coins > 0) {
        Announce(fmt::format("+{} {}", UIRoot::FormatTextNumber(coins),
                             garage::Translate(coins == 1 ? "one_coin" : "coins")),
                 kGarageAnnouncementPlace);
    }
    LeaveRun();
    if (UIRoot::Instance()->CheckForSpecialVehicleUnlockedPopup()) {
        ShowTrucks();
    } else {
        ShowGarage();
    }
}

// With the state at Offgame, OnFrame finishes the run instead. Otherwise the run so far is paid
// like any other, without the announcement, before the garage page starts the next session.
void ClassicFlow::Restart() {
    // Without fuel, the pause popup has quit instead.
    if (Gameplay().GameState() == States::Offgame) return;
    LeaveRun();
    garagePage->RestartSession();
    if (HorribleHelper::CurrentState() == Page::InAppPage) Show(boosters, Page::InAppPage);
}
