#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "drive/career.h"
#include "engine/platform/random.h"

/// Hours of play in one set of screens, judged the same way in each.
namespace drive {

class Driver;

/// A player's balances, whichever set keeps them.
struct Purse {
    long coins = 0, diamonds = 0;
};

class Soak {
public:
    explicit Soak(Driver& driver);
    virtual ~Soak() = default;

    /// Plays runs for the driver's minutes; fails on an error, an endless run, a leak, or too little played.
    void Run();

protected:
    /// What the runs did that a player does, for the proof that a soak tried it all.
    struct Tally {
        int places = 0, purchases = 0, yes = 0, no = 0, returns = 0, timeTasks = 0, relaunches = 0;
    };

    /// From a new save to the start page.
    virtual void Begin() = 0;
    /// From the start page, through the garage and a run, and back; says where it drove, for a fault's message.
    virtual std::string PlayRun(int run) = 0;
    virtual Purse Balances() const = 0;
    /// Whether the soak quits and launches the game again now and then, and must have done so.
    virtual bool Relaunches() const { return false; }
    /// How long a purchase may take to be paid after the tap that makes it.
    virtual double PayingSeconds() const { return 0; }

    bool Chance(float share) { return random.Float() < share; }
    /// Plays a line that may spend, and answers as a player would.
    Answer Buy(std::string_view line);
    /// The game goes to the background for a while, which ends a session and begins another.
    void StepAway();
    /// The player quits, and comes back to the game a while later.
    void Relaunch(std::string_view awaitLaunch);

    Driver& driver;
    engine::RandomSource random;
    Tally tally;

private:
    void CountTimeTasks(int runs);

    const double startUptime;
    double awaySeconds = 0;
    double lastReturn;
};

/// Waits, a second at a time, for a run to be `isOver`; fails when it lasts too long.
void AwaitEnd(Driver& driver, const std::function<bool()>& isOver);

std::unique_ptr<Soak> MakeClassicSoak(Driver& driver);

}  // namespace drive
