// Random input, to find what no script thought of.

#include <set>

#include "data/profile/player_persistent_data.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/targets.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/inspectable.h"
#include "progression/economy/wallet.h"

namespace drive {

namespace {

using engine::Vec2;

/// No screen should hold a random player for this many inputs.
constexpr int kMostInputsOnOneScreen = 3000;

// Plays the game by chance: each step draws one action, lets up to a dozen frames pass and then
// checks the state. Every choice comes from one generator seeded by the settings, so an added or
// removed draw shifts all the choices after it for the same seed.
class Monkey {
public:
    explicit Monkey(Driver& driver) : driver(driver), random(driver.settings.seed) {}

    void Play(int inputs) {
        driver.Launch();
        for (int input = 1; input <= inputs; ++input) {
            Act();
            driver.Frames(random.Int(0, 12));
            CheckBalances();
            CheckProgress();
            // The two checks log what they find rather than fail, so this test has to come after
            // them. Failing at the first error names the input that brought it and the texts then
            // showing.
            if (driver.ErrorCount() > 0) engine::Fail("after input {}, with this showing: {}", input, ShownTexts());
        }
        fmt::print("inputs: {}\nscreens: {}\nspend_questions: {}\n", inputs, screensSeen.size(), questionsMet);
    }

private:
    void Act() {
        // The shares add up to 1000, so each draw from 0 to 999 falls to one action. Raise one
        // share and another must give way: beyond 1000 the last actions can't be reached, below it
        // some inputs do nothing.
        static constexpr std::pair<int, void (Monkey::*)()> kActions[] = {
            {550, &Monkey::TapSomething}, {100, &Monkey::TapAnywhere}, {80, &Monkey::DoubleTap},
            {80, &Monkey::Drag},          {130, &Monkey::PressKey},    {10, &Monkey::Resize},
            {30, &Monkey::Idle},          {12, &Monkey::StepAway},     {6, &Monkey::SetTheClock},
            {2, &Monkey::Relaunch},
        };
        int perMille = random.Int(0, 1000);
        for (const auto& [share, action] : kActions) {
            // Takes away share after share until the draw goes below 0. A draw of 700 becomes 150,
            // then 50, then -30, which is a double tap.
            if ((perMille -= share) < 0) return (this->*action)();
        }
    }

    Vec2 Anywhere() { return engine::Screen().Size() * Vec2{random.Float(), random.Float()}; }

    /// The place of something that shows, as a player would mostly choose.
    Vec2 Something() {
        std::vector<Vec2> places;
        for (const auto& thing : engine::FindComponents<engine::Inspectable>()) {
            if (const std::optional<Vec2> place = thing->ScreenPlace()) places.push_back(*place);
        }
        // With nothing to aim at, any point will do; this also keeps the index from being drawn
        // for an empty list.
        return places.empty() ? Anywhere() : places[random.Int(0, static_cast<int>(places.size()))];
    }

    void TapSomething() { Tap(driver, Something()); }
    void TapAnywhere() { Tap(driver, Anywhere()); }
    void Idle() { driver.Pass(random.Float(1, 6)); }

    void DoubleTap() {
        // The place is drawn once, so the second tap lands on the same point even if the first has
        // changed the screen.
        const Vec2 place = Something();
        Tap(driver, place);
        Tap(driver, place);
    }

    void Drag() {
        const Vec2 from = Something(), to = Anywhere();
        const int steps = random.Int(1, 12);
        engine::Input().QueueTouchDown(from);
        for (int step = 1; step <= steps; ++step) {
            // A frame passes before each move, so the drag is spread over frames instead of
            // arriving at once. With 4 steps the moves go a quarter, a half, three quarters and
            // all of the way, so the last is already at the point of release.
            driver.Frames();
            engine::Input().QueueTouchMove(
                engine::Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
        }
        engine::Input().QueueTouchUp(to);
        driver.Frames(2);
    }

    void PressKey() {
        // Left and Right stand here twice, so each is drawn two times in five and Escape once.
        constexpr engine::Key kKeys[] = {engine::Key::Left, engine::Key::Left, engine::Key::Right, engine::Key::Right,
                                         engine::Key::Escape};
        const engine::Key key = kKeys[random.Int(0, std::size(kKeys))];
        engine::Input().QueueKeyDown(key);
        engine::Input().QueueKeyUp(key);
        driver.Frames(2);
    }

    void Resize() {
        engine::ScreenState& screen = engine::Screen();
        // The height is drawn first because the width is a multiple of it, from 4:3 to 21:9: a
        // height of 900 gives a width from about 1200 to 2100.
        screen.height = random.Int(480, 1440);
        screen.width = static_cast<int>(static_cast<float>(screen.height) * random.Float(4.0f / 3, 21.0f / 9));
    }

    void StepAway() {
        engine::App().SetPaused(true);
        // The exponent is what is drawn, so short and long absences are equally common: 1 to 10
        // comes up as often as 10,000 to 100,000, and the longest is about 316,000.
        driver.clock.Advance(std::pow(10, random.Float(0, 5.5f)));
        engine::App().SetPaused(false);
    }

    void SetTheClock() {
        // Goes backwards as readily as forwards. Each change starts from the clock's present time,
        // so several can add up to more than 50 hours.
        driver.clock.SetUtcNow(driver.clock.UtcNow() + engine::TimeSpan::FromHours(random.Float(-50, 50)));
    }

    void Relaunch() {
        driver.Quit();
        driver.clock.Advance(std::pow(10, random.Float(0, 5.5f)));
        driver.Frames();
    }

    static void CheckBalances() {
        const PlayerPersistentData& profile = *PlayerPersistentData::Instance();
        if (profile.Coins() < 0 || profile.Diamonds() < 0 || profile.ExtraSpin() < 0)
            engine::LogError("the profile is in debt");
        for (const engine::Node& entry : engine::Assets().Document("assets/wallets.yaml").Entries()) {
            const auto wallet = engine::Assets().Load<engine::Object>("wallets/" + entry.Key()).As<Wallet>();
            // An entry that doesn't load as a wallet is passed over. An empty wallet is no debt.
            if (wallet && wallet->Get() < 0) engine::LogError("{} is in debt", wallet->Path());
        }
    }

    /// Both sets of screens ask so before a large spend, each in its own case.
    static bool IsAsking(const std::string& words) { return engine::Contains(engine::ToUpper(words), "AREYOUSURE"); }

    /// A screen is known by the words that it shows, whatever its numbers.
    void CheckProgress() {
        std::string words = ShownTexts();
        // With only letters left, "Coins: 120" and "Coins: 95" are the same screen, so a running
        // counter doesn't pass for progress. The spaces go too, which is why IsAsking looks for
        // its question as one word.
        std::erase_if(words, [](unsigned char c) { return !std::isalpha(c); });
        inputsOnScreen = words == lastScreen ? inputsOnScreen + 1 : 0;
        const bool asks = IsAsking(words);
        // Counts the step from a screen that doesn't ask to one that does, so a question left open
        // for ten inputs counts once. It needs the previous words, so it must come before
        // lastScreen is replaced.
        questionsMet += asks && !IsAsking(lastScreen);
        if (inputsOnScreen == kMostInputsOnOneScreen) engine::LogError("there is no way out of this screen");
        screensSeen.insert(lastScreen = std::move(words));
    }

    Driver& driver;
    engine::RandomSource random;
    std::string lastScreen;
    std::set<std::string> screensSeen;
    int inputsOnScreen = 0;
    int questionsMet = 0;  ///< Of the spends that asked first; the monkey answers them as it taps anything.
};

}  // namespace

DRIVE_COMMAND("monkey", "Gives --taps random inputs; fails on an error, a debt or a dead end.",
              [](Driver& driver, const Arguments&) { Monkey(driver).Play(driver.effort.taps); });

}  // namespace drive
