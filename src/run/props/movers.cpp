/*
 * Moves scenery from speeds and amplitudes set in the scene. Spins turn by speed times the time
 * passed. The waves of flocks and birds add only their change since the last step, so other
 * movement of the same object is kept. The bounce instead sets a height worked out from a
 * remembered rest height, and the sky followers overwrite the position outright.
 */
#include "run/props/movers.h"

#include "core/math/qel_easing.h"
#include "core/time/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/tween/tween.h"

ENGINE_TYPE(Rotate);
ENGINE_TYPE(RotationAround);
ENGINE_TYPE(BounceBehaviour);
ENGINE_TYPE(AnimationRandomTime);
ENGINE_TYPE(Swarm);
ENGINE_TYPE(SwarmCenter);
ENGINE_TYPE(Bird);
ENGINE_TYPE(CameraSky);
ENGINE_TYPE(QuorvelSkyManager);
ENGINE_ENUM(RotationAround::RotationType, Loop, ABClassic);

namespace {

using engine::Vec3;

constexpr float kFullTurn = 360, kHalfTurn = 180;
constexpr float kHopMetres = 0.2f;
// Short of 1, the end of the clip, where one that doesn't loop would have nothing left to play.
constexpr float kLatestClipStart = 0.99f;
constexpr engine::Name kChoiceTag = "NewAnim";

struct SceneryRandom : engine::RandomSource {};

engine::RandomSource& Dice() {
    return engine::Shared<SceneryRandom>();
}

// Wrapping keeps the angle small however long the run, so it loses no precision: 350 at 40 a
// second becomes 10 after half a second.
float Advanced(float degrees, float degreesPerSecond) {
    return engine::Repeat(degrees + degreesPerSecond * engine::Time().Delta(), kFullTurn);
}

}  // namespace

void Rotate::Describe(engine::TypeBuilder<Rotate>& type) {
    type.Field("speed", &Rotate::speed);
}

void Rotate::OnFirstFrame() {
    // Scaled by speed, so an axis that doesn't spin keeps its placed angle.
    Owner().Rotate(speed * Dice().Float());
}

void Rotate::OnFrame() {
    Owner().Rotate(speed * engine::Time().Delta());
}

void RotationAround::Describe(engine::TypeBuilder<RotationAround>& builder) {
    using Self = RotationAround;
    builder.Field("type", &Self::type)
        .Field("Pivot", &Self::Pivot)
        .Field("RotateX", &Self::RotateX)
        .Field("RotateY", &Self::RotateY)
        .Field("RotateZ", &Self::RotateZ)
        .Field("speed", &Self::speed)
        .Field("ABAngles", &Self::ABAngles);
}

void RotationAround::OnPhysicsStep() {
    const bool swings = type == RotationType::ABClassic;
    if (swings && ABAngles.size() < 2) return;
    Turn(speed * rotationDir * engine::Time().Delta());
    if (!swings) return;

    // Heading back, not just reversing: a swing that is still past its end a step later would tremble there for ever.
    const float angle = SwingAngle();
    // The swing passes through 0, where the angle wraps. With [30, 330] and a speed of 45,
    // reaching 31 turns it back through 0, and reaching 329 sends it forward again. Turn
    // multiplies by speed as well, so these directions hold for a negative speed too.
    if (angle < kHalfTurn && angle > ABAngles[0]) rotationDir = -engine::Sign(speed);
    if (angle > kHalfTurn && angle < ABAngles[1]) rotationDir = engine::Sign(speed);
}

void RotationAround::Turn(float degrees) {
    engine::SceneObject& self = Owner();
    // The pivot's place in the world is taken before the turn and restored after it, so the object
    // circles the pivot and not its own origin.
    const Vec3 centre = self.Position() + self.Rotation() * Pivot;
    if (RotateX) self.Rotate(engine::kRight * degrees);
    if (RotateY) self.Rotate(engine::kUp * degrees);
    if (RotateZ) self.Rotate(engine::kForward * degrees);
    self.SetPosition(centre - self.Rotation() * Pivot);
}

// When several axes turn, the first of X, Y and Z decides the swing.
float RotationAround::SwingAngle() const {
    const Vec3 euler = Owner().LocalEuler();
    if (RotateX) return euler.x;
    if (RotateY) return euler.y;
    return RotateZ ? euler.z : 0;
}

void BounceBehaviour::Describe(engine::TypeBuilder<BounceBehaviour>& type) {
    type.Field("animationDuration1", &BounceBehaviour::animationDuration1)
        .Field("animationDuration2", &BounceBehaviour::animationDuration2);
}

void BounceBehaviour::OnFrame() {
    using namespace Qel::Math::QelEasing;
    // Forgetting the rest height makes the next hop start from wherever the tween leaves the
    // object.
    if (engine::IsTweening(Owner())) {
        rising = true;
        restHeight.reset();
        return;
    }
    const float now = TimeManager::Master().TotalTime();
    if (!restHeight) {
        restHeight = Owner().LocalPosition().y;
        startTime = now;
    }

    const float t = now - startTime;
    const float duration = rising ? animationDuration1 : animationDuration2;
    if (t < duration) {
        return SetHeight(rising ? EaseOutCubic(t, *restHeight, kHopMetres, duration)
                                : EaseOutBounce(t, topHeight, -kHopMetres, duration));
    }
    startTime = now;
    rising = !rising;
    // The last frame of the rise can stop short of the full hop, say at 0.19 m, so the fall starts
    // from there to avoid a jump. Falling 0.2 m would then end 0.01 m too low, and going back to
    // restHeight keeps that from adding up.
    topHeight = Owner().LocalPosition().y;
    if (rising) SetHeight(*restHeight);
}

void BounceBehaviour::OnDestroy() {
    // Without this, losing the component in mid-hop would leave the object in the air.
    if (restHeight) SetHeight(*restHeight);
}

void BounceBehaviour::SetHeight(float y) {
    const Vec3 position = Owner().LocalPosition();
    Owner().SetLocalPosition({position.x, y, position.z});
}

void AnimationRandomTime::OnFirstFrame() {
    const auto player = GetComponent<engine::ClipPlayer>();
    if (!player) return engine::LogWarning("AnimationRandomTime -> animation component not found!");
    player->Play();
    player->State().SetNormalizedTime(Dice().Float(0, kLatestClipStart));
}

void Swarm::Describe(engine::TypeBuilder<Swarm>& type) {
    type.Field("bird", &Swarm::bird)
        .Field("birdsCount", &Swarm::birdsCount)
        .Field("swarmRadius", &Swarm::swarmRadius)
        .Field("birdsDistance", &Swarm::birdsDistance)
        .Field("amplitude", &Swarm::amplitude)
        .Field("speed", &Swarm::speed);
}

void Swarm::OnFirstFrame() {
    angle = Dice().Float(0, kFullTurn);
    for (int i = 0; i < birdsCount; ++i) {
        const Vec3 place{Dice().Float(), Dice().Float(), Dice().Float()};
        engine::Clone(*bird, Owner().Position() + place * swarmRadius, Owner().Rotation(), Owner());
    }
}

void Swarm::OnPhysicsStep() {
    const float lift = amplitude * std::sin(angle * engine::kDegreesToRadians);
    // Only the change in lift is added, so movement that the swarm gets from a parent is kept.
    Owner().SetPosition(Owner().Position() + engine::kUp * (lift - std::exchange(lastLift, lift)));
    angle = Advanced(angle, speed);
}

void SwarmCenter::Describe(engine::TypeBuilder<SwarmCenter>& type) {
    type.Field("speed", &SwarmCenter::speed);
}

void SwarmCenter::OnFirstFrame() {
    Owner().Rotate(engine::kUp * Dice().Float(0, kFullTurn));
}

void SwarmCenter::OnFrame() {
    Owner().Rotate(engine::kUp * (speed * engine::Time().Delta()));
}

void Bird::Describe(engine::TypeBuilder<Bird>& type) {
    type.Field("animCount", &Bird::animCount)
        .Field("speedX", &Bird::speedX)
        .Field("speedY", &Bird::speedY)
        .Field("speedZ", &Bird::speedZ)
        .Field("amplitudeX", &Bird::amplitudeX)
        .Field("amplitudeY", &Bird::amplitudeY)
        .Field("amplitudeZ", &Bird::amplitudeZ);
}

void Bird::OnFirstFrame() {
    anim = GetComponent<engine::Animator>();
    for (int axis = 0; axis < 3; ++axis) angles[axis] = std::floor(Dice().Float(0, kFullTurn));
}

void Bird::OnAfterFrame() {
    if (anim) ChooseAnimation();
    const Vec3 offset = Vec3(amplitudeX, amplitudeY, amplitudeZ) * glm::sin(glm::radians(angles));
    Owner().SetPosition(Owner().Position() + offset - std::exchange(lastOffset, offset));
    angles = {Advanced(angles.x, speedX), Advanced(angles.y, speedY), Advanced(angles.z, speedZ)};
}

void Bird::ChooseAnimation() {
    const bool atChoice = anim->CurrentState().tag == kChoiceTag;
    // The upper bound is left out, so an animCount of 2 gives 0, 1 or 2. canChangeAnim allows one
    // draw per visit to the tagged state, and none before the animator has been seen outside it.
    if (atChoice && canChangeAnim) anim->SetInteger("AnimNum", Dice().Int(0, animCount + 1));
    canChangeAnim = !atChoice;
}

void CameraSky::Describe(engine::TypeBuilder<CameraSky>& type) {
    type.Field("sky", &CameraSky::sky)
        .Field("offset", &CameraSky::offset)
        .Field("staticHeight", &CameraSky::staticHeight)
        .Field("height", &CameraSky::height);
}

void CameraSky::OnCreate() {
    // Replaces the height set in the scene, which stays only if there is no sky yet.
    if (staticHeight && sky) height = sky->Position().y;
}

void CameraSky::OnAfterFrame() {
    if (!sky) return;
    Vec3 position = Owner().Position() + offset;
    // This drops offset.y, which counts only when the height isn't static.
    if (staticHeight) position.y = height;
    sky->SetPosition(position);
}

void QuorvelSkyManager::Describe(engine::TypeBuilder<QuorvelSkyManager>& type) {
    type.Field("controller", &QuorvelSkyManager::controller).Field("startOffset", &QuorvelSkyManager::startOffset);
}

void QuorvelSkyManager::OnPhysicsStep() {
    // The offset is along the world's axes and isn't measured from where the sky was placed, so
    // the first step can move it.
    if (controller) Owner().SetPosition(controller->Position() + startOffset);
}
