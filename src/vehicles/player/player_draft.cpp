/*
 * Looks for a car ahead with a ray on each physics step and runs the draft that comes from closing
 * up on it. A new car has to stay in view for a wait; then the draft starts, the score multiplier
 * rises and the car is remembered. The countdown starts once the ray meets that same car or none,
 * and another new car switches it off and raises the multiplier again. When it runs out, draft and
 * multiplier both end. Collisions and the USA draft work on the same timer and flag.
 */
#include "vehicles/player/player_draft.h"

#include "core/level/level_root.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/control/ui_shared_data.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "vehicles/player/player_kinematics.h"

using engine::Ref;

namespace {

constexpr float kRayLength = 10, kRayHeight = 1;
constexpr float kRayStart = 3, kRayStartAgainstTraffic = 30;  ///< Units ahead of the car.
constexpr float kUsaDurationFactor = 1.2f;
constexpr float kSoundVolume = 0.9f, kSoundFullWithin = 1, kSoundFadedAt = 30;
constexpr float kTwinJetOffset = 0.65f;

constexpr engine::Color Rgb(float red, float green, float blue) {
    return {red / 255, green / 255, blue / 255};
}
constexpr std::array kLevelColors{
    Rgb(255, 255, 255), Rgb(255, 181, 0), Rgb(255, 75, 0), Rgb(255, 11, 0),  Rgb(255, 0, 248), Rgb(40, 0, 255),
    Rgb(0, 23, 255),    Rgb(0, 97, 255),  Rgb(40, 255, 0), Rgb(255, 181, 0), Rgb(255, 75, 0),  Rgb(255, 11, 0),
};

// The list must not be empty, or there is no index to clamp to. With the twelve colours, -3 gives
// the first and 15 the last.
template <class List>
auto Nearest(const List& list, int index) {
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

void Play(Ref<engine::AudioSource> source) {
    if (const auto sounds = QuorvelSoundsManager::Instance(); sounds && source) sounds->PlaySource(source);
}

}  // namespace

ENGINE_TYPE(PlayerDraft);

void PlayerDraft::Describe(engine::TypeBuilder<PlayerDraft>& type) {
    type.Field("draftStartSound", &PlayerDraft::draftStartSound)
        .Field("draftRemainingTimePercentage", &PlayerDraft::draftRemainingTimePercentage)
        .Field("draftDuration", &PlayerDraft::draftDuration)
        .Field("draftDeltaSpeed", &PlayerDraft::draftDeltaSpeed)
        .Field("draftAcceleration", &PlayerDraft::draftAcceleration)
        .Method("PalyerHasCollided", &PlayerDraft::PalyerHasCollided)
        .Method("StartUSADraftAction", &PlayerDraft::StartUSADraftAction)
        .Method("StopUSADraftAction", &PlayerDraft::StopUSADraftAction)
        .Method("ActivateDraftParticles", &PlayerDraft::ActivateDraftParticles)
        .Method("ChangeColorBySlipstreamLevel", &PlayerDraft::ChangeColorBySlipstreamLevel)
        .Method("OnTurboActive", &PlayerDraft::OnTurboActive)
        .Method("OnSlipstreamActive", &PlayerDraft::OnSlipstreamActive)
        .Method("OnStartRunning", &PlayerDraft::OnStartRunning)
        .Method("OnStartGame", &PlayerDraft::OnStartGame)
        .Method("OnTimeEnded", &PlayerDraft::OnTimeEnded);
}

void PlayerDraft::OnCreate() {
    kinematics = GetComponent<PlayerKinematics>();
    seenLayers = ~engine::LayerMask::Named({"Ignore Raycast", "Blocks", "Bonus", "Player"});
}

void PlayerDraft::OnFirstFrame() {
    ReadConfiguration();
    waitForDraftTimer = waitForDraftDuration;

    draftStartSource = Owner().AddComponent<engine::AudioSource>();
    draftStartSource->SetClip(draftStartSound);
    draftStartSource->SetVolume(kSoundVolume);
    draftStartSource->SetRange(engine::Rolloff::Linear, kSoundFullWithin, kSoundFadedAt);

    ActivateDraftParticles(Gameplay()->IsSpecialCarActive() && !kinematics->PlayerIsStopping());
}

void PlayerDraft::ReadConfiguration() {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    // A key that is absent leaves the member's default in place.
    const auto read = [&data](std::string_view key, float& value) {
        if (data.HasSlipstreamData(key)) value = data.GetSlipstreamData(key);
    };
    read("duration", draftDuration);
    read("distance", forwardDistance);
    read("wait_for_activation", waitForDraftDuration);
    read("acceleration", draftAcceleration);
    read("deltaSpeed", draftDeltaSpeed);
    if (data.SlipstreamAdvancedDataValid()) {
        draftAccelerationList = data.GetSlipstreamAdvancedData("acceleration_list");
        draftDeltaSpeedList = data.GetSlipstreamAdvancedData("deltaSpeed_list");
    }
}

Ref<QuorvelGameplay> PlayerDraft::Gameplay() const {
    return kinematics->GameplayManager();
}

Ref<UISharedData> PlayerDraft::Scores() const {
    if (!uiSharedData) uiSharedData = UISharedData::Find();
    return uiSharedData;
}

// Multiplier 1 takes the first value; with three values, 5 gives index 4 and so takes the last.
// Without a list, the single value serves for every multiplier.
float PlayerDraft::ForMultiplier(const std::vector<float>& values, float otherwise) const {
    return values.empty() ? otherwise : Nearest(values, static_cast<int>(Scores()->ScoreDistanceMultiplier()) - 1);
}

float PlayerDraft::currentDeltaSpeedAdvanced() const {
    return ForMultiplier(draftDeltaSpeedList, draftDeltaSpeed);
}

float PlayerDraft::currentAccelerationAdvanced() const {
    return ForMultiplier(draftAccelerationList, draftAcceleration);
}

void PlayerDraft::OnPhysicsStep() {
    const float dt = engine::Time().PhysicsStep();
    if (!MayDraft()) {
        if (isInDraft) {
            ActivateDraftParticles(false);
            Drop();
        }
        return;
    }

    if (!IsInterrupted()) {
        FollowTraffic(dt);
    } else if (isInDraft) {
        // An interruption ends the draft but not a running countdown, so the multiplier lasts
        // until that time is out.
        Drop();
    }
    CountDown(dt);
}

bool PlayerDraft::MayDraft() const {
    const bool driving = Gameplay()->Gameplaystarted() || kinematics->PlayerIsStopping();
    if (driving && !Gameplay()->IsSpecialCarActive()) return true;
    // The tutorial allows a draft before the run has started. It lets a special car through as
    // well, but IsInterrupted then stops drafts behind traffic.
    const auto tutorial = QuorvelTutorialManager::Instance();
    return tutorial && tutorial->TutorialActive();
}

bool PlayerDraft::IsInterrupted() const {
    return kinematics->PlayerIsDead() || kinematics->TurboOn() || kinematics->IsOnCollisionEffect() ||
           Gameplay()->IsSpecialCarActive();
}

// A wait of 0 still takes one step, as the timer has to fall below 0 before the draft starts.
// Losing sight of the car, or meeting the last one again, starts the wait over.
void PlayerDraft::FollowTraffic(float dt) {
    const Ref<engine::Collider> ahead = LookAhead();
    if (!ahead || ahead == lastHitCollider) {
        if (isInDraft && endDraftTimer < 0) endDraftTimer = draftDuration;
        waitForDraftTimer = waitForDraftDuration;
    } else if (waitForDraftTimer >= 0) {
        waitForDraftTimer -= dt;
    } else {
        DraftBehind(ahead);
    }
}

// Without the flag the ray covers 3 to 13 units ahead, or 30 to 40 against the traffic. With it,
// the length is forwardDistance.
Ref<engine::Collider> PlayerDraft::LookAhead() const {
    const engine::SceneObject& car = Owner();
    const float start = kinematics->WrongDirection() ? kRayStartAgainstTraffic : kRayStart;
    const engine::Ray ray{car.Position() + car.Forward() * start + car.Up() * kRayHeight, car.Forward()};
    const float length = QuorvelDataLoader::ABTesting_Flag() ? forwardDistance : kRayLength;
    const std::optional<engine::CastHit> hit = engine::Physics().CastRay(ray, length, seenLayers);
    return hit ? hit->collider : nullptr;
}

// The countdown is switched off here and starts on a later step, when FollowTraffic meets this car
// again or none. The flyer flag has to be set after ActivateDraftParticles, which clears it.
void PlayerDraft::DraftBehind(Ref<engine::Collider> car) {
    if (!isInDraft) ActivateDraftParticles(true);
    SetInDraft(true);
    endDraftTimer = kOff;
    StepUpTrail();
    Gameplay()->UpdateRunParameter(QuorvelGameplay::RunParameters::Slipstream, 1);
    Scores()->IncreaseScoreMultiplier();
    readyForPlayerFlyier = true;
    lastHitCollider = car;
    Play(draftStartSource);
}

void PlayerDraft::StepUpTrail() {
    const QuorvelGameplay& game = *Gameplay();
    trail.Attach(Owner(),
                 {game.slipstreamFX_1, game.slipstreamFX_2, game.slipstreamFX_3, game.slipstreamFX_4,
                  game.slipstreamFX_5, game.slipstreamFX_6},
                 kTwinJetOffset);
    trail.StepUp(Scores()->MaxComboIndex());
}

// Runs on after a draft was dropped, so the multiplier is reset in that case too. Forgetting the
// car at the end lets the same one start a new draft after the wait.
void PlayerDraft::CountDown(float dt) {
    if (endDraftTimer < 0) return;
    endDraftTimer -= dt;
    ShowRemaining(engine::InverseLerp(0, draftDuration, endDraftTimer));
    if (endDraftTimer >= 0) return;

    endDraftTimer = kOff;
    if (isInDraft) {
        waitForDraftTimer = waitForDraftDuration;
        ActivateDraftParticles(false);
        Drop();
    }
    Scores()->ResetScoreMultiplier();
    lastHitCollider = nullptr;
}

void PlayerDraft::ShowRemaining(float fraction) const {
    if (draftRemainingTimePercentage.Variable) draftRemainingTimePercentage.Set(fraction);
}

// Keeps the flag, the kinematics and the listeners in step. It broadcasts even when the value
// stays the same, so a further car sends "OnDraft" again.
void PlayerDraft::SetInDraft(bool value) {
    isInDraft = value;
    kinematics->SetDraftOn(value);
    LevelRoot::Broadcast(value ? engine::Name("OnDraft") : engine::Name("OnDraftEnd"));
}

void PlayerDraft::Drop() {
    SetInDraft(false);
    trail.Remove();
    lastHitCollider = nullptr;
}

// With the timer off, CountDown never reaches its end, so the multiplier is left to the caller: a
// collision resets it, the end of a USA draft does not. The last car stays remembered and so
// cannot start a new draft straight away.
void PlayerDraft::CutShort() {
    endDraftTimer = kOff;
    ShowRemaining(0);
    ActivateDraftParticles(false);
    SetInDraft(false);
    trail.Remove();
}

void PlayerDraft::PalyerHasCollided() {
    readyForPlayerFlyier = false;
    CutShort();
    Scores()->ResetScoreMultiplier();
}

// Sets the timer itself, as no car is there to start it: a duration of 1.2 s gives 1.44 s. During
// a draft it does nothing.
void PlayerDraft::StartUSADraftAction() {
    if (isInDraft) return;
    ActivateDraftParticles(true);
    isInUSADraft = true;
    SetInDraft(true);
    Play(draftStartSource);
    endDraftTimer = draftDuration * kUsaDurationFactor;
}

void PlayerDraft::StopUSADraftAction() {
    isInUSADraft = false;
    CutShort();
}

// Clears the flyer flag whether the particles go on or off, except in a flying vehicle, where it
// returns first.
void PlayerDraft::ActivateDraftParticles(bool active) {
    const config::CarId vehicle = Gameplay() ? Gameplay()->CurrentSpecialCar() : config::CarId::None;
    if (vehicle == config::CarId::Plane || vehicle == config::CarId::Ufo) return;
    readyForPlayerFlyier = false;
    Owner().Send("ActivateDraftFx", active);
}

void PlayerDraft::ChangeColorBySlipstreamLevel(int colorIndex) {
    trail.Tint(Nearest(kLevelColors, colorIndex));
}

// Turbo hides the particles, and its end brings them back only in a special car.
void PlayerDraft::OnTurboActive(bool active) {
    if (active || Gameplay()->IsSpecialCarActive()) ActivateDraftParticles(!active);
}

void PlayerDraft::OnSlipstreamActive(bool active) {
    if (active) ActivateDraftParticles(false);
}

void PlayerDraft::OnStartRunning() {
    ActivateDraftParticles(false);
    // Lets a car remembered from before the start count again.
    lastHitCollider = nullptr;
}
