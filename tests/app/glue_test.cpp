#include <gtest/gtest.h>

#include "data/profile/encrypted_player_prefs.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/unlocking_manager.h"
#include "support/shipped_game.h"

namespace {

using config::CarId;

class SpecialVehicleMissions : public test::ShippedGame {
protected:
    static bool Locked(CarId vehicle) { return UnlockingManager::Instance()->IsCarLocked(vehicle); }
    static int ForcedDrawsLeft() { return EncryptedPlayerPrefs::GetInt("fsv_c", -1); }
    SpecialVehicleStats& Stats(const std::string& vehicle) {
        return stage.Asset<SpecialVehicleStats>("specials/" + vehicle);
    }
};

// Missions that need a vehicle ask the missions' own record of what the player owns, which the garage never writes.
TEST_F(SpecialVehicleMissions, AVehicleBoughtInTheGarageOpensItsMissionsAtTheNextSetUpOnce) {
    EXPECT_FALSE(Locked(CarId::Bigfoot));
    EXPECT_TRUE(Locked(CarId::Tank));

    Stats("tank").SetUnlocked(true);
    Stats("ufo").SetUnlocked(true);
    EXPECT_TRUE(Locked(CarId::Tank));
    Raise("set_up");
    stage.Seconds(1);
    EXPECT_FALSE(Locked(CarId::Tank));
    EXPECT_FALSE(Locked(CarId::Ufo));
    EXPECT_TRUE(Locked(CarId::Firetruck));
    EXPECT_TRUE(Locked(CarId::Plane));

    // A purchase promises the new vehicle on the next few transform trucks. Later set-ups must not promise it again.
    const int promised = ForcedDrawsLeft();
    ASSERT_GT(promised, 0);
    ASSERT_TRUE(UnlockingManager::Instance()->ForceSpawnSpecialVehicleCounter());
    Raise("set_up");
    stage.Seconds(1);
    EXPECT_EQ(ForcedDrawsLeft(), promised - 1);
}

}  // namespace
