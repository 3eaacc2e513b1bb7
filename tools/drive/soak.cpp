// Hours of play, to find what only goes wrong with time.

#include <malloc.h>

#include "data/time/date_time_manager.h"
#include "drive/career.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/script.h"
#include "drive/targets.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "progression/economy/wallet.h"

namespace drive {

namespace {

constexpr double kLongestRunSeconds = 20 * 60;
/// Pools grow to their busiest moment, and every car and screen is loaded once; a leak goes on.
constexpr int kSettlingRuns = 12;
constexpr double kMostGrowth = 1.5;
/// A player who is asked whether to spend mostly says yes.
constexpr float kShareOfYes = 0.75f;
/// A return to the game checks the date for 30 s at most, and a little over for the last attempt to come round.
constexpr double kDateCheckSeconds = 31;
/// Once those checks have given up, the time manager runs its refresh alone.
constexpr int kMostTimeTasks = 1;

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

int Balance(const char* wallet) {
    return engine::Assets().Load<Wallet>(fmt::format("wallets/{}", wallet))->Get();
}

/// What the runs did that a player does, for the proof that a soak tried it all.
struct Tally {
    int places = 0, purchases = 0, yes = 0, no = 0, returns = 0, timeTasks = 0;
};

class Soak {
public:
    explicit Soak(Driver& driver) : driver(driver), random(driver.settings.seed) {}

    void Run() {
        BecomeVeteran(driver);
        int runs = 0;
        Size settled, now;
        while (engine::Time().RealNow() - awaySeconds < driver.effort.minutes * 60) {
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
            CountTimeTasks(runs);
        }
        tally.places = std::min(runs, static_cast<int>(kPlaces.size()));
        fmt::print("runs: {}\nobjects: {} (early on {})\nheap_mb: {:.1f} (early on {:.1f})\n", runs, now.objects,
                   settled.objects, now.megabytes, settled.megabytes);
        fmt::print("purchases: {}\nquestions: {} yes, {} no\nreturns: {}\ntime_tasks: at most {}\n", tally.purchases,
                   tally.yes, tally.no, tally.returns, tally.timeTasks);
        if (tally.places < static_cast<int>(kPlaces.size()) || tally.purchases == 0 || tally.yes + tally.no == 0 ||
            tally.returns == 0) {
            engine::Fail(
                "In {} runs the soak did not do all that a player does: every place, a purchase, an answer "
                "to the question before a large spend, a return to the game; give it more --minutes",
                runs);
        }
    }

private:
    bool Chance(float share) { return random.Float() < share; }

    /// Plays a line that may spend, and answers as a player would.
    Answer Buy(std::string_view line) {
        const int coins = Balance("coins"), diamonds = Balance("diamonds");
        const Answer answer = Spend(driver, line, Chance(kShareOfYes));
        tally.yes += answer == Answer::Yes;
        tally.no += answer == Answer::No;
        tally.purchases += Balance("coins") < coins || Balance("diamonds") < diamonds;
        return answer;
    }

    /// The game goes to the background for a while, which ends a session and begins another.
    void StepAway() {
        engine::App().SetPaused(true);
        const double seconds = std::pow(10, random.Float(0, 4));
        driver.clock.Advance(seconds);
        awaySeconds += seconds;
        engine::App().SetPaused(false);
        lastReturn = engine::Time().RealNow();
        driver.Frames();
        ++tally.returns;
    }

    /// Each return checks the date for a while; none may outlast that.
    void CountTimeTasks(int runs) {
        driver.Pass(std::max(0.0, lastReturn + kDateCheckSeconds - engine::Time().RealNow()));
        const int tasks = DateTimeManager::Instance()->RunningTaskCount();
        tally.timeTasks = std::max(tally.timeTasks, tasks);
        if (tasks > kMostTimeTasks) {
            engine::Fail("After run {} and {} returns to the game, the time manager runs {} tasks", runs, tally.returns,
                         tasks);
        }
    }

    void Prepare(std::string_view place) {
        Play(driver, "call $wallets/coins.Set 500000 \n call $wallets/diamonds.Set 50");
        if (Chance(0.2f)) StepAway();
        EnterGarage(driver, place);
        if (Chance(0.4f)) {
            const bool onwards = Chance(0.7f);
            const auto browse = [&](bool forwards) {
                Play(driver, fmt::format("drag @0.5,0.6 @{},0.6 0.3 \n pass 2", forwards ? 0.2 : 0.8));
            };
            browse(onwards);
            // A car that the player would not pay for stays in the showroom; the one that they came with races.
            if (Buy("tap-if Actions/Unlock") == Answer::No) browse(!onwards);
        }
        for (const char* statistic : {"Speed", "Acceleration", "Resistance", "Turbo"}) {
            if (Chance(0.3f)) Buy(fmt::format("tap-if {}/Upgrade", statistic));
        }
        Play(driver, "tap Actions/Race \n wait Boosters");
        for (const char* booster : {"Shield", "Turbo", "Special", "Double Coins", "Double XP"}) {
            if (Chance(0.2f)) Buy(fmt::format("tap \"Boosters/{}/Buy\"", booster));
        }
    }

    void Drive() {
        StartRun(driver, random.Float());
        const auto isOver = [] { return IsPresent("Save Me"); };
        if (Chance(0.15f) && !driver.Until(isOver, random.Float(0, 60))) return QuitRun(driver);
        if (Chance(0.2f) && !driver.Until(isOver, random.Float(0, 60))) StepAwayFromRun();
        for (bool goesOn = true; goesOn;) {
            bool ended = false;
            for (double seconds = 0; !ended && seconds < kLongestRunSeconds; ++seconds) {
                driver.Pass(1);
                ended = isOver();
            }
            if (!ended) engine::Fail("A run has lasted {} s", kLongestRunSeconds);
            goesOn = Chance(0.3f) && Buy("tap \"Save Me/Card/Content/Continue\"") != Answer::No;
            if (!goesOn) Play(driver, "tap Decline");
        }
    }

    /// Once or more while the run waits, paused, for the player to come back to it.
    void StepAwayFromRun() {
        Play(driver, "autopilot off");
        do {
            StepAway();
        } while (Chance(0.5f));
        Play(driver, fmt::format("tap Paused/Card/Content/Resume \n until Countdown.active == false \n autopilot {}",
                                 random.Float()));
    }

    Driver& driver;
    engine::RandomSource random;
    Tally tally;
    double awaySeconds = 0;  ///< The minutes of a soak are of play.
    double lastReturn = -kDateCheckSeconds;
};

}  // namespace

DRIVE_COMMAND("soak", "Plays runs and menus for --minutes; fails on an error, an endless run or a leak.",
              [](Driver& driver, const Arguments&) { Soak(driver).Run(); });

}  // namespace drive
