/*
 * Builds the ready-made tweens for values, positions, rotations and scales. The factories wrap a
 * getter and setter, or an object, in a `Motion` and pass it through `Move`, which puts it in a
 * node and launches it. `Begin` captures the start and must come before `Apply`, which works out
 * the whole state from that start and the progress, not from the last frame's result. `Distance`
 * tells how far there is to go and needs no `Begin`.
 */
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_node.h"

namespace engine {
namespace {

/// Wide enough to hold every int and float exactly, so that a tween ends on the very value that it was given.
using Numbers = glm::dvec4;

template <class T>
Numbers ToNumbers(T value) {
    if constexpr (std::is_arithmetic_v<T>) {
        return {value, 0, 0, 0};
    } else if constexpr (std::is_same_v<T, Color>) {
        return {value.r, value.g, value.b, value.a};
    } else {
        Numbers numbers(0);
        for (int i = 0; i < T::length(); ++i) numbers[i] = value[i];
        return numbers;
    }
}

template <class T>
T FromNumbers(Numbers numbers) {
    // Converting a double beyond the range of int is undefined, and an ease that overshoots can
    // get there, so the value is clamped first. Rounding keeps 2.6 from being cut to 2.
    if constexpr (std::is_same_v<T, int>) {
        return static_cast<int>(
            Clamp<double>(std::round(numbers.x), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(numbers.x);
    } else if constexpr (std::is_same_v<T, Color>) {
        const Vec4 channels(numbers);
        return {channels.r, channels.g, channels.b, channels.a};
    } else {
        return T(numbers);
    }
}

template <class T>
class ValueMotion final : public Motion {
public:
    ValueMotion(std::function<T()> get, std::function<void(T)> set, T goal)
        : get(std::move(get)), set(std::move(set)), goal(ToNumbers(goal)) {}

    void Begin(bool relative) override {
        // The getter is read here and not on construction, so the motion starts from the value of
        // this moment. From 3 with a goal of 5 it ends at 8 if relative, at 5 otherwise.
        start = ToNumbers(get());
        end = relative ? start + goal : goal;
    }
    double Distance(bool relative) const override { return glm::length(relative ? goal : goal - ToNumbers(get())); }
    void Apply(double progress, bool snapping) override {
        // `mix` does not clamp: a progress of 1.1 from 0 to 10 gives 11, which the overshooting
        // eases need.
        const Numbers value = glm::mix(start, end, progress);
        set(FromNumbers<T>(snapping ? glm::round(value) : value));
    }

private:
    std::function<T()> get;
    std::function<void(T)> set;
    Numbers goal, start, end;
};

enum class Space { Local, World };

// Keeps the turn as Euler degrees and not as an end rotation, because an end that is 720 degrees
// away would look the same as no turn.
class RotationMotion final : public Motion {
public:
    RotationMotion(SceneObject& object, Space space, Vec3 goal, RotateMode mode)
        : object(object), space(space), goal(goal), mode(mode) {}

    void Begin(bool relative) override {
        start = Current();
        turn = Turn(relative);
        // Adding to Euler angles that were read back goes wrong once the pitch has passed a right angle.
        if (relative && !Adds()) mode = RotateMode::AddLocal;
    }
    double Distance(bool relative) const override { return glm::length(Turn(relative)); }
    void Apply(double progress, bool) override {
        const Quat rotation = After(turn * static_cast<float>(progress));
        space == Space::Local ? object->SetLocalRotation(rotation) : object->SetRotation(rotation);
    }

private:
    bool Adds() const { return mode == RotateMode::AddLocal || mode == RotateMode::AddWorld; }
    Quat Current() const { return space == Space::Local ? object->LocalRotation() : object->Rotation(); }

    Vec3 Turn(bool relative) const {
        // In these cases the goal is already a turn; otherwise it is a pose to reach. From 350 to
        // 10 degrees, `Full` turns by -340 and `Shortest` by 20.
        if (relative || Adds()) return goal;
        const Vec3 from = ToEuler(Current());
        if (mode == RotateMode::Full) return goal - from;
        return {DeltaAngle(from.x, goal.x), DeltaAngle(from.y, goal.y), DeltaAngle(from.z, goal.z)};
    }

    Quat After(Vec3 degrees) const {
        // The right-hand rotation is applied first: a turn on the right is about the object's own
        // axes, one on the left about those outside it.
        if (mode == RotateMode::AddLocal) return start * FromEuler(degrees);
        if (mode == RotateMode::AddWorld) return FromEuler(degrees) * start;
        return FromEuler(ToEuler(start) + degrees);
    }

    Ref<SceneObject> object;
    Space space;
    Vec3 goal;
    RotateMode mode;
    Quat start;
    Vec3 turn;
};

class PunchMotion final : public Motion {
public:
    // At least one swing, because `Push` divides by the number.
    PunchMotion(SceneObject& object, Vec3 strength, int swings, float elasticity)
        : object(object), strength(strength), swings(std::max(swings, 1)), elasticity(Clamp01(elasticity)) {}

    void Begin(bool) override { rest = object->LocalScale(); }
    double Distance(bool) const override { return glm::length(strength); }
    void Apply(double progress, bool) override {
        // A progress of 1 wraps to 0, where the push is zero, so the scale ends at rest.
        object->SetLocalScale(rest + strength * Push(Repeat(static_cast<float>(progress), 1)));
    }

private:
    /// Half waves to alternate sides, each weaker than the one before.
    float Push(float progress) const {
        const float along = progress * static_cast<float>(swings);
        const int swing = FloorToInt(along);
        // With 4 swings, progress 0.375 is 1.5 along, in swing 1: the height is 0.75 and the sine
        // -1, so the push is -0.75 times the elasticity.
        const float height = 1 - static_cast<float>(swing) / static_cast<float>(swings);
        return std::sin(along * kPi) * height * (swing % 2 == 0 ? 1 : elasticity);
    }

    Ref<SceneObject> object;
    Vec3 strength;
    int swings;
    float elasticity;
    Vec3 rest;
};

Tween Move(TweenOwner owner, std::unique_ptr<Motion> motion, float seconds) {
    return Launch(std::make_shared<MotionNode>(owner, std::move(motion), seconds));
}

using PoseGetter = Vec3 (SceneObject::*)() const;
using PoseSetter = void (SceneObject::*)(Vec3);

Tween TweenCoordinate(SceneObject& object, PoseGetter get, PoseSetter set, Axis axis, float to, float seconds) {
    const int index = static_cast<int>(axis);
    // Both lambdas hold a plain reference to the object, which works because the object is also
    // the tween's owner and the tween dies with it.
    const auto read = [&object, get, index] { return (object.*get)()[index]; };
    const auto write = [&object, get, set, index](float value) {
        // Reads the whole vector afresh and changes one number in it, so that tweens on different
        // axes don't undo each other.
        Vec3 position = (object.*get)();
        position[index] = value;
        (object.*set)(position);
    };
    return TweenValue<float>(object, read, write, to, seconds);
}

}  // namespace

template <class T>
Tween TweenValue(TweenOwner owner, std::function<T()> get, std::function<void(T)> set, T to, float seconds) {
    return Move(owner, std::make_unique<ValueMotion<T>>(std::move(get), std::move(set), to), seconds);
}

// The template's body is in this source file, so other files can link only to the types listed
// here; a new type needs its own line.
template Tween TweenValue(TweenOwner, std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenValue(TweenOwner, std::function<int()>, std::function<void(int)>, int, float);
template Tween TweenValue(TweenOwner, std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenValue(TweenOwner, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenValue(TweenOwner, std::function<Color()>, std::function<void(Color)>, Color, float);

Tween TweenFromTo(TweenOwner owner, float from, float to, float seconds, std::function<void(float)> set) {
    // A constant getter makes every `Begin` start from `from`; in a relative tween, `to` is then
    // an offset from it.
    const auto get = [from] { return from; };
    return TweenValue<float>(owner, get, std::move(set), to, seconds);
}

Tween TweenPosition(SceneObject& object, Vec3 to, float seconds) {
    return TweenProperty(object, &SceneObject::Position, &SceneObject::SetPosition, to, seconds);
}

Tween TweenLocalPosition(SceneObject& object, Vec3 to, float seconds) {
    return TweenProperty(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, to, seconds);
}

Tween TweenPosition(SceneObject& object, Axis axis, float to, float seconds) {
    return TweenCoordinate(object, &SceneObject::Position, &SceneObject::SetPosition, axis, to, seconds);
}

Tween TweenLocalPosition(SceneObject& object, Axis axis, float to, float seconds) {
    return TweenCoordinate(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, axis, to, seconds);
}

Tween TweenRotation(SceneObject& object, Vec3 degrees, float seconds, RotateMode mode) {
    return Move(object, std::make_unique<RotationMotion>(object, Space::World, degrees, mode), seconds);
}

Tween TweenLocalRotation(SceneObject& object, Vec3 degrees, float seconds, RotateMode mode) {
    return Move(object, std::make_unique<RotationMotion>(object, Space::Local, degrees, mode), seconds);
}

Tween TweenScale(SceneObject& object, Vec3 to, float seconds) {
    return TweenProperty(object, &SceneObject::LocalScale, &SceneObject::SetLocalScale, to, seconds);
}

Tween PunchScale(SceneObject& object, Vec3 strength, float seconds, int swings, float elasticity) {
    return Move(object, std::make_unique<PunchMotion>(object, strength, swings, elasticity), seconds);
}

}  // namespace engine
