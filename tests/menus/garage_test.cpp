// What tests/play/classic.play can't reach by honest taps, on the shipped classic scenes.

#include <gtest/gtest.h>

#include "app/classic/classic_flow.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"
#include "menus/garage/buy_popups.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_currency_popup.h"
#include "menus/garage/ui_garage_page.h"
#include "menus/garage/ui_in_app_page.h"
#include "menus/garage/ui_trucks_page.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "run/control/quorvel_gameplay.h"
#include "support/stage.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"

namespace {

using config::BoosterType;
using config::CarId;
using garage::Profile;

class Classic : public testing::Test {
protected:
    void SetUp() override {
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

    void Release(const std::string& path) {
        UIButton& button = *At(path).GetComponent<UIButton>();
        button.onReleaseEvent.Invoke(button);
    }

    void OpenBoosters() {
        Flow().ShowGarage();
        Flow().Play();
        ASSERT_TRUE(stage.Until([&] { return Shows("InAppPage"); }));
    }

    static int EquippedBoosters() {
        return std::ranges::count(QuorvelBooster::Instance()->boosters, true, &QuorvelBooster::Booster::equipped);
    }

    static constexpr int kCoins = 100'000, kDiamonds = 100;
    const std::string lockedOffer = "GaragePage/AnchorCenter/LockedPanel/purchaseLockedCar/";
    test::Stage stage;
};

TEST_F(Classic, ALockedCarIsPaidForOnceEvenWhenThePageIsLeft) {
    Flow().ShowGarage();
    Garage().SelectCar(2);
    auto& car = Profile().GetPlayerData(CarId::Car_3_europe);
    const int price = std::exchange(car.alternativeCost, -1);
    Release(lockedOffer + "PurchaseButtonCoins");
    stage.Seconds(2);
    EXPECT_FALSE(car.owned);

    car.alternativeCost = price;
    Garage().SelectCar(2);
    Release(lockedOffer + "PurchaseButton");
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
    Profile().SetDiamonds(0);
    stage.Seconds(2);
    EXPECT_TRUE(Profile().IsParkingLotLocked(1));
    EXPECT_EQ(Profile().Diamonds(), 0);
    EXPECT_TRUE(Shows(button));
}

TEST_F(Classic, AllUpgradesAreSoldOnceAndSavedWithTheirPayment) {
    Flow().ShowGarage();
    Garage().allUpgradesCost = 700;
    Garage().Signal_OnBuyAllUpgradesReleased();
    Garage().Signal_OnBuyAllUpgradesReleased();
    EXPECT_EQ(EncryptedPlayerPrefs::GetFloat("coins"), kCoins - 700);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("Car_1_europe_tspeed"), 3);
    EXPECT_TRUE(Shows("GaragePage/LeftCenterAnchor/InfoPanel/StatsPanel/CarInfoItem4/tfMaxed"));
}

TEST_F(Classic, TheLevelOpensTiersAndPutsCarsOnSale) {
    Profile().SetLevel(5);
    Flow().ShowGarage();
    EXPECT_FALSE(Profile().IsParkingLotLocked(1));
    EXPECT_TRUE(Profile().IsParkingLotLocked(2));
    EXPECT_TRUE(Garage().CanShowAdvicePopup());
    stage.Seconds(1);
    Release("GaragePage/AnchorCenter/purchaseUnlockedCar/PurchaseButton");
    EXPECT_TRUE(Profile().GetPlayerData(CarId::Car_3_europe).owned);
    EXPECT_EQ(Profile().Coins(), kCoins - 5000);
}

TEST_F(Classic, NoRunStartsInALockedTierOrWithoutFuel) {
    Flow().ShowGarage();
    Profile().GetPlayerData(CarId::Car_1_american).owned = true;
    Garage().OnLeftArrowReleased();
    EXPECT_EQ(Text("GaragePage/AnchorCenter/Locations/tfGarageTitle"), "USA");
    Flow().Play();
    EXPECT_TRUE(Shows("GaragePage"));

    Garage().Signal_OnBuyParkingLotForDiamondsReleased();
    QuorvelFuelManager::Get()->SetFuel(0);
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

TEST_F(Classic, SpecialVehiclesAreSoldOnceAndUpgradedToTen) {
    Flow().ShowTrucks();
    UITrucksPage& page = *Flow().trucks;
    const auto& tank = *UnlockingManager::Instance()->GetSpecialCarData(CarId::Tank);
    page.SelectCar(1);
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

    Profile().SetCoins(1e7f);
    for (int i = 0; i < 12; ++i) page.Owner().Send("UpgradeChosen");
    EXPECT_EQ(tank.level, 10);
    EXPECT_TRUE(Shows("TrucksPage/LeftCenterAnchor/InfoPanel/BuyPopup/UpgradePanel/Maxed"));
}

TEST_F(Classic, EachSurpriseGivesOneMoreBoosterUntilThereIsNone) {
    OpenBoosters();
    UIInAppPage& page = *Flow().boosters;
    for (int surprises = 1; surprises <= 7; ++surprises) {
        page.Signal_OnFreeBoosterPressed({});
        ASSERT_TRUE(stage.Until([&] { return page.PlayButton->State() == UIButton::StateType::Normal; }, 20));
        EXPECT_EQ(EquippedBoosters(), std::min(surprises, 6));
    }
    EXPECT_EQ(Profile().Coins(), kCoins);
}

TEST_F(Classic, TheBoosterPopupSellsAndStartsTheRace) {
    OpenBoosters();
    UIManager::Get()->PushPopup("InAppPopup", true);
    Release("InAppPopup/ShopItem/BuyBoosterButton");
    EXPECT_TRUE(QuorvelBooster::Instance()->IsBoosterEquipped(BoosterType::Turbo));
    Release("InAppPopup/PlayButton");
    stage.Frames(2);
    EXPECT_TRUE(Shows("IngamePage"));
    EXPECT_EQ(EquippedBoosters(), 0);
}

TEST_F(Classic, ThePurchasePopupsAnswerTheBackKey) {
    UIManager::Get()->PushPopup("BuyConfirmPopup", true);
    At("BuyConfirmPopup").Send("Initialize", CarId::Car_4_europe);
    EXPECT_EQ(Text("BuyConfirmPopup/content/Cost"), "9,000");
    UIManager::Get()->PushPopup("BuyFeedbackPopup", true);
    At("BuyFeedbackPopup").Send("SetShareButtonVisibility", false);
    EXPECT_EQ(At("BuyFeedbackPopup/content/ResumeButton").LocalPosition().x, 0);
    Flow().GoBack();
    Flow().GoBack();
    EXPECT_EQ(UIManager::Get()->PopupsInStack(), 0);
}

}  // namespace
