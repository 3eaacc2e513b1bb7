/*
 * Walks tweens and timelines to a point in time: Advance turns a frame into an absolute time, and
 * MoveForward or MoveBackward goes there loop by loop, with ShowLoopAt easing each position before
 * the virtual Show takes it. A MotionNode applies that progress to its motion, while a
 * TimelineNode makes it a playhead and walks its children with the same two methods. Callbacks can
 * kill or rewind a node in the middle of this, so the walks remember epoch and stop once it has
 * changed. A timeline takes its steps before it begins and refuses them afterwards.
 */
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <ranges>

#include "engine/base/log.h"

namespace engine {
namespace {

/// Ten frames of 0.1 s must finish a second, whichever way each was rounded.
constexpr double kToleranceSeconds = 1e-5;
/// An endless tween with shorter loops than this makes one a frame.
constexpr double kShortestEndlessLoopSeconds = 1e-3;

}  // namespace

void TweenNode::Advance(float frameSeconds) {
    // The delay is spent only on the way forward; backwards, the whole frame goes into the
    // movement.
    const double seconds = backwards ? frameSeconds : SpendDelay(frameSeconds);
    if (seconds < 0) return;
    if (!std::exchange(playAnnounced, true)) Raise(kPlay);
    // Tested after kPlay, because that callback may have paused or killed the tween.
    if (!playing) return;

    if (backwards) {
        MoveBackward(elapsed - seconds);
    } else {
        MoveForward(elapsed + seconds);
        // A callback may have set the finished tween playing again, and then it must not be
        // killed.
        if (complete && !playing && options.autoKill) Kill();
    }
}

/// What is left of the frame after the delay; negative while that lasts.
double TweenNode::SpendDelay(double seconds) {
    // With a delay of 0.25 s, 0.2 s of it spent, a frame of 0.1 s leaves 0.05 s for the movement.
    const double left = seconds - std::max(delaySeconds - delaySpent, 0.0);
    delaySpent = std::min(delaySpent + seconds, delaySeconds);
    return left < -kToleranceSeconds ? left : std::max(left, 0.0);
}

void TweenNode::Play(bool reverse) {
    backwards = reverse;
    const bool wasPlaying = playing;
    // Backwards needs something to undo. A tween of no length has elapsed 0 even at its end, so
    // complete counts as well.
    playing = reverse ? complete || elapsed > 0 : !complete;
    if (!wasPlaying) playAnnounced = false;
}

void TweenNode::Pause() {
    if (std::exchange(playing, false) && playAnnounced) Raise(kPause);
}

void TweenNode::Rewind(bool thenPlay) {
    // Read before Forget clears both, so that kRewind is raised only if there was movement to take
    // back.
    const bool hadMoved = complete || elapsed > 0;
    RestoreStart();
    Forget();
    backwards = false;
    // Playing on at once skips the delay by marking it as spent; otherwise it will be waited for
    // again.
    delaySpent = thenPlay ? delaySeconds : 0;
    if (!std::exchange(playing, thenPlay)) playAnnounced = false;
    if (hadMoved) Raise(kRewind);
}

void TweenNode::Kill() {
    if (std::exchange(killed, true)) return;
    playing = false;
    ++epoch;
    // The callback most likely points into the owner.
    if (owner.IsAlive()) Raise(kKill);
}

void TweenNode::Forget() {
    // Stops a walk that is still under way further up the call stack. Since begun stays set, the
    // start values are not taken a second time.
    ++epoch;
    elapsed = 0;
    loop = 0;
    complete = false;
}

void TweenNode::MoveForward(double seconds) {
    if (complete || killed) return;
    if (!std::exchange(begun, true)) Begin();
    const unsigned walk = epoch;
    const double loopSeconds = LoopSeconds();
    const bool endless = options.loops < 0;
    const bool oneLoopAFrame = endless && loopSeconds < kShortestEndlessLoopSeconds;
    // Aims exactly at the end of the current loop. Without this, an endless tween of zero length
    // would never leave the loop below.
    if (oneLoopAFrame) seconds = (loop + 1) * loopSeconds;
    elapsed = endless ? seconds : std::min(seconds, TotalSeconds());

    while (true) {
        // With loops of 0.5 s, a walk from 0 to 1.2 s shows the ends of loops 0 and 1, then loop 2
        // at 0.2 / 0.5 = 0.4.
        const double inLoop = seconds - loop * loopSeconds;
        const bool loopEnds = inLoop >= loopSeconds - kToleranceSeconds;
        ShowLoopAt(loopEnds ? 1 : inLoop / loopSeconds, true);
        if (epoch != walk) return;
        if (!loopEnds) break;

        // The last loop isn't counted up, so IsOnWayBack and Laps still describe it;
        // CompletedLoops adds the missing one.
        complete = !endless && loop + 1 >= options.loops;
        if (complete) break;
        if (options.loopType != LoopType::Yoyo) Wrap(true);
        ++loop;
        Raise(kStepComplete);
        if (epoch != walk) return;
        if (oneLoopAFrame) break;
    }

    // Cleared before the callbacks, so that one which restarts the tween has the last word.
    if (complete) playing = false;
    Raise(kUpdate);
    if (complete && epoch == walk) Raise(kStepComplete);
    if (complete && epoch == walk) Raise(kComplete);
}

void TweenNode::MoveBackward(double seconds) {
    if (!begun || killed) return;
    const unsigned walk = epoch;
    const double loopSeconds = LoopSeconds();
    const bool arrives = seconds <= kToleranceSeconds;
    elapsed = arrives ? 0 : seconds;
    complete = false;

    // Leaves each later loop through its start. From loop 2 of 0.5 s each, a walk to 0.7 s steps
    // down to loop 1 and shows it at 0.7 / 0.5 - 1 = 0.4.
    while (loop > 0 && (arrives || elapsed < loop * loopSeconds)) {
        ShowLoopAt(0, false);
        if (epoch != walk) return;
        --loop;
        if (options.loopType != LoopType::Yoyo) Wrap(false);
    }
    ShowLoopAt(arrives ? 0 : elapsed / loopSeconds - loop, false);
    if (epoch != walk) return;

    if (arrives) playing = false;
    Raise(kUpdate);
    if (arrives && epoch == walk) Raise(kRewind);
}

void TweenNode::ShowLoopAt(double fraction, bool forward) {
    // A yoyo's return mirrors the fraction before easing, so 0.25 of the way back shows the same
    // value as 0.75 of the way out.
    const float t = Clamp01(static_cast<float>(IsOnWayBack() ? 1 - fraction : fraction));
    const Ease ease = options.ease == Ease::Unset ? defaultEase : options.ease;
    Show(easeCurve.Empty() ? Evaluate(ease, t) : easeCurve.Evaluate(t * easeCurve.EndTime()), forward != IsOnWayBack());
}

void TweenNode::Call(const std::function<void()>& callback) const {
    // Through a copy, as the callback may replace itself.
    if (callback) Guard(owner.Get(), std::function<void()>(callback));
}

void MotionNode::RestoreStart() {
    // Before Begin the motion has read no start value that could be put back.
    if (begun) motion->Apply(0, snapping);
}

double MotionNode::LoopSeconds() const {
    if (!speedBased) return seconds;
    // Here seconds holds a speed: a distance of 10 at speed 4 takes 2.5 s. A speed of 0 gives no
    // length instead of a division by zero.
    return seconds > 0 ? motion->Distance(options.relative) / seconds : 0;
}

void MotionNode::FixDuration() {
    seconds = LoopSeconds();
    speedBased = false;
}

void MotionNode::Begin() {
    FixDuration();
    motion->Begin(options.relative);
}

void MotionNode::Show(float progress, bool) {
    // Each incremental lap adds a whole progress, so the third loop at 0.25 applies 2.25.
    motion->Apply(static_cast<double>(progress) + Laps(), snapping);
}

void TimelineNode::Append(std::shared_ptr<TweenNode> child) {
    lastStart = length;
    Join(std::move(child));
}

void TimelineNode::Join(std::shared_ptr<TweenNode> child) {
    RequireUnstarted();
    if (child->inTimeline || inTimeline || child.get() == this)
        Fail("A tween goes into one timeline, once it is whole");
    if (child->options.loops < 0) Fail("An endless tween can't go into a timeline");
    // A step's end is computed once, so a speed must become a fixed time before TotalSeconds is
    // read.
    if (auto* single = dynamic_cast<MotionNode*>(child.get())) single->FixDuration();
    child->inTimeline = true;
    // The child's delay becomes part of its start, as Advance, which spends delays, isn't used for
    // children. With lastStart 2, a delay of 0.5 and a total of 1, the step runs from 2.5 to 3.5.
    const double start = lastStart + child->delaySeconds;
    const double end = start + child->TotalSeconds();
    length = std::max(length, end);
    steps.push_back({.start = start, .end = end, .child = std::move(child)});
}

void TimelineNode::AppendInterval(float seconds) {
    RequireUnstarted();
    // A Join after this starts together with the interval, not after it.
    lastStart = length;
    length += std::max(seconds, 0.0f);
}

void TimelineNode::AppendCallback(std::function<void()> callback) {
    RequireUnstarted();
    lastStart = length;
    steps.push_back({.start = length, .end = length, .callback = std::move(callback)});
}

void TimelineNode::RequireUnstarted() const {
    if (begun) Fail("A timeline can't grow once it has started");
}

void TimelineNode::Kill() {
    TweenNode::Kill();
    for (const Step& step : steps) {
        if (step.child) step.child->Kill();
    }
}

void TimelineNode::RestoreStart() {
    // Last step first: where several children move the same value, the earliest one's start is
    // written last and stays.
    for (const Step& step : steps | std::views::reverse) {
        if (step.child && !step.child->killed) step.child->RestoreStart();
    }
}

void TimelineNode::Forget() {
    TweenNode::Forget();
    ForgetSteps();
}

void TimelineNode::ForgetSteps() {
    playhead = 0;
    for (Step& step : steps) {
        step.entered = false;
        if (step.child) step.child->Forget();
    }
}

bool TimelineNode::HasLostOwner() const {
    return TweenNode::HasLostOwner() ||
           std::ranges::any_of(steps, [](const Step& step) { return step.child && step.child->HasLostOwner(); });
}

bool TimelineNode::Animates(const SceneObject& object) const {
    return TweenNode::Animates(object) ||
           std::ranges::any_of(steps, [&](const Step& step) { return step.child && step.child->Animates(object); });
}

void TimelineNode::Begin() {
    for (const Step& step : steps) {
        if (step.child && options.relative) step.child->options.relative = true;
    }
}

void TimelineNode::Show(float progress, bool rising) {
    const double time = Clamp01(progress) * length;
    const double from = std::exchange(playhead, time);
    for (const Step& step : steps) {
        if (step.child) step.child->inheritedLaps = Laps();
    }
    // A playhead that stays put, as in a timeline of no length, shows no direction, so rising
    // decides.
    if (time > from || (time == from && rising)) {
        RiseTo(time);
    } else {
        FallTo(time);
    }
}

void TimelineNode::RiseTo(double time) {
    const unsigned walk = epoch;
    for (Step& step : steps) {
        // Steps are kept in the order they were added, and a joined child's delay can put its
        // start after that of a later step, so the search can't stop here.
        if (step.start > time + kToleranceSeconds) continue;
        const bool wasEntered = std::exchange(step.entered, true);
        if (step.child) {
            step.child->MoveForward(std::max(time - step.start, 0.0));
        } else if (!wasEntered) {
            Call(step.callback);
        }
        if (epoch != walk) return;
    }
}

void TimelineNode::FallTo(double time) {
    const unsigned walk = epoch;
    for (Step& step : steps | std::views::reverse) {
        // Skips steps that still lie wholly before the playhead. At time 0 nothing is skipped but
        // what was never entered, so even steps that end at 0 are undone.
        if (!step.entered || (time > 0 && step.end <= time + kToleranceSeconds)) continue;
        step.entered = time > step.start;
        if (!step.child) {
            Call(step.callback);
        } else if (step.end == step.start && IsOnWayBack()) {
            // Undoing an instant step at the very turn of a yoyo would mean that it is never seen.
            step.child->Forget();
        } else {
            // For a step from 1 to 3, time 2 puts the child at 1 s; time 0.5 gives -0.5, which
            // MoveBackward takes as arriving at the start.
            step.child->MoveBackward(time - step.start);
        }
        if (epoch != walk) return;
    }
}

void TimelineNode::Wrap(bool forward) {
    if (forward) {
        // Only Restart puts the old values back; an incremental loop carries on from where the
        // last one ended.
        if (options.loopType == LoopType::Restart) RestoreStart();
        ForgetSteps();
        return;
    }
    // Going back into the previous loop starts from its end, so children are run to their ends and
    // callbacks are marked as entered without being called.
    playhead = length;
    for (Step& step : steps) {
        step.entered = true;
        if (step.child) step.child->MoveForward(step.end - step.start);
    }
}

}  // namespace engine
