// Kills the game while it earns and buys, and looks at what the next launch finds.
//
// An errand is one launch's worth of taps. It is first played to its end, to learn which holdings a player may be left
// with. Then another process plays it again from the same save, seed and clock, and is killed on the way.

#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <thread>

#include "data/profile/player_persistent_data.h"
#include "drive/driver.h"
#include "drive/holdings.h"
#include "drive/registry.h"
#include "drive/script.h"
#include "drive/targets.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "progression/economy/quorvel_fuel_manager.h"

namespace drive {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

/// A line of an errand that begins so must take effect whole or not at all. Any other may be cut at any frame.
constexpr std::string_view kPurchase = "buy: ";
/// The same, for a purchase that reaches the disk, with its price, only when something next saves the profile.
constexpr std::string_view kUnsavedPurchase = "buy unsaved: ";
/// A target written so, `Shop/Freeze/Buy|Shop/Drum/Buy`, is the first of them that the screen offers, as a player buys
/// what is for sale: what earlier errands won (a booster, a freeze) may have taken the first off the shelf.
constexpr char kEither = '|';
/// `while VALUE RELATION LITERAL: LINE; LINE` plays its lines for as long as that holds, looked at before each time:
/// how an errand uses up what earlier ones won, such as spins of the wheel, to reach the screen that it comes for.
constexpr std::string_view kWhile = "while ";
constexpr std::string_view kWhileEnd = ": ";
constexpr char kWhileLineEnd = ';';
/// A `while` that held for this many times would hold for ever.
constexpr int kMostRounds = 20;
/// A purchase that takes a few frames to settle is still one purchase.
constexpr double kSettlingSeconds = 0.3;
/// About as long as a save takes. Half of the kills come within this time of one's beginning.
constexpr double kSaveSeconds = 0.004;
/// How often the doomed game asks whether its writer has done, once the errand is over.
constexpr Seconds kWriterPoll{0.001};
/// A writer still busy after this long has hung.
constexpr Seconds kWriterPatience{30};

struct Career {
    const char* scenes;
    const char* awaitLaunch;
    std::string (*holdings)();
    std::vector<const char*> errands;
};

const Career kCareers[] = {
    {"default",
     "wait Places",
     WalletHoldings,
     {R"(tap Menu/Gift
         buy: tap Claim
         key escape
         wait-gone Days
         tap Menu/Shop
         tap "Coin Bag/Buy"
         buy: tap Accept
         tap "Diamond Pouch/Buy"
         buy: tap Accept
         tap "Fuel Drum/Buy"
         buy: tap Accept)",
      R"(tap Places/Europe
         buy: tap Speed/Upgrade
         tap europe_2
         buy: tap Actions/Unlock
         buy: tap Turbo/Upgrade
         tap Actions/Specials
         tap Stands/tank
         tap "For Sale/Unlock"
         tap Reject
         tap "For Sale/Unlock"
         buy: tap Accept
         buy: tap Duration/Upgrade)",
      R"(tap Places/Europe
         tap Actions/Race
         tap Content/Start
         wait HUD
         autopilot 0.9
         pass 8
         autopilot off
         tap Content/Pause
         tap Paused/Card/Content/Quit
         wait Results
         pass 1)",
      R"(tap Places/Europe
         tap Actions/Race
         buy: tap "Boosters/Turbo/Buy|Boosters/Shield/Buy|Boosters/Double Coins/Buy|Boosters/Double XP/Buy"
         key escape
         wait Actions/Race)",
      R"(tap Places/Asia
         buy: tap Accept
         tap Balances/Fuel
         tap "Fuel Freeze/Buy"
         buy: tap Accept)",
      R"(tap Menu/Wheel
         while $rewards/spins_amount.Value > 0: tap Spin; buy: wait Won
         buy: tap "For Sale/Buy")"}},
    {"classic",
     "wait StartPage",
     ProfileHoldings,
     {R"(tap Asia/LockedArea/btBuyTier/btBuyTierbtn
         tap SpendQuestionPopup/content/OkButton
         buy: wait Asia/btPlay
         tap Europe/btPlay
         tap GaragePage/InvisibleButtonRight
         tap purchaseCar/PurchaseButton
         buy: tap SpendQuestionPopup/content/OkButton
         buy: tap CarInfoItem1/GreenButtonSquare
         tap Specials
         buy: tap UpgradeButton)",
      R"(tap Europe/btPlay
         tap GaragePage/AnchorBottomRight/PlayButton
         tap InAppPage/BottomRightAnchor/PlayButton
         wait text="Go!"
         autopilot 0.9
         pass 6
         autopilot off
         tap PauseButton
         tap PausePopup/Quit
         wait GaragePage)",
      R"(tap Europe/btPlay
         tap GaragePage/AnchorBottomRight/PlayButton
         buy unsaved: tap Buttons/ShopItem3/BuyBoosterButton|Buttons/ShopItem1/BuyBoosterButton|Buttons/ShopItem2/BuyBoosterButton
         key escape
         wait GaragePage)",
      R"(tap WheelButton
         while tfSpins.text > 0: tap SpinButton; wait WheelResultPopup; buy unsaved: tap WheelResultPopup/content/CollectButton
         tap SpinButton
         buy unsaved: tap NoMoreSpinsPopup/content/ExtraSpinButton
         tap SpinButton
         wait WheelResultPopup
         buy unsaved: tap WheelResultPopup/content/CollectButton
         tap WheelPopup/content/texts/CloseButton
         wait-gone WheelPopup 1)",
      R"(tap TopBar/Fuel
         buy: tap CurrencyPopup/content/ShopItem5/PurchaseButton
         tap CurrencyPopup/content/ShopItem6/PurchaseButton|CurrencyPopup/content/ShopItem1/PurchaseButton
         tap SpendQuestionPopup/content/CancelButton
         tap CurrencyPopup/content/ShopItem6/PurchaseButton|CurrencyPopup/content/ShopItem1/PurchaseButton
         buy: tap SpendQuestionPopup/content/OkButton
         tap CurrencyPopup/content/Close
         tap TopBar/Coins
         tap CurrencyPopup/content/ShopItem5/PurchaseButton
         buy: tap SpendQuestionPopup/content/OkButton)"}},
};

/// An errand, and what playing it to its end has shown.
struct Rehearsal {
    struct Step {
        std::string line;
        bool isPurchase = false;
        Seconds took{};
    };

    const Career* career = nullptr;
    /// Has a purchase that waits for the profile's next save, which the errand may never reach.
    bool keepsUnsaved = false;
    test::TempDir saveBefore;
    engine::ScriptedClock clockBefore, clockAfter;
    std::vector<Step> steps;
    std::vector<std::string> soundHoldings;  ///< In the order in which they came.
};

/// Closes a file descriptor.
struct Descriptor {
    explicit Descriptor(int number) : number(number) {
        if (number < 0) engine::Fail("The system has no file descriptor to give");
    }
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() { close(number); }

    const int number;
};

void CopySave(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

/// The lines of `holdings` that `other` does not have.
std::string Changes(const std::string& holdings, const std::string& other) {
    std::string changes;
    for (const std::string& line : engine::Split(holdings, '\n')) {
        if (!line.empty() && !engine::Contains("\n" + other, "\n" + line + "\n")) changes += line + "; ";
    }
    return changes;
}

class KillTest {
public:
    explicit KillTest(Driver& driver) : driver(driver), random(driver.settings.seed) {
        driver.settings.dataDir = save.Path();
    }

    void Run(int kills) {
        for (const Career& career : kCareers) {
            Endow(career);
            for (const char* errand : career.errands) Rehearse(career, errand);
        }
        std::set<std::string> outcomes;
        for (int kill = 0; kill < kills; ++kill) {
            const Rehearsal& errand = rehearsals[kill % rehearsals.size()];
            // One more than the steps: the moment after the last, once the game has settled.
            const int step = random.Int(0, static_cast<int>(errand.steps.size()) + 1);
            PlayAndKill(errand, step);
            const bool over = step == std::ssize(errand.steps);
            const std::string moment =
                over ? "once the errand was over" : fmt::format("at `{}`", errand.steps[step].line);
            outcomes.insert(Inspect(errand, fmt::format("Kill {}, {},", kill + 1, moment), over));
        }
        fmt::print("kills: {}\nin_mid_save: {}\noutcomes: {}\n", kills, killsInMidSave, outcomes.size());
    }

private:
    void Launch(const Career& career) {
        driver.settings.sceneSet = career.scenes;
        Play(driver, career.awaitLaunch);
        driver.Pass(kSettlingSeconds);
    }

    /// A new save, past the tutorial, with more than every errand needs and so much fuel that none refills.
    void Endow(const Career& career) {
        fs::remove_all(save.Path());
        Launch(career);
        Play(driver, "call $wallets/coins.Set 50000 \n call $wallets/diamonds.Set 500 \n call $wallets/fuel.Set 30");
        QuorvelFuelManager::Instance()->SetFuel(30);
        PlayerPersistentData& profile = *PlayerPersistentData::Instance();
        profile.SetCoins(50000);
        profile.SetDiamonds(500);
        profile.SaveFirstTimePlayed();
        driver.Quit();
    }

    void Take(const Rehearsal::Step& step) {
        Play(driver, step.line);
        if (step.isPurchase) driver.Pass(kSettlingSeconds);
    }

    void Rehearse(const Career& career, std::string_view lines) {
        Rehearsal& errand = rehearsals.emplace_back();
        errand.career = &career;
        errand.clockBefore = driver.clock;
        CopySave(save.Path(), errand.saveBefore.Path());
        const auto noteHoldings = [&] {
            std::string now = career.holdings();
            const bool changed = errand.soundHoldings.empty() || now != errand.soundHoldings.back();
            if (changed) errand.soundHoldings.push_back(std::move(now));
            return changed;
        };

        Launch(career);
        noteHoldings();
        std::deque<std::string> toPlay;
        for (const std::string& text : engine::Split(lines, '\n')) toPlay.emplace_back(engine::Trim(text));
        for (int rounds = 0; !toPlay.empty();) {
            if (toPlay.front().starts_with(kWhile)) {
                const std::string loop = toPlay.front();
                if (RepeatWhile(toPlay) && ++rounds > kMostRounds) {
                    engine::Fail("`{}` still holds after {} times", loop, kMostRounds);
                }
                continue;
            }
            const std::string text = std::move(toPlay.front());
            toPlay.pop_front();
            std::string_view line = text;
            const bool isUnsaved = line.starts_with(kUnsavedPurchase);
            const bool isPurchase = isUnsaved || line.starts_with(kPurchase);
            if (isPurchase) line.remove_prefix(isUnsaved ? kUnsavedPurchase.size() : kPurchase.size());
            errand.keepsUnsaved |= isUnsaved;
            if (!isPurchase) driver.beforeFrame["holdings"] = noteHoldings;
            const auto began = std::chrono::steady_clock::now();
            // The kills play what was chosen here again, from the same save, and so meet the same screens.
            Rehearsal::Step step{ChooseOffered(line), isPurchase};
            Take(step);
            step.took = std::chrono::steady_clock::now() - began;
            driver.beforeFrame.erase("holdings");
            if (!noteHoldings() && isPurchase) engine::Fail("`{}` has bought nothing", step.line);
            errand.steps.push_back(std::move(step));
        }
        driver.Quit();
        errand.clockAfter = driver.clock;
    }

    /// With a `while` line at the front of `toPlay`: puts its lines in front of it if it holds, and otherwise takes it
    /// away. Says whether it held.
    static bool RepeatWhile(std::deque<std::string>& toPlay) {
        const std::string_view line = toPlay.front();
        const std::size_t end = line.find(kWhileEnd);
        const std::vector<std::string> condition = engine::Split(line.substr(kWhile.size(), end - kWhile.size()), ' ');
        if (end == line.npos || condition.size() != 3) {
            engine::Fail("`{}` is not of the form `while VALUE RELATION LITERAL: LINE; LINE`", line);
        }
        if (!Holds(condition[0], condition[1], condition[2])) {
            toPlay.pop_front();
            return false;
        }
        const std::vector<std::string> body = engine::Split(line.substr(end + kWhileEnd.size()), kWhileLineEnd);
        for (auto text = body.rbegin(); text != body.rend(); ++text) toPlay.emplace_front(engine::Trim(*text));
        return true;
    }

    /// The line, with a target of choices written as the first of them that the screen offers, once one shows and
    /// has come to rest.
    std::string ChooseOffered(std::string_view line) {
        const std::size_t bar = line.find(kEither);
        if (bar == line.npos) return std::string(line);
        // The word that holds the choices: within quotes, or between blanks.
        const bool quoted = std::ranges::count(line.substr(0, bar), '"') % 2 == 1;
        const std::string_view ends = quoted ? "\"" : " ";
        const std::size_t begin = line.find_last_of(ends, bar) + 1,
                          end = std::min(line.find_first_of(ends, bar), line.size());
        const std::vector<std::string> choices = engine::Split(line.substr(begin, end - begin), kEither);
        const auto shows = [](const std::string& choice) { return IsPresent(choice); };
        if (driver.Until([&] { return std::ranges::any_of(choices, shows); })) {
            AwaitPlace(driver, *std::ranges::find_if(choices, shows));
        }
        const auto offered = std::ranges::find_if(choices, [](const std::string& choice) { return IsOffered(choice); });
        if (offered == choices.end()) {
            engine::Fail("`{}`: the screen offers none of these; it shows: {}", line, ShownTexts());
        }
        return fmt::format("{}{}{}", line.substr(0, begin), *offered, line.substr(end));
    }

    /// In the doomed process: tells when `fatalStep` begins, and plays on.
    [[noreturn]] void PlayUntilKilled(const Rehearsal& errand, int fatalStep, int signalPipe) try {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        Launch(*errand.career);
        for (int index = 0; const Rehearsal::Step& step : errand.steps) {
            if (index++ == fatalStep && write(signalPipe, "!", 1) != 1) break;
            Take(step);
        }
        if (fatalStep == std::ssize(errand.steps)) {
            driver.Pass(kSettlingSeconds);
            AwaitWriter();
            if (write(signalPipe, "!", 1) != 1) _exit(EXIT_FAILURE);
        }
        while (true) pause();
    } catch (const std::exception& error) {
        engine::PrintLogLine(engine::Severity::Error, error.what());
        _exit(EXIT_FAILURE);
    }

    /// Until the game's writer has put on the disk every save that the game asked for: however slow the machine, the
    /// kill then finds what the game itself holds to be saved.
    static void AwaitWriter() {
        const auto began = std::chrono::steady_clock::now();
        while (engine::SavePending()) {
            if (std::chrono::steady_clock::now() - began > kWriterPatience) {
                engine::Fail("The writer was still saving {} s after the errand was over", kWriterPatience.count());
            }
            std::this_thread::sleep_for(kWriterPoll);
        }
    }

    void PlayAndKill(const Rehearsal& errand, int step) {
        CopySave(errand.saveBefore.Path(), save.Path());
        driver.clock = errand.clockBefore;
        int ends[2] = {-1, -1};
        if (pipe(ends) != 0) engine::Fail("Can't make a pipe");
        const Descriptor signalled(ends[0]);
        // No application is running, so this process has no other thread that the copy would lack.
        const pid_t game = fork();
        if (game == 0) PlayUntilKilled(errand, step, ends[1]);
        close(ends[1]);
        if (game < 0) engine::Fail("Can't start a process");

        const bool over = step == std::ssize(errand.steps);
        if (char mark = 0; read(signalled.number, &mark, 1) == 1 && !over) AwaitMoment(errand.steps[step].took);
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) engine::Fail("The game ended before it was killed");
        killsInMidSave += fs::exists(save.Path() / "preferences.txt.new");
    }

    void AwaitMoment(Seconds stepLength) {
        if (random.Float() < 0.5f) return std::this_thread::sleep_for(stepLength * random.Float(0, 1.2f));
        const Descriptor watch(inotify_init());
        inotify_add_watch(watch.number, save.Path().c_str(), IN_CREATE);
        pollfd newFile{.fd = watch.number, .events = POLLIN};
        constexpr int kPatienceMilliseconds = 500;
        poll(&newFile, 1, kPatienceMilliseconds);
        std::this_thread::sleep_for(Seconds(kSaveSeconds * std::pow(random.Float(), 3)));
    }

    /// Once the errand is `over`, only what it ended with will do: what the game showed for a moment must be saved.
    /// Where it bought what waits for the profile's next save, all of what it began with will do as well.
    std::string Inspect(const Rehearsal& errand, const std::string& kill, bool over) {
        driver.clock = errand.clockAfter;
        Launch(*errand.career);
        const std::string found = errand.career->holdings();
        driver.Quit();
        if (driver.ErrorCount() > 0) engine::Fail("{} left a save that does not load cleanly", kill);
        const std::string& began = errand.soundHoldings.front();
        const std::string& ended = errand.soundHoldings.back();
        if (over && found != ended && !(errand.keepsUnsaved && found == began)) {
            if (errand.keepsUnsaved) {
                engine::Fail("{} left\n  {}\nwhich is neither all that it began with nor all that it ended with:\n  {}",
                             kill, Changes(found, began), Changes(ended, began));
            }
            engine::Fail("{} lost\n  {}\nand left\n  {}", kill, Changes(ended, found), Changes(found, ended));
        }
        if (std::ranges::count(errand.soundHoldings, found) > 0) return found;

        std::string sound;
        for (const std::string& holdings : errand.soundHoldings) {
            sound += "\n  " + Changes(holdings, errand.soundHoldings.front());
        }
        engine::Fail("{} left\n  {}\nwhich is none of:{}", kill, Changes(found, errand.soundHoldings.front()), sound);
    }

    Driver& driver;
    engine::RandomSource random;
    test::TempDir save;
    std::deque<Rehearsal> rehearsals;
    int killsInMidSave = 0;
};

}  // namespace

DRIVE_COMMAND("kill COUNT", "Kills the game as it earns and buys; fails on a damaged save or half a purchase.",
              [](Driver& driver, const Arguments& arguments) {
                  KillTest(driver).Run(static_cast<int>(arguments.Number(0)));
              });

}  // namespace drive
