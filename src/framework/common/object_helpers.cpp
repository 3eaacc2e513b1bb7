/*
 * Gathers small helpers that keep no state of their own: setters for objects and rectangles,
 * delayed calls, random draws and body resets. The setters for one coordinate read the current
 * vector, replace that part in a copy and write the whole vector back. Overloads lean on each
 * other: a single scale number is widened to a vector, width and height go through SetSize, and
 * the short random draw calls the general one.
 */
#include "framework/common/object_helpers.h"

#include <numeric>

#include "engine/canvas/graphic.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/body_2d.h"
#include "framework/common/callable.h"

using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;
using engine::Vec3;

/// The framework's name for a graphic that takes touches and draws nothing.
class NonDrawingGraphic : public engine::TouchArea {};
ENGINE_TYPE(NonDrawingGraphic);

void ICallable::Describe(engine::TypeBuilder<ICallable>& type) {
    type.Method("Invoke", &ICallable::Invoke);
}

namespace TransformExtension {
namespace {

// The vector is taken by value, so the caller's own is untouched and the result must be passed to
// a setter to count. The member pointer names the coordinate: y set to 5 in (1, 2, 3) gives (1, 5,
// 3).
template <class Vector>
Vector With(Vector vector, float Vector::*coordinate, float value) {
    vector.*coordinate = value;
    return vector;
}

}  // namespace

void ResetPosition(SceneObject& object) {
    object.SetPosition({});
}

void ResetRotation(SceneObject& object) {
    object.SetRotation({});
}

void ResetScale(SceneObject& object) {
    // A scale resets to 1 rather than to zero, which would collapse the object.
    SetScale(object, 1);
}

void SetPosition(SceneObject& object, Vec2 position) {
    // Keeps the depth: (4, 5) for an object at z 9 gives (4, 5, 9).
    object.SetPosition({position, object.Position().z});
}

void SetPosition(SceneObject& object, Vec3 position) {
    object.SetPosition(position);
}

void SetXPosition(SceneObject& object, float x) {
    object.SetPosition(With(object.Position(), &Vec3::x, x));
}

void SetYPosition(SceneObject& object, float y) {
    object.SetPosition(With(object.Position(), &Vec3::y, y));
}

void SetZPosition(SceneObject& object, float z) {
    object.SetPosition(With(object.Position(), &Vec3::z, z));
}

void Set2DScale(SceneObject& object, float scale) {
    Set2DScale(object, Vec2(scale));
}

void Set2DScale(SceneObject& object, Vec2 scale) {
    object.SetLocalScale({scale, object.LocalScale().z});
}

void SetScale(SceneObject& object, float scale) {
    object.SetLocalScale(Vec3(scale));
}

void SetScale(SceneObject& object, Vec3 scale) {
    object.SetLocalScale(scale);
}

void SetXScale(SceneObject& object, float x) {
    object.SetLocalScale(With(object.LocalScale(), &Vec3::x, x));
}

void SetYScale(SceneObject& object, float y) {
    object.SetLocalScale(With(object.LocalScale(), &Vec3::y, y));
}

void SetZScale(SceneObject& object, float z) {
    object.SetLocalScale(With(object.LocalScale(), &Vec3::z, z));
}

void SetMaxAnchorX(UiRect& rect, float x) {
    rect.SetAnchorMax(With(rect.AnchorMax(), &Vec2::x, x));
}

void SetMaxAnchorY(UiRect& rect, float y) {
    rect.SetAnchorMax(With(rect.AnchorMax(), &Vec2::y, y));
}

void SetMinAnchorX(UiRect& rect, float x) {
    rect.SetAnchorMin(With(rect.AnchorMin(), &Vec2::x, x));
}

void SetMinAnchorY(UiRect& rect, float y) {
    rect.SetAnchorMin(With(rect.AnchorMin(), &Vec2::y, y));
}

}  // namespace TransformExtension

namespace RectTransformExtension {

void SetSize(UiRect& rect, Vec2 size) {
    // The size delta is the size less the span between the anchors, so changing it by the missing
    // difference works for any anchors. With a span of 100 and a delta of -20 the size is 80;
    // asking for 50 gives -20 + 50 - 80 = -50, and 100 - 50 is 50.
    rect.SetSizeDelta(rect.SizeDelta() + size - rect.Size());
}

void SetWidth(UiRect& rect, float width) {
    // Passing the present height makes its difference cancel out, so only the width changes.
    SetSize(rect, {width, rect.Size().y});
}

void SetHeight(UiRect& rect, float height) {
    SetSize(rect, {rect.Size().x, height});
}

}  // namespace RectTransformExtension

namespace ComponentExtension {

void Invoke(engine::Component& component, engine::Name method, float delay) {
    component.CallAfter(method, delay);
}

void InvokeRepeating(engine::Component& component, engine::Name method, float delay, float interval) {
    component.CallRepeating(method, delay, interval);
}

void CancelInvoke(engine::Component& component, engine::Name method) {
    component.CancelCalls(method);
}

}  // namespace ComponentExtension

namespace Utils {

void SetGameObjectActive(engine::Ref<SceneObject> object, bool active) {
    if (object) object->SetActive(active);
}

void InvokeZentraEvent(const engine::Event<>* event) {
    if (event) event->Invoke();
}

std::vector<int> GenerateRandomDistinctInts(int count) {
    // Drawing as many numbers as the range holds uses up all of them, which makes the result a
    // shuffle. A count of zero or less gives an empty list.
    return GenerateRandomDistinctInts(0, count, count);
}

std::vector<int> GenerateRandomDistinctInts(int min, int max, int count) {
    // The subtraction is done in 64 bits because the distance between two ints can overflow an
    // int. A reversed range counts as empty.
    std::vector<int> left(std::max<std::int64_t>(std::int64_t{max} - min, 0));
    // Checked before drawing, as the loop below would otherwise run out of numbers to pick.
    if (count > std::ssize(left)) engine::Fail("There are no {} distinct numbers from {} up to {}", count, min, max);
    std::iota(left.begin(), left.end(), min);
    std::vector<int> drawn;
    while (std::ssize(drawn) < count) {
        const auto pick = left.begin() + engine::Random().Int(0, static_cast<int>(left.size()));
        // Copied before the erase, which invalidates the iterator. Erasing is what keeps the
        // numbers distinct: from 3, 4, 5 a draw of 4 leaves 3 and 5. It also shifts the rest, so
        // each draw costs time in proportion to the range.
        drawn.push_back(*pick);
        left.erase(pick);
    }
    return drawn;
}

void ResetRigidBodyForces(engine::Body& body) {
    // Stops the present motion by clearing both velocities; position and rotation are not set.
    body.SetVelocity({});
    body.SetAngularVelocity({});
}

void ResetRigidBody2DForces(engine::Body2D& body) {
    body.SetVelocity({});
    // Spin in 2D is a single number, hence 0 and not an empty vector.
    body.SetAngularVelocity(0);
}

}  // namespace Utils
