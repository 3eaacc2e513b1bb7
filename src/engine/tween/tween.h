#pragma once

#include <functional>
#include <memory>

#include "engine/animation/key_curve.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/tween/ease.h"

/// Tweens move a value over time; timelines arrange tweens, waits and callbacks.
///
///     TweenScale(badge, Vec3(1.2f), 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
///     Timeline(*this).Append(TweenAlpha(label, 0, 1)).Join(TweenScale(label, big, 1)).OnComplete([this] { Hide(); });
///
/// A new tween plays by itself, from the next animation phase on, and takes its start value then. It runs on inactive
/// objects too, and dies with its owner without calling anything, so a callback may safely capture that owner.
namespace engine {

class Component;
class SceneObject;
class TweenNode;
class TimelineNode;

enum class LoopType {
    Restart,
    Yoyo,         ///< Every other loop runs backwards.
    Incremental,  ///< Each loop goes on from where the last one ended.
};

enum class RotateMode {
    Shortest,  ///< Each angle takes the shorter way round.
    Full,      ///< The angles as written, beyond 360 too.
    AddWorld,  ///< Turns by the angles about the parent's axes, or the world's for a world rotation.
    AddLocal,  ///< Turns by the angles about the object's own axes, as does any relative rotation.
};

/// Lets the sprite UI stop all of its own tweens and spare the rest.
enum class TweenGroup { General, Sprites };

inline constexpr int kLoopForever = -1;

struct TweenOptions {
    int loops = 1;  ///< 0 counts as 1; below 0 is for ever.
    LoopType loopType = LoopType::Restart;
    bool relative = false;  ///< The end value is an offset from the start. A timeline passes this to all within it.
    Ease ease = Ease::Unset;
    bool autoKill = true;   ///< Dies when it completes. Switch it off to replay or reverse the tween later.
    bool realTime = false;  ///< Ignores the time scale.
};

/// The object or component that a tween animates and dies with.
class TweenOwner {
public:
    TweenOwner(SceneObject& object);
    TweenOwner(Component& component);

    bool IsAlive() const { return static_cast<bool>(target); }
    /// True for the object itself and for its components.
    bool IsOn(const SceneObject& other) const;
    const Object* Get() const { return target.Get(); }

private:
    Ref<Object> target;
    Ref<SceneObject> object;
};

/// A handle, cheap to copy and safe to drop. An empty handle, or one to a dead tween, ignores every request.
/// Set a tween up before it first moves and before it goes into a timeline.
class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;
    explicit Tween(std::weak_ptr<TweenNode> node) : node(std::move(node)) {}

    Tween SetOptions(const TweenOptions& options) const;
    Tween SetEase(Ease ease) const;
    /// The curve's whole length is stretched over one loop.
    Tween SetEase(KeyCurve curve) const;
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    Tween SetRelative(bool relative = true) const;
    /// Reads the duration as units a second.
    Tween SetSpeedBased(bool speedBased = true) const;
    /// Rounds the value to whole numbers.
    Tween SetSnapping(bool snapping = true) const;
    Tween SetAutoKill(bool autoKill) const;
    Tween SetRealTime(bool realTime = true) const;
    Tween SetGroup(TweenGroup group) const;

    /// Each moment holds one callback.
    Tween OnPlay(Callback callback) const;  ///< Starts moving, also after a pause.
    Tween OnPause(Callback callback) const;
    Tween OnUpdate(Callback callback) const;
    Tween OnStepComplete(Callback callback) const;  ///< A loop has ended.
    Tween OnComplete(Callback callback) const;      ///< The last loop has ended.
    Tween OnRewind(Callback callback) const;        ///< Back at the start, by playing backwards or by a jump.
    Tween OnKill(Callback callback) const;

    Tween PlayForward() const;
    Tween PlayBackwards() const;
    Tween Pause() const;
    Tween TogglePause() const;
    /// Jumps to the start value and plays, without the delay.
    Tween Restart() const;
    /// Jumps to the start value and stays there.
    Tween Rewind() const;
    /// Ends it where it stands. It does not complete.
    void Kill() const;

    bool IsAlive() const { return Lock() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    int CompletedLoops() const;
    /// Of all loops, without the delay. An endless tween counts one loop.
    float Duration() const;

protected:
    friend class Timeline;

    std::shared_ptr<TweenNode> Lock() const;

private:
    template <class Change>
    Tween With(Change change) const;

    std::weak_ptr<TweenNode> node;
};

/// Plays what it is given, which from then on follows the timeline's clock. Instant steps and callbacks happen in
/// order however long the frame, each time the playhead passes them in either direction. Its ease bends the whole
/// timeline. It dies with its own owner or with that of any tween in it.
class Timeline : public Tween {
public:
    Timeline() = default;
    explicit Timeline(TweenOwner owner);

    /// After everything so far.
    Timeline Append(const Tween& tween) const;
    /// Beside what was appended last.
    Timeline Join(const Tween& tween) const;
    Timeline AppendInterval(float seconds) const;
    Timeline AppendCallback(Callback callback) const;

private:
    std::shared_ptr<TimelineNode> LockTimeline() const;
};

/// Any value that has a getter and a setter: `TweenValue<float>(slider, get, set, 1, 0.2f)`.
/// `T` is float, int, Vec2, Vec3 or Color.
template <class T>
Tween TweenValue(TweenOwner owner, std::function<T()> get, std::function<void(T)> set, T to, float seconds);

/// A number between two given values.
Tween TweenFromTo(TweenOwner owner, float from, float to, float seconds, std::function<void(float)> set);

/// A component's property: `TweenProperty(image, &Image::FillAmount, &Image::SetFillAmount, 1.0f, 0.5f)`.
template <class C, class Getter, class Setter, class T>
Tween TweenProperty(C& component, Getter get, Setter set, T to, float seconds) {
    return TweenValue<T>(
        component, [&component, get] { return std::invoke(get, component); },
        [&component, set](T value) { std::invoke(set, component, value); }, to, seconds);
}

/// These two take any component with `GetColor` and `SetColor`, such as a canvas graphic.
template <class C>
Tween TweenColor(C& component, Color to, float seconds) {
    return TweenProperty(component, &C::GetColor, &C::SetColor, to, seconds);
}
template <class C>
Tween TweenAlpha(C& component, float to, float seconds) {
    const auto get = [](const C& tinted) { return tinted.GetColor().a; };
    const auto set = [](C& tinted, float alpha) { tinted.SetColor(tinted.GetColor().WithAlpha(alpha)); };
    return TweenProperty(component, get, set, to, seconds);
}

enum class Axis { X, Y, Z };

Tween TweenPosition(SceneObject& object, Vec3 to, float seconds);
Tween TweenLocalPosition(SceneObject& object, Vec3 to, float seconds);
/// These two leave the other coordinates to whoever else moves them.
Tween TweenPosition(SceneObject& object, Axis axis, float to, float seconds);
Tween TweenLocalPosition(SceneObject& object, Axis axis, float to, float seconds);
Tween TweenRotation(SceneObject& object, Vec3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
Tween TweenLocalRotation(SceneObject& object, Vec3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
Tween TweenScale(SceneObject& object, Vec3 to, float seconds);
/// Pushes the scale out by `strength` and lets it swing back to rest. `elasticity` (0..1) is how far the swings go
/// below the start.
Tween PunchScale(SceneObject& object, Vec3 strength, float seconds, int swings = 4, float elasticity = 1);

/// Kills the tweens of an object and of its components, and the timelines that hold any of them.
void KillTweens(const SceneObject& object);
void KillTweens(TweenGroup group);
/// True while such a tween plays or waits out its delay.
bool IsTweening(const SceneObject& object);

}  // namespace engine
