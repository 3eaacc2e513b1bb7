// Hours of play, to find what only goes wrong with time.

#include "drive/soak.h"

#include <malloc.h>

#include "data/time/date_time_manager.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/script.h"
#include "drive/targets.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "progression/economy/wallet.h"

namespace drive {

namespace {

// In game time, since AwaitEnd counts its calls of Pass(1).
constexpr double kLongestRunSeconds = 20 * 60;
/// Pools grow to their busiest moment, and every car and screen is loaded once; a leak goes on.
constexpr int kSettlingRuns = 12;
// Applied to the peak of the settling runs: after peaks of 2000 objects and 80 MB, a later run
// fails above 3000 objects or 120 MB.
constexpr double kMostGrowth = 1.5;
/// A player who is asked whether to spend mostly says yes.
constexpr float kShareOfYes = 0.75f;
/// A return to the game checks the date for 30 s at most, and a little over for the last attempt to come round.
constexpr double kDateCheckSeconds = 31;
/// Once those checks have given up, the time manager runs its refresh alone.
constexpr int kMostTimeTasks = 1;

// Counts the object itself and all beneath it, inactive ones too, so hidden screens and pooled
// objects that pile up are seen.
int CountObjects(const engine::SceneObject& object) {
    int count = 1;
    for (int i = 0; i < object.ChildCount(); ++i) count += CountObjects(object.Child(i));
    return count;
}

struct Size {
    double objects = 0, megabytes = 0;
};

Size MeasureGame() {
    // `uordblks` is what malloc has handed out and not got back, so freed memory that the process
    // still holds does not pass for a leak. The shift turns bytes into megabytes of 1024 * 1024.
    Size size{.megabytes = static_cast<double>(mallinfo2().uordblks) / (1 << 20)};
    for (const auto& root : AllRoots()) size.objects += CountObjects(*root);
    return size;
}

int Balance(const char* wallet) {
    return engine::Assets().Load<Wallet>(fmt::format("wallets/{}", wallet))->Get();
}

/// The default screens, every place in turn.
class DefaultSoak : public Soak {
public:
    using Soak::Soak;

private:
    void Begin() override { BecomeVeteran(driver); }

    std::string PlayRun(int run) override {
        const std::string_view place = kPlaces[run % kPlaces.size()];
        // Places come in order, so the first runs each add a new one; the minimum stops the count
        // once the list starts over. With four places, run 2 would give 3 and run 6 would give 4.
        tally.places = std::min(run + 1, static_cast<int>(kPlaces.size()));
        Prepare(place);
        Drive();
        GoHome(driver);
        return std::string(place);
    }

    Purse Balances() const override { return {Balance("coins"), Balance("diamonds")}; }

    void Prepare(std::string_view place) {
        // Sets the balances instead of adding to them, so each run starts equally rich, whatever
        // the last one spent.
        Play(driver, "call $wallets/coins.Set 500000 \n call $wallets/diamonds.Set 50");
        if (Chance(0.2f)) StepAway();
        EnterGarage(driver, place);
        if (Chance(0.4f)) {
            // Kept for the whole visit, so that a refused car can be left by the opposite drag.
            const bool onwards = Chance(0.7f);
            const auto browse = [&](bool forwards) {
                // The drag starts at the middle: forwards ends to the left of it, at 0.2 of the
                // width, and backwards to the right, at 0.8.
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
            // The inner quotes keep a name with a blank, such as Double Coins, in one word when
            // the line is split.
            if (Chance(0.2f)) Buy(fmt::format("tap \"Boosters/{}/Buy\"", booster));
        }
    }

    void Drive() {
        StartRun(driver, random.Float());
        const auto isOver = [] { return IsPresent("Save Me"); };
        // Until tells whether the run ended within the time drawn. Only a run still going is quit;
        // one that ended first goes on to the loop below, where its end is dealt with.
        if (Chance(0.15f) && !driver.Until(isOver, random.Float(0, 60))) return QuitRun(driver);
        if (Chance(0.2f) && !driver.Until(isOver, random.Float(0, 60))) StepAwayFromRun();
        for (bool goesOn = true; goesOn;) {
            AwaitEnd(driver, isOver);
            // The chance is drawn first, so in most rounds Continue is not tapped at all. After a
            // tap, any answer but No counts as going on, and the loop waits for the next end;
            // otherwise the page is declined and the loop is done.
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
        // The autopilot takes over again, with a new random value, only once the countdown after
        // Resume is no longer active.
        Play(driver, fmt::format("tap Paused/Card/Content/Resume \n until Countdown.active == false \n autopilot {}",
                                 random.Float()));
    }
};

}  // namespace

// Passes a second before the first look. After a paid Continue this gives the old Save Me page
// time to go, so that it is less likely to be taken for the next end.
void AwaitEnd(Driver& driver, const std::function<bool()>& isOver) {
    for (double seconds = 0; seconds < kLongestRunSeconds; ++seconds) {
        driver.Pass(1);
        if (isOver()) return;
    }
    engine::Fail("A run has lasted {} s, and shows: {}", kLongestRunSeconds, ShownTexts());
}

// Seeding from the settings makes the draws repeat for the same seed. `lastReturn` starts one
// whole check period before zero, so CountTimeTasks has nothing to wait for until the game is
// first left.
Soak::Soak(Driver& driver)
    : driver(driver),
      random(driver.settings.seed),
      startUptime(driver.clock.Uptime()),
      lastReturn(-kDateCheckSeconds) {}

void Soak::Run() {
    Begin();
    int runs = 0;
    Size settled, now;
    // The minutes of a soak are of play, in however many launches.
    while (driver.clock.Uptime() - startUptime - awaySeconds < driver.effort.minutes * 60) {
        // PlayRun gets the index, from 0; afterwards `runs` is the number played, as the checks
        // and messages below use it.
        const std::string place = PlayRun(runs++);
        if (driver.ErrorCount() > 0) engine::Fail("in run {}, in {}", runs, place);

        now = MeasureGame();
        if (runs <= kSettlingRuns) {
            // Each measure keeps its own peak, so the two may come from different runs. After run
            // 12 the pair stays fixed, and slow growth cannot raise its own limit.
            settled = {std::max(settled.objects, now.objects), std::max(settled.megabytes, now.megabytes)};
        } else if (now.objects > settled.objects * kMostGrowth || now.megabytes > settled.megabytes * kMostGrowth) {
            engine::Fail("After run {} the game has grown from {} objects and {:.1f} MB to {} and {:.1f}", runs,
                         settled.objects, settled.megabytes, now.objects, now.megabytes);
        }
        CountTimeTasks(runs);
    }
    fmt::print("runs: {}\nobjects: {} (early on {})\nheap_mb: {:.1f} (early on {:.1f})\n", runs, now.objects,
               settled.objects, now.megabytes, settled.megabytes);
    fmt::print("purchases: {}\nquestions: {} yes, {} no\nreturns: {}\ntime_tasks: at most {}\n", tally.purchases,
               tally.yes, tally.no, tally.returns, tally.timeTasks);
    if (Relaunches()) fmt::print("places: {}\nrelaunches: {}\n", tally.places, tally.relaunches);
    // A soak that tried too little fails even without a fault, as its success would prove nothing.
    // A relaunch is asked for only where Relaunches() says that the set makes them.
    if (tally.places < static_cast<int>(kPlaces.size()) || tally.purchases == 0 || tally.yes + tally.no == 0 ||
        tally.returns == 0 || (Relaunches() && tally.relaunches == 0)) {
        engine::Fail(
            "In {} runs the soak did not do all that a player does: every place, a purchase, an answer "
            "to the question before a large spend, a return to the game{}; give it more --minutes",
            runs, Relaunches() ? ", a relaunch" : "");
    }
}

// Compares the balances before and after. Answers and purchases are tallied apart: an answer that
// is neither Yes nor No, as when no question came up, adds to neither count, while a purchase
// counts only if coins or diamonds fell.
Answer Soak::Buy(std::string_view line) {
    const Purse before = Balances();
    const Answer answer = Spend(driver, line, Chance(kShareOfYes));
    tally.yes += answer == Answer::Yes;
    tally.no += answer == Answer::No;
    const auto paid = [&] {
        const Purse after = Balances();
        return after.coins < before.coins || after.diamonds < before.diamonds;
    };
    // With 0, the default, the balance is judged at once. Otherwise this waits for it to fall, and
    // `paid` is asked again below whether or not the wait succeeded.
    if (const double seconds = PayingSeconds(); seconds > 0) driver.Until(paid, seconds);
    tally.purchases += paid();
    return answer;
}

void Soak::StepAway() {
    engine::App().SetPaused(true);
    // Drawing the exponent evenly makes short and long absences equally likely: 0 gives 1 s, 2
    // gives 100 s, and the top is 10,000 s, nearly three hours.
    const double seconds = std::pow(10, random.Float(0, 4));
    driver.clock.Advance(seconds);
    // Run takes this off the uptime, so that only play counts: 900 s on the clock with 300 s away
    // are 600 s of play, which completes a soak of 10 minutes.
    awaySeconds += seconds;
    engine::App().SetPaused(false);
    // Stamped after the clock has jumped, so that CountTimeTasks measures from the return and not
    // from the leaving.
    lastReturn = engine::Time().RealNow();
    driver.Frames();
    ++tally.returns;
}

void Soak::Relaunch(std::string_view awaitLaunch) {
    driver.Quit();
    // From 1 s up to about 316,000 s, which is more than three and a half days.
    const double seconds = std::pow(10, random.Float(0, 5.5f));
    driver.clock.Advance(seconds);
    awaySeconds += seconds;
    // The script brings the game back, so the time of the return is read only after it.
    Play(driver, awaitLaunch);
    lastReturn = engine::Time().RealNow();
    ++tally.relaunches;
}

/// Each return checks the date for a while; none may outlast that.
void Soak::CountTimeTasks(int runs) {
    // Waits out what is left of the check period: 21 s if the player came back 10 s ago, nothing
    // if it was 40 s ago. Without this, a date check still at work would be counted as a task too
    // many.
    driver.Pass(std::max(0.0, lastReturn + kDateCheckSeconds - engine::Time().RealNow()));
    const int tasks = DateTimeManager::Instance()->RunningTaskCount();
    tally.timeTasks = std::max(tally.timeTasks, tasks);
    if (tasks > kMostTimeTasks) {
        engine::Fail("After run {} and {} returns to the game, the time manager runs {} tasks", runs, tally.returns,
                     tasks);
    }
}

DRIVE_COMMAND("soak", "Plays runs and menus for --minutes; fails on an error, an endless run or a leak.",
              [](Driver& driver, const Arguments&) {
                  const std::unique_ptr<Soak> soak = driver.settings.sceneSet == "classic"
                                                         ? MakeClassicSoak(driver)
                                                         : std::make_unique<DefaultSoak>(driver);
                  soak->Run();
              });

}  // namespace drive
