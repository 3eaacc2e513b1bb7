#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/glue/screen_glue.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/application.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/platform/preferences.h"
#include "menus/popups/advice_popups.h"
#include "progression/economy/rewards/timed_rewards.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/unlocking_manager.h"
#include "run/control/quorvel_gameplay.h"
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

TEST(CountdownText, ShowsTheHoursAndDaysThatItsPatternLeavesOut) {
    test::Stage stage;
    stage.Write("assets/t.yaml", "left: LongVariable");
    stage.Load(R"(
      - {name: Short, Label: {}, CountdownText: {TimeSpan: $t/left, FormatPattern: 'm\:ss'}}
      - {name: Long, Label: {}, CountdownText: {TimeSpan: $t/left, FormatPattern: 'h\:mm\:ss'}}
    )");
    using engine::TimeSpan;
    const struct {
        TimeSpan left;
        const char *shortText, *longText;
    } cases[] = {
        {TimeSpan::FromSeconds(29 * 60 + 49), "29:49", "0:29:49"},
        {TimeSpan::FromMinutes(65), "1:05:00", "1:05:00"},
        {TimeSpan::FromHours(24) + TimeSpan::FromSeconds(29 * 60 + 49), "1.00:29:49", "1.00:29:49"},
    };
    for (const auto& test : cases) {
        stage.Asset<LongVariable>("t/left").Set(test.left.ticks);
        stage.Frames();
        EXPECT_EQ(stage.Get<engine::Label>("Short").Text(), test.shortText);
        EXPECT_EQ(stage.Get<engine::Label>("Long").Text(), test.longText);
    }
}

// A freeze bought, and the device clock set back a day: the freeze now lasts a day longer, and says so.
TEST(CountdownText, TheFreezeOnTheMenusShowsTheDaysThatAClockSetBackLeaves) {
    test::Stage stage;
    stage.Start("default");
    stage.Seconds(3);  // Past the title, to the menus.
    stage.Asset<FrozenFuel>("wallets/freeze").Freeze();
    stage.clock.SetUtcNow(stage.clock.UtcNow() - engine::TimeSpan::FromDays(1));
    stage.Seconds(2);
    const std::string shown = stage.Get<engine::Label>("Fuel/Frozen/Thaw").Text();
    EXPECT_TRUE(shown.starts_with("1.00:29:5")) << shown;
}

/// What each set of screens shows of the saves' notices: the words, or nothing while none shows.
using NoticeShown = std::function<std::string(test::Stage&)>;
const std::pair<const char*, NoticeShown> kNoticeShown[] = {
    {"default",
     [](test::Stage& stage) {
         const engine::Label& text = stage.Get<engine::Label>("Save Notice/Card/Content/Text");
         const bool shows =
             engine::Canvas::AllEnabledAbove(text.Owner()) && stage.Get<engine::UiGroup>("Save Notice").Alpha() == 1;
         return shows ? text.Text() : std::string();
     }},
    {"classic",
     [](test::Stage& stage) {
         const UIMsgPopup& popup = stage.Get<UIMsgPopup>("MessagePopup");
         return popup.Owner().IsActive() ? popup.descriptionText->text : std::string();
     }},
};

// A player who starts the game from the desktop sees no log, so both sets of screens tell of trouble with the saves.
TEST(SaveNotices, EachSetOfScreensTellsThatASaveWasSetAsideAndWhere) {
    for (const auto& [set, shown] : kNoticeShown) {
        SCOPED_TRACE(set);
        test::Stage stage;
        stage.data.Write("preferences.txt", "not a save");
        stage.Start(set);
        const std::string told = "A damaged save was set aside in " + stage.data.Path().string();
        EXPECT_TRUE(stage.Until([&] { return shown(stage) == told; }));
        EXPECT_TRUE(stage.log.TakeError("preferences.txt is damaged"));
    }
}

// Over a moving car a notice would hide the clock and the road ahead for as long as it takes to read.
TEST(SaveNotices, WaitUntilTheCarStops) {
    for (const auto& [set, shown] : kNoticeShown) {
        SCOPED_TRACE(set);
        test::Stage stage;
        stage.Start(set);
        stage.Seconds(3);
        const std::filesystem::path save = stage.data.Path() / "preferences.txt";
        // Put once the last save is written, as going to the background waits for it, so that the next save meets it
        // at its first step.
        engine::App().SetPaused(true);
        engine::App().SetPaused(false);
        std::filesystem::remove(save);
        std::filesystem::create_directory(save);
        QuorvelGameplay& run = *QuorvelGameplay::Instance();
        run.ChangeState(QuorvelGameplay::GameplayStates::Racing);
        engine::Preferences().SetInt("probe", 1);
        engine::Preferences().Flush();
        // The writer keeps the wall's time, not the stage's: on a busy machine it may fail long after a few frames.
        stage.Frames();
        for (int tries = 0; tries < 10000 && engine::SavePending(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(engine::SavePending());
        stage.Seconds(3);
        EXPECT_EQ(shown(stage), "");

        run.ChangeState(QuorvelGameplay::GameplayStates::GameOver);
        EXPECT_TRUE(stage.Until([&] { return shown(stage).find(stage.data.Path().string()) != std::string::npos; }));
        EXPECT_TRUE(stage.log.TakeError("preferences.txt is damaged (it is a folder)"));
    }
}

}  // namespace
