/*
 * Drives the garage page from entering to leaving: it restores the saved choice, applies what the
 * player's level opens, and keeps the scrollers, car sizes and panels in step with that choice.
 * Nearly everything hangs on currentSetIndex, the shown tier, and on the chosen car of each tier,
 * which lives in the profile and is reached through SelectedIndex(). Taps, arrows and scrolling
 * change one of the two and refill the panels, and SaveSelection() stores both. Signal_OnEnter has
 * to run first, because it fills the tables, object references and tier that the other methods
 * rely on. OnFrame then does the repeating work.
 */
#include "menus/garage/ui_garage_page.h"

#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/places.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"
#include "menus/garage/garage_support.h"
#include "menus/popups/ui_new_missions_panel.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "ui/core/button_companions.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/follow_character.h"
#include "vehicles/player/player_kinematics.h"

using engine::Ref;
using engine::SceneObject;
using namespace garage;

ENGINE_TYPE(UIGaragePage);

namespace {

using Self = UIGaragePage;

constexpr std::string_view kAdviceKey = "csc_advise";
// Stored under kAdviceKey in place of a visit count. Once it is there, CheckForAdvicePopup gives
// no more advice.
constexpr int kAdviceOver = -1;
constexpr float kReflectionHeight = 0.8f;

// A type of its own, so that engine::Shared is asked for this one value and not for a bare CarId
// that other code might share.
struct LastWonCar {
    config::CarId id = config::CarId::None;
};

// Names the public fields as text. The text does not follow a renamed member, so the two must be
// changed together. The private references are looked up by path in FindParts instead.
void DescribeFields(engine::TypeBuilder<Self>& type) {
    type.Field("Cars_EU", &Self::Cars_EU)
        .Field("Cars_JP", &Self::Cars_JP)
        .Field("Cars_NY", &Self::Cars_NY)
        .Field("Cars_USA", &Self::Cars_USA)
        .Field("Cars_EU_Scroller", &Self::Cars_EU_Scroller)
        .Field("Cars_JP_Scroller", &Self::Cars_JP_Scroller)
        .Field("Cars_NY_Scroller", &Self::Cars_NY_Scroller)
        .Field("Cars_USA_Scroller", &Self::Cars_USA_Scroller)
        .Field("missionPanel", &Self::missionPanel)
        .Field("gameLight", &Self::gameLight)
        .Field("garageLight", &Self::garageLight)
        .Field("comingSoonObjects", &Self::comingSoonObjects)
        .Field("buyCarText", &Self::buyCarText)
        .Field("unlockCarText", &Self::unlockCarText)
        .Field("LockAnimationBump", &Self::LockAnimationBump)
        .Field("LockAnimationUnlock", &Self::LockAnimationUnlock)
        .Field("StarObject", &Self::StarObject)
        .Field("BarElementAnimPrefab", &Self::BarElementAnimPrefab)
        .Field("minScale", &Self::minScale)
        .Field("maxScale", &Self::maxScale)
        .Field("scrollerOffset", &Self::scrollerOffset)
        .Field("allUpgradesCost", &Self::allUpgradesCost)
        .Field("buyAllOffer", &Self::buyAllOffer);
}

}  // namespace

void UIGaragePage::Describe(engine::TypeBuilder<UIGaragePage>& type) {
    DescribeFields(type);
    type.Method("Signal_OnEnter", &Self::Signal_OnEnter)
        .Method("Signal_OnExit", &Self::Signal_OnExit)
        .Method("ShowLoadingPopup", &Self::ShowLoadingPopup)
        .Method("HideLoadingPopup", &Self::HideLoadingPopup)
        .Method("DeactivateWebArrows", &Self::DeactivateWebArrows)
        .Method("OnRefreshRentedCars", &Self::OnRefreshRentedCars)
        .Method("OnLocationReleased", &Self::OnLocationReleased)
        .Method("OnLeftArrowReleased", &Self::OnLeftArrowReleased)
        .Method("OnRightArrowReleased", &Self::OnRightArrowReleased)
        .Method("ShowCarUnlockedPopup", &Self::ShowCarUnlockedPopup)
        .Method("SelectCar", &Self::SelectCar)
        .Method("Signal_OnCarSelectedChange", &Self::Signal_OnCarSelectedChange)
        .Method("Signal_OnInvisibleButtonLeftRelease", &Self::Signal_OnInvisibleButtonLeftRelease)
        .Method("Signal_OnInvisibleButtonRightRelease", &Self::Signal_OnInvisibleButtonRightRelease)
        .Method("SwapCarFromKeyboard", &Self::SwapCarFromKeyboard)
        .Method("OnMoveSelectedCarLeft", &Self::OnMoveSelectedCarLeft)
        .Method("OnMoveSelectedCarRight", &Self::OnMoveSelectedCarRight)
        .Method("FillCarInfo", &Self::FillCarInfo)
        .Method("ActivatePanel", &Self::ActivatePanel)
        .Method("ClearSteppers", &Self::ClearSteppers);
    type.Method("Signal_OnBuyParkingLotReleased", &Self::Signal_OnBuyParkingLotReleased)
        .Method("Signal_OnBuyParkingLotForDiamondsReleased", &Self::Signal_OnBuyParkingLotForDiamondsReleased)
        .Method("Signal_OnBuyCarButtonPressed", &Self::Signal_OnBuyCarButtonPressed)
        .Method("Signal_OnBuyAlternativeCarButtonPressed", &Self::Signal_OnBuyAlternativeCarButtonPressed)
        .Method("Signal_OnStatButtonPressed", &Self::Signal_OnStatButtonPressed)
        .Method("Signal_OnBuyAllUpgradesReleased", &Self::Signal_OnBuyAllUpgradesReleased)
        .Method("OnCloseConfirmPopupDelayed", &Self::OnCloseConfirmPopupDelayed);
    type.Method("Signal_OnPlayRelease", &Self::Signal_OnPlayRelease)
        .Method("OnSpacePressed", &Self::OnSpacePressed)
        .Method("StartPlay", &Self::StartPlay)
        .Method("LevelLoaded", &Self::LevelLoaded)
        .Method("RestartSession", &Self::RestartSession)
        .Method("ResetStartSequence", &Self::ResetStartSequence);
    // These names get a handler that does nothing, so a message with one of them still finds a
    // method on the page.
    for (const std::string_view heardOnly :
         {"Signal_OnRentCarReleased", "Signal_OnTrucksPageRelease", "Signal_OnFBLoginRelease",
          "Signal_OnCheatXPRelease", "OnCloseConfirmPopup"}) {
        type.Method(engine::Name(heardOnly), [](Self&) {});
    }
}

// Returns a reference, so the same call reads the prize car and sets it; Signal_OnEnter resets it
// to None.
UIGaragePage::CarId& UIGaragePage::lastWonCarId() {
    return engine::Shared<LastWonCar>().id;
}

// The car object must carry a PlayerKinematics, whose carId is the key. The result refers to the
// profile's own record, so writing to it, as UnlockCarsByXP does, changes the profile.
UIGaragePage::Record& UIGaragePage::RecordOf(const SceneObject& car) {
    return Profile().GetPlayerData(car.GetComponent<PlayerKinematics>()->carId);
}

// A tier's number is turned into a place's environment first, so the order of places::kPlaces
// decides which list a tier gets. An environment without a case of its own falls to the EU cars.
const UIGaragePage::Cars& UIGaragePage::CarsOf(int tier) const {
    switch (places::kPlaces.at(static_cast<std::size_t>(tier)).environment) {
        case Environments::Asia: return Cars_JP;
        case Environments::NY: return Cars_NY;
        case Environments::USA: return Cars_USA;
        default: return Cars_EU;
    }
}

// Must keep the same cases as CarsOf. If they differed, the page would scale one tier's cars while
// following another tier's scroller.
Ref<UIScroller> UIGaragePage::ScrollerOf(int tier) const {
    switch (places::kPlaces.at(static_cast<std::size_t>(tier)).environment) {
        case Environments::Asia: return Cars_JP_Scroller;
        case Environments::NY: return Cars_NY_Scroller;
        case Environments::USA: return Cars_USA_Scroller;
        default: return Cars_EU_Scroller;
    }
}

// Although const, this gives a writable reference into the profile. It depends on currentSetIndex,
// so set the tier first and assign the car afterwards; the tier must not be -1 here.
int& UIGaragePage::SelectedIndex() const {
    return Profile().SelectedGarageCars().at(currentSetIndex);
}

// Entering and leaving

void UIGaragePage::OnCreate() {
    // Replaces the default of 70 when there is a main camera. Signal_OnEnter later overwrites it
    // with the value that BorrowCamera returns.
    if (const auto follower = hud::Tagged<FollowCharacter>("MainCamera")) backupFOV = follower->CurrentFov();
}

// Runs on the first visit alone: Signal_OnEnter calls it while garageTitles is empty, and the loop
// below fills that list. A second run would append the titles again.
void UIGaragePage::InitializePage() {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    playerLevelToUnlockTiers = data.GetTiersPlayerLevelThreshold();
    tiersBuyFor = data.GetTiersBuyFor();
    comingSoonActive = data.GetTiersComingSoon();
    FindManagers();
    // Has to come before the texts are written, since it finds the play button, the locker and the
    // purchase panels used below.
    FindParts();
    for (int tier = 0; tier < maxCarSetsNumber; ++tier) garageTitles.push_back(TierTitle(tier));

    ShowPlayArrow(*uiPlayButton, true);
    Write(uiPlayButton->Owner(), "TextField", Translate("btPlay"));
    Write(*parkingLotLocker, "tfGarageTitle", Translate("buy_parking_lot"));
    for (const ObjectRef& label :
         {purchaseCarLocked->FindChild("tfBuyLabel"), purchaseCarUnlocked->FindChild("tfOrLabel")}) {
        if (label) Write(label->GetComponent<UITextField>(), Translate("or"));
    }
    // Cars are not rented, and there is no edition for the web.
    Show(Owner().FindChild("AnchorCenter/CarRentTimer"), false);
    Show(Owner().FindChild("LeftCenterAnchor/InfoPanel/ParkingLotLockedWeb"), false);
    DeactivateWebArrows();
    engine::Log("______________________________________GARAGE SHOW_______________________");
}

void UIGaragePage::FindManagers() {
    gameplayManager = QuorvelGameplay::Instance();
    // The environment manager is a component of the same object as the gameplay manager, so that
    // one must be found first.
    environmentManager = gameplayManager->GetComponent<QuorvelEnvironment>();
}

// Parents are found before their children: lockedPanel before purchaseCarLocked, and carStatsGroup
// before the bars.
void UIGaragePage::FindParts() {
    const SceneObject& center = Child(Owner(), "AnchorCenter");
    purchaseCar = Child(center, "purchaseCar");
    lockedPanel = Child(center, "LockedPanel");
    purchaseCarLocked = Child(*lockedPanel, "purchaseLockedCar");
    purchaseCarUnlocked = Child(center, "purchaseUnlockedCar");
    locations = Child(center, "Locations/locations_container");

    const SceneObject& info = Child(Owner(), "LeftCenterAnchor/InfoPanel");
    carStatsGroup = Child(info, "StatsPanel");
    // The objects are numbered from 1, so infoBars[0] is CarInfoItem1 and infoBars[3] is
    // CarInfoItem4.
    for (int i = 0; i < infoBarNum; ++i) infoBars[i] = Child(*carStatsGroup, fmt::format("CarInfoItem{}", i + 1));
    comingSoonPanel = Child(info, "ComingSoon");
    parkingLotLocker = Child(info, "ParkingLotLocked");
    parkingLotLockerXP = Child(info, "ParkingLotLockedXP");
    uiPlayButton = Child<UIButton>(Owner(), "AnchorBottomRight/PlayButton");
}

void UIGaragePage::Signal_OnEnter() {
    lastWonCarId() = CarId::None;
    // The exchange empties the stored position as it is read, so it is put back once and later
    // visits leave the scroller alone.
    if (const auto place = std::exchange(backupSliderPosition, std::nullopt))
        Cars_EU_Scroller->Owner().SetLocalPosition(*place);
    if (garageTitles.empty()) InitializePage();
    Show(gameLight, false);
    Show(garageLight, true);
    RestoreSelection();
    backupFOV = BorrowCamera(GARAGE_CAM_POS, GARAGE_CAM_ROT);
    ShowCars();

    // Both calls may move the selection, so they stand after RestoreSelection and before the
    // environment and the shown tier are set from it. Cars come second, so a car that is due wins
    // over a newly opened tier.
    UnlockTierByXP();
    UnlockCarsByXP();
    environmentManager->currentEnvironment = QuorvelGameplay::EnvironmentFromIdx(currentSetIndex);
    ShowTier(currentSetIndex);
    if (!UIManager::Instance()->FrontPopup()) {
        showCarUnlockedPopup = false;
        if (QuorvelFuelManager::Instance()->Fuel() >= 1) CheckForAdvicePopup();
    }
    // ShowTier was given the current tier, for which it does not restart the mission panel, so the
    // wait is started here.
    OpenMissionPanelSafe();
}

void UIGaragePage::RestoreSelection() {
    Profile().LoadGarageSelection();
    for (int& car : Profile().SelectedGarageCars()) car = Carousel::Wrap(car);
    // The category just loaded is replaced by the tier of the current environment, so after a run
    // the garage opens at the place the environment manager holds.
    Profile().SetSelectedGarageCategory(QuorvelGameplay::EnvironmentIdx(environmentManager->currentEnvironment));
    // A negative category becomes tier 0, because the tier is used as an index from here on.
    currentSetIndex = std::max(Profile().SelectedGarageCategory(), 0);
    // The kept choice is put back and cleared only while the tutorial is active; otherwise it
    // stays stored and the loaded selection stands.
    if (!backupChoice || !hud::IsTutorialActive()) return;
    currentSetIndex = backupChoice->tier;
    Profile().SelectedGarageCars()[0] = backupChoice->firstTierCar;
    backupChoice.reset();
}

void UIGaragePage::SaveSelection() const {
    const auto cars = Profile().SelectedGarageCars();
    Profile().SaveGarageSelection(currentSetIndex, cars);
}

void UIGaragePage::Signal_OnExit() {
    // ScaleCars leaves cars at their carousel size, so the selected one gets its full size back
    // before it leaves the page.
    if (selectedCar) selectedCar->SetLocalScale(engine::Vec3(1));
    Show(gameLight, true);
    Show(garageLight, false);
    SaveSelection();
    ReturnCamera(backupFOV);
}

void UIGaragePage::OnFrame() {
    // Before the first visit there is no tier, and the lookups below would be given -1.
    if (currentSetIndex < 0) return;
    if (m_bOpenMission && TimeManager::Master().TotalTime() - m_fWaitToOpenTimer > WAIT_TIME) OpenMissionPanel();
    ScaleCars();
    UIScroller& scroller = *ScrollerOf(currentSetIndex);
    if (UIManager::Instance()->FrontPopup()) scroller.SetIsDragging(false);
    // Follow yields an index when the scroller has brought another car into place. SelectCar then
    // refills the panels without easing, as the scroller is already there.
    if (const auto reached = carousel.Follow(scroller, SelectedIndex())) SelectCar(*reached);
    carousel.CoolDown(TimeManager::Master().DeltaTime());
}

void UIGaragePage::ShowLoadingPopup() {
    UIRoot::Instance()->ShowLoadingPopup();
}

void UIGaragePage::HideLoadingPopup() {
    UIRoot::Instance()->HideLoadingPopup();
}

void UIGaragePage::DeactivateWebArrows() {
    HideWebArrows(Owner());
}

void UIGaragePage::OnRefreshRentedCars() {
    if (Owner().IsActive()) FillCarInfo(false);
}

// Tiers

void UIGaragePage::SetupParkingLot() {
    UISharedData::Find()->OnNewGarageLocationChosen(currentSetIndex);
    for (int tier = 0; tier < maxCarSetsNumber; ++tier) {
        // A tier may have no scroller. Of those that exist, just the current tier's stays active.
        if (const Ref<UIScroller> scroller = ScrollerOf(tier)) {
            scroller->maxSpeed = Carousel::kMaxSpeed;
            scroller->Owner().SetActive(tier == currentSetIndex);
        }
    }
}

void UIGaragePage::ShowCars() const {
    for (int tier = 0; tier < maxCarSetsNumber; ++tier) {
        for (const ObjectRef& car : CarsOf(tier)) ActivatePlayer(car, false);
    }
}

void UIGaragePage::SetGarageTitle() const {
    Write(Owner(), "AnchorCenter/Locations/tfGarageTitle", engine::ToUpper(garageTitles[currentSetIndex]));
}

// Shows a tier without saving it; OnLocationReleased saves afterwards, and leaving the page saves
// in any case. The comparison with the old tier must come before the assignment, and the title,
// panels and easing after it, since they read currentSetIndex.
void UIGaragePage::ShowTier(int tier) {
    // The mission panel names the goal of the place whose cars it stands beside.
    if (tier != currentSetIndex && (m_bOpenMission || missionPanel->Owner().IsActive())) OpenMissionPanelSafe();
    currentSetIndex = tier;
    SetGarageTitle();
    FillCarInfo(false);
    EaseToSelection();
    // A tap can come after this frame's scaling, and the place's cars would be drawn once at their full size.
    ScaleCars();
}

void UIGaragePage::OnLocationReleased(int locationIndex) {
    // Locations count from 1 and tiers from 0: location 1 is tier 0, while location 0 gives -1 and
    // is logged and ignored.
    const int tier = locationIndex - 1;
    if (tier < 0 || tier >= maxCarSetsNumber)
        return engine::LogError("{}: there is no location {}", Path(), locationIndex);
    if (IsComingSoonActive(tier)) return;
    const auto sounds = QuorvelInterfaceSounds::Instance();
    // Tested before ShowTier, which makes the two tiers equal; tapping the current location is
    // silent.
    if (sounds && tier != currentSetIndex) sounds->ChangeLocation();
    ShowTier(tier);
    SaveSelection();
}

void UIGaragePage::StepTier(int step) {
    // Adding the number of tiers keeps the remainder from going negative. With four tiers, a step
    // of -1 from tier 0 gives 3 % 4 = 3, and a step of 1 from tier 3 gives 8 % 4 = 0.
    ShowTier((currentSetIndex + step + maxCarSetsNumber) % maxCarSetsNumber);
}

// What the level opens

void UIGaragePage::UnlockTierByXP() {
    for (int tier = 0; tier < maxCarSetsNumber; ++tier) {
        const float level = playerLevelToUnlockTiers[tier];
        // A threshold of 0 or less means that no level opens the tier. The loop does not stop at
        // the first hit: with thresholds 0, 5, 10 and 20 at level 12, locked tiers 1 and 2 both
        // open, and tier 2 ends up shown.
        if (level <= 0 || level > Profile().Level() || !Profile().IsParkingLotLocked(tier)) continue;
        Profile().UnlockParkingLot(tier);
        currentSetIndex = tier;
        showParkingLotUnlockedPopup = true;
        if (const auto group = locations->GetComponent<UIToggleButton>()) {
            // The toggle group's children must stand in tier order, as the tier is used as the
            // child's index.
            group->SetActiveButton(locations->Child(tier).GetComponent<UIButton>());
        }
    }
}

void UIGaragePage::UnlockCarsByXP() {
    const auto isDue = [](const ObjectRef& car) {
        const Record& record = RecordOf(*car);
        return record.locked && record.unlockAtLevel <= Profile().Level();
    };
    for (int tier = 0; tier < maxCarSetsNumber; ++tier) {
        const Cars& cars = CarsOf(tier);
        // Takes the first due car of each tier. The record's locked flag is not changed here, so
        // the same car is found on each visit until that flag is cleared, and a later due car in
        // the tier waits behind it. When several tiers have one, the last tier is shown.
        const auto due = std::ranges::find_if(cars, isDue);
        if (due == cars.end()) continue;
        RecordOf(**due).canBeBought = true;
        showCarUnlockedPopup = true;
        currentSetIndex = tier;
        SelectedIndex() = static_cast<int>(due - cars.begin());
    }
}

void UIGaragePage::CheckForAdvicePopup() {
    const auto isAhead = [&](int tier) { return playerLevelToUnlockTiers[tier] > Profile().Level(); };
    canShowReachRankAdvise = EncryptedPlayerPrefs::GetInt(kAdviceKey) != kAdviceOver &&
                             std::ranges::any_of(Profile().GetParkingLotLocked(), isAhead);
    if (!canShowReachRankAdvise) return;
    // With a wait of 3, the first three counted visits store 1, 2 and 3. The fourth stores
    // kAdviceOver but can still show the advice, as the flag was set above; the next check finds
    // the mark and stops.
    if (++garageEnteredTimes > QuorvelDataLoader::Instance()->GetTimeToWaitToShowReachRankAdvise())
        garageEnteredTimes = kAdviceOver;
    EncryptedPlayerPrefs::SetInt(kAdviceKey, garageEnteredTimes);
}

// The mission panel

void UIGaragePage::OpenMissionPanelSafe() {
    missionPanel->Owner().SetActive(false);
    m_bOpenMission = true;
    m_fWaitToOpenTimer = TimeManager::Master().TotalTime();
}

void UIGaragePage::OpenMissionPanel() {
    // While popups are stacked the wait starts over, so the panel tries again after each WAIT_TIME
    // until the stack is empty.
    if (UIManager::Instance()->PopupsInStack() > 0) return OpenMissionPanelSafe();
    m_bOpenMission = false;
    missionPanel->Owner().SetActive(true);
    const Environments place = QuorvelGameplay::EnvironmentFromIdx(currentSetIndex);
    missionPanel->UpdatePanel(QuorvelSingleRunMissions::Instance()->MissionOf(place), place);
}

// Choosing a car

void UIGaragePage::ScaleCars() const {
    for (const ObjectRef& car : CarsOf(currentSetIndex)) {
        // The distance is measured from the chosen car's spot: with an offset of 0.65, a car at
        // 0.65 of the screen's width gives 0.
        const float scale = Carousel::ScaleAt(ViewportX(car->Position()) - scrollerOffset, minScale, maxScale);
        car->SetLocalScale(engine::Vec3(scale));
        if (const ObjectRef reflection = car->FindChild("../Mirrored")) {
            // The reflection is the car's sibling, so it does not inherit the car's scale. The
            // negative height turns it upside down: a scale of 1.05 gives -0.84.
            reflection->SetLocalScale({scale, -kReflectionHeight * scale, scale});
        }
    }
}

void UIGaragePage::EaseToSelection() const {
    // Snap positions run against the index, as the row moves left to reach later cars: car 2 is at
    // -2.
    ScrollerOf(currentSetIndex)->easeToSnapX(-SelectedIndex());
}

void UIGaragePage::SelectCar(int iIndex) {
    SelectedIndex() = Carousel::Wrap(iIndex);
    FillCarInfo(true);
    SaveSelection();
}

// For moves that did not come from the scroller, so it also eases the scroller to the new car.
// Without that, the row would stay at the old one.
void UIGaragePage::MoveCar(int step) {
    SelectedIndex() = Carousel::Wrap(SelectedIndex() + step);
    FillCarInfo(false);
    SaveSelection();
    EaseToSelection();
}

void UIGaragePage::TapBeside(int step) {
    // AcceptTap is given the scroller, the car and the direction, and may refuse the tap; nothing
    // changes then.
    if (carousel.AcceptTap(*ScrollerOf(currentSetIndex), SelectedIndex(), step)) MoveCar(step);
}

void UIGaragePage::Signal_OnCarSelectedChange(Ref<UIButton> button) {
    PlayClick();
    const std::string& name = button->Owner().Name();
    // Just the last character counts: a name ending in 3 gives index 2. One ending in 0, or an
    // empty name, gives -1, which Wrap changes, so the test below logs it and keeps the selection.
    const int index = name.empty() ? -1 : name.back() - '1';
    if (Carousel::Wrap(index) != index) return engine::LogError("{}: the name ends in no car's number", button->Path());
    SelectedIndex() = index;
    FillCarInfo(false);
    SaveSelection();
}
