// A new player's first sessions, for tuning the economy: what each run earns, and what it leaves to buy.

#include <functional>
#include <limits>

#include "drive/career.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/script.h"
#include "drive/targets.h"
#include "engine/engine.h"
#include "framework/variables/variables.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/purchasable_item.h"
#include "progression/economy/shop/level_visuals.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/wallet.h"

namespace drive {
namespace {

constexpr double kLongestRunSeconds = 20 * 60;

/// Something that lasts beyond a run, and its price in coins.
struct Offer {
    std::string name;
    int price = 0;
    // Makes the purchase. Report compares the purse with the price before it calls this.
    std::function<void()> take;
};

int Coins() {
    return engine::Assets().Load<Wallet>("wallets/coins")->Get();
}

int ReadInt(const char* variable) {
    return engine::Assets().Load<IntVariable>(variable)->Value;
}

// Loads each entry that the file lists and keeps those of type T. The pointers own nothing, and
// the offers hold on to them, so the assets must stay loaded until the offers are gone.
template <class T>
std::vector<std::pair<std::string, T*>> AssetsOf(const std::string& file) {
    std::vector<std::pair<std::string, T*>> found;
    for (const engine::Node& entry : engine::Assets().Document("assets/" + file + ".yaml").Entries()) {
        const auto asset = engine::Assets().Load<engine::Object>(file + "/" + entry.Key()).As<T>();
        if (asset) found.emplace_back(entry.Key(), asset.Get());
    }
    return found;
}

/// An upgrade costs `price` until it can go no higher.
void OfferUpgrade(std::vector<Offer>& offers, std::string name, int price, std::function<void()> raise) {
    // This value marks a stat that can't be raised and must not be taken for a price.
    if (price == VehicleStats::kNoUpgrade) return;
    // The price is the one at the time of listing. A purchase may change what the next step costs,
    // so a list is good for one purchase.
    offers.push_back({std::move(name), price, [price, raise = std::move(raise)] {
                          engine::Assets().Load<Wallet>("wallets/coins")->Remove(price);
                          raise();
                      }});
}

void OfferVehicle(std::vector<Offer>& offers, const std::string& name, VehicleStats& vehicle) {
    if (vehicle.Unlocked() || !vehicle.Cost) return;
    // The capture refers to the vehicle itself, not to this function's parameter, so it still
    // holds after the return.
    offers.push_back({name, vehicle.Cost->Data.Price, [&vehicle] {
                          vehicle.Cost->Pay();
                          vehicle.SetUnlocked(true);
                      }});
}

/// What the start page and the open garages sell now, from the cheapest.
std::vector<Offer> Offers() {
    std::vector<Offer> offers;
    std::vector<std::string_view> openGarages;
    for (const auto& card : engine::FindComponents<LevelVisuals>()) {
        // A name that isn't in the list gives an index equal to its size, and the card is skipped.
        // The index then serves for places::kPlaces as well, so both lists must keep the same
        // order.
        const auto index =
            static_cast<std::size_t>(std::find(kPlaces.begin(), kPlaces.end(), card->Owner().Name()) - kPlaces.begin());
        if (index >= kPlaces.size()) continue;
        if (!card->Locked) {
            openGarages.push_back(places::kPlaces[index].carStats);
            continue;
        }
        // The cost is read by the field's name, and the lookup is used unchecked, so a renamed
        // field must be renamed here too. A level without a cost is offered at 0 and so sorts to
        // the front.
        const auto* cost =
            card->Type().FindField(engine::Name("_levelCost"))->Get(*card).As<PurchasableWalletItemCost*>();
        offers.push_back({std::string(kPlaces[index]), cost ? cost->Data.Price : 0, [card] { card->OnUnlockLevel(); }});
    }
    for (auto [name, car] : AssetsOf<CarStats>("cars")) {
        // A car belongs to a garage when its key begins with that garage's carStats. Cars of
        // closed garages aren't offered.
        if (std::none_of(openGarages.begin(), openGarages.end(), [&](auto garage) { return name.starts_with(garage); }))
            continue;
        OfferVehicle(offers, name, *car);
        // A locked car is offered by itself; its upgrades join the list once it has been bought
        // and the list is made again.
        if (!car->Unlocked()) continue;
        OfferUpgrade(offers, name + " speed", car->GetMaxSpeedUpgradePrice(),
                     [car] { car->SetMaxSpeed(car->MaxSpeed() + 1); });
        OfferUpgrade(offers, name + " acceleration", car->GetAccelerationUpgradePrice(),
                     [car] { car->SetAcceleration(car->Acceleration() + 1); });
        OfferUpgrade(offers, name + " resistance", car->GetResistanceUpgradePrice(),
                     [car] { car->SetResistance(car->Resistance() + 1); });
        OfferUpgrade(offers, name + " turbo", car->GetTurboSpeedUpgradePrice(),
                     [car] { car->SetTurboSpeed(car->TurboSpeed() + 1); });
    }
    for (auto [name, vehicle] : AssetsOf<SpecialVehicleStats>("specials")) {
        OfferVehicle(offers, name, *vehicle);
        if (vehicle->Unlocked()) {
            OfferUpgrade(offers, name + " duration", vehicle->GetDurationUpgradePrice(),
                         [vehicle] { vehicle->SetDuration(vehicle->Duration() + 1); });
        }
    }
    // Equal prices keep the order of listing, garages before cars before special vehicles, so the
    // choice between them doesn't vary.
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
    return offers;
}

// Plays run after run on autopilot at one skill and shops between them. A run goes through Finish,
// which notes the metres, then home, then Report, which prints them and spends the coins.
class Newcomer {
public:
    Newcomer(Driver& driver, float skill) : driver(driver), skill(skill) {}

    /// Prints a line a run: when it ended, what it earned, and what the newcomer could then buy.
    void Run() {
        fmt::print("{:>3} {:>6} {:>7} {:>6} {:>6} {:>5} {:>6} {:>7} {:>6}  {}\n", "run", "minute", "metres", "coins",
                   "xp", "level", "purse", "cheapest", "could", "bought");
        // The first run is started here and not by StartNextRun, since its way in differs: it taps
        // Start itself and waits for no boosters.
        Play(driver, "wait Places \n tap Places/Europe \n tap Actions/Race \n tap Content/Start \n wait HUD");
        Play(driver, fmt::format("autopilot {}", skill));
        // The first run is played even when the minutes are 0. The time is looked at between runs,
        // so with a limit of 10 minutes a run begun at 9.5 is still played to its end.
        for (int run = 1; run == 1 || engine::Time().RealNow() < driver.effort.minutes * 60; ++run) {
            if (run > 1) StartNextRun();
            // Read once the run has started, so that coins spent before it don't lower what it
            // earned.
            const int coinsBefore = Coins();
            Finish();
            const int earned = Coins() - coinsBefore;
            // Offers finds the garages by their cards on the start page, so the way home comes
            // before the report.
            GoHome(driver);
            Report(run, earned);
        }
    }

private:
    void StartNextRun() {
        Play(driver, "tap Places/Europe \n tap Actions/Race \n wait Boosters");
        StartRun(driver, skill);
    }

    void Finish() {
        // The offer to be saved marks the end of a run. A run that doesn't reach it within the
        // limit stops the whole command rather than wait for ever.
        if (!driver.Until([] { return IsPresent("Save Me"); }, kLongestRunSeconds)) {
            engine::Fail("A run has lasted {} s", kLongestRunSeconds);
        }
        metres = ReadInt("run/meters");  // The results screen sets the road up afresh, and zeroes it.
        Play(driver, "autopilot off \n tap Decline \n wait Results \n pass 3");
    }

    /// Buys the cheapest lasting thing for as long as the purse allows, as an eager newcomer would.
    void Report(int run, int earned) {
        std::vector<Offer> offers = Offers();
        // Purse, cheapest and could are taken before anything is bought, so they show what the run
        // left. With nothing on offer the line says 0 and NO.
        const int purse = Coins();
        const int cheapest = offers.empty() ? 0 : offers.front().price;
        const bool could = !offers.empty() && purse >= cheapest;
        std::string bought;
        // The list is sorted, so when its first offer is too dear all are. With 500 coins and
        // offers that come up at 200, 250 and 100, two are bought and the last 50 coins stay. Each
        // purchase must use up coins or its offer, or the loop would not end.
        while (!offers.empty() && Coins() >= offers.front().price) {
            offers.front().take();
            bought += (bought.empty() ? "" : ", ") + offers.front().name;
            offers = Offers();
        }
        fmt::print("{:>3} {:>6.1f} {:>7} {:>6} {:>6} {:>5} {:>6} {:>7} {:>6}  {}\n", run, engine::Time().RealNow() / 60,
                   metres, earned, ReadInt("player/xp"), ReadInt("player/level"), purse, cheapest, could ? "yes" : "NO",
                   bought);
    }

    Driver& driver;
    float skill;
    int metres = 0;
};

}  // namespace

DRIVE_COMMAND("newcomer SKILL",
              "From a new profile, plays runs at that skill for --minutes, buying what it can; prints each run.",
              [](Driver& driver, const Arguments& arguments) {
                  // A skill above 1 plays as 1; a negative one is refused by Number.
                  Newcomer(driver, engine::Clamp01(static_cast<float>(arguments.Number(0)))).Run();
              });

}  // namespace drive
