// Hours of play, to find what only goes wrong with time.

#include <malloc.h>

#include "drive/career.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/script.h"
#include "drive/targets.h"
#include "engine/engine.h"

namespace drive {

namespace {

constexpr double kLongestRunSeconds = 20 * 60;
/// Pools grow to their busiest moment, and every car and screen is loaded once; a leak goes on.
constexpr int kSettlingRuns = 12;
constexpr double kMostGrowth = 1.5;

int CountObjects(const engine::SceneObject& object) {
    int count = 1;
    for (int i = 0; i < object.ChildCount(); ++i) count += CountObjects(object.Child(i));
    return count;
}

struct Size {
    double objects = 0, megabytes = 0;
};

Size MeasureGame() {
    Size size{.megabytes = static_cast<double>(mallinfo2().uordblks) / (1 << 20)};
    for (const auto& root : AllRoots()) size.objects += CountObjects(*root);
    return size;
}

class Soak {
public:
    explicit Soak(Driver& driver) : driver(driver), random(driver.settings.seed) {}

    void Run() {
        BecomeVeteran(driver);
        int runs = 0;
        Size settled, now;
        while (engine::Time().RealNow() < driver.effort.minutes * 60) {
            const std::string_view place = kPlaces[runs++ % kPlaces.size()];
            Prepare(place);
            Drive();
            GoHome(driver);
            if (driver.ErrorCount() > 0) engine::Fail("in run {}, in {}", runs, place);

            now = MeasureGame();
            if (runs <= kSettlingRuns) {
                settled = {std::max(settled.objects, now.objects), std::max(settled.megabytes, now.megabytes)};
            } else if (now.objects > settled.objects * kMostGrowth || now.megabytes > settled.megabytes * kMostGrowth) {
                engine::Fail("After run {} the game has grown from {} objects and {:.1f} MB to {} and {:.1f}", runs,
                             settled.objects, settled.megabytes, now.objects, now.megabytes);
            }
        }
        fmt::print("runs: {}\nobjects: {} (early on {})\nheap_mb: {:.1f} (early on {:.1f})\n", runs, now.objects,
                   settled.objects, now.megabytes, settled.megabytes);
    }

private:
    bool Chance(float share) { return random.Float() < share; }

    void Prepare(std::string_view place) {
        Play(driver, "call $wallets/coins.Set 500000 \n call $wallets/diamonds.Set 50");
        EnterGarage(driver, place);
        if (Chance(0.4f)) {
            Play(driver, fmt::format("drag @0.5,0.6 @{},0.6 0.3 \n pass 2", Chance(0.7f) ? 0.2 : 0.8));
            Play(driver, "tap-if Actions/Unlock \n tap-if Accept 1");
        }
        for (const char* statistic : {"Speed", "Acceleration", "Resistance", "Turbo"}) {
            if (Chance(0.3f)) Play(driver, fmt::format("tap-if {}/Upgrade", statistic));
        }
        Play(driver, "tap Actions/Race \n wait Boosters");
        for (const char* booster : {"Shield", "Turbo", "Special", "Double Coins", "Double XP"}) {
            if (Chance(0.2f)) Play(driver, fmt::format("tap \"Boosters/{}/Buy\"", booster));
        }
    }

    void Drive() {
        StartRun(driver, random.Float());
        const auto isOver = [] { return IsPresent("Save Me"); };
        if (Chance(0.15f) && !driver.Until(isOver, random.Float(0, 60))) return QuitRun(driver);
        for (bool goesOn = true; goesOn;) {
            bool ended = false;
            for (double seconds = 0; !ended && seconds < kLongestRunSeconds; ++seconds) {
                driver.Pass(1);
                ended = isOver();
            }
            if (!ended) engine::Fail("A run has lasted {} s", kLongestRunSeconds);
            goesOn = Chance(0.3f);
            Play(driver, goesOn ? "tap \"Save Me/Card/Content/Continue\"" : "tap Decline");
        }
    }

    Driver& driver;
    engine::RandomSource random;
};

}  // namespace

DRIVE_COMMAND("soak", "Plays runs and menus for --minutes; fails on an error, an endless run or a leak.",
              [](Driver& driver, const Arguments&) { Soak(driver).Run(); });

}  // namespace drive
