/*
 * Picks a random row of a fixed prize table and adds its amounts to what the player owns. The
 * caller's tier chooses the table line and the draw chooses the row; coins, diamonds and spins go
 * to the profile, fuel to its own manager.
 */
#include "progression/economy/quorvel_spin_game_manager.h"

#include <iterator>

#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "progression/economy/quorvel_fuel_manager.h"

ENGINE_TYPE(QuorvelSpinGameManager);
ENGINE_ENUM(QuorvelSpinGameManager::SpinPrizes, Little, Medium, Precious);

namespace {

// Amounts left out stay 0, which is what makes an empty row a blank.
struct Prize {
    int spins = 0, coins = 0, diamonds = 0, fuel = 0;
};

constexpr int kRowCount = 4;

/// By `SpinPrizes`.
constexpr Prize kPrizes[][kRowCount] = {
    {{.spins = 1}, {.coins = 100}, {.diamonds = 1}, {.fuel = 1}},
    {{.spins = 2}, {.coins = 500}, {.diamonds = 2}, {.fuel = 3}},
    {{.diamonds = 25}, {.fuel = 10}, {}, {}},
};

void Grant(const Prize& prize) {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    profile.SetExtraSpin(profile.ExtraSpin() + prize.spins);
    profile.SetCoins(profile.Coins() + prize.coins);
    profile.SetDiamonds(profile.Diamonds() + prize.diamonds);
    if (prize.fuel > 0) {
        QuorvelFuelManager& tank = *QuorvelFuelManager::Instance();
        tank.SetFuel(tank.Fuel() + prize.fuel);
    }
}

}  // namespace

void QuorvelSpinGameManager::Describe(engine::TypeBuilder<QuorvelSpinGameManager>& type) {
    type.Method("SpinGameReward", &QuorvelSpinGameManager::SpinGameReward);
}

void QuorvelSpinGameManager::SpinGameReward(SpinPrizes priceType) {
    const auto tier = static_cast<std::size_t>(priceType);
    // A value outside the enum grants nothing; a negative one turns into a huge index and fails
    // the same test.
    if (tier < std::size(kPrizes)) Grant(kPrizes[tier][engine::Random().Int(0, kRowCount)]);
}
