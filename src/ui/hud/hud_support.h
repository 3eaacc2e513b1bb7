#pragma once

#include <string>

#include "engine/scene/scene_object.h"

namespace missions {
class DriverMission;
}

/// What the files of this folder have in common.
namespace hud {

/// A component of the active object with that tag. Empty when either is missing.
template <class T>
engine::Ref<T> Tagged(engine::Name tag) {
    const engine::Ref<engine::SceneObject> object = engine::FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

/// These two throw an error that names the path.
engine::SceneObject& Child(const engine::SceneObject& parent, std::string_view path);
template <class T>
T& Child(const engine::SceneObject& parent, std::string_view path) {
    const engine::Ref<T> component = Child(parent, path).GetComponent<T>();
    if (!component) engine::Fail("{}/{} has no {}", parent.Path(), path, engine::ReadableName(typeid(T)));
    return *component;
}

std::string Translate(std::string_view key);
/// Whole metres as the player is shown them.
int Meters(float units);
/// The time ran out so close to the next checkpoint that a push will carry the car through.
bool StoppedJustShortOfCheckpoint();
void PlayClick();
/// Starts the camera's closing move, or ends it.
void ToggleFinalCamera();
/// Closes the pause popup and races on.
void ResumeRun();
/// Stops them. Their end signals are not delivered, now or at their next use.
void SilenceFlyers(std::string_view name);

bool IsTutorialActive();
void StopTutorial();
void StopTutorialSlowMotion();
/// The tutorial ignores the game's pauses, so the pause popup stops and resumes the sound by force.
void SetTutorialSoundPaused(bool paused);

/// Null when this place has none.
const missions::DriverMission* CurrentMission();
void EndMissionSession();
void RemoveFriendMarkers();

}  // namespace hud
