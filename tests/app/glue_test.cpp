#include <gtest/gtest.h>

#include "data/profile/encrypted_player_prefs.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "menus/popups/advice_popups.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/unlocking_manager.h"
#include "support/shipped_game.h"
#include "ui/core/ui_text_field.h"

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

// A player who starts the game from the desktop sees no log, so both sets of screens tell of trouble with the saves.
TEST(SaveNotices, EachSetOfScreensTellsThatASaveWasSetAsideAndWhere) {
    using Shows = std::function<bool(test::Stage&, const std::string&)>;
    const std::pair<const char*, Shows> sets[] = {
        {"default",
         [](test::Stage& stage, const std::string& told) {
             return stage.Get<engine::UiGroup>("Save Notice").Alpha() == 1 &&
                    stage.Get<engine::Label>("Save Notice/Text").Text() == told;
         }},
        {"classic",
         [](test::Stage& stage, const std::string& told) {
             const UIMsgPopup& popup = stage.Get<UIMsgPopup>("MessagePopup");
             return popup.Owner().IsActive() && popup.descriptionText->text == told;
         }},
    };
    for (const auto& [set, shows] : sets) {
        SCOPED_TRACE(set);
        test::Stage stage;
        stage.data.Write("preferences.txt", "not a save");
        stage.Start(set);
        const std::string told = "A damaged save was set aside in " + stage.data.Path().string();
        EXPECT_TRUE(stage.Until([&] { return shows(stage, told); }));
        EXPECT_TRUE(stage.log.TakeError("preferences.txt is damaged"));
    }
}

}  // namespace
