#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

/// How scripts name things. A target is one of
///
///     Garage/Buy      an object, by the end of its path
///     text=Play       whatever shows this text, in any case
///     text~coins      whatever shows a text with this in it
///     @0.25,0.5       a place, in shares of the screen from the bottom left
namespace drive {

class Driver;

/// Where the target is, in pixels; nothing unless it shows and its middle is on the screen.
std::optional<engine::Vec2> PlaceOf(std::string_view target);
/// Whether the target shows or, for an object that is nothing to look at, is active.
bool IsPresent(std::string_view target);
/// Whether the target shows and, where it is a button, is not greyed out: whether a player would take it for on offer.
bool IsOffered(std::string_view target);
/// Runs frames until the target is on the screen and has come to rest. Throws when it never is.
engine::Vec2 AwaitPlace(Driver& driver, std::string_view target);
/// Presses and releases the pointer there, in the next two frames.
void Tap(Driver& driver, engine::Vec2 place);

/// By the end of its path; an active one if there is one. Throws when there is none.
engine::SceneObject& ObjectAt(std::string_view path);
/// Those of every scene, and those that are kept across scenes.
std::vector<engine::Ref<engine::SceneObject>> AllRoots();
/// Every text that shows, in quotes: for the message of a wait that failed.
std::string ShownTexts();

}  // namespace drive
