/*
 * Shows the special vehicles in a carousel, with panels to buy, unlock or upgrade the chosen one.
 * `currentSpecialCarSelected` ties it together: swipes and taps change it, and the panels are
 * filled from it. `Signal_OnEnter` settles the choice, borrows the camera, builds the vehicles and
 * then fills the panels, an order that matters because the panels need the vehicles;
 * `Signal_OnExit` clears them and gives the camera back. In between, `OnFrame` follows the
 * scroller and scales the vehicles. Buying a vehicle checks lock and money again just before
 * paying, since a padlock animation may have run since the press.
 */
#include "menus/garage/ui_trucks_page.h"

#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "menus/garage/buy_popups.h"
#include "menus/garage/garage_support.h"
#include "progression/missions/quorvel_achievements.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/opponent_kinematics.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_shadow.h"
#include "vehicles/special/truck_behaviour.h"

using engine::SceneObject;
using engine::Vec3;
using namespace garage;
using Achievement = QuorvelAchievements::AchievementType;

ENGINE_TYPE(UITrucksPage);

namespace {

constexpr Vec3 kCameraPosition{-0.3544f, 5.8f, -20.165f}, kCameraEuler{18, 0, 0};
constexpr float kSpacing = 5.5f, kDepth = -2, kYawDegrees = 35, kFirstScale = 0.7f;
/// The chosen vehicle stands this far right of the screen's middle, clear of the panel.
constexpr float kSideOffset = 3;
constexpr Vec3 kLockPlace{1.45f, 0, 0}, kBuyButtonsPlace{2.02f, 0.16f, 0};

// A vehicle's place in the carousel is also its `TruckCargo` value. Fails on a number without a
// record, and returns a reference, so callers see later changes to the record.
UnlockingManager::SpecialCarData& DataOf(int carType) {
    auto* data = UnlockingManager::Instance()->GetSpecialCarData(static_cast<TruckCargo>(carType));
    if (!data) engine::Fail("there is no special vehicle {}", carType);
    return *data;
}

bool Is(int index, TruckCargo cargo) {
    return index == static_cast<int>(cargo);
}

}  // namespace

void UITrucksPage::Describe(engine::TypeBuilder<UITrucksPage>& type) {
    using Self = UITrucksPage;
    type.Field("specialCarList", &Self::specialCarList)
        .Field("firemenLightsRef", &Self::firemenLightsRef)
        .Field("firemenLightsRefGrey", &Self::firemenLightsRefGrey)
        .Field("lockItem", &Self::lockItem)
        .Field("buyButtons", &Self::buyButtons)
        .Field("buyAlternative", &Self::buyAlternative)
        .Field("buyNormal", &Self::buyNormal)
        .Field("BuyPanelLocked", &Self::BuyPanelLocked)
        .Field("LockAnimationBump", &Self::LockAnimationBump)
        .Field("LockAnimationUnlock", &Self::LockAnimationUnlock)
        .Field("OrTextBuyButtons", &Self::OrTextBuyButtons)
        .Field("OrText", &Self::OrText)
        .Field("BarElementAnimPrefab", &Self::BarElementAnimPrefab)
        .Field("InfoItem", &Self::InfoItem)
        .Field("minScale", &Self::minScale)
        .Field("maxScale", &Self::maxScale)
        .Field("vehicleLayer", &Self::vehicleLayer);
    type.Method("Signal_OnEnter", &Self::Signal_OnEnter)
        .Method("Signal_OnExit", &Self::Signal_OnExit)
        .Method("DeactivateWebArrows", &Self::DeactivateWebArrows)
        .Method("SelectCar", &Self::SelectCar)
        .Method("Signal_OnInvisibleButtonLeftRelease", &Self::Signal_OnInvisibleButtonLeftRelease)
        .Method("Signal_OnInvisibleButtonRightRelease", &Self::Signal_OnInvisibleButtonRightRelease)
        .Method("SwapCarFromKeyboard", &Self::SwapCarFromKeyboard)
        .Method("SetupPanel", &Self::SetupPanel)
        .Method("OnBuyPressed", &Self::OnBuyPressed)
        .Method("OnBuyAlternativePressed", &Self::OnBuyAlternativePressed)
        .Method("OnMoreDurationPressed", &Self::OnMoreDurationPressed)
        .Method("ClearSteppers", &Self::ClearSteppers)
        .Method("Signal_OnPlayRelease", [](Self&) { PlayClick(); })
        .Method("Signal_OnCarSelectedChange", [](Self&) { PlayClick(); });
    // Messages by these names find a method here, but the page has nothing to do for them.
    for (const std::string_view heardOnly :
         {"HideItemsForTransition", "ShowCars", "FillCarInfo", "OnRefreshRentedCars"})
        type.Method(engine::Name(heardOnly), [](Self&) {});
    // The same purchases, of whichever vehicle is chosen.
    type.Method("BuyChosen",
                [](Self& self) { self.OnBuyPressed(self.currentSpecialCarSelected, self.panel->truckRef); })
        .Method("BuyChosenAlternative",
                [](Self& self) {
                    self.OnBuyAlternativePressed(self.currentSpecialCarSelected, self.panel->truckRef);
                    // `OnBuyAlternativePressed` does not refresh the panels itself, whereas
                    // `OnBuyPressed` does so through `UnlockTruckInternal`.
                    self.SetupPanel();
                })
        .Method("UpgradeChosen", [](Self& self) {
            self.OnMoreDurationPressed(self.currentSpecialCarSelected);
            // The upgrade changes the level and leaves the panels as they were, so they are filled
            // again here.
            self.SetupPanel();
        });
}

void UITrucksPage::SetLayerRecursively(SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (const ObjectRef& child : object.Children()) SetLayerRecursively(*child, layer);
}

// Entering and leaving

void UITrucksPage::OnCreate() {
    panel = Child<UIBuyPopup>(Owner(), "LeftCenterAnchor/InfoPanel/BuyPopup");
    vehiclesScroller = Child<UIScroller>(Owner(), "AnchorCenter/VehiclesScroller");
    vehiclesScroller->maxSpeed = Carousel::kMaxSpeed;
    engine::CreateObject("EnteringCarsGroup");
    // Only this group is kept, because `Signal_OnExit` has to empty it.
    idleCarsGroup = engine::CreateObject("IdleCarsGroup");
    engine::CreateObject("ExitingCarsGroup");
    LockAnimationUnlock->SetActive(false);
    DeactivateWebArrows();
}

void UITrucksPage::Signal_OnEnter() {
    Write(Owner(), "AnchorBottomRight/tfGarageTitle", Translate("special_bottom_descr"));
    Write(OrTextBuyButtons, Translate("or"));
    Write(OrText, Translate("or"));
    Profile().LoadSpecialCarSelection();
    // Wrapped because the saved number is used as an index into the vehicles further on.
    currentSpecialCarSelected = Carousel::Wrap(Profile().SelectedSpecialCar());
    // The returned value must be kept until `Signal_OnExit`, which needs it to give the camera
    // back.
    backupFOV = BorrowCamera(kCameraPosition, kCameraEuler);

    if (UIRoot& root = *UIRoot::Instance(); root.CheckForSpecialVehicleUnlockedPopup()) {
        const int unlocked = static_cast<int>(root.SpecialVehicleJustUnlockedByXPPopup());
        // A number that `Wrap` would change is no place in the carousel; it is ignored and the
        // saved choice stands.
        if (Carousel::Wrap(unlocked) == unlocked) currentSpecialCarSelected = unlocked;
        root.ShowSpecialVehicleUnlockedPopup();
    } else {
        CheckForSpecialTruckAdvise();
    }
    // Comes after the choice is settled, since it scrolls straight to it, and before `SetupPanel`,
    // which takes the chosen vehicle from the list filled here.
    InitScroller();
    SetupPanel();
}

void UITrucksPage::Signal_OnExit() {
    DestroyScroller();
    for (const ObjectRef& vehicle : idleCarsGroup->Children()) engine::Destroy(vehicle);
    Profile().SaveSpecialCarSelection(currentSpecialCarSelected);
    ReturnCamera(backupFOV);
}

void UITrucksPage::OnFrame() {
    // The list is empty before the page is entered and again after it is left, and there is
    // nothing to follow then.
    if (scrollerCarsList.empty()) return;
    // A vehicle reached by scrolling goes through `SelectCar`, which also saves the choice. A tap
    // does not save; that waits for `SelectCar` or for leaving the page.
    if (const auto reached = carousel.Follow(*vehiclesScroller, currentSpecialCarSelected)) SelectCar(*reached);
    UpdateVehiclesPositionScale();
    carousel.CoolDown(TimeManager::Master().DeltaTime());
}

void UITrucksPage::DeactivateWebArrows() {
    HideWebArrows(Owner());
}

// Counts visits while some vehicle is still locked, and stores -1 for good once the waiting time
// is reached. With a wait of 3, a stored 0 goes to 1, 2 and 3, and the next visit finds 3 >= 3 and
// stores -1. A visit that opens with the unlocked popup is not counted.
void UITrucksPage::CheckForSpecialTruckAdvise() const {
    constexpr std::string_view kKey = "cst_advise";
    constexpr int kOver = -1;
    const int visits = EncryptedPlayerPrefs::GetInt(kKey);
    bool anyLocked = false;
    for (int i = 0; i < Carousel::kVehicles; ++i) anyLocked |= DataOf(i).locked;
    if (visits == kOver || !anyLocked) return;
    const bool over = visits >= QuorvelDataLoader::Instance()->GetTimeToWaitToShowTrucksAdvise();
    EncryptedPlayerPrefs::SetInt(kKey, over ? kOver : visits + 1);
}

// The carousel

void UITrucksPage::InitScroller() {
    UIScroller& scroller = *vehiclesScroller;
    scroller.SetSnapSpace({kSpacing, 0});
    scroller.BeginAddElements();
    for (int i = 0; const ObjectRef& model : specialCarList) {
        // Vehicles stand one snap step apart, so number 2 is at x 11 in the scroller's own space
        // before the change to world space.
        Vec3 place = scroller.Owner().PointToWorld({kSpacing * i, 0, kDepth});
        // The Ufo alone stands one world unit further left than its step.
        if (Is(i, TruckCargo::Ufo)) place -= engine::kRight;
        SceneObject& vehicle = *scrollerCarsList.emplace_back(engine::Clone(*model, place, {}));
        // Drops the last character of the model's name and puts the place, counted from 1, in its
        // stead: "Truck0" at place 1 becomes "1_Truck2".
        vehicle.SetName(fmt::format("{}_{}{}", i, model->Name().substr(0, model->Name().size() - 1), i + 1));
        // The firetruck's lock is passed for all of them, which does no harm because
        // `ActivatePlayer` uses it for nothing but the firetruck's lights.
        ActivatePlayer(vehicle, false, i, UnlockingManager::Instance()->IsCarLocked(TruckCargo::Firetruck));
        vehicle.SetEuler({0, kYawDegrees, 0});
        vehicle.SetLocalScale(Vec3(kFirstScale));
        scroller.AddElement(vehicle);
        ++i;
    }
    scroller.EndAddElements();
    // The row moves left to bring later vehicles in, so snaps run from minus the last place up to
    // 0: eight vehicles give -7 to 0. The cast keeps the subtraction signed.
    scroller.snapStartXInterval = 1 - static_cast<int>(scrollerCarsList.size());
    scroller.snapEndXInterval = 0;
    scroller.SetSnapX(-currentSpecialCarSelected);
}

void UITrucksPage::DestroyScroller() {
    // The member list is emptied before the first vehicle goes, so nothing can reach a destroyed
    // one through it. They go at once, ahead of the scroller update below.
    for (const ObjectRef& vehicle : std::exchange(scrollerCarsList, {})) engine::DestroyNow(vehicle);
    // Offset and speed go back to zero, or the next visit would lay out its vehicles on a row
    // still scrolled away.
    vehiclesScroller->SetOffset({});
    vehiclesScroller->SetOffsetVelocity({});
    vehiclesScroller->UpdateScroller(0, false);
}

// Sets up a vehicle for driving or, with `activate` false, for standing in the garage with its
// behaviour, collider, sparks and headlights off. `InitScroller` and `Purchase` both want the
// latter. The truck, collider and kinematics components must be there; the shadow's component may
// be missing.
void UITrucksPage::ActivatePlayer(SceneObject& vehicle, bool activate, int index, bool locked) const {
    TruckBehaviour& truck = *vehicle.GetComponent<TruckBehaviour>();
    truck.SetEnabled(activate);
    vehicle.GetComponent<engine::BoxCollider>()->SetEnabled(activate);
    vehicle.GetComponent<OpponentKinematics>()->SetEnabled(activate);
    for (const char* part : {"Fx_scrape_sparks1", "Fx_scrape_sparks2", "lights_headlights"})
        Show(vehicle.FindChild(part), activate);
    if (const auto shadow = Child(vehicle, "veh_shadow").GetComponent<PlayerShadow>()) {
        shadow->SetEnabled(activate);
        // Only the height comes from the shadow's own setting; x and z stay as the model has them.
        const Vec3 place = shadow->Owner().LocalPosition();
        shadow->Owner().SetLocalPosition({place.x, shadow->shadowVerticalOffset, place.z});
    }
    vehicle.Broadcast("InitializeTruckForGarage", index);

    // The lock picks between grey and normal lights, and only the firetruck gets any. A layout may
    // leave either set out.
    if (const ObjectRef lights = locked ? firemenLightsRefGrey : firemenLightsRef;
        lights && Is(index, TruckCargo::Firetruck)) {
        engine::Clone(*lights, truck.FakeCarTransform());
    }
    // Done last so that the lights cloned just above get the layer too.
    if (vehicleLayer) SetLayerRecursively(vehicle, vehicleLayer->Layer());
}

void UITrucksPage::UpdateVehiclesPositionScale() const {
    for (const ObjectRef& vehicle : scrollerCarsList) {
        // Measures from where the chosen vehicle stands, not from the screen's middle: the side
        // offset is taken off first, so a vehicle 3 units to the right comes out at 0. A viewport
        // x of 0.75 gives 0.25.
        const float offCentre = ViewportX(vehicle->Position() - kSideOffset * engine::kRight) - 0.5f;
        vehicle->SetLocalScale(Vec3(Carousel::ScaleAt(offCentre, minScale, maxScale)));
    }
}

void UITrucksPage::SelectCar(int iIndex) {
    currentSpecialCarSelected = Carousel::Wrap(iIndex);
    // Must follow the change of choice, because it compares the new choice with the last one it
    // saw.
    DestroyBarElements();
    Profile().SaveSpecialCarSelection(currentSpecialCarSelected);
    SetupPanel();
}

void UITrucksPage::TapBeside(int step) {
    // A refused tap changes nothing, neither the choice nor the scroller.
    if (!carousel.AcceptTap(*vehiclesScroller, currentSpecialCarSelected, step)) return;
    currentSpecialCarSelected += step;
    SetupPanel();
    // The choice and the panels have already changed; the row catches up. The sign is turned
    // because later vehicles lie at negative snaps.
    vehiclesScroller->easeToSnapX(-currentSpecialCarSelected);
}

// The panels

void UITrucksPage::SetupPanel() {
    panel->specialCarIndex = static_cast<TruckCargo>(currentSpecialCarSelected);
    // Throws when the vehicles have not been built. The index and the vehicle are both handed over
    // before the popup updates itself from them.
    panel->truckRef = scrollerCarsList.at(currentSpecialCarSelected);
    panel->UpdatePopupStatus();
    SetupLockedPanel(DataOf(currentSpecialCarSelected));
}

void UITrucksPage::SetupLockedPanel(const SpecialCarData& data) const {
    // A locked vehicle is either on sale, with its two offers, or behind the padlock until its
    // level. An unlocked one shows neither.
    const bool onSale = data.locked && data.canBeBought, padlocked = data.locked && !data.canBeBought;
    lockItem->SetActive(padlocked);
    lockItem->SetPosition(kLockPlace);
    buyButtons->SetActive(onSale);
    buyButtons->SetPosition(kBuyButtonsPlace);
    if (onSale) {
        ShowOffer(*buyAlternative, data.alternativeCost, data.alternativeCurrency);
        ShowOffer(*buyNormal, data.cost, data.currency);
    }
    if (!padlocked) return;
    // While the padlock is opening, the panel stays hidden and the animation objects are left
    // alone, so a refresh in the middle can't undo the animation.
    BuyPanelLocked->SetActive(!lockAnimPlaying);
    if (!lockAnimPlaying) {
        LockAnimationBump->SetActive(true);
        LockAnimationUnlock->SetActive(false);
    }
    Write(*BuyPanelLocked, "Star/tfLevelValue", std::to_string(data.unlockAtLevel));
    Write(*BuyPanelLocked, "PurchaseButton/tfTextfield", std::to_string(data.cost));
    ShowCurrency(Child(*BuyPanelLocked, "PurchaseButton"), data.currency);
    Write(*BuyPanelLocked, "PurchaseButtonCoins/tfTextfield", UIRoot::FormatTextNumber(data.alternativeCost));
}

// Buying

void UITrucksPage::OnBuyPressed(int carType, ObjectRef vehicle) {
    PlayClick();
    const SpecialCarData& data = DataOf(carType);
    // Checked before the animation, so that a padlock does not open for a player who can't pay.
    if (!data.locked || !CanPay(data.currency, data.cost)) return;
    BuyPanelLocked->SetActive(false);
    // With the padlock on show the purchase waits for it to open; with the plain offers it goes
    // through at once.
    if (lockItem->IsActive()) {
        StartTask(BuyTruckTask(carType, vehicle));
    } else {
        UnlockTruckInternal(carType, vehicle);
    }
}

void UITrucksPage::OnBuyAlternativePressed(int carType, ObjectRef vehicle) {
    PlayClick();
    Purchase(carType, DataOf(carType).alternativeCurrency, DataOf(carType).alternativeCost, vehicle);
}

engine::Task UITrucksPage::BuyTruckTask(int carType, ObjectRef vehicle) {
    lockAnimPlaying = true;
    co_await OpenPadlock(LockAnimationUnlock, LockAnimationBump);
    // Lowered before the purchase, because the `SetupPanel` at its end would otherwise still keep
    // the locked panel hidden.
    lockAnimPlaying = false;
    UnlockTruckInternal(carType, vehicle);
}

// Buys the vehicle that was pressed, by `carType`, even if another has been chosen during the
// animation. `SetupPanel` then shows whichever is chosen now.
void UITrucksPage::UnlockTruckInternal(int carType, ObjectRef vehicle) {
    Purchase(carType, DataOf(carType).currency, DataOf(carType).cost, vehicle);
    SetupPanel();
}

void UITrucksPage::Purchase(int carType, CurrencyType currency, int cost, ObjectRef vehicle) const {
    const SpecialCarData& data = DataOf(carType);
    // The money may have been spent or the vehicle unlocked since the press. The purchase is then
    // dropped without a word.
    if (!data.locked || !CanPay(currency, cost)) return;
    PayForUnlock(currency, cost, "popup_unlocked_special", QuorvelGameplay::GetCarLocalizedStr(data.type));
    UnlockingManager::Instance()->BuySpecialCar(data.type);
    // Dresses the vehicle again as unlocked, still standing in the garage. An empty reference is
    // allowed and skips this.
    if (vehicle) ActivatePlayer(*vehicle, false, carType, false);
    if (const auto achievements = QuorvelAchievements::Instance())
        achievements->AchievementEvent(Achievement::BUY_SPECIAL_VEHICLE, 1);
    // Saved last, so that the payment and the unlock go into the same save.
    Profile().Save();
}

void UITrucksPage::OnMoreDurationPressed(int carType) {
    PlayClick();
    const SpecialCarData& data = DataOf(carType);
    if (data.level >= UIBuyPopup::kMaxLevel || !CanPay(CurrencyType::FirstCurrency, data.upgradeCost())) return;
    // Taken from the level before the upgrade, which makes it the place of the bar element about
    // to be filled.
    const Vec3 element = NextBarElement(*InfoItem, data.level);
    PlayBarElementEffectTrucks(element.x, element.y, element.z);
    // Paid before the upgrade, so that the cost is still the one that `CanPay` was asked about.
    Profile().BuyItem(CurrencyType::FirstCurrency, data.upgradeCost());
    UnlockingManager::Instance()->UpgradeSpecialCarLevel(data.type);
    const auto achievements = QuorvelAchievements::Instance();
    // `data` refers to the record, so this sees the level after the upgrade. With a limit of 5,
    // only the step from 4 to 5 counts as maxed out.
    if (achievements && data.level == UIBuyPopup::kMaxLevel)
        achievements->AchievementEvent(Achievement::MAX_OUT_SPECIAL_VEHICLE, 1);
    Profile().Save();
}

void UITrucksPage::PlayBarElementEffectTrucks(float x, float y, float z) {
    constexpr Vec3 kElementShape{1.125f, 0.875f, 1};
    if (const auto sounds = QuorvelInterfaceSounds::Instance()) sounds->PlayUnlockSound();
    // The holder is remembered so that `ClearSteppers` can remove the effect early; otherwise it
    // goes by itself after `kBarEffectSeconds`.
    const ObjectRef holder = m_kElementsEffects.emplace_back(engine::CreateObject("BarAnim"));
    holder->SetName(fmt::format("BarAnim{}", holder->InstanceId()));
    holder->SetPosition({x, y, z});
    engine::Clone(*BarElementAnimPrefab, {x, y, z}, {}, holder);
    // Set on the holder, so the clone beneath it is stretched while the prefab keeps its own
    // scale.
    holder->SetLocalScale(kElementShape);
    engine::Destroy(holder, kBarEffectSeconds);
}

void UITrucksPage::ClearSteppers() {
    DestroyEffects(m_kElementsEffects);
}

void UITrucksPage::DestroyBarElements() {
    // Remembers the current choice and clears the effects only if it differs from the last: going
    // from 2 to 4 clears them, and a second call at 4 does nothing.
    if (std::exchange(m_eOldCarID, currentSpecialCarSelected) != currentSpecialCarSelected) ClearSteppers();
}
