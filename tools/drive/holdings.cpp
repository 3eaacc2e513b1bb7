/*
 * Writes what the player holds as text, read afresh from the running game at each call. One
 * function asks the assets of the default set's economy, the other the profile and the managers of
 * the classic set. The kill test compares such texts whole, and line by line to tell what changed.
 * So the same state has to give the same text from one launch to the next, and each line has to
 * end in a newline.
 */
#include "drive/holdings.h"

#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "framework/variables/variables.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/quorvel_booster.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/economy/wallet.h"

namespace drive {
namespace {

template <class T, class Describe>
void ListAssets(std::string& lines, const std::string& file, Describe describe) {
    for (const engine::Node& entry : engine::Assets().Document("assets/" + file + ".yaml").Entries()) {
        const auto asset = engine::Assets().Load<engine::Object>(file + "/" + entry.Key()).As<T>();
        if (asset) lines += fmt::format("{}: {}\n", entry.Key(), describe(*asset));
    }
}

}  // namespace

// While the kill test rehearses, this runs before every frame of a line that buys nothing, so it
// must only read.
std::string WalletHoldings() {
    std::string lines;
    for (const char* wallet : {"wallets/coins", "wallets/diamonds", "wallets/fuel", "rewards/spins"}) {
        lines += fmt::format("{}: {}\n", wallet, engine::Assets().Load<Wallet>(wallet)->Get());
    }
    for (const char* flag : {"wallets/fuel_frozen", "rewards/gift_waiting", "boosters/turbo", "boosters/shield",
                             "boosters/special", "boosters/double_coins", "boosters/double_xp"}) {
        lines += fmt::format("{}: {}\n", flag, engine::Assets().Load<BoolVariable>(flag)->Value);
    }
    for (const char* count : {"player/level", "player/xp"}) {
        lines += fmt::format("{}: {}\n", count, engine::Assets().Load<IntVariable>(count)->Value);
    }
    ListAssets<CarStats>(lines, "cars", [](CarStats& car) {
        return fmt::format("{} {} {} {} {}", car.Unlocked(), car.Acceleration(), car.MaxSpeed(), car.Resistance(),
                           car.TurboSpeed());
    });
    ListAssets<SpecialVehicleStats>(lines, "specials", [](SpecialVehicleStats& vehicle) {
        return fmt::format("{} {}", vehicle.Unlocked(), vehicle.Duration());
    });
    // The places' cards exist only while the start page shows.
    for (const auto& [key, entry] : engine::SecondaryPreferences().All()) {
        // A key with this prefix must hold a bool: `std::get` throws on another type.
        if (key.starts_with("locked-")) lines += fmt::format("{}: {}\n", key, std::get<bool>(entry));
    }
    return lines;
}

std::string ProfileHoldings() {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    std::string lines = fmt::format("profile coins: {}\nprofile diamonds: {}\nspins: {}\nlevel: {} {}\nbest: {} {}\n",
                                    profile.Coins(), profile.Diamonds(), profile.ExtraSpin(), profile.Level(),
                                    profile.Experience(), profile.GetBestMeters(), profile.GetBestScore());
    // With no fuel manager both lines are absent, which differs from a tank that reads 0.
    if (const auto tank = QuorvelFuelManager::Instance()) {
        lines += fmt::format("profile fuel: {}\nprofile freeze: {}\n", tank->Fuel(), tank->IsFuelFreezeActive());
    }
    // Buying a tier shows as a line that goes away, such as `tier 2: locked`.
    for (const int tier : profile.GetParkingLotLocked()) lines += fmt::format("tier {}: locked\n", tier);
    for (const auto& [id, car] : profile.CarList()) {
        lines += fmt::format("{}: {} {} {} {} {}\n", engine::EnumName(id), car.owned, car.acceleration, car.maxSpeed,
                             car.resistance, car.turboSpeed);
    }
    // Only the name is written: a quantity going from 0 to 1 adds a line for a booster not
    // equipped, one going from 1 to 2 changes nothing.
    for (const QuorvelBooster::Booster& booster : QuorvelBooster::Instance()->boosters) {
        if (booster.equipped || booster.quantity > 0) lines += fmt::format("booster {}\n", booster.name);
    }
    using enum config::CarId;
    for (const config::CarId id : {Bigfoot, Tank, Firetruck, Ufo, Plane}) {
        const auto* vehicle = UnlockingManager::Instance()->GetSpecialCarData(id);
        // The flag is turned round so that `true` means owned, as in the car lines. A vehicle
        // without data is left out.
        if (vehicle) lines += fmt::format("{}: {} {}\n", engine::EnumName(id), !vehicle->locked, vehicle->level);
    }
    return lines;
}

}  // namespace drive
