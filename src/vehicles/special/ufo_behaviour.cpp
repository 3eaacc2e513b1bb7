/*
 * Makes the UFO sway in flight and lets its beam draw cars up into the hull. `UfoBehaviour`
 * derives tilt and bobbing from one running clock. `UfoTrigger` lists cars as they enter, lifts
 * and shrinks them after each frame, and drops them on `OnExitFromUfo`, which also starts the gulp
 * on the parent body.
 */
#include "vehicles/special/ufo_behaviour.h"

#include "core/math/qel_easing.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "vehicles/special/special_support.h"

using namespace engine;
namespace QelEasing = Qel::Math::QelEasing;

ENGINE_TYPE(UfoBehaviour);
ENGINE_TYPE(UfoTrigger);

namespace {

constexpr Name kTrafficTag = "Traffic", kPoliceTag = "Police";
constexpr float kGulpScale = 1.3f;
constexpr float kSwellSeconds = 0.15f, kSpringBackSeconds = 0.75f;

// `ease` takes elapsed time, start value, change and duration, so the change is passed rather than
// the target: from 1.3 back to 1 it is -0.3. The last pass can run slightly past `seconds`, so the
// final scale may not be exactly `to`.
Task EaseScale(Ref<SceneObject> object, float (*ease)(float, float, float, float), float from, float to,
               float seconds) {
    const float start = TimeManager::Master().TotalTime();
    for (float elapsed = 0; elapsed < seconds;) {
        elapsed = TimeManager::Master().TotalTime() - start;
        object->SetLocalScale(Vec3(ease(elapsed, from, to - from, seconds)));
        co_await EndOfFrame();
    }
}

}  // namespace

void UfoBehaviour::Describe(TypeBuilder<UfoBehaviour>& type) {
    type.Field("zMaxAngle", &UfoBehaviour::zMaxAngle)
        .Field("xMaxAngle", &UfoBehaviour::xMaxAngle)
        .Field("zRotationSpeed", &UfoBehaviour::zRotationSpeed)
        .Field("xRotationSpeed", &UfoBehaviour::xRotationSpeed)
        .Field("yMaxHeightFactor", &UfoBehaviour::yMaxHeightFactor)
        .Field("yMaxHeightSpeed", &UfoBehaviour::yMaxHeightSpeed);
}

void UfoBehaviour::OnPhysicsStep() {
    const float dt = Time().PhysicsStep();
    startFlyingTime += dt;
    const auto wave = [&](float rate) { return std::sin(startFlyingTime * rate); };
    Owner().SetEuler({xMaxAngle * kDegreesToRadians * wave(xRotationSpeed), 0, zMaxAngle * wave(zRotationSpeed)});
    // The wave is a speed, not a height. With the defaults of 0.8 and 4, the body moves between
    // its starting height and about 0.4 above it, since 0.8 / 4 is 0.2 to either side of the
    // middle.
    special::Raise(Owner(), dt * yMaxHeightFactor * wave(yMaxHeightSpeed));
}

void UfoTrigger::Describe(TypeBuilder<UfoTrigger>& type) {
    type.Field("upSpeed", &UfoTrigger::upSpeed)
        .Field("scaleSpeed", &UfoTrigger::scaleSpeed)
        .Method("OnExitFromUfo", &UfoTrigger::OnExitFromUfo)
        .Method("OnFlyingEnded", &UfoTrigger::OnFlyingEnded);
}

void UfoTrigger::OnTriggerEnter(Collider& other) {
    const Ref<SceneObject> car = other.Owner();
    if (car->Tag() != kTrafficTag && car->Tag() != kPoliceTag) return;
    // A car listed twice would rise and shrink at double speed.
    if (std::ranges::find(carInsideCone, car) != carInsideCone.end()) return;

    carInsideCone.push_back(car);
    special::PlaySound(QuorvelSounds::GeneralGameSounds::UfoTractorBeam);
    car->Send("OnTrappedByUfo");  // It pays and counts for missions when it reaches the hull.
}

void UfoTrigger::OnAfterFrame() {
    // A car that went back to its pool must not be snatched from wherever it is spawned next.
    std::erase_if(carInsideCone, [](const Ref<SceneObject>& car) { return !car || !car->IsActive(); });

    // A whole step in every frame: the beam is tuned to that.
    const float dt = Time().PhysicsStep();
    const Vec3 axis = Owner().Position();
    for (const Ref<SceneObject>& car : carInsideCone) {
        // The car snaps to the beam's axis in x and z and follows it as the UFO moves; its height
        // alone is its own. A step of 0.02 lifts it by 0.17 at the default speed and takes 0.028
        // off its scale.
        car->SetPosition({axis.x, car->Position().y + dt * upSpeed, axis.z});
        car->SetLocalScale(car->LocalScale() - dt * scaleSpeed);
    }
}

void UfoTrigger::OnExitFromUfo(Ref<SceneObject> car) {
    // Off the list first, so the beam stops moving and shrinking the car.
    std::erase(carInsideCone, car);
    StartTask(Swallow());
}

Task UfoTrigger::Swallow() {
    const Ref<SceneObject> body = Owner().Parent();
    co_await EaseScale(body, QelEasing::EaseInSine, 1, kGulpScale, kSwellSeconds);
    co_await EaseScale(body, QelEasing::EaseOutElastic, kGulpScale, 1, kSpringBackSeconds);
    // Clears the remainder that the last easing step may leave.
    body->SetLocalScale(Vec3(1));
}
