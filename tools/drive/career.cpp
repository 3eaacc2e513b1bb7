#include "drive/career.h"

#include "data/profile/player_persistent_data.h"
#include "drive/driver.h"
#include "drive/script.h"
#include "drive/targets.h"

namespace drive {
namespace {

/// A question shows within this time of the tap that asked it.
constexpr double kQuestionSeconds = 0.5;

}  // namespace

void BecomeVeteran(Driver& driver) {
    Play(driver, "wait Places \n pass 0.5");
    PlayerPersistentData::Instance()->SaveFirstTimePlayed();
    for (const std::string_view place : kPlaces) Play(driver, fmt::format("call \"Places/{}.UnlockLevel\"", place));
    for (const char* vehicle : {"tank", "firetruck", "ufo", "plane"}) {
        Play(driver, fmt::format("call $specials/{}.SetUnlocked true", vehicle));
    }
}

void EnterGarage(Driver& driver, std::string_view place) {
    Play(driver, fmt::format("tap \"Places/{}\" \n wait Actions/Race", place));
}

void StartRun(Driver& driver, float skill) {
    Play(driver, fmt::format(R"(call $wallets/fuel.Set 5
                                tap Content/Start
                                wait HUD
                                until Countdown.active == false
                                autopilot {})",
                             skill));
}

void QuitRun(Driver& driver) {
    Play(driver, "autopilot off \n tap Content/Pause \n tap Paused/Card/Content/Quit");
}

void GoHome(Driver& driver) {
    Play(driver, R"(wait Results
                    tap-if "Level Up/Card/Content/Collect" 2
                    tap Actions/Home
                    wait Places)");
}

Answer Spend(Driver& driver, std::string_view line, bool yesIfAsked) {
    Play(driver, line);
    // The garage asks about a car in a question of its own; every other price asks in the one that the shop keeps.
    // The classic screens ask in a popup of their own.
    struct Question {
        std::string_view yes, no;
    };
    constexpr Question kQuestions[] = {
        {"Spend Question/Card/Content/Accept", "Spend Question/Card/Content/Reject"},
        {"Confirm/Card/Content/Accept", "Confirm/Card/Content/Reject"},
        {"SpendQuestionPopup/content/OkButton", "SpendQuestionPopup/content/CancelButton"},
    };
    const auto asking = [&]() -> const Question* {
        for (const Question& question : kQuestions) {
            if (PlaceOf(question.yes)) return &question;
        }
        return nullptr;
    };
    if (!driver.Until([&] { return asking() != nullptr; }, kQuestionSeconds)) return Answer::NotAsked;
    Play(driver, fmt::format("tap \"{}\"", yesIfAsked ? asking()->yes : asking()->no));
    return yesIfAsked ? Answer::Yes : Answer::No;
}

}  // namespace drive
