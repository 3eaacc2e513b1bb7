/*
 * Changes the ambient as the player covers distance. The run is split into stages, each with its
 * own list of ambients and its own ranges for how long the stage and a single ambient last. Two
 * marks drive it, `currentAmbientLength` for the end of the stage and `nextSingleAmbientLength`
 * for the next change within it. Both hold distances from the start of the run, despite their
 * names, and `Advance` compares them with the player's distance while the game is racing.
 */
#include "vehicles/track/ambient_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "run/control/quorvel_gameplay.h"
#include "services/sound/quorvel_sounds.h"
#include "vehicles/player/player_kinematics.h"

using namespace engine;

ENGINE_TYPE(AmbientController);

void AmbientController::StageConfiguration::Describe(TypeBuilder<StageConfiguration>& type) {
    type.Field("ambientIdList", &StageConfiguration::ambientIdList)
        .Field("minDurationInMeters", &StageConfiguration::minDurationInMeters)
        .Field("maxDurationInMeters", &StageConfiguration::maxDurationInMeters)
        .Field("minSingleAmbientDurationInMeters", &StageConfiguration::minSingleAmbientDurationInMeters)
        .Field("maxSingleAmbientDurationInMeters", &StageConfiguration::maxSingleAmbientDurationInMeters);
}

void AmbientController::Describe(TypeBuilder<AmbientController>& type) {
    type.Field("ingameMusic", &AmbientController::ingameMusic)
        .Field("ambientConfigurationList", &AmbientController::ambientConfigurationList)
        .Method("OnStartGame", &AmbientController::OnReset)
        .Method("OnReset", &AmbientController::OnReset)
        .Method("OnGameover", &AmbientController::OnReset)
        .Method("OnChangePlayerCar", &AmbientController::OnChangePlayerCar);
}

void AmbientController::OnCreate() {
    OnReset();
    // Must follow `OnReset`, which clears this mark.
    ScheduleSwitch(0);
    if (const Ref<QuorvelSounds> sounds = QuorvelSounds::Instance()) sounds->ingameMusic = ingameMusic;
}

// Also runs on game start and game over. Dropping the player reference makes `OnFrame` look the
// car up again in the next race.
void AmbientController::OnReset() {
    currentConfigurationIndex = currentAmbientIndex = 0;
    currentAmbientLength = Random().Float(Stage().minDurationInMeters, Stage().maxDurationInMeters);
    nextSingleAmbientLength = kNever;
    playerKinematics = nullptr;
}

void AmbientController::OnChangePlayerCar() {
    const Ref<SceneObject> car = FindWithTag("Player");
    // Without a car this stays null, and `OnFrame` tries again in its next racing frame.
    playerKinematics = car ? car->GetComponent<PlayerKinematics>() : nullptr;
}

const AmbientController::StageConfiguration& AmbientController::Stage() const {
    if (ambientConfigurationList.empty()) Fail("{} has no stages", Path());
    return ambientConfigurationList[currentConfigurationIndex];
}

AmbientController::AmbientName AmbientController::CurrentAmbient() const {
    if (Stage().ambientIdList.empty()) Fail("{}: stage {} has no ambients", Path(), currentConfigurationIndex);
    return Stage().ambientIdList[currentAmbientIndex];
}

void AmbientController::OnFrame() {
    if (!gameplayManager) gameplayManager = QuorvelGameplay::Instance();
    if (!gameplayManager || gameplayManager->GameState() != QuorvelGameplay::GameplayStates::Racing) return;
    if (!playerKinematics) OnChangePlayerCar();
    if (playerKinematics) Advance(playerKinematics->Distance());
}

void AmbientController::Advance(float distance) {
    // The stage mark goes first. If both are passed in one frame, only the stage changes, and that
    // already picks a new ambient. A mark that isn't above zero never triggers.
    if (currentAmbientLength > 0 && distance > currentAmbientLength) {
        StartNextStage();
    } else if (nextSingleAmbientLength > 0 && distance > nextSingleAmbientLength) {
        // Counts from the old mark, not from the present distance, so the overshoot of a frame
        // doesn't add up over the run.
        ScheduleSwitch(nextSingleAmbientLength);
        SwitchAmbient();
    }
}

void AmbientController::StartNextStage() {
    // Wraps round, so the last stage leads back to the first. It moves before the calls below
    // because they read their ranges through `Stage()`.
    currentConfigurationIndex = (currentConfigurationIndex + 1) % static_cast<int>(ambientConfigurationList.size());
    // A change still pending from the old stage is the starting point: with that mark at 1200 and
    // a range of 100 to 200, the next falls between 1300 and 1400. Without one it counts from the
    // stage's end, which is why this runs before `currentAmbientLength` is overwritten.
    ScheduleSwitch(nextSingleAmbientLength > 0 ? nextSingleAmbientLength : currentAmbientLength);
    const float length = Random().Float(Stage().minDurationInMeters, Stage().maxDurationInMeters);
    // The new end builds on the old one: 1000 and a length of 500 give 1500. A length of zero or
    // less makes the stage last for the rest of the run.
    currentAmbientLength = length > 0 ? currentAmbientLength + length : kNever;
    SwitchAmbient();
}

void AmbientController::ScheduleSwitch(float fromDistance) {
    const float least = Stage().minSingleAmbientDurationInMeters, most = Stage().maxSingleAmbientDurationInMeters;
    // If either bound is `kNever`, the stage keeps one ambient throughout.
    nextSingleAmbientLength = least == kNever || most == kNever ? kNever : fromDistance + Random().Float(least, most);
}

void AmbientController::SwitchAmbient() {
    // The draw doesn't exclude the present ambient, so the same one may come up again.
    currentAmbientIndex = Random().Int(0, static_cast<int>(Stage().ambientIdList.size()));
    Owner().Send("ChangeAmbient", CurrentAmbient(), Receiver::Required);
}
