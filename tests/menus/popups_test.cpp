// The rules behind the classic popups, on the shipped classic scenes. tests/play/classic_popups.play taps through them.

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "app/classic/classic_flow.h"
#include "core/time/time_manager.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "engine/audio/audio_source.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/physics/body_2d.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "menus/garage/buy_popups.h"
#include "menus/popups/advice_popups.h"
#include "menus/popups/daily_bonus_popups.h"
#include "menus/popups/mission_popups.h"
#include "menus/popups/popup_support.h"
#include "menus/popups/rank_bar.h"
#include "menus/popups/small_popups.h"
#include "menus/popups/ui_new_missions_panel.h"
#include "menus/popups/ui_rank_feedback_popup.h"
#include "menus/popups/ui_wheel_popup.h"
#include "menus/popups/wheel_pieces.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/missions/quorvel_achievements.h"
#include "progression/missions/quorvel_daily_bonus_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "support/scripted_platform.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"
#include "ui/sprite_ui.h"

namespace {

using config::WheelPrize;
using Level = config::WheelItem::Level;

// Looks the instance up on each call instead of keeping a reference, because several tests restart
// or relaunch the stage midway and then go on reading the profile.
PlayerPersistentData& Profile() {
    return *PlayerPersistentData::Instance();
}

/// Coins, diamonds, fuel and spins.
glm::ivec4 Balances() {
    // The order is a contract. The wheel test indexes this vector by a prize's distance from Coin
    // in the enum, and takes a spent spin from the last component.
    return {Profile().Coins(), Profile().Diamonds(), QuorvelFuelManager::Instance()->Fuel(), Profile().ExtraSpin()};
}

// Fixture for every popup test. Start has to run before the other helpers, since they look objects
// up in the scene that it launches.
class Popups : public testing::Test {
protected:
    /// With these replacements in the shipped configuration.
    void Start(std::initializer_list<std::pair<std::string_view, std::string_view>> changes = {}) {
        // Edits the shipped XML as plain text and then launches the game on the result. The
        // changes run in order, each on the text that the one before it left, and ReplaceAll swaps
        // every occurrence, so a pattern has to be specific enough to hit just the lines that a
        // test means.
        std::stringstream shipped;
        shipped << std::ifstream(test::SourceDir() / "content/config/config.xml").rdbuf();
        std::string text = shipped.str();
        for (const auto& [from, to] : changes) {
            // Fails when the shipped configuration no longer holds the text. Without this check a
            // replacement would quietly do nothing and the test would run on values that it did
            // not ask for.
            EXPECT_TRUE(engine::Contains(text, from)) << from;
            text = engine::ReplaceAll(text, from, to);
        }
        stage.Write("config/config.xml", text);
        stage.Start("classic");
        // A failed ASSERT returns from Start alone, not from the test that called it, so the test
        // body still runs after it and may add failures of its own.
        ASSERT_TRUE(stage.Until([&] { return stage.Object("StartPage").IsActive(); }));
        Profile().SaveFirstTimePlayed();
        stage.Frames(2);
    }

    // Paths are relative to Screens/Popups. A popup that lives beside that node is reached with a
    // leading "../", as the sharing test does for BuyFeedbackPopup.
    engine::SceneObject& At(const std::string& path) { return popups::Child(stage.Object("Screens/Popups"), path); }
    template <class T>
    T& Get(const std::string& path) {
        // Dereferences the component at once, so the path must lead to an object that carries a T.
        return *At(path).GetComponent<T>();
    }
    std::string Text(const std::string& path) { return Get<UITextField>(path).text; }
    void Release(const std::string& path) { popups::Release(Get<UIButton>(path)); }
    void Open(const std::string& popup) { UIManager::Instance()->PushPopup(popup, true); }
    void Close() { UIManager::Instance()->PopPopup(); }
    /// Starts the game on a device that only notes what it is asked to open, and opens the options on it.
    test::ScriptedDevice& OpenOptionsOnScriptedDevice() {
        Start();
        // The cast holds because Provide hands back the very object that was just made here. Start
        // comes first, so the scripted device is put in place on a game that is already running.
        auto& device = static_cast<test::ScriptedDevice&>(
            engine::Provide<engine::Device>(std::make_shared<test::ScriptedDevice>()));
        Open("OptionsPopup");
        stage.Seconds(0.5);
        return device;
    }
    // Needs a popup on the stack, as it dereferences the front one. The wheel tests poll it to
    // learn that a spin is over: the loop ends once another popup has taken the place of
    // WheelPopup.
    std::string Front() { return UIManager::Instance()->FrontPopup()->Owner().Name(); }

    test::Stage stage;
};

class Wheel : public Popups {
protected:
    UIWheelPopup& Popup() { return Get<UIWheelPopup>("WheelPopup"); }

    void OpenWheel() {
        Open("WheelPopup");
        stage.Seconds(0.6);
    }

    /// Along the rim for five frames. Positive is clockwise.
    void Swipe(float degreesPerFrame) {
        // Gives a point 1.8 units from the wheel's centre, with the angle measured from straight
        // up. Sine goes to x and cosine to y, so a growing angle runs clockwise. At 20 degrees per
        // frame the finger lands at the top, moves through 20, 40, 60, 80 and 100 degrees with one
        // frame for each, and lifts at 120.
        const auto at = [&](float step) {
            const float radians = step * degreesPerFrame * engine::kDegreesToRadians;
            return engine::Vec2(At("WheelPopup/content/wheel").Position()) +
                   1.8f * engine::Vec2(std::sin(radians), std::cos(radians));
        };
        test::Press(stage, at(0));
        for (float step = 1; step <= 5; ++step) {
            engine::Input().QueueTouchMove(test::Pixels(at(step)));
            stage.Frames();
        }
        test::Lift(stage, at(6));
    }

    // Writes the prizes in slice order, so two layouts compare equal only if the same prizes stand
    // in the same places.
    std::string Layout() {
        std::string text;
        for (const auto& prize : Popup().Prizes())
            text += fmt::format("{} {}, ", engine::EnumName(prize.item), prize.quantity);
        return text;
    }
};

// Crosses both ways to spin with three frame lengths. As the way changes every spin and the length
// runs in threes, all six pairs come round every six spins, eight times in 48. The wheel is
// reopened every fourth spin, so spins on a fresh popup and on a used one are both covered.
TEST_F(Wheel, StopsOnTheSliceThatItAimedAtAndPaysItOnce) {
    Start({{R"(near_win perc="25")", R"(near_win perc="400")"}});
    std::set<int> slicesWon;
    for (int spin = 0; spin < 48; ++spin) {
        SCOPED_TRACE(spin);
        if (spin % 4 == 0) {
            Close();
            OpenWheel();
        }
        Profile().SetExtraSpin(1);
        // Taken after the spin has been granted, so the one spent is subtracted here. From one
        // spin the expected count is 0, and a prize of spins is added on top of that.
        glm::ivec4 expected = Balances() - glm::ivec4(0, 0, 0, 1);
        if (spin % 2 == 0) {
            Release("WheelPopup/content/texts/SpinButton");
        } else {
            // Stays above the 5 degrees per frame that another test shows to be too slow to start
            // a spin.
            Swipe(engine::Random().Float(9, 60));
        }
        ASSERT_TRUE(Popup().IsSpinning());
        const double frameSeconds = std::array{1.0 / 60, 1.0 / 30, 1.0 / 50}[spin % 3];
        // The cap of 1000 frames keeps a wheel that never stops from hanging the run. The checks
        // that follow then report it.
        for (int frame = 0; frame < 1000 && Front() == "WheelPopup"; ++frame) stage.Frames(1, frameSeconds);

        const int goal = Popup().GoalSlice();
        ASSERT_EQ(Popup().spinArrow->CurrentSliceActive(), Popup().slices[goal]);
        // Eight slices take 45 degrees each, so a slice is under the pointer while its middle is
        // within 22.5 degrees of straight up. The y of its up vector is the cosine of that angle,
        // and 23 degrees leaves half a degree to spare.
        EXPECT_GT(Popup().slices[goal]->Owner().Up().y, std::cos(23 * engine::kDegreesToRadians));
        const config::WheelItem prize = Popup().Prizes()[goal];
        slicesWon.insert(goal);
        Release("WheelResultPopup/content/CollectButton");
        // Called by hand on top of the collect, before the balances are compared, so a prize paid
        // by both steps would show up as paid twice.
        Popup().OnPopupClosed(nullptr);

        // A car and a fuel freeze change none of the four balances. For the rest, the distance
        // from Coin picks the component: Coin itself gives 0, the coins. The enum therefore has to
        // list those prizes in the order that Balances uses.
        if (prize.item != WheelPrize::Car && prize.item != WheelPrize::FuelFreeze) {
            expected[static_cast<int>(prize.item) - static_cast<int>(WheelPrize::Coin)] += prize.quantity;
        }
        EXPECT_EQ(Balances(), expected);
        ASSERT_FALSE(Popup().IsSpinning());
    }
    // Seven different slices out of eight show that the goals really vary. Otherwise a wheel that
    // stuck to one slice could pass every check above.
    EXPECT_GE(slicesWon.size(), 7u);
}

// Spins bought and the prize that they win wait beside their price until something saves the profile: a game that
// ends before then keeps none of them, and a quit keeps them all.
TEST_F(Wheel, SpinsBoughtAndTheirPrizeAreKeptWithTheirPriceOrNotAtAll) {
    // Without the prizes that save at once.
    Start({{R"(<slice type="FuelFreeze" quantity="1"/>)", R"(<slice type="Coin" quantity="1000"/>)"},
           {R"(<slice type="Car" quantity="1"/>)", R"(<slice type="Coin" quantity="2000"/>)"}});
    // With no spins in hand the wheel has to sell some, and the save makes this state the one that
    // a launch reads back.
    Profile().SetExtraSpin(0);
    Profile().SetDiamonds(100);
    Profile().Save();
    stage.Frames(2);
    const glm::ivec4 began = Balances();
    // The order of the passes matters. Ending without a quit goes first and must bring back the
    // saved state, so the second pass starts from the same balances. The other way round, the kept
    // prize would already have moved the baseline.
    for (const bool quit : {false, true}) {
        OpenWheel();
        Popup().Signal_OnExtraSpinRelease();
        Release("WheelPopup/content/texts/SpinButton");
        for (int frame = 0; frame < 1000 && Front() == "WheelPopup"; ++frame) stage.Frames();
        Release("WheelResultPopup/content/CollectButton");
        const glm::ivec4 ended = Balances();
        // If the purchase and the prize left the balances as they were, the comparison after the
        // relaunch would prove nothing.
        ASSERT_NE(ended, began);
        // Lets a second of play go by after the collect, so that a save made in those frames would
        // be caught by the pass that ends without a quit.
        stage.Seconds(1);
        stage.Relaunch(quit);
        ASSERT_TRUE(stage.Until([&] { return stage.Object("StartPage").IsActive(); }));
        EXPECT_EQ(Balances(), quit ? ended : began) << quit;
    }
}

TEST_F(Wheel, ANearMissAimsBesideARichSlice) {
    // Cuts the rich tier's own share to 0.05 percent, about one draw in 2000. A draw that wins a
    // rich slice outright need not have a rich neighbour and could fail the check below, so it has
    // to be next to impossible in these few draws.
    Start({{R"(near_win perc="25")", R"(near_win perc="1000")"}, {R"(rich perc="7")", R"(rich perc="0.05")"}});
    OpenWheel();
    // Wraps around the rim: slice -1 becomes 7 and slice 8 becomes 0, so the callers can pass the
    // goal plus or minus one as it is.
    const auto isRich = [&](int slice) { return Popup().Prizes()[(slice + 8) % 8].level == Level::rich; };
    for (int draw = 0; draw < 40; ++draw) {
        const int goal = Popup().ComputeReward();
        EXPECT_TRUE(isRich(goal - 1) || isRich(goal + 1)) << goal;
    }
    // And the wheel comes to rest by the edge that it shares with the rich slice.
    for (int spin = 0; spin < 6; ++spin) {
        Profile().SetExtraSpin(1);
        Release("WheelPopup/content/texts/SpinButton");
        for (int frame = 0; frame < 1000 && Front() == "WheelPopup"; ++frame) stage.Frames();
        const int goal = Popup().GoalSlice();
        // Picks the rich neighbour, the one before the goal if that is rich and else the one after
        // it. Adding 7 modulo 8 steps back by one, so goal 0 gives slice 7.
        const int rich = isRich(goal - 1) ? (goal + 7) % 8 : (goal + 1) % 8;
        const float degrees = engine::Angle(engine::kUp, Popup().slices[rich]->Owner().Up());
        // Neighbouring slices have their middles 45 degrees apart, so a wheel resting on the
        // middle of its goal would leave the rich slice 45 degrees off. Less than 35 means that it
        // stopped at least 10 degrees towards the rich side, out of the 22.5 that lie between the
        // middle and the edge.
        EXPECT_LT(degrees, 35) << "spin " << spin << " stopped " << degrees << " degrees from the rich slice";
        Release("WheelResultPopup/content/CollectButton");
        Popup().OnPopupClosed(nullptr);
    }
}

TEST_F(Wheel, EachTierWinsItsShareOfTheSpins) {
    // Sets the near misses to 0, so that the tiers' percentages alone decide the draws.
    Start({{R"(near_win perc="25")", R"(near_win perc="0")"}});
    OpenWheel();
    constexpr int kSpins = 2000;
    std::map<Level, int> won;
    for (int spin = 0; spin < kSpins; ++spin) ++won[Popup().Prizes()[Popup().ComputeReward()].level];
    for (const auto& [level, percent] : {std::pair(Level::rich, 7), {Level::medium, 28}, {Level::cheap, 65}}) {
        // With 2000 draws the standard deviation of a share is about one percentage point for the
        // two larger tiers and less for the rich one, so a tolerance of 3 rides out the luck of
        // the draw and still catches a wrong weight.
        EXPECT_NEAR(100.0 * won[level] / kSpins, percent, 3) << engine::EnumName(level);
    }
}

TEST_F(Wheel, OnlyAFastClockwiseSwipeWithASpinLeftSpins) {
    Start();
    Profile().SetExtraSpin(1);
    OpenWheel();
    // The first swipe goes the right way but too slowly, the second is quick enough but runs
    // anticlockwise.
    for (const float degreesPerFrame : {5.0f, -20.0f}) {
        Swipe(degreesPerFrame);
        EXPECT_FALSE(Popup().IsSpinning()) << degreesPerFrame;
    }
    // Without a spin the same quick swipe that would turn the wheel has to open the offer instead,
    // and the wheel must be at rest a few frames later.
    Profile().SetExtraSpin(0);
    Profile().SetDiamonds(4);
    Swipe(20);
    EXPECT_EQ(Front(), "NoMoreSpinsPopup");
    stage.Frames(5);
    EXPECT_NEAR(Get<engine::Body2D>("WheelPopup/content/wheel/inner").AngularVelocity(), 0, 1);

    // Four diamonds do not cover the price, so the button must neither grant a spin nor take
    // anything.
    Release("NoMoreSpinsPopup/content/ExtraSpinButton");
    EXPECT_EQ(Profile().ExtraSpin(), 0);
    EXPECT_EQ(Profile().Diamonds(), 4);
}

TEST_F(Wheel, AFingerOnAStoppedClockLeavesItStill) {
    Start();
    Profile().SetExtraSpin(1);
    OpenWheel();
    const engine::Body2D& wheel = Get<engine::Body2D>("WheelPopup/content/wheel/inner");
    const float angle = wheel.Owner().Euler().z;
    // Too slow to spend the spin, so the motor keeps what the last move gave it.
    TimeManager::Master().Pause();
    Swipe(5);
    TimeManager::Master().Resume();
    stage.Frames(5);
    EXPECT_NEAR(wheel.AngularVelocity(), 0, 1);
    EXPECT_NEAR(wheel.Owner().Euler().z, angle, 1);
}

TEST_F(Wheel, AnIdleWheelLightsEveryOtherSliceInTurn) {
    Start();
    OpenWheel();
    std::set<std::string> patterns;
    for (int frame = 0; frame < 120; ++frame) {
        stage.Frames();
        std::string lit;
        // One digit for each slice, in order, so a frame becomes a string of eight. The set
        // gathers the different patterns; both alternating ones must turn up within 120 frames,
        // and others may appear in between.
        for (const auto& slice : Popup().slices) lit += slice->selectedGraphic->IsActive() ? '1' : '0';
        patterns.insert(lit);
    }
    EXPECT_TRUE(patterns.contains("10101010") && patterns.contains("01010101")) << testing::PrintToString(patterns);
}

TEST_F(Wheel, AnIdlePointerTicksOnceAsItFallsBack) {
    Start();
    OpenWheel();
    engine::Body2D& pointer = Get<engine::Body2D>("WheelPopup/content/wheel/red_arrow");
    // Counts the sources that are sounding a peg clip at this moment. IsPlaying is tested first,
    // so the clip is read only from a source that is playing.
    const auto ticking = [] {
        return std::ranges::count_if(engine::FindComponents<engine::AudioSource>(), [](const auto& source) {
            return source->IsPlaying() && source->Clip()->Name().starts_with("spin_peg");
        });
    };
    const float rest = pointer.Rotation();
    for (int frame = 0; frame < 20; ++frame) {
        // Set again before each frame, which holds the pointer out against the physics. Held there
        // it must stay silent; the single tick belongs to the way back.
        pointer.SetRotation(40);
        stage.Frames();
    }
    EXPECT_EQ(ticking(), 0);
    pointer.SetRotation(rest);
    EXPECT_TRUE(stage.Until([&] { return ticking() == 1; }, 0.1));
}

TEST_F(Wheel, KeepsItsLayoutUntilItCanNoLongerBeWon) {
    // Takes the coin and diamond prizes out of the rich pool. What is left for the two rich slices
    // is the car and the fuel freeze, so both are sure to be in the first layout.
    Start({{R"(<slice type="Coin" quantity="3000"/>)", ""}, {R"(<slice type="Diamond" quantity="10"/>)", ""}});
    const auto reopen = [&] {
        Close();
        Open("WheelPopup");
        return Layout();
    };
    const std::string first = reopen();
    EXPECT_TRUE(engine::Contains(first, "Car") && engine::Contains(first, "FuelFreeze")) << first;
    EXPECT_EQ(reopen(), first);
    // The layout is remembered in the preferences. A stored name that is no prize makes it
    // unusable, so the next opening has to draw a new one.
    EncryptedPlayerPrefs::SetString("wspin_item_3", "Pony");
    EXPECT_NE(reopen(), first);

    auto& car = Profile().GetPlayerData(config::CarId::Car_4_europe);
    car.lockedByDaily = true;
    // Winning the car lifts its daily lock but does not hand it over: the player must still not
    // own it.
    Popup().GetYourReward({WheelPrize::Car, 1});
    EXPECT_FALSE(car.lockedByDaily || car.owned);

    // That leaves the rich pool with nothing to give.
    car.owned = true;
    Popup().GetYourReward({WheelPrize::FuelFreeze, 1});
    // With the car owned and the freeze given, neither can be won again and the remembered layout
    // has to go. The wheel must still show two rich slices, filled with something else.
    const std::string last = reopen();
    EXPECT_FALSE(engine::Contains(last, "Car") || engine::Contains(last, "Freeze")) << last;
    EXPECT_EQ(std::ranges::count(Popup().Prizes(), Level::rich, &config::WheelItem::level), 2);
}

TEST_F(Wheel, FillsItsSlicesWhateverTheConfigurationCounts) {
    // The tier with 28 percent is the medium one. Taking its 2 slices away leaves 6 prizes, which
    // is logged as an error, yet the wheel must still fill all 8 slices, and a draw must not throw
    // when it lands on a tier that has none.
    Start({{R"(perc="28" quantity="2")", R"(perc="28" quantity="0")"}});
    Open("WheelPopup");
    EXPECT_TRUE(stage.log.TakeError("6 prizes for 8 slices"));
    EXPECT_EQ(Popup().Prizes().size(), 8u);
    for (int draw = 0; draw < 20; ++draw) EXPECT_NO_THROW(Popup().ComputeReward());
}

TEST_F(Popups, TheCalendarGrantsOnceAStayAndOnlyForADayThatItHas) {
    Start();
    QuorvelDailyBonusManager& calendar = *QuorvelDailyBonusManager::Instance();
    calendar.Initialize();
    // Days 0 and 6 lie outside the calendar's five days and pay nothing. Day 1 comes twice because
    // every new opening counts as a stay of its own and pays its 300 again.
    for (const auto& [day, coins] : {std::pair(0, 0), {6, 0}, {1, 300}, {1, 300}}) {
        calendar.SetDaysCounter(day);
        const glm::ivec4 before = Balances();
        Open("DailyBonusPopup");
        // Covers the calendar with another popup and takes that away, so the calendar comes to the
        // front a second time within one stay. A grant made on each return would give 600 instead
        // of 300.
        Open("MessagePopup");
        Close();
        Close();
        EXPECT_EQ(Balances() - before, glm::ivec4(coins, 0, 0, 0)) << day;
    }
}

TEST_F(Popups, TheCalendarMarksTodayAndTheDaysPassedAndShowsThePrizesStillToCome) {
    Start();
    QuorvelDailyBonusManager::Instance()->Initialize();
    QuorvelDailyBonusManager::Instance()->SetDaysCounter(3);
    Open("DailyBonusPopup");
    // Each row holds a cell, its prize text and whether it has passed. With the counter at 3, days
    // 1 and 2 have lost their text, while today and the day after still show theirs.
    const std::tuple<std::string, std::string, bool> cells[] = {
        {"Day1", "", true}, {"Day2", "", true}, {"Day3", "2", false}, {"Day4", "5", false}};
    for (const auto& [cell, prize, passed] : cells) {
        const std::string path = "DailyBonusPopup/content/Items/" + cell;
        EXPECT_EQ(Text(path + "/tfPrize"), prize) << cell;
        EXPECT_EQ(At(path + "/Passed").IsActive(), passed) << cell;
        EXPECT_EQ(At(path + "/Today").IsActive(), cell == "Day3") << cell;
        EXPECT_EQ(At(path + "/Normal").IsActive(), cell != "Day3") << cell;
    }
}

TEST_F(Popups, ADaysIconFollowsItsPrizeAndItsSize) {
    using enum config::DailyBonus;
    Start();
    QuorvelDailyBonusManager::Instance()->Initialize();
    const auto& popup = Get<UIDailyBonusPopup>("DailyBonusPopup");
    const auto& icons = popup.dailyBonusIcons;
    const auto booster = static_cast<std::size_t>(QuorvelDailyBonusManager::Instance()->CurrentRewardBooster());
    // The order of the cases matters, since they all draw on the same icon. A prize of 5001 coins
    // changes nothing, so it is expected to show the sprite that the diamond case before it left
    // there.
    const std::tuple<config::DailyBonus, int, engine::Ref<engine::Sprite>> cases[] = {
        {Coin, 100, icons[0]},
        {Coin, 501, icons[8]},
        {Diamond, 6, icons[9]},
        {Coin, 5001, icons[9]},  // Keeps the one before.
        {Boost, 1, popup.dailyBonusBoosterIcons.at(booster)},
        {SpecialCar, 1, popup.GetCarSprite()},
    };
    for (const auto& [type, quantity, sprite] : cases) {
        config::DailyBonusData day;
        day.bonusType = type;
        day.quantity = quantity;
        popup.SetDayIcon(*popup.itemRef->icon, day, true);
        EXPECT_EQ(popup.itemRef->icon->sprite, sprite) << engine::EnumName(type) << quantity;
    }
}

TEST_F(Popups, AMysteryDayRevealsWhatItPaidBeforeItCanBeCollected) {
    // Narrows what the mystery day can draw, so that its prize is sure to be the 15 diamonds
    // checked below.
    Start({{R"(<prize type="Coin" quantity="3000"/>)", ""}, {R"(<prize type="SpecialCar" quantity="1"/>)", ""}});
    QuorvelDailyBonusManager::Instance()->Initialize();
    QuorvelDailyBonusManager::Instance()->SetDaysCounter(5);
    const int diamonds = Profile().Diamonds();
    Open("DailyBonusPopup");
    // The prize is in the balance as soon as the popup opens. What follows is only the show: after
    // 1.5 seconds the cell is still blank and there is no collect button, and a second later the
    // 15 stands there.
    EXPECT_EQ(Profile().Diamonds(), diamonds + 15);

    stage.Seconds(1.5);
    EXPECT_EQ(Text("DailyBonusPopup/content/Items/Day5/tfPrize"), "");
    EXPECT_FALSE(At("DailyBonusPopup/content/CollectButton").IsActive());
    stage.Seconds(1);
    EXPECT_EQ(Text("DailyBonusPopup/content/Items/Day5/tfPrize"), "15");
    Release("DailyBonusPopup/content/Items/Day4");
    EXPECT_TRUE(At("DailyBonusPopup/content/CollectButton").IsActive());
}

TEST_F(Popups, TheFifthDayInARowIsAnAchievement) {
    using enum QuorvelAchievements::AchievementType;
    Start();
    // An achievement that is already there is left as it is, and one is added if there is none, so
    // the reference is to the map's own entry either way.
    const auto& comeBack = QuorvelAchievements::Instance()
                               ->achievements.try_emplace(COME_BACK_MEDIUM, 0, "", COME_BACK_MEDIUM, 1)
                               .first->second;
    QuorvelDailyBonusManager::Instance()->Initialize();
    // Day 4 has to come first. Once day 5 has completed the achievement, the check that it is not
    // yet done could no longer hold.
    for (const int day : {4, 5}) {
        QuorvelDailyBonusManager::Instance()->SetDaysCounter(day);
        Open("DailyBonusPopup");
        Close();
        EXPECT_EQ(comeBack.Done(), day == 5) << day;
    }
}

TEST_F(Popups, AStreakThatCannotBePaidForOpensTheShopAndSkippingItStartsAgain) {
    Start();
    QuorvelDailyBonusManager::Instance()->BreakStreak(4);
    // Two diamonds are too few to keep the streak, so the buy button leads to the shop and takes
    // nothing. Closing the shop brings the streak popup back, and its OK button sets the days in a
    // row to 1.
    Profile().SetDiamonds(2);
    Open("StreakPopup");
    Release("StreakPopup/content/BuyButton");
    EXPECT_EQ(Front(), "CurrencyPopup");
    Close();
    Release("StreakPopup/content/OkButton");
    EXPECT_EQ(Profile().Diamonds(), 2);
    EXPECT_EQ(QuorvelDailyBonusManager::Instance()->DaysInARow(), 1);
}

TEST_F(Popups, FireworksGoOffThreeAtATimeUntilTheyAreCleared) {
    Start();
    Open("NoticePopup");
    const auto fireworks = [&] {
        return At("NoticePopup/fireworks").GetComponentsInChildren<engine::ParticleSystem>();
    };
    const auto playing = [&] {
        return std::ranges::count_if(fireworks(), [](auto each) { return each->IsPlaying(); });
    };
    // The second round asks for 40 but the node still ends up with 25 systems, so a larger count
    // must not add more. It also shows that fireworks can start again after they were cleared.
    for (const int count : {25, 40}) {
        popups::StartFireworks(At("NoticePopup"), "fireworks", count);
        stage.Seconds(0.56);
        EXPECT_EQ(playing(), 3);
        popups::ClearFireworks();
        stage.Seconds(0.3);
        EXPECT_EQ(playing(), 0);
    }
    EXPECT_EQ(fireworks().size(), 25u);
}

TEST_F(Popups, SkippingAMissionChargesOnce) {
    Start();
    Open("SkipMissionPopup");
    auto& popup = Get<UISkipMissionPopup>("SkipMissionPopup");
    popup.SetupPopup(2, 4);
    // The price is 4. With 3 diamonds nothing happens; with 10 the mission is skipped and 6 are
    // left; the third release finds the mission done, so the balance, set back to 10, stays whole.
    // The cases depend on this order.
    for (const auto& [diamonds, left] : {std::pair(3, 3), {10, 6}, {10, 10}}) {
        Profile().SetDiamonds(diamonds);
        popup.Signal_OnSkipButtonRelease();
        EXPECT_EQ(Profile().Diamonds(), left);
        EXPECT_EQ(hud::CurrentMission()->Done(), diamonds == 10);
    }
}

TEST_F(Popups, TheBackKeyLeavesEitherStepOfSkipping) {
    Start();
    // The popup has two steps, and the back key has to empty the stack from either one, not return
    // from the second to the first.
    for (const int step : {1, 2}) {
        Open("SkipMissionPopup");
        Get<UISkipMissionPopup>("SkipMissionPopup").SetupPopup(step, 4);
        stage.Frames();
        stage.Get<ClassicFlow>("Screens").GoBack();
        EXPECT_EQ(UIManager::Instance()->PopupsInStack(), 0) << step;
    }
}

TEST_F(Popups, SharingPostsOnlyAfterALoginThatWorked) {
    Start();
    // This popup's login callback belongs to an instance, unlike the three others, so the table
    // wraps it in a lambda that holds this reference.
    auto& purchase = Get<UIBuyFeedbackPopup>("../BuyFeedbackPopup");
    const std::tuple<std::string, std::function<void(bool)>, int> cases[] = {
        {"MilestonePopup", UIFeedbackPopup::SuccessCallback, 1},
        {"RankUpPopup", UIRankFeedbackPopup::SuccessCallback, 1},
        {"../BuyFeedbackPopup", [&](bool success) { purchase.SuccessCallback(success); }, 1},
        {"WheelResultPopup", UIWheelFeedbackPopup::SuccessCallback, 0},
    };
    for (const auto& [popup, onLogin, posts] : cases) {
        const int before = stage.log.Count("SHARE ON FACEBOOK PRESSED");
        Open(At(popup).Name());
        Release(popup + "/content/ShareButton");
        for (const bool success : {false, true}) {
            // Puts the loading popup in front before each answer. The callback must take it away
            // again whether the login failed or worked, which the check of the front popup proves.
            UIRoot::Instance()->ShowLoadingPopup();
            onLogin(success);
            EXPECT_EQ(Front(), At(popup).Name());
        }
        // The count spans the button, the failed login and the one that worked, so 1 means a
        // single post for the whole exchange. The wheel's result logs none at all.
        EXPECT_EQ(stage.log.Count("SHARE ON FACEBOOK PRESSED") - before, posts) << popup;
        Close();
    }
}

TEST_F(Popups, AdviceClosesByItsTutorialButtonAndByHelpOnlyInAPause) {
    Start();
    const auto& advice = Get<UITrucksAdvisePopup>("TrucksAdvicePopup");
    for (const bool pauses : {false, true}) {
        // Set before the popup opens. Help closes it only when it pauses the game, while the
        // tutorial's OK button must leave it closed in both cases.
        Get<UIPopup>("TrucksAdvicePopup").pausesGame = pauses;
        Open("TrucksAdvicePopup");
        advice.Signal_OnHelpButtonRelease();
        EXPECT_EQ(advice.Owner().IsActive(), !pauses);
        advice.Signal_OnOkTutorialButtonRelease();
        EXPECT_FALSE(advice.Owner().IsActive());
    }
}

TEST_F(Popups, TheMissionPanelAnnouncesOnceKeepsItsProgressInPlaceAndPaysTheDiamond) {
    Start({{R"(diamond_perc="20")", R"(diamond_perc="100")"}});
    stage.Load("[{from: classic/mission_panel, name: Rig, MissionDesk: {enabled: false}}]");
    auto& panel = stage.Get<UINewMissionsPanel>("Rig");
    QuorvelSingleRunMissions& manager = *QuorvelSingleRunMissions::Instance();
    missions::DriverMission* mission = manager.CurrentTierMission();
    // The same mission is shown twice, and the text that calls it new may appear only the first
    // time.
    for (const bool announced : {true, false}) {
        panel.UpdatePanel(mission);
        stage.Frames();
        EXPECT_EQ(panel.NewMissionText->Owner().IsActive(), announced);
    }
    // The prize, the count and the goal are written in bare digits, though they run to thousands.
    EXPECT_THAT(panel.rewardValue->text, testing::StartsWith("4100 XP"));

    panel.UpdateRewardPanel(mission, true);
    // Updating the panel a second time must not move the progress group further, as an offset
    // added to its current position on each call would.
    const float x = panel.progressGroup->LocalPosition().x;
    panel.UpdateRewardPanel(mission, true);
    EXPECT_EQ(panel.progressGroup->LocalPosition().x, x);
    EXPECT_EQ(panel.descriptionText->text, "Mission failed");
    // Borrows the shared mission with a goal of 2500 and puts the old goal back afterwards,
    // because the manager goes on using the same object below. The counter of 1234.4 shows as
    // 1234, without fraction or separator.
    const int goal = std::exchange(mission->checkCounter, 2500);
    mission->SetCounter(1234.4f);
    panel.UpdateRewardPanel(mission, true);
    EXPECT_EQ(panel.progressTextPrefix->text + panel.progressTextGoal->text, "[ 1234 / 2500");
    mission->checkCounter = goal;
    mission->SetCounter(0);

    // The reward is requested only if the mission has none yet; the configuration at 100 percent
    // makes the request certain to succeed.
    if (!mission->DiamondRewardActive()) mission->CheckForDiamondReward(0);
    ASSERT_TRUE(mission->DiamondRewardActive());
    const int diamonds = Profile().Diamonds();
    // Completes the mission, so the animation has something to pay. Two frames later the diamond
    // is in the balance and the manager has moved on to a mission that is not done.
    manager.BuyCurrentTierMission();
    panel.StartMissionRewardAnimation(mission);
    stage.Frames(2);
    EXPECT_EQ(Profile().Diamonds(), diamonds + 1);
    EXPECT_FALSE(manager.CurrentTierMission()->Done());
}

TEST_F(Popups, TheBannerShowsAMissionOnceAndOnlyDuringARun) {
    Start();
    auto& banner = Get<UIMissionsPanel>("MissionBanner");
    const auto y = [&] { return banner.Owner().Position().y; };
    const float rest = y();
    HorribleHelper::SetCurrentState(HorribleHelper::GameState::IngamePage);
    banner.ShowMissionsPanel(hud::CurrentMission()->type);
    // Asked for twice, the banner must come out once. A second showing queued behind the first
    // would still be out after the four seconds, when it has to be back at rest.
    banner.ShowMissionsPanel(hud::CurrentMission()->type);
    stage.Seconds(1);
    EXPECT_EQ(y(), -3.16f);
    stage.Seconds(3);
    EXPECT_EQ(y(), rest);

    banner.ShowMissionsPanel(missions::MissionType::UsePlaneFor);
    stage.Seconds(1);
    EXPECT_TRUE(stage.log.TakeError("no active mission found -> UsePlaneFor"));
    // Leaving the run has to put the banner back within a single frame, with no wait for its usual
    // time on screen.
    HorribleHelper::SetCurrentState(HorribleHelper::GameState::StartPage);
    stage.Frames();
    EXPECT_EQ(y(), rest);
}

TEST_F(Popups, TheRankBarShowsOnlyTheLevelsAhead) {
    Start();
    const engine::SceneObject& bar = At("RankBarPopup");
    // The segments are the levels still ahead up to 35: 34 from level 1, 31 from level 4 and none
    // at the top. The player's own marker is there in each case.
    for (const auto& [level, segments, gifts] : {std::tuple(1, 34u, 5u), {4, 31u, 3u}, {35, 0u, 0u}}) {
        Profile().SetLevel(level);
        Open("RankBarPopup");
        stage.Frames();
        EXPECT_EQ(bar.GetComponentsInChildren<UIRankElement>().size(), segments);
        EXPECT_EQ(bar.GetComponentsInChildren<UIRankBonus>().size(), gifts);
        EXPECT_EQ(bar.GetComponentsInChildren<UIRankPlayer>().size(), 1u);
        Close();
    }
    // The bar writes its gifts in bare digits, a thousand coins too.
    Profile().SetLevel(1);
    Open("RankBarPopup");
    stage.Frames();
    std::vector<std::string> gifts;
    for (const auto& gift : bar.GetComponentsInChildren<UIRankBonus>()) gifts.push_back(gift->numTextfield->text);
    EXPECT_THAT(gifts, testing::Contains("1000"));
    // What a level opens hangs in one place under it, so no two things may open at one level: the shipped places,
    // cars and special vehicles each keep a level of their own.
    std::vector<std::string> opened;
    for (const auto& item : bar.GetComponentsInChildren<UIRankUnlockable>())
        opened.push_back(item->levelTextfield->text);
    EXPECT_EQ(opened.size(), 11u);
    EXPECT_EQ(std::set(opened.begin(), opened.end()).size(), opened.size()) << testing::PrintToString(opened);
    Close();

    Open("RankBarPopup");
    Get<UIRankScroller>("RankBarPopup").AddFakeFriendsListElements();
    std::vector<int> orders;
    for (const auto& marker : bar.GetComponentsInChildren<UIRankPlayer>()) {
        // Markers without a rank tag are the added friends. Their sorting orders alternate between
        // 15 and 17, so neighbours that overlap are never drawn at the same depth.
        if (!marker->rankTagTextfield) orders.push_back(marker->icon->sortingOrder);
    }
    EXPECT_EQ(orders, (std::vector{15, 17, 15, 17}));
}

TEST_F(Popups, OnAPageTheRankMarkerStandsAheadAndSparklesWhileItMoves) {
    Start();
    Open("RankBarPopup");
    auto& bar = Get<UIRankScroller>("RankBarPopup");
    bar.InitRankScroller(false);
    // The reset starts the marker's move, so the animation has to be running straight after it.
    // Three frames later it is over and the marker stands level with the twelfth segment, index
    // 11.
    bar.ResetRankScroller();
    EXPECT_TRUE(bar.IsAnimationPlaying());
    stage.Frames(3);
    EXPECT_FALSE(bar.IsAnimationPlaying());
    const auto x = [](const auto& element) { return element->Owner().Position().x; };
    EXPECT_NEAR(x(bar.Owner().GetComponentInChildren<UIRankPlayer>()),
                x(bar.Owner().GetComponentsInChildren<UIRankElement>()[11]), 0.01f);
}

TEST_F(Popups, RankingUpPaysOneDiamondAndTheGiftEvenIfItClosesEarly) {
    Start();
    auto& popup = Get<UIRankFeedbackPopup>("RankUpPopup");
    // Level 2 brings a gift of 1000 coins and is closed after 0.1 seconds, level 9 brings none and
    // gets 0.6. Collect is released twice, yet each level must pay once.
    for (const auto& [level, seconds, coins] : {std::tuple(2, 0.1, 1000), {9, 0.6, 0}}) {
        Profile().SetLevel(level);
        const glm::ivec4 before = Balances();
        Open("RankUpPopup");
        EXPECT_EQ(popup.bonusItem->IsActive(), coins > 0);
        popup.Signal_OnCollectRelease();
        popup.Signal_OnCollectRelease();
        stage.Seconds(seconds);
        // With a gift the diamond is still to come at this point, without one it is already paid.
        // Closing has to settle whatever is outstanding, so the total afterwards holds one diamond
        // in both cases.
        EXPECT_EQ(Profile().Diamonds() - before.y, coins > 0 ? 0 : 1);
        Close();
        EXPECT_EQ(Balances() - before, glm::ivec4(coins, 1, 0, 0));
    }
    // A quantity that is not a number must be reported in the log with the text that could not be
    // read.
    popup.SetText("", "", "many", false);
    EXPECT_TRUE(stage.log.TakeError("'many'"));
}

TEST_F(Popups, ARankUpThatUnlocksSomethingNamesItAndACarGiftOpensTheCar) {
    // Gives levels 7 and 8 a bonus of type Other in place of the shipped gems, so that the popup
    // names what the level unlocks: a car at 7, a special vehicle at 8.
    Start({{R"(<bonus level="7" type="GemsPack" quantity="10"/>)", R"(<bonus level="7" type="Other" quantity="1"/>
                                                                   <bonus level="8" type="Other" quantity="1"/>)"}});
    auto& popup = Get<UIRankFeedbackPopup>("RankUpPopup");
    const std::tuple<int, std::string, config::CarId> cases[] = {{7, "New car unlocked", config::CarId::Car_3_oriental},
                                                                 {8, "New special vehicle", config::CarId::None}};
    for (const auto& [level, named, car] : cases) {
        Profile().SetLevel(level);
        // Level 8 has no car, and the test for None comes first so that no player data is looked
        // up for it. There the result stays false before and after the collect.
        const auto opened = [&] { return car != config::CarId::None && Profile().GetPlayerData(car).canBeBought; };
        EXPECT_FALSE(opened());
        Open("RankUpPopup");
        ASSERT_TRUE(popup.bonusItem->IsActive()) << level;
        EXPECT_EQ(popup.bonusRewardText->text, named);
        popup.Signal_OnCollectRelease();
        stage.Seconds(1);
        EXPECT_EQ(opened(), car != config::CarId::None);
        Close();
    }
}

TEST_F(Popups, ThePromotionIsOfferedOnceAnInstall) {
    for (const bool offered : {true, false}) {
        Start();
        Open("PlatformsPopup");
        UIPlatformsPopup& popup = *UIPlatformsPopup::Instance();
        EXPECT_EQ(popup.WillShow(), offered);
        // Six checks and a save make up one stay. The restart that ends the pass carries the saved
        // state into the next launch, which must not offer the promotion again.
        for (int play = 0; play < 6; ++play) popup.ShowPopupCheck();
        popup.SaveData();
        stage.Restart();
    }
    EXPECT_EQ(stage.log.Count("BUYIT data: 12/6, 1/1"), 1);
}

TEST_F(Popups, TheOptionsSwitchTheTutorialAndRewindTheCredits) {
    Start();
    UIScroller& credits = Get<UIScroller>("OptionsPopup/content/Credits");
    const std::string button = "OptionsPopup/content/OptionsObjects/TutorialObjects/Tutorial";
    for (const bool on : {true, false}) {
        Open("OptionsPopup");
        stage.Seconds(0.5);
        EXPECT_NEAR(credits.Offset().y, -19, 0.01f);
        // Sets the credits rolling. At 5 units a second they travel about one unit in the 0.2
        // seconds before closing, far beyond the 0.01 tolerance, so the second opening passes only
        // if they were rewound.
        credits.SetOffsetVelocity({0, 5});
        Release(button);
        EXPECT_EQ(QuorvelTutorialManager::Instance()->TutorialActive(), on);
        EXPECT_EQ(At(button + "/icon_check_yes").IsActive(), on);
        stage.Seconds(0.2);
        Close();
    }
}

TEST_F(Popups, TheOptionsInformationButtonOpensThePageOfTheSetting) {
    auto& device = OpenOptionsOnScriptedDevice();
    const std::string info = "OptionsPopup/content/OptionsObjects/Info";
    ASSERT_TRUE(At(info).IsActive()) << "the game ships a page of its own";
    Release(info);
    ASSERT_EQ(device.opened.size(), 1u);
    EXPECT_TRUE(device.opened[0].starts_with("file:///")) << device.opened[0];
    EXPECT_TRUE(device.opened[0].ends_with("/content/pages/information.html")) << device.opened[0];

    // Another deployment may name a page on the web instead, and a page that no content folder has opens nothing.
    for (const std::string page :
         {"https://example.org/smartphone-information", "pages/missing.html", "../README.md"}) {
        // The web address is opened as it stands. The missing page and the path that climbs out of
        // the content folder are both refused with a log line, so the device ends with two
        // openings: the shipped page and the web one.
        engine::Shared<engine::Settings>().Set("web.informationPage", page);
        Release(info);
    }
    EXPECT_EQ(stage.log.Count("Not opening"), 2);
    EXPECT_EQ(device.opened.size(), 2u);
    EXPECT_EQ(device.opened.back(), "https://example.org/smartphone-information");
    Close();
}

// The trophies button stands beside it, greyed, as no game service on a desktop shows them: a release asks the
// social services, which do nothing here, and opens nothing else.
TEST_F(Popups, TheOptionsTrophiesButtonIsThereGreyedAndOpensNothing) {
    auto& device = OpenOptionsOnScriptedDevice();
    const std::string trophies = "OptionsPopup/content/OptionsObjects/Achievements";
    ASSERT_TRUE(At(trophies).IsActive());
    EXPECT_TRUE(At(trophies + "/Off").IsActive()) << "it wears its greyed look";
    EXPECT_FALSE(At(trophies + "/Up").IsActive());
    // Checks the wiring as well as the effect: one target alone, the social services' handler, so
    // the release has no second action attached.
    const auto targets = At(trophies).GetComponent<UIButton>()->onReleaseEvent.Targets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].method, engine::Name("Signal_OnGameCenterRelease"));
    Release(trophies);
    stage.Seconds(0.5);
    EXPECT_TRUE(device.opened.empty());
    EXPECT_TRUE(At("OptionsPopup").IsActive()) << "nothing stood in front of it";
    EXPECT_TRUE(At(trophies + "/Off").IsActive()) << "pressed, it stays greyed";
    Close();
}

TEST_F(Popups, TheSoundSwitchIsKeptThroughARestart) {
    const std::string button = "OptionsPopup/content/OptionsObjects/Sounds";
    const auto shows = [&](bool on) {
        // Both icons are checked, so a state with both or neither of them showing counts as wrong
        // for on and for off.
        return At(button + "/icon_sound_on").IsActive() == on && At(button + "/icon_sound_off").IsActive() == !on;
    };
    for (const bool on : {false, true}) {
        Start();
        Open("OptionsPopup");
        stage.Seconds(0.5);
        // Each pass starts from what the one before it left: the first finds the sound on, the
        // second finds it off after a restart.
        EXPECT_TRUE(shows(!on)) << "as it was left";
        Release(button);
        EXPECT_TRUE(shows(on));
        // The fallback is 1, so a missing key reads as on. It is the pass that switches the sound
        // off that proves a value was written.
        EXPECT_EQ(engine::Preferences().GetInt("sm_sf", 1), on ? 1 : 0);
        Close();
        stage.Restart();
    }
}

}  // namespace
