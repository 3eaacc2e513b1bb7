/*
 * Keeps whether a vehicle is owned and how far each statistic is upgraded, in step with the
 * secondary preferences. Getters go through `Read`, which loads everything on the first call;
 * setters compare through it too, then change the member and save it. The base class does the
 * loading, saving and pricing, while a subclass supplies its unique id and fills its levels in
 * `LoadLevels`. A separate class remembers which car is selected and tells listeners.
 */
#include "engine/engine.h"
#include "framework/events/game_event.h"
#include "framework/preferences/player_prefs_utils.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/purchasable_item.h"
#include "progression/economy/selected_car_stats.h"
#include "progression/economy/special_vehicle_stats.h"

using engine::TypeBuilder;
using engine::Vec2;

ENGINE_TYPE(CarStats);
ENGINE_TYPE(SpecialVehicleStats);
ENGINE_TYPE(SelectedCarStats);
ENGINE_TYPE(GameEventCarStats);
ENGINE_TYPE(GameEventListenerCarStats);
ENGINE_TYPE(GameEventSpecialVehicleStats);
ENGINE_TYPE(GameEventListenerSpecialVehicleStats);
ENGINE_ENUM(SpecialVehicleStats::VehicleType, None, Bigfoot, Tank, Firetruck, Ufo, Plane, Count);

namespace {

constexpr bool kSecondaryStore = true;
constexpr bool kSaveAtOnce = true;

// Each follows the vehicle's unique id, so the id "van" gives "van_unlocked". Two vehicles with
// the same id would share their saved state, and a changed suffix would lose it.
constexpr std::string_view kUnlockedKey = "_unlocked";
constexpr std::string_view kAccelerationKey = "_acceleration";
constexpr std::string_view kMaxSpeedKey = "_maxSpeed";
constexpr std::string_view kResistanceKey = "_resistance";
constexpr std::string_view kTurboSpeedKey = "_turboSpeed";
constexpr std::string_view kDurationKey = "_duration";

}  // namespace

void VehicleStats::Describe(TypeBuilder<VehicleStats>& type) {
    type.Field("StartUnlocked", &VehicleStats::StartUnlocked)
        .Field("PurchasePrompt", &VehicleStats::PurchasePrompt)
        .Field("Cost", &VehicleStats::Cost)
        .Method("Load", &VehicleStats::Load)
        .Method("SetUnlocked", &VehicleStats::SetUnlocked);
}

// `_loaded` is set last, so `LoadLevels` must assign its members directly: a getter or setter
// there would go through `Read` and call `Load` again without end.
void VehicleStats::Load() {
    LoadLevels();
    _unlocked = PlayerPrefsUtils::GetBool(Key(kUnlockedKey), StartUnlocked, kSecondaryStore);
    _loaded = true;
}

// Compares through `Unlocked`, not with `_unlocked`: before loading, the member is false even for
// an owned vehicle, and `SetUnlocked(false)` would return without effect.
void VehicleStats::SetUnlocked(bool value) {
    if (value == Unlocked()) return;
    _unlocked = value;
    PlayerPrefsUtils::SetBool(Key(kUnlockedKey), value, kSaveAtOnce, kSecondaryStore);
}

// With nothing saved, a range of [2, 5] gives 2. A saved level is returned as it is, even outside
// the range.
int VehicleStats::StoredLevel(std::string_view keySuffix, Vec2 range) const {
    return PlayerPrefsUtils::GetInt(Key(keySuffix), engine::TruncateToInt(range.x), kSecondaryStore);
}

// `Read` takes the member by reference, so when this call triggers the loading, the comparison
// sees the level just loaded.
void VehicleStats::WriteLevel(int& member, int value, std::string_view keySuffix) {
    if (value == Read(member)) return;
    member = value;
    PlayerPrefsUtils::SetInt(Key(keySuffix), value, kSaveAtOnce, kSecondaryStore);
}

// For levels [2, 5] and prices {100, 200, 300}, level 2 costs 100 and level 4 costs 300; level 5
// is the highest and has no price.
int VehicleStats::UpgradePrice(int level, Vec2 range, const std::vector<int>& prices) {
    if (!Unlocked() || static_cast<float>(level) >= range.y) return kNoUpgrade;
    // A level that was saved before the range was raised pays the first price.
    const int step = std::max(0, level - engine::TruncateToInt(range.x));
    // A list shorter than the range ends the upgrades early: with {100, 200}, level 4 is step 2
    // and has no price.
    return step < std::ssize(prices) ? prices[step] : kNoUpgrade;
}

std::string VehicleStats::Key(std::string_view suffix) const {
    return UniqueId() + std::string(suffix);
}

void CarStats::Describe(TypeBuilder<CarStats>& type) {
    type.Base<VehicleStats>()
        .Field("CarUniqueId", &CarStats::CarUniqueId)
        .Field("CarName", &CarStats::CarName)
        .Field("AccelerationMinMax", &CarStats::AccelerationMinMax)
        .Field("AccelerationUpgradePrices", &CarStats::AccelerationUpgradePrices)
        .Field("MaxSpeedMinMax", &CarStats::MaxSpeedMinMax)
        .Field("MaxSpeedUpgradePrices", &CarStats::MaxSpeedUpgradePrices)
        .Field("ResistanceMinMax", &CarStats::ResistanceMinMax)
        .Field("ResistanceUpgradePrices", &CarStats::ResistanceUpgradePrices)
        .Field("TurboSpeedMinMax", &CarStats::TurboSpeedMinMax)
        .Field("TurboSpeedUpgradePrices", &CarStats::TurboSpeedUpgradePrices)
        .Method("SetAcceleration", &CarStats::SetAcceleration)
        .Method("SetMaxSpeed", &CarStats::SetMaxSpeed)
        .Method("SetResistance", &CarStats::SetResistance)
        .Method("SetTurboSpeed", &CarStats::SetTurboSpeed);
}

// Each suffix must match the one in the statistic's setter, or an upgrade would be saved under a
// key that is not read here.
void CarStats::LoadLevels() {
    _acceleration = StoredLevel(kAccelerationKey, AccelerationMinMax);
    _maxSpeed = StoredLevel(kMaxSpeedKey, MaxSpeedMinMax);
    _resistance = StoredLevel(kResistanceKey, ResistanceMinMax);
    _turboSpeed = StoredLevel(kTurboSpeedKey, TurboSpeedMinMax);
}

// Takes the new level itself, not a step to add; the caller keeps it within the range.
void CarStats::SetAcceleration(int level) {
    WriteLevel(_acceleration, level, kAccelerationKey);
}

void CarStats::SetMaxSpeed(int level) {
    WriteLevel(_maxSpeed, level, kMaxSpeedKey);
}

void CarStats::SetResistance(int level) {
    WriteLevel(_resistance, level, kResistanceKey);
}

void CarStats::SetTurboSpeed(int level) {
    WriteLevel(_turboSpeed, level, kTurboSpeedKey);
}

int CarStats::GetAccelerationUpgradePrice() {
    return UpgradePrice(Acceleration(), AccelerationMinMax, AccelerationUpgradePrices);
}

int CarStats::GetMaxSpeedUpgradePrice() {
    return UpgradePrice(MaxSpeed(), MaxSpeedMinMax, MaxSpeedUpgradePrices);
}

int CarStats::GetResistanceUpgradePrice() {
    return UpgradePrice(Resistance(), ResistanceMinMax, ResistanceUpgradePrices);
}

int CarStats::GetTurboSpeedUpgradePrice() {
    return UpgradePrice(TurboSpeed(), TurboSpeedMinMax, TurboSpeedUpgradePrices);
}

void SpecialVehicleStats::Describe(TypeBuilder<SpecialVehicleStats>& type) {
    type.Base<VehicleStats>()
        .Field("VehicleUniqueId", &SpecialVehicleStats::VehicleUniqueId)
        .Field("Type", &SpecialVehicleStats::Type)
        .Field("DurationMinMax", &SpecialVehicleStats::DurationMinMax)
        .Field("DurationUpgradePrices", &SpecialVehicleStats::DurationUpgradePrices)
        .Method("SetDuration", &SpecialVehicleStats::SetDuration);
}

void SpecialVehicleStats::LoadLevels() {
    _duration = StoredLevel(kDurationKey, DurationMinMax);
}

void SpecialVehicleStats::SetDuration(int level) {
    WriteLevel(_duration, level, kDurationKey);
}

int SpecialVehicleStats::GetDurationUpgradePrice() {
    return UpgradePrice(Duration(), DurationMinMax, DurationUpgradePrices);
}

void SelectedCarStats::Describe(TypeBuilder<SelectedCarStats>& type) {
    type.Field("_carStats", &SelectedCarStats::_carStats)
        .Field("OnSelectedChanged", &SelectedCarStats::OnSelectedChanged)
        .Method("SetSelected", &SelectedCarStats::SetSelected);
}

// Stored before the event, so a listener that reads the selection finds the new car. Choosing the
// same car again raises the event again.
void SelectedCarStats::SetSelected(engine::Ref<CarStats> carStats) {
    _carStats = carStats;
    OnSelectedChanged.Invoke(carStats);
}
