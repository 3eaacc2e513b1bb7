#pragma once

#include <ranges>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Body;
class Body2D;
class UiRect;
}  // namespace engine

/// Positions are in the world and scales are local. What a setter does not name stays as it is.
namespace TransformExtension {

void ResetPosition(engine::SceneObject& object);
void ResetRotation(engine::SceneObject& object);
void ResetScale(engine::SceneObject& object);
void SetPosition(engine::SceneObject& object, engine::Vec2 position);
void SetPosition(engine::SceneObject& object, engine::Vec3 position);
void SetXPosition(engine::SceneObject& object, float x);
void SetYPosition(engine::SceneObject& object, float y);
void SetZPosition(engine::SceneObject& object, float z);
void Set2DScale(engine::SceneObject& object, float scale);
void Set2DScale(engine::SceneObject& object, engine::Vec2 scale);
void SetScale(engine::SceneObject& object, float scale);
void SetScale(engine::SceneObject& object, engine::Vec3 scale);
void SetXScale(engine::SceneObject& object, float x);
void SetYScale(engine::SceneObject& object, float y);
void SetZScale(engine::SceneObject& object, float z);
void SetMaxAnchorX(engine::UiRect& rect, float x);
void SetMaxAnchorY(engine::UiRect& rect, float y);
void SetMinAnchorX(engine::UiRect& rect, float x);
void SetMinAnchorY(engine::UiRect& rect, float y);

}  // namespace TransformExtension

/// Each grows or shrinks the rectangle about its pivot, whatever its anchors.
namespace RectTransformExtension {

void SetSize(engine::UiRect& rect, engine::Vec2 size);
void SetWidth(engine::UiRect& rect, float width);
void SetHeight(engine::UiRect& rect, float height);

}  // namespace RectTransformExtension

/// Delayed calls of a declared method, in scaled seconds.
namespace ComponentExtension {

void Invoke(engine::Component& component, engine::Name method, float delay);
void InvokeRepeating(engine::Component& component, engine::Name method, float delay, float interval);
void CancelInvoke(engine::Component& component, engine::Name method);

}  // namespace ComponentExtension

namespace Utils {

/// Each passes over empty references.
void SetGameObjectActive(engine::Ref<engine::SceneObject> object, bool active);
template <std::derived_from<engine::Component> T>
void SetGameObjectActive(engine::Ref<T> component, bool active) {
    if (component) component->Owner().SetActive(active);
}
void SetGameObjectsActive(const std::ranges::range auto& objectsOrComponents, bool active) {
    for (const auto& each : objectsOrComponents) SetGameObjectActive(each, active);
}
void InvokeZentraEvent(const engine::Event<>* event);

/// 0 to count - 1, shuffled.
std::vector<int> GenerateRandomDistinctInts(int count);
/// `count` different numbers from `min` up to but not including `max`. Throws when there are not so many.
std::vector<int> GenerateRandomDistinctInts(int min, int max, int count);

void ResetRigidBodyForces(engine::Body& body);
void ResetRigidBody2DForces(engine::Body2D& body);

}  // namespace Utils
