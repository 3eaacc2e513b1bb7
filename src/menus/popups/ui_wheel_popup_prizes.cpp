/*
 * Decides what the wheel offers, which slice a spin aims at and what a prize gives.
 * `InitializeWheel` fills each tier's pool, restores the stored layout or draws and stores a new
 * one, and then lists the slices of each tier. `ComputeReward` rolls a tier and picks from those
 * lists, so it needs an initialised wheel. `GetYourReward` applies a prize to the profile or the
 * fuel manager. The cars still to be won are shared by all of this: they decide which prizes are
 * allowed, what the car slice shows and what is unlocked.
 */
#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "data/time/date_time_manager.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "menus/garage/ui_garage_page.h"
#include "menus/popups/popup_support.h"
#include "menus/popups/ui_wheel_popup.h"
#include "menus/popups/wheel_pieces.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_utils.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_kinematics.h"

namespace Prefs = EncryptedPlayerPrefs;
using config::WheelPrize;
using engine::Random;
using Level = config::WheelItem::Level;

namespace {

// Doubles as the mark that a layout is stored: `RestoreLayout` only checks whether it is empty and
// doesn't use the date itself.
constexpr std::string_view kDateKey = "wspin_date";
constexpr std::string_view kKindKey = "wspin_item_", kQuantityKey = "wspin_item_q_", kLevelKey = "wspin_item_l_";
constexpr std::array kLevels{Level::cheap, Level::medium, Level::rich};
// Counted from 0, so it is the fourth car of a tier. A tier with fewer than four cars offers none.
constexpr std::size_t kPrizeCar = 3;  ///< Within its tier.
constexpr int kPerMille = 1000;

std::string SliceKey(std::string_view prefix, int slice) {
    return fmt::format("{}{}", prefix, slice);
}

// The list must not be empty, because callers use the result as an index straight away. The upper
// bound is exclusive: a list of 8 gives 0 to 7.
int RandomIndex(const auto& list) {
    return Random().Int(0, static_cast<int>(list.size()));
}

void PlayPrizeSound(WheelPrize prize) {
    const auto sounds = QuorvelInterfaceSounds::Instance();
    if (!sounds) return;
    if (prize == WheelPrize::Coin || prize == WheelPrize::Diamond) return sounds->WheelCoinOrDiamonds();
    if (prize == WheelPrize::ExtraSpin) return sounds->WheelExtraSpin();
    sounds->WheelCarOrFuel();
}

}  // namespace

void CarSprite::Describe(engine::TypeBuilder<CarSprite>& type) {
    type.Field("type", &CarSprite::type).Field("icon", &CarSprite::icon);
}

// Gives null for a car that isn't in the list, which callers have to check.
engine::Ref<engine::Sprite> CarSprite::Find(std::span<const CarSprite> list, config::CarId car) {
    const auto found = std::ranges::find(list, car, &CarSprite::type);
    return found == list.end() ? nullptr : found->icon;
}

// The layout

void UIWheelPopup::InitializeWheel() {
    // Drawing removes prizes from the pools, so they are refilled on every call. The slice lists
    // are only appended to below and would hold duplicates if they weren't cleared.
    for (const Level level : kLevels) {
        TierOf(level).pool = QuorvelDataLoader::Instance()->GetWheelData(engine::EnumName(level));
        TierOf(level).slices.clear();
    }
    // Must come before `RestoreLayout` and `DrawLayout`: both ask `CanBeWon`, which reads the list
    // of cars built here.
    SetupAvailableWheelCars();
    if (!RestoreLayout()) {
        DrawLayout();
        SaveWheelConfiguration();
    }
    for (int slice = 0; slice < kSliceCount; ++slice) TierOf(wheelItems[slice].level).slices.push_back(slice);
    RefreshWheelGraphic();
}

// Collects the prize car of each tier that is unlocked and whose car the player doesn't own yet,
// then picks one at random as the next to win. When none qualifies, `nextCarToWin` is `None`.
void UIWheelPopup::SetupAvailableWheelCars() {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    carAvailableForReward.clear();
    for (int tier = 0; tier < PlayerPersistentData::kTierCount; ++tier) {
        const auto& cars = QuorvelGameplay::Instance()->GetCarsFromIndex(tier);
        if (profile.IsParkingLotLocked(tier) || cars.size() <= kPrizeCar) continue;
        const config::CarId car = cars[kPrizeCar]->GetComponent<PlayerKinematics>()->carId;
        if (!profile.GetPlayerData(car).owned) carAvailableForReward.push_back(car);
    }
    nextCarToWin =
        carAvailableForReward.empty() ? config::CarId::None : carAvailableForReward[RandomIndex(carAvailableForReward)];
}

// Rules out prizes that would give nothing: a car when none is left to win, and a fuel freeze
// while one is active. Other kinds pass.
bool UIWheelPopup::CanBeWon(const WheelItem& prize) const {
    if (prize.item == WheelPrize::Car) return !carAvailableForReward.empty();
    return prize.item != WheelPrize::FuelFreeze || !QuorvelFuelManager::Instance()->IsFuelFreezeActive();
}

// Returning false can leave `wheelItems` partly filled. That is fine for `InitializeWheel`, which
// then calls `DrawLayout`, and that clears the list first.
bool UIWheelPopup::RestoreLayout() {
    wheelItems.clear();
    if (Prefs::GetString(kDateKey).empty()) return false;
    for (int slice = 0; slice < kSliceCount; ++slice) {
        const auto kind = engine::ParseEnum<WheelPrize>(Prefs::GetString(SliceKey(kKindKey, slice)));
        const int level = Prefs::GetInt(SliceKey(kLevelKey, slice), 1);
        if (!kind || level < 0 || level >= kTierCount) {
            engine::LogWarning("the wheel's stored slice {} is no prize: drawing a new layout", slice);
            return false;
        }
        wheelItems.push_back({*kind, Prefs::GetInt(SliceKey(kQuantityKey, slice), 1), static_cast<Level>(level)});
    }
    // A stored layout can go stale, for example when its car prize has no car left to give. One
    // such slice rejects the whole layout, not just itself.
    return std::ranges::all_of(wheelItems, [this](const WheelItem& prize) { return CanBeWon(prize); });
}

void UIWheelPopup::DrawLayout() {
    wheelItems.clear();
    for (const Level level : kLevels) {
        for (int i = QuorvelDataLoader::Instance()->GetWheelDataQuantities(level); i > 0; --i) {
            if (const std::optional<WheelItem> prize = DrawPrize(level)) wheelItems.push_back(*prize);
        }
    }
    // The counts per tier come from the configuration and needn't add up to eight. Missing slices
    // are filled with cheap prizes, or an empty item if all pools are exhausted. A surplus is cut
    // after the shuffle, so with ten prizes the two that are dropped are random ones rather than
    // the last tier's.
    if (wheelItems.size() != kSliceCount) {
        engine::LogError("the wheel's configuration gives {} prizes for {} slices", wheelItems.size(), kSliceCount);
        while (wheelItems.size() < kSliceCount) wheelItems.push_back(DrawPrize(Level::cheap).value_or(WheelItem{}));
    }
    QuorvelUtils::Shuffle(wheelItems);
    wheelItems.resize(kSliceCount);
}

// Draws without replacement, trying the requested tier first, then medium, cheap and rich. Trying
// the same tier twice does no harm, as it had nothing to give the first time. The result is empty
// only if no tier has a usable prize.
std::optional<config::WheelItem> UIWheelPopup::DrawPrize(Level level) {
    for (const Level source : {level, Level::medium, Level::cheap, Level::rich}) {
        std::vector<WheelItem>& pool = TierOf(source).pool;
        // The two lower tiers take whatever the configuration lists for them.
        const bool filtered = level == Level::rich || source != level;
        // Holds positions in the pool rather than prizes, so that the chosen entry can be erased
        // from the pool itself.
        std::vector<int> eligible;
        for (int i = 0; i < std::ssize(pool); ++i) {
            if (!filtered || CanBeWon(pool[i])) eligible.push_back(i);
        }
        if (eligible.empty()) continue;
        if (source != level) engine::LogWarning("the wheel has no {} prize left", engine::EnumName(level));
        const auto drawn = pool.begin() + eligible[RandomIndex(eligible)];
        // The prize takes the requested level, not that of the pool it came from, so the slice
        // still counts towards the tier it was drawn for. It is copied here because the erase
        // below invalidates `drawn`.
        const WheelItem prize{drawn->item, drawn->quantity, level};
        pool.erase(drawn);
        return prize;
    }
    return std::nullopt;
}

// Slice 0 is stored under `wspin_item_0`, `wspin_item_q_0` and `wspin_item_l_0`. The kind is
// stored by name but the level by number, so renaming a `WheelPrize` makes an old layout
// unreadable and it is redrawn, while reordering `Level` would silently change the stored tiers.
void UIWheelPopup::SaveWheelConfiguration() const {
    Prefs::SetString(kDateKey, engine::FormatDate(DateTimeManager::Instance()->Now().ticks));
    for (int slice = 0; slice < std::ssize(wheelItems); ++slice) {
        const WheelItem& prize = wheelItems[slice];
        Prefs::SetString(SliceKey(kKindKey, slice), engine::EnumName(prize.item));
        Prefs::SetInt(SliceKey(kQuantityKey, slice), prize.quantity);
        Prefs::SetInt(SliceKey(kLevelKey, slice), static_cast<int>(prize.level));
    }
}

// Emptying the date is enough to make `RestoreLayout` refuse. The slices' own keys stay until the
// next save overwrites them.
void UIWheelPopup::ForgetStoredLayout() {
    Prefs::SetString(kDateKey, "");
}

void UIWheelPopup::CheckForAvailableCars() {
    SetupAvailableWheelCars();
    const auto carSlice = std::ranges::find(wheelItems, WheelPrize::Car, &WheelItem::item);
    // While cars remain, the slice stays a car and only its icon changes. Once none is left, it
    // becomes another prize; a rich draw is filtered by `CanBeWon`, so it can't be a car again. If
    // every pool is exhausted, the slice stays as it was.
    if (carAvailableForReward.empty() && carSlice != wheelItems.end()) {
        *carSlice = DrawPrize(Level::rich).value_or(*carSlice);
    }
    SaveWheelConfiguration();
    RefreshWheelGraphic();
}

void UIWheelPopup::RefreshWheelGraphic() const {
    for (std::size_t i = 0; i < std::min(slices.size(), wheelItems.size()); ++i) {
        const engine::SceneObject& slice = slices[i]->Owner();
        const WheelItem& prize = wheelItems[i];
        // Each slice carries an icon for several kinds, and only the matching ones are switched
        // on. Inactive objects must be included, because an earlier refresh switched off the very
        // icon that may be needed now.
        for (const auto& icon :
             popups::Child(slice, "icons").GetComponentsInChildren<UIWheelItem>(engine::Inactive::Include)) {
            icon->Owner().SetActive(icon->item == prize.item);
            if (icon->item != WheelPrize::Car || prize.item != WheelPrize::Car) continue;
            if (const auto sprite = CarSprite::Find(carIcons, nextCarToWin)) {
                icon->GetComponent<engine::SpriteRenderer>()->sprite = sprite;
            } else {
                engine::LogWarning("{} has no icon for the car {}", Path(), engine::EnumName(nextCarToWin));
            }
        }
        popups::WriteAt(slice, "text",
                        prize.item == WheelPrize::FuelFreeze ? popups::Translate("freeze")
                                                             : UIRoot::FormatTextNumber(prize.quantity));
    }
}

// The draw

int UIWheelPopup::ComputeReward() {
    // Gives 0.0 to 99.9 in steps of a tenth: a draw of 437 becomes 43.7.
    float roll = static_cast<float>(Random().Int(0, kPerMille)) / 10;
    const float richPerc = TierOf(Level::rich).percentage;
    // The configuration calls the chance of a near miss a percentage, but is tuned for thousandths.
    const bool nearMiss =
        static_cast<float>(Random().Int(0, kPerMille)) < QuorvelDataLoader::Instance()->GetNearMissPercentage() &&
        roll > richPerc;
    // Puts the roll just inside the rich range, so that `CandidateSlices` returns the rich slices.
    // With a rich chance of 5 it becomes 4.999.
    if (nearMiss) roll = richPerc - 0.001f;

    const std::vector<int>& candidates = CandidateSlices(roll);
    // Redrawn below while it repeats the last pick, unless there is only one candidate, which
    // would loop for ever. The remembered value is a position in the candidate list, not a slice
    // number, so it is compared even when the tier differs from last time.
    int pick = RandomIndex(candidates);
    while (pick == lastSliceIndex && candidates.size() > 1) pick = RandomIndex(candidates);
    lastSliceIndex = pick;
    if (!nearMiss) return candidates[pick];
    nearWinDirection = Random().Int(0, 100) <= 50 ? -1 : 1;
    // Steps to the slice beside the rich one. Adding the slice count keeps the result from going
    // negative: slice 0 with direction -1 gives 7, and slice 7 with direction 1 wraps to 0.
    return (candidates[pick] + nearWinDirection + kSliceCount) % kSliceCount;
}

// The chances are laid end to end, and cheap takes the rest, so its own percentage isn't read.
// With 5 for rich and 25 for medium, 4.9 is rich, 5.0 to 29.9 medium and 30.0 cheap. A tier
// without slices falls back to the next one that has some. The reference points into `tiers`,
// whose lists `InitializeWheel` clears.
const std::vector<int>& UIWheelPopup::CandidateSlices(float roll) {
    const float richPerc = TierOf(Level::rich).percentage, mediumPerc = TierOf(Level::medium).percentage;
    const Level rolled = roll < richPerc ? Level::rich : roll < richPerc + mediumPerc ? Level::medium : Level::cheap;
    for (const Level level : {rolled, Level::cheap, Level::medium, Level::rich}) {
        if (TierOf(level).slices.empty()) continue;
        if (level != rolled) engine::LogWarning("the wheel has no {} slice", engine::EnumName(rolled));
        return TierOf(level).slices;
    }
    engine::Fail("the wheel has no prizes before it is first shown");
}

// The grant

void UIWheelPopup::GetYourReward(WheelItem priceType) {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    QuorvelFuelManager& fuel = *QuorvelFuelManager::Instance();
    PlayPrizeSound(priceType.item);
    switch (priceType.item) {
        case WheelPrize::Coin: return profile.SetCoins(profile.Coins() + static_cast<float>(priceType.quantity));
        case WheelPrize::Diamond: return profile.SetDiamonds(profile.Diamonds() + priceType.quantity);
        case WheelPrize::Fuel: return fuel.SetFuel(fuel.Fuel() + priceType.quantity);
        case WheelPrize::FuelFreeze: return fuel.StartFuelFreeze();
        case WheelPrize::Car: return GiveCar();
        case WheelPrize::ExtraSpin:
            profile.SetExtraSpin(profile.ExtraSpin() + priceType.quantity);
            // The number of spins is on display, so it has to be refreshed here. This also sets
            // both buttons back to normal.
            return UpdateInterface();
    }
}

void UIWheelPopup::GiveCar() {
    // With no car left `nextCarToWin` is `None`, so there is nothing to unlock.
    if (carAvailableForReward.empty()) return;
    PlayerPersistentData::Instance()->GetPlayerData(nextCarToWin).UnlockCar();
    CheckForAvailableCars();
    UIGaragePage::lastWonCarId() = nextCarToWin;
}
