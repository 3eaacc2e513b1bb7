/*
 * Gives the special vehicles shared helpers for sounds, lookups, layers and small moves. The sound
 * calls do nothing without an instance, while the lookups need their object to exist.
 */
#include "vehicles/special/special_support.h"

#include "core/objects/manager.h"
#include "engine/engine.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_effects_sounds.h"

using namespace engine;

namespace special {

void PlaySound(QuorvelSounds::GeneralGameSounds sound) {
    if (const Ref<QuorvelSounds> sounds = QuorvelSounds::Instance()) sounds->PlayGeneralGameSound(sound);
}

void PlaySpeech(QuorvelSounds::Speech speech) {
    if (const Ref<QuorvelSounds> sounds = QuorvelSounds::Instance()) sounds->PlaySpeech(speech);
}

void PlayBlast(Vec3 position, ObjectType type) {
    if (const auto sounds = QuorvelEffectsSounds::Instance()) sounds->PlayFxSoundInPosition(position, type);
}

QuorvelSpawnManager& SpawnManager() {
    return *FindGameplayManagers()->GetComponent<QuorvelSpawnManager>();
}

SceneObject& RequiredChild(const SceneObject& parent, std::string_view path) {
    const Ref<SceneObject> child = parent.FindChild(path);
    if (!child) Fail("{} has no child \"{}\"", parent.Path(), path);
    return *child;
}

LayerMask NonTrafficLayers() {
    return LayerMask::Named({"Ignore Raycast", "Blocks", "Bonus", "Player"});
}

float HalfYaw(const SceneObject& object) {
    // For a pure yaw, y is the sine of half the angle: a yaw of 20 degrees gives about 9.95.
    return object.Rotation().y * kRadiansToDegrees;
}

void Raise(SceneObject& child, float height) {
    const Ref<SceneObject> parent = child.Parent();
    // Local units shrink with the parent's scale: under a parent scaled by 2, rising 1 in the
    // world takes 0.5 locally.
    const Vec3 up = parent ? parent->DirectionToLocal(kUp) / parent->WorldScale() : kUp;
    child.SetLocalPosition(child.LocalPosition() + up * height);
}

}  // namespace special
