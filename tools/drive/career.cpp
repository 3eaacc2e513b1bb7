#include "drive/career.h"

#include "data/profile/player_persistent_data.h"
#include "drive/script.h"

namespace drive {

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

}  // namespace drive
