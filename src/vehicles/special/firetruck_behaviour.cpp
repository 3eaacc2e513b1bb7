/*
 * Sweeps a water stream ahead of the truck on each frame spent on a lane and blasts the opponent
 * car it meets, while held inputs swing the cannon. The input methods only set flags; OnFrame
 * reads them, and it runs Spray before TurnCannon, so the stream follows the aim left by the frame
 * before. Off the lanes both are skipped and the cannon is reset. OnFirstFrame has to run first,
 * because it finds the kinematics and completes the layer mask.
 */
#include "vehicles/special/firetruck_behaviour.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "run/spawning/opponent_kinematics.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/special_support.h"

using namespace engine;

ENGINE_TYPE(FiretruckBehaviour);

namespace {

constexpr float kStreamStartAhead = 4;
constexpr float kStreamRadius = 1.5f;

}  // namespace

void FiretruckBehaviour::Describe(TypeBuilder<FiretruckBehaviour>& type) {
    type.Field("waterCannon", &FiretruckBehaviour::waterCannon)
        .Field("cannonSpeed", &FiretruckBehaviour::cannonSpeed)
        .Field("maxRotation", &FiretruckBehaviour::maxRotation)
        .Field("waterStreamDistance", &FiretruckBehaviour::waterStreamDistance)
        .Field("ignoreLayers", &FiretruckBehaviour::ignoreLayers)
        .Method("OnLeftInputDown", &FiretruckBehaviour::OnLeftInputDown)
        .Method("OnLeftInputUp", &FiretruckBehaviour::OnLeftInputUp)
        .Method("OnRightInputDown", &FiretruckBehaviour::OnRightInputDown)
        .Method("OnRightInputUp", &FiretruckBehaviour::OnRightInputUp);
}

void FiretruckBehaviour::OnEnable() {
    if (const Ref<QuorvelSounds> sounds = QuorvelSounds::Instance()) sounds->StartFiretruckSounds();
}

void FiretruckBehaviour::OnDisable() {
    if (const Ref<QuorvelSounds> sounds = QuorvelSounds::Instance()) sounds->StopFiretruckSounds();
}

void FiretruckBehaviour::OnFirstFrame() {
    kinematics = GetComponent<PlayerKinematics>();
    ignoreLayers = ignoreLayers | special::NonTrafficLayers();
    waterCannon->SetRotation({});
}

void FiretruckBehaviour::OnFrame() {
    if (!kinematics->IsOnLane()) {
        waterCannon->SetRotation({});
        return;
    }
    Spray();
    TurnCannon();
}

void FiretruckBehaviour::Spray() {
    const Vec3 position = Owner().Position(), aim = waterCannon->Forward();
    const Vec3 from{position.x, special::kBumperHeight, position.z + kStreamStartAhead};
    // With a straight aim, a truck at z 100 and a distance of 10, the capsule spans 104 to 114 and
    // is swept on to 114 to 124, plus its radius.
    const std::optional<CastHit> hit = Physics().CastCapsule(from, from + aim * waterStreamDistance, kStreamRadius, aim,
                                                             waterStreamDistance, ~ignoreLayers);
    if (!hit || !hit->object->GetComponent<OpponentKinematics>()) return;
    special::PlayBlast(position, ObjectType::Explosion);
    hit->object->Send("OnFiretruckHit");
}

void FiretruckBehaviour::TurnCannon() {
    if (!inputLeft && !inputRight) return;
    const float turned = special::HalfYaw(*waterCannon);
    // Each limit bars only its own input, so the other side can still bring the cannon back. The
    // test comes before the turn, so one frame may overshoot.
    if ((inputRight && turned > maxRotation) || (inputLeft && turned < -maxRotation)) return;
    waterCannon->Rotate(kUp * ((inputLeft ? -cannonSpeed : cannonSpeed) * TimeManager::Master().DeltaTime()));
}
