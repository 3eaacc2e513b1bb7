// What tests/play/classic.play can't reach by honest taps, on the shipped classic scenes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ranges>
#include <sstream>

#include "app/classic/classic_flow.h"
#include "app/classic/classic_widgets.h"
#include "core/time/time_manager.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "menus/garage/buy_popups.h"
#include "menus/garage/carousel.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_currency_popup.h"
#include "menus/garage/ui_garage_page.h"
#include "menus/garage/ui_in_app_page.h"
#include "menus/garage/ui_shop_item.h"
#include "menus/garage/ui_trucks_page.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/missions/quorvel_achievements.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "support/stage.h"
#include "support/test_paths.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_kinematics.h"

namespace {

using config::BoosterType;
using config::CarId;
using garage::Profile;

// Starts the shipped classic app for each test and works its screens by path, invoking button
// events and page methods directly instead of sending touches. Known balances of coins and
// diamonds let a purchase be checked by subtraction from kCoins or kDiamonds.
class Classic : public testing::Test {
protected:
    void SetUp() override { Launch(); }

    // A test that changes a content file calls this again for the new text to take effect. The
    // wallet is set once the start page is up, over whatever the profile held. A failed ASSERT
    // leaves only this function: from SetUp it keeps the test body from running, but a test that
    // calls Launch itself goes on.
    void Launch() {
        stage.Start("classic");
        ASSERT_TRUE(stage.Until([&] { return Shows("StartPage"); }));
        Profile().SaveFirstTimePlayed();
        Profile().SetCoins(kCoins);
        Profile().SetDiamonds(kDiamonds);
    }

    engine::SceneObject& At(const std::string& path) { return garage::Child(stage.Object("Screens"), path); }
    bool Shows(const std::string& path) { return At(path).IsActive(); }
    std::string Text(const std::string& path) { return At(path).GetComponent<UITextField>()->text; }
    ClassicFlow& Flow() { return stage.Get<ClassicFlow>("Screens"); }
    UIGaragePage& Garage() { return *Flow().garagePage; }

    /// Releases a button, and agrees to a spend large enough to be put to the player first, as one who means it.
    void Release(const std::string& path) {
        UIButton& button = *At(path).GetComponent<UIButton>();
        button.onReleaseEvent.Invoke(button);
        // If the purchase raised the question, a second call releases its button, and the
        // comparison with kSpendAgreed ends the recursion there. A test that wants to read the
        // question must invoke the event itself.
        if (path != kSpendAgreed && Shows("SpendQuestionPopup")) Release(kSpendAgreed);
    }

    // Play leads from the garage to the booster shop when the tier on show is open, there is fuel
    // or a freeze, and the tutorial is off.
    void OpenBoosters() {
        Flow().ShowGarage();
        Flow().Play();
        ASSERT_TRUE(stage.Until([&] { return Shows("InAppPage"); }));
    }

    void Press(engine::Key key) {
        engine::Input().QueueKeyDown(key);
        engine::Input().QueueKeyUp(key);
        stage.Seconds(1);
    }

    /// The shipped configuration's text, for a test to change before it launches again.
    static std::string ShippedConfig() {
        std::stringstream shipped;
        shipped << std::ifstream(test::SourceDir() / "content/config/config.xml").rdbuf();
        return shipped.str();
    }

    static int EquippedBoosters() {
        return std::ranges::count(QuorvelBooster::Instance()->boosters, true, &QuorvelBooster::Booster::equipped);
    }

    static constexpr int kCoins = 100'000, kDiamonds = 100;
    static constexpr const char* kSpendAgreed = "SpendQuestionPopup/content/OkButton";
    const std::string lockedOffer = "GaragePage/AnchorCenter/LockedPanel/purchaseLockedCar/";
    const std::string infoPanel = "GaragePage/LeftCenterAnchor/InfoPanel/";
    test::Stage stage;
};

TEST_F(Classic, ALockedCarIsPaidForOnceEvenWhenThePageIsLeft) {
    Flow().ShowGarage();
    Garage().SelectCar(2);
    auto& car = Profile().GetPlayerData(CarId::Car_3_europe);
    // At a coin price of -1 the coin button must sell nothing. The exchange keeps the real price
    // so that the test can put it back afterwards.
    const int price = std::exchange(car.alternativeCost, -1);
    Release(lockedOffer + "PurchaseButtonCoins");
    stage.Seconds(2);
    EXPECT_FALSE(car.owned);

    car.alternativeCost = price;
    Garage().SelectCar(2);
    Release(lockedOffer + "PurchaseButton");
    // The car isn't handed over at once, which leaves a gap in which the page can be closed.
    // Leaving must neither cancel the purchase nor charge for it twice.
    EXPECT_FALSE(car.owned);
    Flow().ShowStart();
    stage.Seconds(2);
    EXPECT_TRUE(car.owned);
    EXPECT_EQ(Profile().Diamonds(), kDiamonds - car.cost);
    EXPECT_EQ(Profile().Coins(), kCoins);
}

TEST_F(Classic, ATierStaysLockedWhenTheMoneyGoesWhileItsPadlockOpens) {
    const std::string button = "StartPage/Asia/LockedArea/btBuyTier/btBuyTierbtn";
    Release(button);
    // The release has only begun the opening. With the diamonds gone before it ends, the purchase
    // must fail, and the balance must stay at 0 instead of going below it.
    Profile().SetDiamonds(0);
    stage.Seconds(2);
    EXPECT_TRUE(Profile().IsParkingLotLocked(1));
    EXPECT_EQ(Profile().Diamonds(), 0);
    EXPECT_TRUE(Shows(button));
}

TEST_F(Classic, AllUpgradesAreSoldOnceAndSavedWithTheirPayment) {
    const std::string button = "GaragePage/AnchorCenter/BuyAll/PurchaseButton";
    Garage().allUpgradesCost = 700;
    Flow().ShowGarage();
    ASSERT_TRUE(Shows(button));
    Release(button);
    EXPECT_FALSE(Shows(button));
    // The button is hidden by now, so the handler is called directly to stand for a late second
    // release. A single payment leaves 100,000 - 700 = 99,300.
    Garage().Signal_OnBuyAllUpgradesReleased();
    // Reading the stored values, not the live profile, shows that both the payment and the
    // upgrades were saved.
    EXPECT_EQ(EncryptedPlayerPrefs::GetFloat("coins"), kCoins - 700);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("Car_1_europe_tspeed"), 3);
    EXPECT_TRUE(Shows("GaragePage/LeftCenterAnchor/InfoPanel/StatsPanel/CarInfoItem4/tfMaxed"));
}

TEST_F(Classic, TheLevelOpensTiersAndPutsCarsOnSale) {
    // Level 5 is enough for the second tier, index 1, but not for the third, index 2.
    Profile().SetLevel(5);
    Flow().ShowGarage();
    EXPECT_FALSE(Profile().IsParkingLotLocked(1));
    EXPECT_TRUE(Profile().IsParkingLotLocked(2));
    EXPECT_TRUE(Garage().CanShowAdvicePopup());
    stage.Seconds(1);
    // The test selects no car itself, so the one sold here is the one the garage put forward.
    Release("GaragePage/AnchorCenter/purchaseUnlockedCar/PurchaseButton");
    EXPECT_TRUE(Profile().GetPlayerData(CarId::Car_3_europe).owned);
    EXPECT_EQ(Profile().Coins(), kCoins - 5000);
}

TEST_F(Classic, TheLastCarAndTheLastUpgradeAreAchievements) {
    using enum QuorvelAchievements::AchievementType;
    auto& achievements = QuorvelAchievements::Instance()->achievements;
    const auto& allCars = achievements.try_emplace(ALL_SCENARIO_CARS, 0, "", ALL_SCENARIO_CARS, 1).first->second;
    const auto& maxedOut = achievements.try_emplace(MAX_OUT_CAR, 0, "", MAX_OUT_CAR, 1).first->second;
    Flow().ShowGarage();
    // Four purchases complete the set. Checking before each that the achievement is still open
    // ties it to the last one. The wait lets a purchase finish before the next begins.
    for (int car = 1; car < 5; ++car) {
        EXPECT_FALSE(allCars.Done());
        Garage().OnMoveSelectedCarRight();
        Garage().OnCloseConfirmPopupDelayed();
        stage.Seconds(2);
    }
    EXPECT_TRUE(allCars.Done());

    Garage().OnMoveSelectedCarRight();
    // Twelve steps are four stats with three upgrades each. The remainder goes round the items:
    // steps 0 to 3 use CarInfoItem1 to CarInfoItem4, and step 4 is back at CarInfoItem1.
    for (int step = 0; step < 12; ++step) {
        EXPECT_FALSE(maxedOut.Done());
        Release(fmt::format("{}StatsPanel/CarInfoItem{}/GreenButtonSquare", infoPanel, step % 4 + 1));
    }
    EXPECT_TRUE(maxedOut.Done());
}

TEST_F(Classic, OnlyAnotherPlaceSoundsTheChangeOfPlace) {
    Flow().ShowGarage();
    const auto sounding = [] {
        return std::ranges::count_if(engine::FindComponents<engine::AudioSource>(), [](const auto& source) {
            // A source that isn't playing is passed over before its clip is looked at.
            return source->IsPlaying() && source->Clip()->Name().starts_with("change_location");
        });
    };
    // The garage opens on location 1, so asking for it again is no change and makes no sound,
    // while 2 is a real move.
    for (const auto& [location, sounds] : {std::pair(1, 0), {2, 1}}) {
        Garage().OnLocationReleased(location);
        EXPECT_EQ(sounding(), sounds) << location;
    }
}

TEST_F(Classic, ATierIsSoldAtItsPriceUnlessItIsComingSoon) {
    // Each list has one entry per tier. The second tier needs no experience and costs 3,000 coins,
    // the third has a threshold of 10, and the fourth is coming soon.
    stage.Write("config/classic.xml", R"(<general>
        <tiers_xp_threshold value="0,0,10,15" buy_for="0,8,20,40"/>
        <tiers_price value="0,3000,20,40" currency="Coin,Coin,Diamond,Diamond"/>
        <tiers_coming_soon value="0,0,0,1"/>
    </general>)");
    Launch();
    Flow().ShowGarage();
    // Locations count from 1 and set indices from 0. Location 4 is refused as coming soon, which
    // leaves index 0, yet the left arrow does reach it, wrapping round from the first tier to the
    // last.
    Garage().OnLocationReleased(4);
    EXPECT_EQ(Garage().CurrentSetIndex(), 0);
    Garage().OnLeftArrowReleased();
    EXPECT_TRUE(Shows(infoPanel + "ComingSoon"));
    Garage().OnLocationReleased(5);
    EXPECT_TRUE(stage.log.TakeError("no location 5"));

    // A tier that the level has yet to reach says so; one with no level to reach is only for sale.
    Garage().OnLocationReleased(3);
    EXPECT_TRUE(Shows(infoPanel + "ParkingLotLockedXP"));
    EXPECT_FALSE(Shows(infoPanel + "ParkingLotLocked"));
    Garage().OnLocationReleased(2);
    EXPECT_FALSE(Shows(infoPanel + "ParkingLotLockedXP"));
    const std::string button = infoPanel + "ParkingLotLocked/BuyParkingLotButton";
    ASSERT_TRUE(Shows(button));
    Release(button);
    Garage().Signal_OnBuyParkingLotReleased();
    EXPECT_EQ(EncryptedPlayerPrefs::GetFloat("coins"), kCoins - 3000);
    EXPECT_TRUE(Shows(infoPanel + "StatsPanel"));
}

TEST_F(Classic, CarsAreChosenByButtonsAndKeysAndSpaceDrivesOff) {
    Flow().ShowGarage();
    const auto chosen = [] { return Profile().SelectedGarageCars()[0]; };
    // At the first car Left has nowhere to go, and the selection stays at 0 instead of wrapping or
    // turning negative.
    for (const auto& [key, car] : {std::pair(engine::Key::Left, 0), {engine::Key::Right, 1}, {engine::Key::Left, 0}}) {
        Press(key);
        EXPECT_EQ(chosen(), car);
    }
    // The index is the number in the button's name less one, so Car4 gives 3. Car6 is past the
    // row's end: it is logged as an error and the selection stays at 3.
    for (const auto& [name, car] : {std::pair("Car4", 3), {"Car6", 3}, {"Car1", 0}}) {
        Garage().Signal_OnCarSelectedChange(stage.Add<UIButton>(name));
        EXPECT_EQ(chosen(), car);
    }
    EXPECT_TRUE(stage.log.TakeError("Car6"));

    const int fuel = QuorvelFuelManager::Instance()->Fuel();
    // Space leads from the garage through the booster shop into the run, and the three presses
    // together may take one fuel.
    for (int presses = 0; presses < 3; ++presses) Press(engine::Key::Space);
    EXPECT_TRUE(Shows("IngamePage"));
    EXPECT_EQ(QuorvelFuelManager::Instance()->Fuel(), fuel - 1);
}

// A swipe that lets go on the car it began from moves on by one; a drag that has carried the row onto another car
// leaves it there.
TEST_F(Classic, ASwipeMovesOnByOneCarUnlessTheDragHasAlreadyReachedAnother) {
    Flow().ShowGarage();
    UIScroller& row = *Garage().Cars_EU_Scroller;
    const float step = row.snapSpace().x;
    // The snap position is the negated car index. From car 1, a drag of 0.2 steps leaves it at -1
    // and the release adds one car. A drag of 1.1 steps brings it to -2 before the release, which
    // would end at car 3 if it added another.
    for (const auto& [steps, selection] : {std::pair(0.2f, 2), {1.1f, 2}}) {
        Carousel carousel;
        int selected = 1;
        row.SetSnapX(-1);
        const float resting = row.Offset().x;
        // Follow has to see the row at rest, at the start of the drag, after the move and after
        // the release, in that order, to tell a swipe from a drag.
        carousel.Follow(row, selected);
        row.SetIsDragging(true);
        carousel.Follow(row, selected);
        row.SetOffset({resting - steps * step, row.Offset().y});
        ASSERT_EQ(row.snapX(), steps < 0.5f ? -1 : -2) << steps;
        if (const auto reached = carousel.Follow(row, selected)) selected = *reached;
        row.SetIsDragging(false);
        carousel.Follow(row, selected);
        EXPECT_EQ(selected, selection) << "a drag of " << steps << " cars";
    }
}

TEST_F(Classic, TheTutorialSwitchWaitsForPlayAndThenDrivesTheFirstCarOnOneFuel) {
    QuorvelTutorialManager::Instance()->SetTutorialActive(true);
    // The switch has to outlast a restart, and the five seconds after the launch show that it
    // starts no run by itself.
    stage.Restart();
    Launch();
    ASSERT_TRUE(QuorvelTutorialManager::Instance()->TutorialActive());
    stage.Seconds(5);
    ASSERT_TRUE(Shows("StartPage"));

    // The player gets another car in another place and goes there, so that the check on carId can
    // tell the tutorial's fixed choice from the player's own.
    Profile().GetPlayerData(CarId::Car_1_oriental).owned = true;
    Flow().ShowGarage();
    Garage().OnLocationReleased(2);
    const int fuel = QuorvelFuelManager::Instance()->Fuel();
    Flow().Play();
    ASSERT_TRUE(stage.Until([&] { return Shows("IngamePage"); }));
    stage.Seconds(3);
    EXPECT_TRUE(QuorvelTutorialManager::Instance()->TutorialActiveAndIngame());
    EXPECT_EQ(hud::Tagged<PlayerKinematics>("Player")->carId, CarId::Car_1_europe);
    EXPECT_EQ(QuorvelFuelManager::Instance()->Fuel(), fuel - 1);

    UIRoot::Instance()->QuitFromGame();
    ASSERT_TRUE(stage.Until([&] { return Shows("GaragePage"); }));
    EXPECT_FALSE(QuorvelTutorialManager::Instance()->TutorialActive());
    EXPECT_EQ(Garage().Cars_EU_Scroller->Owner().LocalPosition().z, -24);
}

// The tutorial's run leaves from the garage, skipping the booster shop that takes the fuel of every other run.
TEST_F(Classic, ARunTakesNoFuelWhileAFreezeLastsAndOneCanOnceItHasEnded) {
    for (const bool tutorial : {true, false}) {
        for (const bool ended : {false, true}) {
            const auto run = fmt::format("{} a freeze {}", tutorial ? "from the garage" : "from the booster shop",
                                         ended ? "that has ended" : "that lasts");
            QuorvelTutorialManager::Instance()->SetTutorialActive(tutorial);
            stage.Restart();
            Launch();
            QuorvelFuelManager& tank = *QuorvelFuelManager::Instance();
            tank.StartFuelFreeze();
            if (ended) {
                // The clock jumps by what remains of the freeze and one second more, and the frame
                // after it lets the change take effect.
                stage.clock.Advance(tank.FuelFreezeTimer().TotalSeconds() + 1);
                stage.Frames();
            }
            ASSERT_EQ(tank.IsFuelFreezeActive(), !ended) << run;
            // Fuel is read after the jump, so that anything gained in that time can't hide what
            // the run costs.
            const int fuel = tank.Fuel();
            if (tutorial) {
                Flow().ShowGarage();
                Flow().Play();
            } else {
                OpenBoosters();
                Press(engine::Key::Space);
            }
            ASSERT_TRUE(stage.Until([&] { return Shows("IngamePage"); })) << run;
            EXPECT_EQ(QuorvelTutorialManager::Instance()->TutorialActiveAndIngame(), tutorial) << run;
            EXPECT_EQ(tank.Fuel(), ended ? fuel - 1 : fuel) << run;
        }
    }
}

TEST_F(Classic, TheSpendQuestionNamesWhatItBuysAndTakesItsWordsAsTheyStand) {
    Flow().ShowGarage();
    Garage().SelectCar(1);
    stage.Seconds(1);
    const std::string button = "GaragePage/AnchorCenter/purchaseCar/PurchaseButton";
    const std::string question = "SpendQuestionPopup/content/Question";
    ClassicPriceTag& tag = *At(button).GetComponent<ClassicPriceTag>();
    // This does without Release, which would agree to the question before its text could be read.
    const auto ask = [&] {
        UIButton& pressed = *At(button).GetComponent<UIButton>();
        pressed.onReleaseEvent.Invoke(pressed);
        stage.Seconds(0.5);
    };
    ask();
    ASSERT_TRUE(Shows("SpendQuestionPopup"));
    EXPECT_EQ(Text(question), "Spend 2,500 coins on Brisetta?");
    Flow().GoBack();
    stage.Seconds(0.5);

    // A brace that content lets slip is written as it stands, and the purchase still goes through.
    tag.questionText = "{Spend} {0} {1} on {2}? {";
    ask();
    EXPECT_EQ(Text(question), "{Spend} 2,500 coins on Brisetta? {");
    Release("SpendQuestionPopup/content/OkButton");
    stage.Seconds(0.5);
    EXPECT_TRUE(Profile().GetPlayerData(CarId::Car_2_europe).owned);

    Flow().ShowTrucks();
    Flow().trucks->SelectCar(1);
    stage.Seconds(1);
    UIButton& tank = *At("TrucksPage/Lock/BuyPanelLocked/PurchaseButtonCoins").GetComponent<UIButton>();
    tank.onReleaseEvent.Invoke(tank);
    stage.Seconds(0.5);
    EXPECT_THAT(Text(question), testing::MatchesRegex("Spend [0-9,]+ coins on the Tank\\?"));
}

TEST_F(Classic, NoRunStartsInALockedTierOrWithoutFuel) {
    Flow().ShowGarage();
    // Owning a car there leaves the tier's lock as the reason why Play stays in the garage.
    Profile().GetPlayerData(CarId::Car_1_american).owned = true;
    Garage().OnLeftArrowReleased();
    EXPECT_EQ(Text("GaragePage/AnchorCenter/Locations/tfGarageTitle"), "USA");
    Flow().Play();
    EXPECT_TRUE(Shows("GaragePage"));

    Garage().Signal_OnBuyParkingLotForDiamondsReleased();
    QuorvelFuelManager::Instance()->SetFuel(0);
    // Taking fuel from an empty tank must leave 0, not -1. Play then opens the shop in place of a
    // run.
    garage::TakeFuel();
    EXPECT_EQ(QuorvelFuelManager::Instance()->Fuel(), 0);
    Flow().Play();
    ASSERT_TRUE(Shows("CurrencyPopup"));

    // The freeze is paid for, and stands in for fuel.
    const int diamonds = Profile().Diamonds();
    Release("CurrencyPopup/content/ShopItem6/PurchaseButton");
    EXPECT_EQ(Profile().Diamonds(), diamonds - 15);
    Flow().GoBack();
    Flow().Play();
    ASSERT_TRUE(stage.Until([&] { return Shows("InAppPage"); }));
    EXPECT_EQ(QuorvelGameplay::Instance()->EnvironmentSceneGo->Name(), "Root_us");
}

TEST_F(Classic, AFreezeOfMoreThanADayShowsItsDaysToTheSecond) {
    QuorvelFuelManager::Instance()->StartFuelFreeze();
    // The second freeze adds to the first instead of replacing it. The text reads one day, 23
    // hours, 59 minutes and 59 seconds, just under 48 hours, as a little time has passed by the
    // frame that draws it.
    QuorvelFuelManager::Instance()->StartFuelFreeze();
    Flow().OpenShop(config::ShopPopupTypes::Fuel);
    stage.Frames();
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem6/FuelFreezeGroup/tfTime"), "1.23:59:59");
}

TEST_F(Classic, SpecialVehiclesAreSoldOnceAndUpgradedToTen) {
    Flow().ShowTrucks();
    UITrucksPage& page = *Flow().trucks;
    const auto& tank = *UnlockingManager::Instance()->GetSpecialCarData(CarId::Tank);
    page.SelectCar(1);
    // Unlike a garage car, a special vehicle isn't bought if its page is left before the purchase
    // completes. It is still locked on return, and the diamonds checked below show that this first
    // try cost nothing.
    Release("TrucksPage/Lock/BuyPanelLocked/PurchaseButton");
    Flow().ShowGarage();
    Flow().ShowTrucks();
    ASSERT_TRUE(Shows("TrucksPage/Lock/BuyPanelLocked"));

    Release("TrucksPage/Lock/BuyPanelLocked/PurchaseButton");
    stage.Seconds(2);
    page.OnBuyAlternativePressed(1, {});
    EXPECT_FALSE(tank.locked);
    EXPECT_EQ(Profile().Diamonds(), kDiamonds - tank.cost);
    EXPECT_EQ(Profile().Coins(), kCoins);

    // The balance is raised so that money can't be what stops the upgrades. Twelve requests go
    // past the top, and the level must stop at 10.
    Profile().SetCoins(1e7f);
    for (int i = 0; i < 12; ++i) page.Owner().Send("UpgradeChosen");
    EXPECT_EQ(tank.level, 10);
    EXPECT_TRUE(Shows("TrucksPage/LeftCenterAnchor/InfoPanel/BuyPopup/UpgradePanel/Maxed"));
}

TEST_F(Classic, ASpecialVehicleThatTheLevelReachesIsShownAndSoldForCoins) {
    // The stored value counts the first three visits, turns to -1 on the fourth and stays there.
    for (const int visits : {1, 2, 3, -1, -1}) {
        Flow().ShowTrucks();
        EXPECT_EQ(EncryptedPlayerPrefs::GetInt("cst_advise"), visits);
    }
    // At level 4 the page offers the Tank on entry, without the test selecting it.
    Profile().SetLevel(4);
    Flow().ShowTrucks();
    ASSERT_TRUE(Shows("TrucksPage/Offers"));
    EXPECT_EQ(Text("TrucksPage/Offers/Alternative/PriceTextField"), "4,000");
    Release("TrucksPage/Offers/Alternative");
    EXPECT_FALSE(UnlockingManager::Instance()->IsCarLocked(TruckCargo::Tank));
    EXPECT_EQ(Profile().Coins(), kCoins - 4000);
    EXPECT_FALSE(Shows("TrucksPage/Offers"));
}

TEST_F(Classic, TheShopListsWhatEachPackAddsAndSellsNoDiamonds) {
    // Fuel is counted with its thousands apart, and a pack of coins in bare digits.
    stage.Write("config/config.xml", engine::ReplaceAll(ShippedConfig(), R"(<pack quantity="80" price="20"/>)",
                                                        R"(<pack quantity="1200" price="20"/>)"));
    Launch();
    Flow().OpenShop(config::ShopPopupTypes::Fuel);
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem1/FuelGroup/tfQuantity"), "1,200");

    Flow().OpenShop(config::ShopPopupTypes::Money);
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem1/tfQuantity"), "28000");
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem2/tfQuantity"), "13000");
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem4/tfOldQuantity"), "+10%");
    // Nor do the base pack and the free coins boast of any extra.
    for (const int item : {5, 6})
        EXPECT_FALSE(Shows(fmt::format("CurrencyPopup/content/ShopItem{}/tfOldQuantity", item))) << item;
    Release("CurrencyPopup/content/ShopItem6/PurchaseButton");

    Flow().OpenShop(config::ShopPopupTypes::Diamonds);
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem1/PurchaseButton/tfPrice"), "99.99$");
    // Neither this pack nor the free coins released above may add anything, so both balances are
    // compared with their starting values.
    Release("CurrencyPopup/content/ShopItem1/PurchaseButton");
    EXPECT_EQ(Profile().Coins(), kCoins);
    EXPECT_EQ(Profile().Diamonds(), kDiamonds);
}

TEST_F(Classic, AnOverfilledShopShowsWhatFitsAndSaysWhy) {
    // The two packs go in at the head of the list, which then holds more than the shop has room
    // for. Slots fill from the bottom up: 500, the second entry, lands in ShopItem5, and 13000
    // moves up to ShopItem1, where 28000 stood before.
    std::string text =
        engine::ReplaceAll(ShippedConfig(), R"(<coins show_perc="1">)",
                           R"(<coins show_perc="1"><pack quantity="300" price="1"/><pack quantity="500" price="2"/>)");
    text = engine::ReplaceAll(text, R"(<Money><popular id="3"/>)", R"(<Money><popular id="9"/>)");
    stage.Write("config/config.xml", text);
    Launch();
    Flow().OpenShop(config::ShopPopupTypes::Money);
    EXPECT_TRUE(stage.log.TakeError("room for 6 packs"));
    EXPECT_TRUE(stage.log.TakeError("marks pack 9"));
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem1/tfQuantity"), "13000");
    EXPECT_EQ(Text("CurrencyPopup/content/ShopItem5/tfQuantity"), "500");
    EXPECT_TRUE(Shows("CurrencyPopup/content/ShopItem1/BestValue"));
}

TEST_F(Classic, TheBoostersVideoButtonIsDisabledAndStillWhereNoVideoCanPlay) {
    OpenBoosters();
    stage.Seconds(1);
    const std::string button = "InAppPage/BottomRightAnchor/FreeBooster/BuyBoosterButton";
    ASSERT_TRUE(Shows(button));
    EXPECT_EQ(At(button).GetComponent<UIButton>()->State(), UIButton::StateType::Disabled);
    EXPECT_TRUE(Shows(button + "/Off/Wash")) << "greyed over its word and its gift";
    EXPECT_FALSE(At(button).GetComponentInChildren<engine::ClipPlayer>(engine::Inactive::Include)->IsPlaying());
}

// The last one left of the first four comes at once, with no run of the highlight; so does nothing, once all are had.
TEST_F(Classic, EachSurpriseGivesOneMoreBoosterUntilThereIsNone) {
    OpenBoosters();
    UIInAppPage& page = *Flow().boosters;
    const auto firstFourLeft = [&] {
        return std::ranges::count_if(std::views::iota(1, 5), [&](const int slot) {
            const UIShopItem& item =
                *At(fmt::format("InAppPage/CenterAnchor/Buttons/ShopItem{}", slot)).GetComponent<UIShopItem>();
            return !item.IsSelected() && !item.IsPurchased();
        });
    };
    bool metTheLastOfFour = false;
    for (int surprises = 1; surprises <= 7; ++surprises) {
        // This has to be worked out before the press, because the surprise changes both counts.
        const bool atOnce = firstFourLeft() == 1 || EquippedBoosters() == 6;
        metTheLastOfFour |= firstFourLeft() == 1;
        page.Signal_OnFreeBoosterPressed({});
        // PlayButton is out of its Normal state while the highlight runs, so its state right after
        // the press tells whether the booster came at once.
        EXPECT_EQ(page.PlayButton->State() == UIButton::StateType::Normal, atOnce) << "surprise " << surprises;
        ASSERT_TRUE(stage.Until([&] { return page.PlayButton->State() == UIButton::StateType::Normal; }, 20));
        // There are six boosters, so the seventh surprise leaves the count at 6.
        EXPECT_EQ(EquippedBoosters(), std::min(surprises, 6));
    }
    // Guards the test itself: it fails if no surprise met the case of a single booster left among
    // the four.
    EXPECT_TRUE(metTheLastOfFour);
    EXPECT_EQ(Profile().Coins(), kCoins);
}

TEST_F(Classic, TheBoosterPopupSellsAndStartsTheRace) {
    OpenBoosters();
    UIManager::Instance()->PushPopup("InAppPopup", true);
    Release("InAppPopup/ShopItem/BuyBoosterButton");
    EXPECT_TRUE(QuorvelBooster::Instance()->IsBoosterEquipped(BoosterType::Turbo));
    Release("InAppPopup/PlayButton");
    stage.Frames(2);
    EXPECT_TRUE(Shows("IngamePage"));
    // The start of the run uses up what was equipped, the Turbo just bought included.
    EXPECT_EQ(EquippedBoosters(), 0);
}

// A booster waits for its run beside its price until something saves the profile: a game that ends before then keeps
// neither, and a quit keeps both.
TEST_F(Classic, ABoosterAndItsPriceAreKeptTogetherOrNotAtAll) {
    // Saving first gives the relaunch without a quit a known state to fall back to: kCoins and no
    // booster. That pass goes first because it leaves the saved profile unchanged for the second.
    Profile().Save();
    stage.Frames(2);
    for (const bool quit : {false, true}) {
        OpenBoosters();
        Release("InAppPage/CenterAnchor/Buttons/ShopItem3/BuyBoosterButton");
        const float coins = Profile().Coins();
        ASSERT_LT(coins, kCoins);
        stage.Seconds(2);
        stage.Relaunch(quit);
        // The start page is awaited here without Launch, which would overwrite the coins that are
        // about to be checked.
        ASSERT_TRUE(stage.Until([&] { return Shows("StartPage"); }));
        EXPECT_EQ(Profile().Coins(), quit ? coins : kCoins) << quit;
        EXPECT_EQ(EquippedBoosters(), quit ? 1 : 0) << quit;
    }
}

TEST_F(Classic, TheBackKeyPausesARunAndThenResumesIt) {
    OpenBoosters();
    UIManager::Instance()->PushPopup("InAppPopup", true);
    Release("InAppPopup/PlayButton");
    QuorvelGameplay& run = *QuorvelGameplay::Instance();
    ASSERT_TRUE(stage.Until([&] { return run.Gameplaystarted(); }, 20)) << "the countdown is over";
    // The same call pauses and then resumes. The run's state, the master clock and the popup are
    // checked each time, so that none of them lags behind the others.
    for (const bool paused : {true, false}) {
        Flow().GoBack();
        stage.Seconds(0.5);
        EXPECT_EQ(run.GameState() == QuorvelGameplay::GameplayStates::Paused, paused);
        EXPECT_EQ(TimeManager::Master().IsPaused(), paused);
        EXPECT_EQ(Shows("PausePopup"), paused);
    }
}

TEST_F(Classic, ThePurchasePopupsAnswerTheBackKey) {
    // A popup gets its details by a message sent after it is pushed, so the order of these two
    // calls matters.
    UIManager::Instance()->PushPopup("BuyConfirmPopup", true);
    At("BuyConfirmPopup").Send("Initialize", CarId::Car_4_europe);
    EXPECT_EQ(Text("BuyConfirmPopup/content/Cost"), "9,000");
    UIManager::Instance()->PushPopup("BuyFeedbackPopup", true);
    At("BuyFeedbackPopup").Send("SetShareButtonVisibility", false);
    EXPECT_EQ(At("BuyFeedbackPopup/content/ResumeButton").LocalPosition().x, 0);
    for (const char* popup : {"InAppPopup", "BoosterInfoPopup"}) UIManager::Instance()->PushPopup(popup, true);
    // Four popups are on the stack by now, and each step back has to close one for it to end up
    // empty.
    for (int popups = 0; popups < 4; ++popups) Flow().GoBack();
    EXPECT_EQ(UIManager::Instance()->PopupsInStack(), 0);
}

}  // namespace
