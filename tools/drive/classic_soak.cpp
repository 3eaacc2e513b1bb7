// Hours of play in the classic screens: the lessons, the garages and their shops, the wheel, the goals and the
// calendar, with whatever the economy hands out on the way.

#include <initializer_list>
#include <set>
#include <span>

#include "data/profile/player_persistent_data.h"
#include "drive/driver.h"
#include "drive/script.h"
#include "drive/soak.h"
#include "drive/targets.h"
#include "engine/engine.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"

namespace drive {
namespace {

constexpr std::string_view kLaunch = "wait StartPage";
/// The start page's places, in the garage's order.
constexpr std::string_view kTiers[] = {"Europe", "Asia", "NewYork", "USA"};
static_assert(std::size(kTiers) == kPlaces.size());
constexpr std::string_view kGaragePlay = "GaragePage/AnchorBottomRight/PlayButton";
constexpr std::string_view kBoostersPlay = "InAppPage/BottomRightAnchor/PlayButton";
constexpr std::string_view kRunStarts = "text=Go!";
constexpr std::string_view kShopClose = "CurrencyPopup/content/Close";
/// What the showroom's car may be bought with: whichever of these shows.
constexpr std::string_view kCarPrices[] = {
    "purchaseCar/PurchaseButton",          "purchaseUnlockedCar/PurchaseButton",
    "purchaseUnlockedCar/PurchaseButton2", "purchaseLockedCar/PurchaseButtonCoins",
    "purchaseLockedCar/PurchaseButton",    "BuyAll/PurchaseButton",
};
constexpr std::string_view kCarUpgrades[] = {
    "CarInfoItem1/GreenButtonSquare",
    "CarInfoItem2/GreenButtonSquare",
    "CarInfoItem3/GreenButtonSquare",
    "CarInfoItem4/GreenButtonSquare",
};
/// The special vehicle's offers: to buy it, or to raise it a level.
constexpr std::string_view kSpecialPrices[] = {
    "TrucksPage/Offers/Normal",      "TrucksPage/Offers/Alternative",
    "BuyPanelLocked/PurchaseButton", "BuyPanelLocked/PurchaseButtonCoins",
    "BuyPopup/BuyPanel/BuyButton",   "BuyPopup/UpgradePanel/InfoItem/UpgradeButton",
};
constexpr std::string_view kBoosters[] = {
    "Buttons/ShopItem1/BuyBoosterButton", "Buttons/ShopItem2/BuyBoosterButton", "Buttons/ShopItem3/BuyBoosterButton",
    "Buttons/ShopItem4/BuyBoosterButton", "Buttons/ShopItem5/BuyBoosterButton", "Buttons/ShopItem6/BuyBoosterButton",
};
constexpr std::string_view kShopItems[] = {
    "CurrencyPopup/content/ShopItem1/PurchaseButton", "CurrencyPopup/content/ShopItem2/PurchaseButton",
    "CurrencyPopup/content/ShopItem3/PurchaseButton", "CurrencyPopup/content/ShopItem4/PurchaseButton",
    "CurrencyPopup/content/ShopItem5/PurchaseButton", "CurrencyPopup/content/ShopItem6/PurchaseButton",
};
/// Most players who have run out of spins buy one.
constexpr float kShareOfSpinsBought = 0.75f;
/// A popup still in front after this many answers has no way out.
constexpr int kMostAnswersToAPopup = 6;
/// A popup comes within this time of what brought it.
constexpr double kPopupSeconds = 1;
/// A tank that is still empty after this many times away gets no fuel while the game is closed.
constexpr int kMostStepsAwayForFuel = 50;

std::vector<std::string_view> Shown(std::span<const std::string_view> targets) {
    std::vector<std::string_view> shown;
    for (const std::string_view target : targets) {
        if (PlaceOf(target)) shown.push_back(target);
    }
    return shown;
}

std::string TapLine(std::string_view target) {
    return fmt::format("tap \"{}\"", target);
}

std::string FrontPopup() {
    const auto manager = UIManager::Instance();
    const engine::Ref<UIPopup> front = manager ? manager->FrontPopup() : nullptr;
    return front ? front->Owner().Name() : "";
}

/// Whether the garage lets a run start.
bool HasFuel() {
    const QuorvelFuelManager& tank = *QuorvelFuelManager::Instance();
    return tank.Fuel() >= 1 || tank.IsFuelFreezeActive();
}

bool InTutorial() {
    const auto tutorial = QuorvelTutorialManager::Instance();
    return tutorial && tutorial->TutorialActive();
}

class ClassicSoak : public Soak {
public:
    using Soak::Soak;

private:
    /// A new player, who meets the lessons first.
    void Begin() override { Play(driver, kLaunch); }

    bool Relaunches() const override { return true; }

    /// A place, a locked car or a special vehicle is paid for once its padlock has opened.
    double PayingSeconds() const override { return 2; }

    Purse Balances() const override {
        const PlayerPersistentData& profile = *PlayerPersistentData::Instance();
        return {std::lround(profile.Coins()), profile.Diamonds()};
    }

    std::string PlayRun(int run) override {
        // The player comes back after the lessons, and now and then later.
        if (run == 1 || (run > 1 && Chance(0.1f))) Relaunch(kLaunch);
        // Mostly a player who can pay; sometimes one who has spent it all.
        if (Chance(0.6f)) {
            PlayerPersistentData& profile = *PlayerPersistentData::Instance();
            profile.SetCoins(50000);
            profile.SetDiamonds(50);
        }
        if (Chance(0.2f)) StepAway();
        Settle();
        OnStartPage();
        std::string_view tier = ChooseTier(run);
        // The lessons start at once; after them, the garage comes first.
        if (!EnterTier(tier)) {
            InGarage();
            // A place that the player has just opened has no car of theirs yet: they buy one, or play elsewhere.
            if (!CanRace()) BuyCar();
            if (!CanRace()) {
                Play(driver, "tap GaragePage/Back");
                if (EnterTier(tier = kTiers[0])) engine::Fail("A run began in a place that had been played");
                if (!CanRace()) engine::Fail("No car of the player's races in {}: {}", tier, ShownTexts());
            }
            PlayFromGarage();
        }
        Drive();
        Play(driver, fmt::format("wait {}", kGaragePlay));
        Settle();
        Play(driver, "tap GaragePage/Back \n wait StartPage/Europe/btPlay");
        return std::string(tier);
    }

    /// True when a run has begun at once; otherwise the garage shows.
    bool EnterTier(std::string_view tier) {
        Play(driver, fmt::format("tap {}/btPlay", tier));
        visited.insert(tier);
        tally.places = static_cast<int>(visited.size());
        const bool racing = AwaitRunOrScreen(kGaragePlay);
        if (!racing) Settle();
        return racing;
    }

    /// True when a run has begun.
    bool AwaitRunOrScreen(std::string_view screen) { return AwaitFirst({kRunStarts, screen}) == kRunStarts; }

    /// Whichever of these shows first.
    std::string_view AwaitFirst(std::initializer_list<std::string_view> targets) {
        std::string_view shown;
        const auto any = [&] {
            for (const std::string_view target : targets) {
                if (target == kRunStarts ? IsPresent(target) : PlaceOf(target).has_value()) {
                    shown = target;
                    return true;
                }
            }
            return false;
        };
        if (!driver.Until(any)) engine::Fail("None of {} came: {}", fmt::join(targets, ", "), ShownTexts());
        return shown;
    }

    /// With an empty tank the garage's play button opens the fuel shop: the player buys fuel there now and then, and
    /// otherwise closes it and comes back once some has come in.
    void PlayFromGarage() {
        Play(driver, TapLine(kGaragePlay));
        while (AwaitFirst({kRunStarts, kBoostersPlay, kShopClose}) == kShopClose) {
            if (HasFuel()) engine::Fail("The garage asks for fuel with fuel in the tank: {}", ShownTexts());
            if (const auto items = Shown(kShopItems); !items.empty() && Chance(0.5f)) {
                Buy(TapLine(items[random.Int(0, static_cast<int>(items.size()))]));
            }
            Settle();
            for (int steps = 0; !HasFuel(); ++steps) {
                if (steps == kMostStepsAwayForFuel) {
                    engine::Fail("The tank is still empty after {} times away from the game, the next unit due in {} s",
                                 steps, QuorvelFuelManager::Instance()->RemainingFuelTimerNextSlot());
                }
                StepAway();
            }
            Settle();
            Play(driver, TapLine(kGaragePlay));
        }
        if (IsPresent(kRunStarts)) return;
        Settle();
        InBoosters();
    }

    /// A player takes, once they are told, what the popups in front of the screen hand out, and closes the rest.
    void Settle() {
        driver.Pass(kPopupSeconds);
        for (int answers = 0; !FrontPopup().empty(); ++answers) {
            const std::string popup = FrontPopup();
            if (answers == kMostAnswersToAPopup) {
                engine::Fail("{} stays in front however it is answered, with this showing: {}", popup, ShownTexts());
            }
            Dismiss(popup);
            driver.Pass(kPopupSeconds);
        }
    }

    void Dismiss(std::string_view popup) {
        if (popup == "DailyBonusPopup") {
            return Play(driver, PlaceOf("DailyBonusPopup/content/CollectButton")
                                    ? "tap DailyBonusPopup/content/CollectButton"
                                    : "tap Today");
        }
        if (popup == "StreakPopup") {
            if (Chance(0.5f)) return static_cast<void>(Buy("tap StreakPopup/content/BuyButton"));
            return Play(driver, "tap StreakPopup/content/OkButton");
        }
        if (popup == "RankUpPopup") return Play(driver, "tap RankUpPopup/content/CollectButton");
        if (popup == "WheelResultPopup") return Play(driver, "tap WheelResultPopup/content/CollectButton");
        if (popup == "CurrencyPopup") return Play(driver, "tap CurrencyPopup/content/Close");
        Play(driver, "key escape");
    }

    /// The calendar, the wheel and the places for sale, each now and then.
    void OnStartPage() {
        if (Chance(0.3f)) {
            // Greyed until a day has passed since the last gift.
            Play(driver, "tap Extras/DailyButton");
            Settle();
        }
        if (Chance(0.25f)) SpinTheWheel();
        for (const std::string_view tier : kTiers) {
            const std::string price = fmt::format("{}/LockedArea/btBuyTier/btBuyTierbtn", tier);
            if (PlaceOf(price) && Chance(0.3f)) {
                Buy(TapLine(price));
                Settle();
            }
        }
    }

    /// With the spins that the player has, or with those bought when none are left. A player who can't pay for them
    /// is refused without a word, and the wheel stays as it was.
    void SpinTheWheel() {
        const auto spins = [] { return PlayerPersistentData::Instance()->ExtraSpin(); };
        Play(driver, "tap Extras/WheelButton \n wait WheelPopup/content/texts/CloseButton");
        if (spins() == 0) {
            Play(driver, "tap SpinButton");
            if (Chance(kShareOfSpinsBought)) Buy("tap NoMoreSpinsPopup/content/ExtraSpinButton");
            Play(driver, "tap-if NoMoreSpinsPopup/content/SkipButton");
        }
        if (spins() > 0) Play(driver, "tap SpinButton \n tap WheelResultPopup/content/CollectButton");
        Play(driver, "tap WheelPopup/content/texts/CloseButton \n wait-gone WheelPopup 2");
        Settle();
    }

    /// Where a price is more than the player has, they are shown the shop, and close it.
    void CloseShop() {
        if (driver.Until([] { return FrontPopup() == "CurrencyPopup"; }, kPopupSeconds / 2)) {
            Play(driver, "tap CurrencyPopup/content/Close");
        }
    }

    std::string_view ChooseTier(int run) const {
        std::vector<std::string_view> open;
        for (const std::string_view tier : kTiers) {
            if (PlaceOf(fmt::format("{}/btPlay", tier))) open.push_back(tier);
        }
        if (open.empty()) engine::Fail("The start page offers no place to play: {}", ShownTexts());
        return open[static_cast<std::size_t>(run) % open.size()];
    }

    /// The goal's skip, cars, upgrades, the special vehicles and the shops, each now and then.
    void InGarage() {
        if (PlaceOf("MissionPanel/Body/SkipButton") && Chance(0.2f)) SkipGoal();
        if (Chance(0.4f)) BrowseCars();
        for (const std::string_view upgrade : kCarUpgrades) {
            if (Chance(0.3f) && PlaceOf(upgrade)) Buy(TapLine(upgrade));
        }
        Settle();
        if (Chance(0.15f)) VisitSpecials();
        if (Chance(0.15f)) Shop("TopBar/Fuel");
        if (Chance(0.1f)) Shop("TopBar/Coins");
    }

    void SkipGoal() {
        Play(driver, "tap MissionPanel/Body/SkipButton \n wait SkipMissionPopup");
        if (PlaceOf("SkipMissionPopup/content/step1/OkButton"))
            Play(driver, "tap SkipMissionPopup/content/step1/OkButton");
        if (Chance(0.7f)) {
            Buy("tap SkipMissionPopup/content/step2/SkipButton");
        } else {
            Play(driver, "tap SkipMissionPopup/content/step2/CancelButton");
        }
        Settle();
    }

    /// To a car on either side, which the player may buy; one that they don't buy stays in the showroom.
    void BrowseCars() {
        const bool couldRace = CanRace();
        const std::string_view onwards = Chance(0.7f) ? "Right" : "Left", back = onwards == "Right" ? "Left" : "Right";
        const int steps = random.Int(1, 3);
        for (int step = 0; step < steps; ++step) Play(driver, fmt::format("tap GaragePage/InvisibleButton{}", onwards));
        BuyCar();
        if (CanRace()) return;
        for (int step = 0; step < steps; ++step) Play(driver, fmt::format("tap GaragePage/InvisibleButton{}", back));
        driver.Pass(1);
        if (couldRace && !CanRace()) engine::Fail("The car that the player came with can't race: {}", ShownTexts());
    }

    /// The car in the showroom, by whichever price shows, if any does.
    void BuyCar() {
        driver.Pass(1);
        if (const auto prices = Shown(kCarPrices); !prices.empty()) {
            Buy(TapLine(prices[random.Int(0, static_cast<int>(prices.size()))]));
            Settle();
        }
    }

    /// The car in the showroom is the player's when it shows no price, nor a padlock.
    static bool CanRace() { return Shown(kCarPrices).empty() && !IsPresent("AnchorCenter/LockedPanel"); }

    void VisitSpecials() {
        Play(driver, "tap AnchorBottomRight/Specials \n wait TrucksPage/Back");
        for (int step = random.Int(0, 5); step > 0; --step) Play(driver, "tap TrucksPage/InvisibleButtonRight");
        driver.Pass(1);
        if (const auto prices = Shown(kSpecialPrices); !prices.empty()) {
            Buy(TapLine(prices[random.Int(0, static_cast<int>(prices.size()))]));
            Settle();
        }
        Play(driver, fmt::format("tap TrucksPage/Back \n wait {}", kGaragePlay));
    }

    /// Whatever the shop offers: fuel, a freeze, coins.
    void Shop(std::string_view balance) {
        Play(driver, fmt::format("tap {} \n wait CurrencyPopup/content/Close", balance));
        if (const auto items = Shown(kShopItems); !items.empty()) {
            Buy(TapLine(items[random.Int(0, static_cast<int>(items.size()))]));
        }
        Settle();
    }

    void InBoosters() {
        for (const std::string_view booster : kBoosters) {
            if (Chance(0.2f) && PlaceOf(booster)) Buy(TapLine(booster));
        }
        Settle();
        Play(driver, TapLine(kBoostersPlay));
        if (!AwaitRunOrScreen(kRunStarts)) engine::Fail("The run did not start: {}", ShownTexts());
    }

    void Drive() {
        Play(driver, fmt::format("autopilot {}", random.Float()));
        const auto isOver = [] { return IsPresent("SaveMePopup"); };
        if (Chance(0.15f) && !driver.Until(isOver, random.Float(0, 60))) return QuitRun();
        if (Chance(0.2f) && !driver.Until(isOver, random.Float(0, 60))) StepAwayFromRun();
        for (bool goesOn = true; goesOn;) {
            AwaitEnd(driver, isOver);
            const bool pays = Chance(0.3f) && Buy("tap SaveMePopup/Offer/Buy") != Answer::No;
            if (pays) CloseShop();
            goesOn = pays && driver.Until([] { return FrontPopup().empty(); }, kPopupSeconds);
            if (!goesOn) Play(driver, "tap SaveMePopup/Offer/Skip");
        }
        Play(driver, "autopilot off");
    }

    /// The run goes on while the game is away, as it would on a device that kept it running.
    void StepAwayFromRun() {
        do {
            StepAway();
        } while (Chance(0.5f));
    }

    /// To the garage, or, once in a while, to a run afresh.
    void QuitRun() {
        Play(driver, "autopilot off \n tap PauseButton");
        if (InTutorial() || !Chance(0.3f)) return Play(driver, "tap PausePopup/Quit");
        Play(driver, "tap PausePopup/Restart");
        // With an empty tank the game goes to the garage instead.
        if (AwaitFirst({kBoostersPlay, kGaragePlay}) == kGaragePlay) return;
        InBoosters();
        Drive();
    }

    std::set<std::string_view> visited;
};

}  // namespace

std::unique_ptr<Soak> MakeClassicSoak(Driver& driver) {
    return std::make_unique<ClassicSoak>(driver);
}

}  // namespace drive
