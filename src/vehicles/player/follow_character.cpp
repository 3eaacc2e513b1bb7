/*
 * Places the camera around the car and moves it between framings, each made of a point to stand at
 * and a point to look at, both relative to a pivot on the road. OnFollowCharaExec does the work:
 * it advances the current move, which updates `last`, then builds the pose from `last` and the
 * shake noise. The camera events mostly just start a move toward another framing, and
 * `defaultFraming`, set by ChangeCamera, is where they return to. The slideshow and the final
 * camera share one flag for being in or out, while the turbo camera is told its state.
 */
#include "vehicles/player/follow_character.h"

#include "core/level/level_root.h"
#include "core/math/qel_easing.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/render/camera.h"

using engine::Vec3;

namespace {

using Framing = FollowCharacter::Framing;

struct SetUp {
    float fieldOfView = 0;
    Framing framing;
};

// Chosen by cameraIndex, 0 to 3. Index 0 also differs in that its turbo and final framings come
// from the component's fields, where the others use the constants below.
constexpr std::array<SetUp, 4> kSetUps{{
    {70, {{0, 8.5f, -4.5f}, {0, 0.9f, 5.3f}}},
    {55, {{0, 5.8f, -3.8f}, {0, 2.2f, 2.5f}}},
    {60, {{0, 6.04f, -4}, {0, 1.35f, 3.36f}}},
    {55, {{0, 8.5f, -6.7f}, {0, 1.45f, 5.3f}}},
}};
constexpr Framing kTurboFraming{{0, 5.8f, -4}, {0, 2.1f, 2.5f}};
constexpr Framing kFinalFraming{{-6.5f, 5, -5.5f}, {-4.5f, 1.7f, 0}};
constexpr Vec3 kDeadTarget{0, 0.22f, 0};

constexpr float kLagSeconds = 0.05f;  ///< The camera stands where it would have stood this long ago.
constexpr float kEaseSeconds = 1;
constexpr float kOffgameDelaySeconds = 3.6f;
constexpr float kNoiseRate = 8, kFastestShakeRise = 300;

// Moves, shakes and the wait after a death all take their times from this one clock, so their
// differences can be compared with durations in seconds.
float Now() {
    return TimeManager::Master().TotalTime();
}

const SetUp& SetUpAt(int index) {
    // Checked while still signed, since a cast of -1 would turn into a huge index.
    if (index < 0 || index >= std::ssize(kSetUps)) engine::Fail("there is no camera set-up {}", index);
    return kSetUps[static_cast<std::size_t>(index)];
}

// Turns the direction and blends the length separately, so the camera swings around the pivot
// instead of cutting across. Halfway from (0, 0, 2) to (4, 0, 0) the length is 3, giving about
// (2.1, 0, 2.1), where a straight line gives (2, 0, 1). A zero vector has no direction and falls
// back to the straight line.
Vec3 AlongArc(Vec3 from, Vec3 to, float share) {
    const Vec3 start = engine::Normalized(from), end = engine::Normalized(to);
    if (start == Vec3() || end == Vec3()) return engine::Lerp(from, to, share);
    const engine::Quat turn = engine::Slerp(engine::Quat(), engine::FromToRotation(start, end), share);
    return turn * start * engine::Lerp(glm::length(from), glm::length(to), share);
}

}  // namespace

ENGINE_TYPE(FollowCharacter);

// OnFollowCharaExit is registered with an empty body, as leaving the state needs no work.
void FollowCharacter::Describe(engine::TypeBuilder<FollowCharacter>& type) {
    type.Field("player", &FollowCharacter::player)
        .Field("cameraIndex", &FollowCharacter::cameraIndex)
        .Field("sourceOffset", &FollowCharacter::sourceOffset)
        .Field("targetOffset", &FollowCharacter::targetOffset)
        .Field("slideshowSourceOffset", &FollowCharacter::slideshowSourceOffset)
        .Field("slideshowTargetOffset", &FollowCharacter::slideshowTargetOffset)
        .Field("testTurboSourceOffset", &FollowCharacter::testTurboSourceOffset)
        .Field("testTurboTargetOffset", &FollowCharacter::testTurboTargetOffset)
        .Field("finalSourceOffset", &FollowCharacter::finalSourceOffset)
        .Field("finalTargetOffset", &FollowCharacter::finalTargetOffset)
        .Method("OnFollowCharaExit", [](FollowCharacter&, float) {})
        .Method("OnFollowCharaEnter", &FollowCharacter::OnFollowCharaEnter)
        .Method("OnFollowCharaExec", &FollowCharacter::OnFollowCharaExec)
        .Method("OnChangePlayerCar", &FollowCharacter::OnChangePlayerCar)
        .Method("ChangeCamera", &FollowCharacter::ChangeCamera)
        .Method("OnSlideshowEvent", &FollowCharacter::OnSlideshowEvent)
        .Method("OnFinalCameraEvent", &FollowCharacter::OnFinalCameraEvent)
        .Method("OnTurboCameraEvent", &FollowCharacter::OnTurboCameraEvent)
        .Method("OnDeadCamera", &FollowCharacter::OnDeadCamera)
        .Method("RestoreDefaultCamera", &FollowCharacter::RestoreDefaultCamera)
        .Method("OnResetPivot", &FollowCharacter::OnResetPivot)
        .Method("OnResetCameraEvent", &FollowCharacter::OnResetCameraEvent)
        .Method("OnReset", &FollowCharacter::OnReset)
        .Method("StartShakeCamera", &FollowCharacter::StartShakeCamera)
        .Method("StopShakeCamera", &FollowCharacter::StopShakeCamera);
}

void FollowCharacter::OnFirstFrame() {
    // The three values are an on switch, the seconds to enter and the seconds to leave: 1, 0.5 and
    // 0.8 mean active, in within half a second and out within 0.8.
    const auto read = [](const std::array<float, 3>& data) {
        return SpecialFraming{engine::TruncateToInt(data[0]) == 1, data[1], data[2]};
    };
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    slideshow = read(data.GetSlideshowData());
    turboCamera = read(data.GetTurboCameraData());
    finalCamera = read(data.GetFinalCameraData());
    ChangeCamera();
}

std::string FollowCharacter::ChangeCamera() {
    GetComponent<engine::Camera>()->fieldOfView = CurrentFov();
    // Setting `last` makes the camera jump without easing. The goal is replaced as well, so a
    // straight move still under way does not pull it back to an old framing.
    defaultFraming = last = move.goal = SetUpAt(cameraIndex).framing;
    OnReset();
    return cameraIndex == 0 ? "Old camera on" : fmt::format("camera {} on", cameraIndex);
}

float FollowCharacter::CurrentFov() const {
    return SetUpAt(cameraIndex).fieldOfView;
}

void FollowCharacter::OnChangePlayerCar() {
    player = engine::FindWithTag("Player");
}

// Following

void FollowCharacter::OnFollowCharaEnter(float /*time*/) {
    // Negative means that no death is being timed; OnFollowCharaExec tests for that.
    deadTime = -1;
}

void FollowCharacter::OnFollowCharaExec(float /*time*/) {
    if (!player) return;
    // Comes first, so that the pose below already uses this call's framing.
    StepMove();

    // The car is drawn between two physics steps; following its body would make it judder.
    const float drawnZ = player->Position().z + player->DrawOffset().z;
    const auto body = player->GetComponent<engine::Body>();
    // At 40 units a second the pivot trails the drawn car by 40 * 0.05 = 2. Its x and y stay 0, so
    // the camera does not follow the car sideways or upward.
    const Vec3 pivot{0, 0, drawnZ - (body ? body->Velocity().z : 0) * kLagSeconds};
    const Vec3 source = last.source + noise * noiseStrength;
    // The noise shifts the standing point while the target stays put, so a shake also tilts the
    // view a little. The pivot is in both points and cancels out of the direction.
    Owner().SetPose(pivot + source, engine::LookRotation(last.target - source));

    if (shakeCameraActive && !TimeManager::Master().IsPaused()) StepShake(engine::Time().PhysicsStep());
    // The wait runs from OnDeadCamera, and actionTaken keeps later calls from sending the
    // broadcast again.
    if (deadTime >= 0 && !actionTaken && Now() - deadTime > kOffgameDelaySeconds) {
        actionTaken = true;
        LevelRoot::Broadcast("GoToOffgame");
    }
}

// Framings

void FollowCharacter::StartEasing(Framing goal, float duration) {
    // Starts from the framing in use, so an event that arrives during another move takes over
    // without a jump.
    move = {.running = true, .onArc = false, .from = last, .goal = goal, .startTime = Now(), .duration = duration};
}

void FollowCharacter::InterpolateTo(Framing sourceTarget, float duration) {
    StartEasing(sourceTarget, duration);
    // Has to follow StartEasing, which rebuilds the whole move with onArc off.
    move.onArc = true;
}

void FollowCharacter::StepMove() {
    if (!move.running) return;
    const float elapsed = Now() - move.startTime;
    // Lands exactly on the goal, and catches a duration of 0 before anything is divided by it.
    if (elapsed >= move.duration) {
        last = move.goal;
        move.running = false;
    } else if (move.onArc) {
        const float share = elapsed / move.duration;
        last = {AlongArc(move.from.source, move.goal.source, share),
                AlongArc(move.from.target, move.goal.target, share)};
    } else {
        // From last frame's framing and not the first, so the camera arrives well before the time is up.
        const float share = Qel::Math::QelEasing::EaseInOutQuad(elapsed, 0, 1, move.duration);
        // Going from 0 to 10 with shares of 0.1 and then 0.3 gives 1 and then 1 + 0.3 * 9 = 3.7,
        // where easing from the start would give 3.
        last = {engine::Lerp(last.source, move.goal.source, share), engine::Lerp(last.target, move.goal.target, share)};
    }
}

// One call goes in and the next comes out. Since both users share the flag, either event while the
// other's framing is up leads back to the default, in the caller's exit time. A switched-off
// camera leaves the flag alone.
void FollowCharacter::Toggle(const SpecialFraming& special, Framing framing) {
    if (!special.active) return;
    if (defaultPosition) {
        StartEasing(framing, special.enterSeconds);
    } else {
        RestoreDefaultCamera(special.exitSeconds);
    }
    defaultPosition = !defaultPosition;
}

void FollowCharacter::OnSlideshowEvent() {
    Toggle(slideshow, {slideshowSourceOffset, slideshowTargetOffset});
}

void FollowCharacter::OnFinalCameraEvent() {
    // The camera stands on the side of the car that is toward the middle of the road.
    const float carX = player ? player->Position().x : 0;
    Framing framing = cameraIndex == 0 ? Framing{finalSourceOffset, finalTargetOffset} : kFinalFraming;
    // With kFinalFraming and the car at x = 3, the camera stands at 3 - 6.5 = -3.5 and looks at 3
    // - 4.5 = -1.5; at x = -3 both are mirrored to 3.5 and 1.5.
    framing.source.x = carX + framing.source.x * engine::Sign(carX);
    framing.target.x = carX + framing.target.x * engine::Sign(carX);
    Toggle(finalCamera, framing);
}

// Leaves defaultPosition untouched, so a turbo does not change which way the next slideshow or
// final camera event goes.
void FollowCharacter::OnTurboCameraEvent(bool active) {
    if (!turboCamera.active) return;
    if (active) {
        StartEasing(cameraIndex == 0 ? Framing{testTurboSourceOffset, testTurboTargetOffset} : kTurboFraming,
                    turboCamera.enterSeconds);
    } else {
        RestoreDefaultCamera(turboCamera.exitSeconds);
    }
}

void FollowCharacter::OnDeadCamera() {
    deadTime = Now();
    // The camera keeps its default place and only lowers its gaze to just above the pivot.
    StartEasing({defaultFraming.source, kDeadTarget}, kEaseSeconds);
}

void FollowCharacter::RestoreDefaultCamera(float duration) {
    StartEasing(defaultFraming, duration);
}

void FollowCharacter::OnResetPivot() {
    RestoreDefaultCamera(kEaseSeconds);
}

void FollowCharacter::OnResetCameraEvent() {
    // Marks the default as the current state, so that the next toggle enters its framing rather
    // than leaving it.
    defaultPosition = true;
    last = defaultFraming;
    OnReset();
}

void FollowCharacter::OnReset() {
    sourceOffset = defaultFraming.source;
    targetOffset = defaultFraming.target;
}

// Shaking

void FollowCharacter::StartShakeCamera(ShakeData shake) {
    // A weaker shake cannot cut a stronger one short: 3 is ignored while 5 runs. An equal or
    // stronger one replaces it and restarts its time.
    if (shakeCameraActive && currentShakeData.noise > shake.noise) return;
    currentShakeData = shake;
    shakeStartTime = Now();
    shakeCameraActive = true;
}

void FollowCharacter::StopShakeCamera() {
    currentShakeData = {};
    // Zero noise removes the shift from the next pose, whatever noiseStrength still holds.
    noise = Vec3();
    shakeCameraActive = false;
}

void FollowCharacter::StepShake(float dt) {
    const ShakeData shake = currentShakeData;
    if (Now() - shakeStartTime >= shake.duration) {
        StopShakeCamera();
        return;
    }
    // A smoothTime of 0 or less gives full strength at once; otherwise it builds up over calls,
    // with noiseStrengthVel carrying the speed of the change between them.
    noiseStrength = shake.smoothTime <= 0 ? shake.noise
                                          : engine::SmoothDamp(noiseStrength, shake.noise, noiseStrengthVel,
                                                               shake.smoothTime, dt, kFastestShakeRise);
    // Each step goes part of the way to a new random point, 0.02 * 8 = 0.16 for a step of 0.02, so
    // the camera wanders instead of leaping from point to point.
    noise = noiseStrength <= 0 ? Vec3() : engine::Lerp(noise, random.OnUnitSphere(), dt * kNoiseRate);
}
