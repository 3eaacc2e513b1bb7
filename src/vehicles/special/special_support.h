#pragma once

#include "data/object_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "services/sound/quorvel_sounds.h"

class QuorvelSpawnManager;

/// What the files of this folder have in common.
namespace special {

/// Sounds are dropped in a scene that has no player for them.
void PlaySound(QuorvelSounds::GeneralGameSounds sound);
void PlaySpeech(QuorvelSounds::Speech speech);
void PlayBlast(engine::Vec3 position, ObjectType type);

/// Throws when there is none.
QuorvelSpawnManager& SpawnManager();
/// Throws an error that names the child when it is missing.
engine::SceneObject& RequiredChild(const engine::SceneObject& parent, std::string_view path);

/// The layers that hold no traffic.
engine::LayerMask NonTrafficLayers();
/// A height that the box of every traffic car spans.
inline constexpr float kBumperHeight = 1;

/// About half the object's yaw in degrees, for small angles. The vehicles are tuned to this measure.
float HalfYaw(const engine::SceneObject& object);

/// Moves a child straight up. Going by its world position instead would let rounding pile up along the road.
void Raise(engine::SceneObject& child, float height);

}  // namespace special
