#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

// What stands behind the handles of tween.h. Nothing outside this folder includes it.
namespace engine {

/// The timing that tweens and timelines share: delay, loops, direction and callbacks.
class TweenNode {
public:
    enum Moment { kPlay, kPause, kUpdate, kStepComplete, kComplete, kRewind, kKill, kMomentCount };

    TweenNode(TweenOwner owner, Ease defaultEase) : owner(std::move(owner)), defaultEase(defaultEase) {}
    virtual ~TweenNode() = default;

    /// One frame of a tween that is in no timeline.
    void Advance(float seconds);
    void Play(bool backwards);
    void Pause();
    void Rewind(bool thenPlay);
    virtual void Kill();

    /// Walk to `seconds` from the start, through every loop on the way.
    void MoveForward(double seconds);
    void MoveBackward(double seconds);
    /// Puts back the values that the tween found, without callbacks.
    virtual void RestoreStart() = 0;
    /// Goes back to the beginning without touching any value.
    virtual void Forget();

    virtual double LoopSeconds() const = 0;
    double TotalSeconds() const { return LoopSeconds() * std::max(options.loops, 1); }
    int CompletedLoops() const { return complete ? loop + 1 : loop; }
    virtual bool HasLostOwner() const { return !owner.IsAlive(); }
    virtual bool Animates(const SceneObject& object) const { return owner.IsOn(object); }

    TweenOwner owner;
    TweenOptions options;
    KeyCurve easeCurve;
    TweenGroup group = TweenGroup::General;
    double delaySeconds = 0;
    bool speedBased = false;
    bool snapping = false;
    std::array<std::function<void()>, kMomentCount> callbacks;

    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool killed = false;
    bool inTimeline = false;
    int inheritedLaps = 0;  ///< Incremental loops that the enclosing timelines have made.

protected:
    /// Takes the start values. Runs once.
    virtual void Begin() = 0;
    /// `progress` is eased; `rising` tells which way it is heading, which a tween of no length can't show otherwise.
    virtual void Show(float progress, bool rising) = 0;
    /// Prepares for the neighbouring loop when that does not turn round.
    virtual void Wrap(bool forward) = 0;

    bool IsOnWayBack() const { return options.loopType == LoopType::Yoyo && loop % 2 == 1; }
    int Laps() const { return inheritedLaps + (options.loopType == LoopType::Incremental ? loop : 0); }
    void Call(const std::function<void()>& callback) const;

    bool begun = false;
    /// Changes when a callback kills or rewinds the tween, so that the walk which called it stops.
    unsigned epoch = 0;

private:
    void Raise(Moment moment) const { Call(callbacks[moment]); }
    void ShowLoopAt(double fraction, bool forward);
    double SpendDelay(double seconds);

    Ease defaultEase;
    double delaySpent = 0;
    double elapsed = 0;
    int loop = 0;
    bool playAnnounced = false;
};

/// What a single tween moves.
class Motion {
public:
    virtual ~Motion() = default;
    /// Reads the start value.
    virtual void Begin(bool relative) = 0;
    /// How far it would go if it began now.
    virtual double Distance(bool relative) const = 0;
    /// 0 is the start and 1 the end; beyond them the motion carries on.
    virtual void Apply(double progress, bool snapping) = 0;
};

class MotionNode final : public TweenNode {
public:
    MotionNode(TweenOwner owner, std::unique_ptr<Motion> motion, float seconds)
        : TweenNode(std::move(owner), Ease::OutQuad), motion(std::move(motion)), seconds(std::max(seconds, 0.0f)) {}

    void RestoreStart() override;
    double LoopSeconds() const override;
    /// Turns a speed into the time that it takes from here.
    void FixDuration();

private:
    void Begin() override;
    void Show(float progress, bool rising) override;
    void Wrap(bool) override {}

    std::unique_ptr<Motion> motion;
    double seconds;
};

class TimelineNode final : public TweenNode {
public:
    explicit TimelineNode(TweenOwner owner) : TweenNode(std::move(owner), Ease::Linear) {}

    void Append(std::shared_ptr<TweenNode> child);
    void Join(std::shared_ptr<TweenNode> child);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);

    void Kill() override;
    void RestoreStart() override;
    void Forget() override;
    double LoopSeconds() const override { return length; }
    bool HasLostOwner() const override;
    bool Animates(const SceneObject& object) const override;

private:
    struct Step {
        double start = 0, end = 0;
        std::shared_ptr<TweenNode> child;  ///< Empty for a callback.
        std::function<void()> callback;
        bool entered = false;
    };

    void Begin() override;
    void Show(float progress, bool rising) override;
    void Wrap(bool forward) override;
    void RiseTo(double time);
    void FallTo(double time);
    void ForgetSteps();
    void RequireUnstarted() const;

    std::vector<Step> steps;
    double length = 0;
    double lastStart = 0;
    double playhead = 0;
};

/// Hands a new tween to the application, which advances it from now on.
Tween Launch(std::shared_ptr<TweenNode> node);

}  // namespace engine
