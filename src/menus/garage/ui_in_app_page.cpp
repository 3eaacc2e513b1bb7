/*
 * Offers boosters before a run, on a full page and in a popup, and starts the race from either.
 * The page gathers its shop items once when enabled, links its slots to boosters on entering the
 * shop, and recounts what is equipped to decide on the free booster. The surprise pack is a spin
 * advanced frame by frame; until it ends, the shop and play buttons are blocked. The oncePerRun
 * and purchasedRandomPowerup flags limit the free offer and are reset when the player starts a
 * run. The popup builds its own grid from a prefab and returns the game to racing.
 */
#include "menus/garage/ui_in_app_page.h"

#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_shop_item.h"
#include "menus/popups/ui_new_missions_panel.h"
#include "progression/missions/quorvel_rank_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_nine_slice.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"
#include "ui/hud/ui_save_me_item.h"
#include "vehicles/special/truck_behaviour.h"

using config::BoosterType;
using engine::Ref;
using engine::SceneObject;
using namespace garage;
using Booster = QuorvelBooster::Booster;

ENGINE_TYPE(UIInAppPage);
ENGINE_TYPE(UIInAppPopup);

namespace {

// The order is that of the slots on the page: the first element named as a shop item gets
// SpecialCar, the second Turbo. UpdateAllButtons also uses the size as the count of a fully
// equipped page.
constexpr std::array kSlots{BoosterType::SpecialCar,  BoosterType::Turbo,     BoosterType::Shield,
                            BoosterType::DoubleCoins, BoosterType::DoubleExp, BoosterType::MoreCheckpointTime};

// Fails loudly on an unknown type, so callers can use the reference without a test.
Booster& BoosterOf(BoosterType type) {
    Booster* booster = QuorvelBooster::Instance()->GetBoosterById(type);
    if (!booster) engine::Fail("there is no booster {}", static_cast<int>(type));
    return *booster;
}

bool IsSlot(const SceneObject& object) {
    return object.Name().find("ShopItem") != std::string::npos;
}

bool IsAvailable(const Ref<UIShopItem>& item) {
    return !item->IsSelected() && !item->IsPurchased();
}

void TellCamera(engine::Name message) {
    QuorvelGameplay::Instance()->MainCamera()->Owner().Send(message);
}

/// The vehicle that the mission needs, or else one that is drawn once for the coming run.
void OfferSpecialVehicle(const SceneObject& slot) {
    const missions::DriverMission* mission = hud::CurrentMission();
    const bool needed = mission && !mission->Done() && mission->SpecialVehicleNeeded() != TruckCargo::None;
    Show(slot, "bg_selection_prize", needed);
    // A reference to shared state, so the choice outlives this call. None means that nothing has
    // been drawn yet; any other value is kept when the page is entered again, unless the mission
    // needs a certain vehicle.
    TruckCargo& vehicle = TruckBehaviour::randomTruckFromInAppPage();
    if (needed) {
        vehicle = mission->SpecialVehicleNeeded();
    } else if (vehicle == TruckCargo::None) {
        vehicle = QuorvelGameplay::Instance()->GetComponent<QuorvelSpawnManager>()->GetNextSpecialVehicles();
    }
    const auto& pictures = QuorvelRankManager::Instance()->specialVehiclesSprites;
    const auto index = static_cast<std::size_t>(vehicle);
    // A value without a picture leaves the icon unchanged. A negative one is caught too, since it
    // turns into a huge index.
    if (index >= pictures.size()) return engine::LogWarning("{} has no special vehicle to show", slot.Path());
    Child<engine::SpriteRenderer>(slot, "Item/Icons/Icon5").sprite = pictures[index];
}

}  // namespace

// The page

void UIInAppPage::Describe(engine::TypeBuilder<UIInAppPage>& type) {
    using Self = UIInAppPage;
    // Some names share a method: RefreshVideoButton does the same as UpdateAllButtons, and
    // OnSpacePressed the same as the play button. OnShopExit is accepted but does nothing.
    type.Field("PlayButton", &Self::PlayButton)
        .Field("missionPanel", &Self::missionPanel)
        .Field("freeBoosterText", &Self::freeBoosterText)
        .Field("getBoosterText", &Self::getBoosterText)
        .Field("pageElements", &Self::pageElements)
        .Field("freeBoosterElement", &Self::freeBoosterElement)
        .Method("OnShopEnter", &Self::OnShopEnter)
        .Method("OnShopExit", [](Self&) {})
        .Method("UpdateAllButtons", &Self::UpdateAllButtons)
        .Method("RefreshVideoButton", &Self::UpdateAllButtons)
        .Method("Signal_OnFreeBoosterPressed", &Self::Signal_OnFreeBoosterPressed)
        .Method("SpinForSurprisePack", &Self::SpinForSurprisePack)
        .Method("Signal_OnPlayPressed", &Self::Signal_OnPlayPressed)
        .Method("OnSpacePressed", &Self::Signal_OnPlayPressed);
}

void UIInAppPage::OnEnable() {
    Write(Owner(), "BottomRightAnchor/PlayButton/TextField", Translate("btPlay"));
    ShowPlayArrow(*PlayButton, true);
    if (!elementsHeveBeenAdded) AddShopElements();
}

// Keeps the items in the order of pageElements. The spin moves in this order, and FindLeftItem
// leaves out the last two.
void UIInAppPage::AddShopElements() {
    shopItems.clear();
    for (const ObjectRef& element : pageElements) {
        Show(*element, "Background_active", false);
        shopItems.push_back(element->GetComponent<UIShopItem>());
    }
    elementsHeveBeenAdded = true;
}

void UIInAppPage::OnShopEnter() {
    UpdateFreeVideoButtonText();
    Write(getBoosterText, Translate("get_boosters"));
    int equipped = 0;
    // slotIndex advances only on shop slots, so other elements in between do not shift the
    // boosters. FillData returns a bool, which adds 1 for an equipped booster.
    for (int slotIndex = 0; const ObjectRef& element : pageElements) {
        if (IsSlot(*element)) equipped += FillData(*element, slotIndex++);
    }
    UpdateFreeBoosterButton(equipped);
    PlayRunMusic();
    TellCamera("OnResetCameraEvent");
    TellCamera("OnSlideshowEvent");
    QuorvelGameplay::Instance()->ResetRunParameter();
    missionPanel->UpdatePanel(QuorvelSingleRunMissions::Instance()->CurrentTierMission());
}

bool UIInAppPage::FillData(SceneObject& slot, int slotIndex) const {
    // A slot beyond the sixth is logged and counts as not equipped, without stopping the rest of
    // the page.
    if (slotIndex >= std::ssize(kSlots)) {
        engine::LogError("{}: the page has only {} boosters to show", slot.Path(), kSlots.size());
        return false;
    }
    Booster& booster = BoosterOf(kSlots[slotIndex]);
    if (booster.type == BoosterType::SpecialCar) OfferSpecialVehicle(slot);
    UIShopItem& item = *slot.GetComponent<UIShopItem>();
    // Links the slot to its booster. Until then UpdateAllButtons skips the item.
    item.Link(booster);
    SceneObject& buy = Child(slot, "BuyBoosterButton");
    buy.SetActive(false);
    ShowPrice(buy, engine::TruncateToInt(booster.priceData.Price()), booster.priceData.Currency());
    item.EquipAndUpdateInAppButton();
    item.ShowIcon();
    item.UpdateButtonText();
    // Read after the item has been updated, so that a change made there is counted.
    return booster.equipped;
}

// Unlike OnShopEnter it walks the children of the button group and passes over anything that is
// not a slot or has no booster yet.
void UIInAppPage::UpdateAllButtons() const {
    std::vector<Ref<UIShopItem>> items;
    int equipped = 0;
    for (const ObjectRef& slot : Child(Owner(), "CenterAnchor/Buttons").Children()) {
        const Ref<UIShopItem> item = IsSlot(*slot) ? slot->GetComponent<UIShopItem>() : nullptr;
        if (!item || !item->boosterRef()) continue;
        items.emplace_back(item)->EquipAndUpdateInAppButton();
        equipped += item->boosterRef()->equipped;
    }
    UpdateFreeBoosterButton(equipped);
    if (equipped != std::ssize(kSlots)) return;
    // A pack has nothing left to give.
    for (const Ref<UIShopItem>& item : items) {
        if (!UIShopItem::IsPack(item->boosterRef()->type)) continue;
        item->boosterRef()->used = true;
        item->EquipAndUpdateInAppButton();
    }
}

engine::Task UIInAppPage::Signal_OnPlayPressed() {
    UISaveMeItem::SetIsFirstTimeInSession(true);
    TellCamera("OnSlideshowEvent");
    // Fuel is taken and the profile saved before the wait for the screens, so both are settled
    // when the race starts.
    TakeFuel();
    Profile().Save(false);
    co_await ScreensAtRest();
    PlayClick();
    StartRace();
    // Reset only once the race has been started, so the free booster can be offered again on the
    // next visit.
    purchasedRandomPowerup = false;
    oncePerRun = true;
}

// The free booster

void UIInAppPage::UpdateFreeVideoButtonText() const {
    Write(freeBoosterText, Translate("btVideo"));
}

// oncePerRun stays true until a video has earned a pack, and purchasedRandomPowerup turns true
// when a spin ends with a prize. Either one withdraws the offer for this run.
void UIInAppPage::UpdateFreeBoosterButton(int howManyBought) const {
    OfferFreeBooster(oncePerRun && !purchasedRandomPowerup && howManyBought != std::ssize(shopItems) &&
                     UIShopItem::ShouldOfferVideoAdForBooster(BoosterType::SurprisePack));
}

void UIInAppPage::OfferFreeBooster(bool offered) const {
    garage::SetEnabled(Child<UIButton>(*freeBoosterElement, "BuyBoosterButton"), offered);
    const auto attention = freeBoosterElement->GetComponentInChildren<engine::ClipPlayer>();
    if (!attention) return;
    // Stopped in both cases: a withdrawn offer must not go on blinking, and a renewed one starts
    // its clip afresh.
    attention->Stop();
    if (offered) attention->Play();
}

void UIInAppPage::Signal_OnFreeBoosterPressed(Ref<UIButton> button) {
    if (!UIShopItem::ShouldOfferVideoAdForBooster(BoosterType::SurprisePack)) return GrantSurprisePack(button);
    // The video can outlast the page, so the callback holds a reference and tests it. Only a
    // success clears oncePerRun; after a failed video the player can try again.
    UIShopItem::WatchBoosterVideo([page = Ref<UIInAppPage>(this), button](bool success) {
        if (!page) return;
        if (success) {
            page->oncePerRun = false;
            page->GrantSurprisePack(button);
        }
        page->UpdateFreeVideoButtonText();
    });
    UpdateFreeVideoButtonText();
    // Covers a video whose success is already known at this point: the offer is then withdrawn at
    // once.
    if (!oncePerRun) OfferFreeBooster(false);
}

void UIInAppPage::GrantSurprisePack(Ref<UIButton> button) const {
    Booster& pack = BoosterOf(BoosterType::SurprisePack);
    OnBoosterPurchase(pack.TryBuying(1, true), pack, button);
}

void UIInAppPage::OnBoosterPurchase(bool bought, Booster& boosterRef, Ref<UIButton> button) const {
    // A pack that is already equipped is not equipped twice, and the button then stays as it is.
    if (!bought || boosterRef.equipped) return;
    boosterRef.TryEquipping();
    if (button) garage::SetEnabled(*button, false);
}

// The surprise pack

void UIInAppPage::SpinForSurprisePack() {
    constexpr float kShortestSeconds = 1, kLongestSeconds = 6, kFirstStepSeconds = 0.1f;
    constexpr int kStartingSlots = 5;
    if (!elementsHeveBeenAdded) return;
    // Buttons and play stay blocked until EndSpinForSurprisePack, so every way out of a started
    // spin has to lead there.
    DisableBoosters(true);
    EnablePlay(false);
    randomSpinTime = engine::Random().Float(kShortestSeconds, kLongestSeconds);
    blinkTimeout = kFirstStepSeconds;
    currentRandomIndex = engine::Random().Int(0, std::min<int>(kStartingSlots, shopItems.size()));
    // A single item left is the prize without a spin. With nothing available there is no spin
    // either, and the end is reached at once with no prize.
    lastItemSelected = FindLeftItem();
    spinning = !lastItemSelected && std::ranges::any_of(shopItems, IsAvailable);
    if (!spinning) EndSpinForSurprisePack();
}

Ref<UIShopItem> UIInAppPage::FindLeftItem() const {
    constexpr std::ptrdiff_t kUncounted = 2;
    // The maximum guards against a list of fewer than two items. Of 8 items the first 6 are looked
    // at.
    const auto counted = std::span(shopItems).first(std::max<std::ptrdiff_t>(std::ssize(shopItems) - kUncounted, 0));
    if (std::ranges::count_if(counted, IsAvailable) != 1) return {};
    return *std::ranges::find_if(counted, IsAvailable);
}

// Counts the spin time down on each frame, but moves the highlight only when blinkTimeout has
// passed since the last step.
void UIInAppPage::OnFrame() {
    if (!spinning) return;
    const float now = TimeManager::Master().TotalTime();
    randomSpinTime -= TimeManager::Master().DeltaTime();
    if (now - randomBlinkTimer <= blinkTimeout) return;
    // Both conditions are needed: the drawn time must be over and the steps must have slowed past
    // the limit. The real spin can therefore last longer than the time drawn.
    if (randomSpinTime <= 0 && blinkTimeout > MAX_BLINK_TIMEOUT) {
        EndSpinForSurprisePack();
    } else {
        StepHighlight(now);
    }
}

void UIInAppPage::StepHighlight(float now) {
    constexpr float kSlowing = 1.1f, kSkipSeconds = 1;
    const int count = static_cast<int>(shopItems.size());
    // Each step waits a tenth longer than the one before: 0.1 seconds, then 0.11, then 0.121.
    // Skipped items slow the spin as well.
    blinkTimeout *= kSlowing;
    // Adding count keeps the index from going negative: at position 0 of 8 the previous item is (0
    // + 8 - 1) % 8 = 7.
    Show(shopItems[(currentRandomIndex + count - 1) % count]->Owner(), "Background_random_selection", false);
    const Ref<UIShopItem> item = shopItems[std::exchange(currentRandomIndex, (currentRandomIndex + 1) % count)];
    // For an item that cannot be won the timer is set a second back, so the next frame moves on at
    // once as long as blinkTimeout is below a second.
    randomBlinkTimer = IsAvailable(item) ? now : now - kSkipSeconds;
    if (!IsAvailable(item)) return;
    // Remembered at every highlighted step, so the item lit last is the one that
    // EndSpinForSurprisePack hands out.
    lastItemSelected = item;
    Show(item->Owner(), "Background_random_selection", true);
    if (const auto sounds = QuorvelInterfaceSounds::Instance()) sounds->WheelTick();
}

void UIInAppPage::EndSpinForSurprisePack() {
    if (!elementsHeveBeenAdded) return;
    spinning = false;
    DisableBoosters(false);
    EnablePlay(true);
    // Taking the item out of the field means that a second call finds none and gives no second
    // prize.
    const Ref<UIShopItem> prize = std::exchange(lastItemSelected, nullptr);
    if (!prize) return;
    Show(prize->Owner(), "Background_active", true);
    Show(prize->Owner(), "Background_random_selection", false);
    prize->GivePrize();
    purchasedRandomPowerup = true;
}

// The flag asks for the block: true switches the colliders and the item button off, false switches
// them on.
void UIInAppPage::DisableBoosters(bool active) const {
    for (const Ref<UIShopItem>& item : shopItems) {
        for (const char* button : {"btMark", "BuyBoosterButton"})
            Child<engine::BoxCollider2D>(item->Owner(), button).SetEnabled(!active);
        Show(item->Owner(), "Item/ItemButton", !active);
    }
}

void UIInAppPage::EnablePlay(bool enabled) const {
    garage::SetEnabled(*PlayButton, enabled);
    ShowPlayArrow(*PlayButton, enabled);
}

// The popup

void UIInAppPopup::Describe(engine::TypeBuilder<UIInAppPopup>& type) {
    using Self = UIInAppPopup;
    type.Field("ShopElementPrefab", &Self::ShopElementPrefab)
        .Field("numItems", &Self::numItems)
        .Field("spaceLeftBelow", &Self::spaceLeftBelow)
        .Method("Signal_OnPlayPressed", &Self::Signal_OnPlayPressed);
}

void UIInAppPopup::OnCreate() {
    // Rounded down, so 16:9 gives 1. AddShopElements subtracts this value from the width shared
    // among the gaps.
    aspectRatio = std::floor(engine::Screen().Aspect());
}

void UIInAppPopup::OnEnable() {
    if (!elementsHeveBeenAdded) AddShopElements();
}

void UIInAppPopup::AddShopElements() {
    constexpr int kMostColumns = 4;
    constexpr float kRowGap = 0.4f;
    const UINineSlice& cell = Child<UINineSlice>(*ShopElementPrefab, "Background_normal");
    const float screenWidth = UIManager::Instance()->baseScreenWidth / UIManager::Instance()->pixelsPerUnit;
    // The rows are rounded up: 6 items make 4 columns and (6 + 3) / 4 = 2 rows, while 3 items make
    // 3 columns and 1 row.
    const int columns = std::min(numItems, kMostColumns), rows = (numItems + kMostColumns - 1) / kMostColumns;
    // The width left over is split into one more gap than there are columns. A screen of 20 with
    // four cells of 4 and an aspectRatio of 1 leaves 3 / 5 = 0.6 per gap, so columns are 4.6
    // apart.
    const engine::Vec2 pitch{cell.width + (screenWidth - cell.width * columns - aspectRatio) / (columns + 1),
                             cell.height + kRowGap};
    // Centres the grid on the popup: with 4 columns the first cell lies 1.5 pitches to the left,
    // and with 2 rows half a pitch above spaceLeftBelow.
    const engine::Vec3 first =
        Owner().Position() + engine::Vec3((1 - columns) * pitch.x / 2, spaceLeftBelow + (rows - 1) * pitch.y / 2, 0);
    // Whole rows are filled, so 6 items give 8 cells. The index is also the booster's type, and
    // BoosterOf fails on one it does not know.
    for (int i = 0; i < rows * columns; ++i) {
        // Cells run left to right, then down: with 4 columns, cell 5 is in column 1 of row 1.
        const engine::Vec3 place = first + engine::Vec3(pitch.x * (i % columns), -pitch.y * (i / columns), 0);
        FillShopElementData(*engine::Clone(*ShopElementPrefab, place, {}, Owner()), i);
    }
    elementsHeveBeenAdded = true;
}

// Here the index is the booster's type itself, not a position in kSlots as on the page.
void UIInAppPopup::FillShopElementData(SceneObject& shopElement, int elementIndex) const {
    Booster& booster = BoosterOf(static_cast<BoosterType>(elementIndex));
    UIShopItem& item = *shopElement.GetComponent<UIShopItem>();
    item.Link(booster);
    item.ShowIcon();
    item.UpdateInAppButton();
    Write(shopElement, "Badge/BadgeTextfield", std::to_string(booster.quantity));
    ShowOffer(Child(shopElement, "Price"), engine::TruncateToInt(booster.priceData.Price()),
              booster.priceData.Currency());
    if (booster.type == BoosterType::SpecialCar && booster.equipped) Show(shopElement, "bg_selection_prize", false);
    // Packs show no quantity, so the badge written above is hidden again.
    if (UIShopItem::IsPack(booster.type)) Show(shopElement, "Badge", false);
}

void UIInAppPopup::Signal_OnPlayPressed() {
    UIManager::Instance()->PopPopup();
    // Saved before the boosters are activated at the end, which happens only after the game has
    // gone back to racing.
    QuorvelBooster::Instance()->SaveBoosters();
    QuorvelGameplay::Instance()->ChangeState(QuorvelGameplay::GameplayStates::Racing);
    if (const auto sounds = QuorvelInterfaceSounds::Instance()) {
        sounds->PlayGeneralInterfaceSound(QuorvelInterfaceSounds::InterfaceSoundsType::Ready);
    }
    // There may be no flyer to play. OnReadyEnded is then not sent from here, while the boosters
    // are still activated.
    if (const Ref<UIFlyer> flyer = UIManager::Instance()->PlayFlyer(std::string_view("SimpleFlyer"), {})) {
        Write(flyer->Owner().GetComponentInChildren<UITextField>(), Translate("item_ready"));
        flyer->onEnd.AddTarget(UIRoot::Instance()->Owner(), "OnReadyEnded");
    }
    QuorvelBooster::Instance()->ActivateEquippedBoosters();
    PlayClick();
}
