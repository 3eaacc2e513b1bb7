/*
 * Runs the tweens frame by frame and gives callers handles to them. `Launch` puts a node in the
 * shared `TweenRunner`, whose strong pointer keeps it alive while it is listed; a `Tween` handle
 * holds a weak one. Requests on a handle go through `Lock`, which turns away dead nodes, so that
 * setters then do nothing and getters return a default. Once a tween is marked `inTimeline`, the
 * runner skips it and drops it in the next sweep, leaving it to the timeline's clock.
 */
#include "engine/tween/tween.h"

#include "engine/reflection/enum_names.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/system.h"
#include "engine/tween/tween_node.h"

namespace engine {

ENGINE_ENUM(LoopType, Restart, Yoyo, Incremental);
ENGINE_ENUM(RotateMode, Shortest, Full, AddWorld, AddLocal);
ENGINE_ENUM(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
            InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
            InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce,
            InOutBounce, Flash, InFlash, OutFlash, InOutFlash);

namespace {

/// Owns the tweens that are in no timeline, and advances them in the order in which they were made.
class TweenRunner : public System {
public:
    void Animate() override {
        // One that a callback makes waits for the next frame.
        const std::size_t count = tweens.size();
        // Indexed, because a callback may launch a tween and so move the vector's storage under an
        // iterator.
        for (std::size_t i = 0; i < count; ++i) Advance(*tweens[i]);
        // The list shrinks only here, after the loop, so a callback that kills a tween or puts it
        // in a timeline does not shift the indices in use.
        std::erase_if(tweens, [](const auto& tween) { return tween->killed || tween->inTimeline; });
    }

    template <class Test>
    void KillWhere(Test test) {
        // A callback run by `Kill` may launch more tweens; those lie past this count and are
        // spared.
        const std::size_t count = tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!tweens[i]->inTimeline && test(*tweens[i])) tweens[i]->Kill();
        }
    }

    std::vector<std::shared_ptr<TweenNode>> tweens;

private:
    static void Advance(TweenNode& tween) {
        if (tween.inTimeline) return;
        // Comes before the test for playing, so that a paused tween is also cleared away once its
        // owner has gone.
        if (tween.HasLostOwner()) tween.Kill();
        if (!tween.playing) return;
        try {
            tween.Advance(tween.options.realTime ? Time().UnscaledDelta() : Time().Delta());
        } catch (const std::exception& error) {
            // A throwing callback or setter ends its own tween only, and the loop goes on with the
            // rest.
            ReportError(tween.owner.Get(), error);
            tween.Kill();
        }
    }
};

}  // namespace

// After the clips, so that a tween wins a property that both move.
ENGINE_SYSTEM(TweenRunner, 10);

Tween Launch(std::shared_ptr<TweenNode> node) {
    // The handle is weak and does not keep the node alive; the list does, so a tween runs on after
    // its last handle is dropped.
    return Tween(Shared<TweenRunner>().tweens.emplace_back(std::move(node)));
}

void KillTweens(const SceneObject& object) {
    Shared<TweenRunner>().KillWhere([&](const TweenNode& tween) { return tween.Animates(object); });
}

void KillTweens(TweenGroup group) {
    Shared<TweenRunner>().KillWhere([&](const TweenNode& tween) { return tween.group == group; });
}

bool IsTweening(const SceneObject& object) {
    return std::ranges::any_of(Shared<TweenRunner>().tweens, [&](const auto& tween) {
        return tween->playing && !tween->inTimeline && tween->Animates(object);
    });
}

TweenOwner::TweenOwner(SceneObject& owner) : target(owner), object(owner) {}

// The component is what the tween dies with; its object is kept as well, so that `IsOn` can match
// a tween by object.
TweenOwner::TweenOwner(Component& owner) : target(owner), object(owner.Owner()) {}

bool TweenOwner::IsOn(const SceneObject& other) const {
    return object.Get() == &other;
}

std::shared_ptr<TweenNode> Tween::Lock() const {
    auto locked = node.lock();
    // A killed node stays listed until the sweep in `Animate`, and an owner can die between
    // frames, so a node that still exists is no proof of a live tween.
    return locked && !locked->killed && !locked->HasLostOwner() ? locked : nullptr;
}

template <class Change>
Tween Tween::With(Change change) const {
    const Tween same = *this;  // A callback may overwrite the handle that this was called on.
    if (const auto locked = Lock()) change(*locked);
    return same;
}

Tween Tween::SetOptions(const TweenOptions& options) const {
    // Replaces the whole set, including loops or an ease chosen earlier. The delay, speed basis,
    // snapping, group, ease curve and callbacks are kept outside it and stay.
    return With([&](TweenNode& tween) { tween.options = options; });
}

Tween Tween::SetEase(Ease ease) const {
    return With([&](TweenNode& tween) {
        tween.options.ease = ease;
        // Drops a curve from an earlier call, so that it can't stand in for the ease just chosen.
        tween.easeCurve = {};
    });
}

Tween Tween::SetEase(KeyCurve curve) const {
    return With([&](TweenNode& tween) { tween.easeCurve = std::move(curve); });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    return With([&](TweenNode& tween) {
        tween.options.loops = loops;
        tween.options.loopType = type;
    });
}

Tween Tween::SetDelay(float seconds) const {
    return With([&](TweenNode& tween) { tween.delaySeconds = std::max(seconds, 0.0f); });
}

Tween Tween::SetRelative(bool relative) const {
    return With([&](TweenNode& tween) { tween.options.relative = relative; });
}

Tween Tween::SetSpeedBased(bool speedBased) const {
    return With([&](TweenNode& tween) { tween.speedBased = speedBased; });
}

Tween Tween::SetSnapping(bool snapping) const {
    return With([&](TweenNode& tween) { tween.snapping = snapping; });
}

Tween Tween::SetAutoKill(bool autoKill) const {
    return With([&](TweenNode& tween) { tween.options.autoKill = autoKill; });
}

Tween Tween::SetRealTime(bool realTime) const {
    return With([&](TweenNode& tween) { tween.options.realTime = realTime; });
}

Tween Tween::SetGroup(TweenGroup group) const {
    return With([&](TweenNode& tween) { tween.group = group; });
}

Tween Tween::OnPlay(Callback callback) const {
    return With([&](TweenNode& tween) { tween.callbacks[TweenNode::kPlay] = std::move(callback); });
}

Tween Tween::OnPause(Callback callback) const {
    return With([&](TweenNode& tween) { tween.callbacks[TweenNode::kPause] = std::move(callback); });
}

Tween Tween::OnUpdate(Callback callback) const {
    return With([&](TweenNode& tween) { tween.callbacks[TweenNode::kUpdate] = std::move(callback); });
}

Tween Tween::OnStepComplete(Callback callback) const {
    return With([&](TweenNode& tween) { tween.callbacks[TweenNode::kStepComplete] = std::move(callback); });
}

Tween Tween::OnComplete(Callback callback) const {
    return With([&](TweenNode& tween) { tween.callbacks[TweenNode::kComplete] = std::move(callback); });
}

Tween Tween::OnRewind(Callback callback) const {
    return With([&](TweenNode& tween) { tween.callbacks[TweenNode::kRewind] = std::move(callback); });
}

Tween Tween::OnKill(Callback callback) const {
    return With([&](TweenNode& tween) { tween.callbacks[TweenNode::kKill] = std::move(callback); });
}

Tween Tween::PlayForward() const {
    return With([](TweenNode& tween) { tween.Play(false); });
}

Tween Tween::PlayBackwards() const {
    return With([](TweenNode& tween) { tween.Play(true); });
}

Tween Tween::Pause() const {
    return With([](TweenNode& tween) { tween.Pause(); });
}

Tween Tween::TogglePause() const {
    return With([](TweenNode& tween) { tween.playing ? tween.Pause() : tween.Play(tween.backwards); });
}

Tween Tween::Restart() const {
    return With([](TweenNode& tween) { tween.Rewind(true); });
}

Tween Tween::Rewind() const {
    return With([](TweenNode& tween) { tween.Rewind(false); });
}

void Tween::Kill() const {
    With([](TweenNode& tween) { tween.Kill(); });
}

bool Tween::IsPlaying() const {
    const auto tween = Lock();
    return tween && tween->playing;
}

bool Tween::IsComplete() const {
    const auto tween = Lock();
    return tween && tween->complete;
}

int Tween::CompletedLoops() const {
    const auto tween = Lock();
    return tween ? tween->CompletedLoops() : 0;
}

float Tween::Duration() const {
    const auto tween = Lock();
    // An empty or dead handle gives 0, the same as a tween of no length; `IsAlive` tells them
    // apart.
    return tween ? static_cast<float>(tween->TotalSeconds()) : 0;
}

Timeline::Timeline(TweenOwner owner) : Tween(Launch(std::make_shared<TimelineNode>(owner))) {}

std::shared_ptr<TimelineNode> Timeline::LockTimeline() const {
    // The unchecked cast holds because a `Timeline` handle is either empty or made by the
    // constructor above, which creates a `TimelineNode`; the inherited setters return a plain
    // `Tween`, which can't be turned back. A null pointer stays null.
    return std::static_pointer_cast<TimelineNode>(Lock());
}

Timeline Timeline::Append(const Tween& tween) const {
    // Both must be alive, or the request is dropped and the chain goes on. The tween was launched
    // on its own and stays in the runner's list until the next sweep, which is why the runner
    // tests `inTimeline` before advancing or killing.
    if (const auto timeline = LockTimeline(); timeline && tween.IsAlive()) timeline->Append(tween.Lock());
    return *this;
}

Timeline Timeline::Join(const Tween& tween) const {
    if (const auto timeline = LockTimeline(); timeline && tween.IsAlive()) timeline->Join(tween.Lock());
    return *this;
}

Timeline Timeline::AppendInterval(float seconds) const {
    if (const auto timeline = LockTimeline()) timeline->AppendInterval(seconds);
    return *this;
}

Timeline Timeline::AppendCallback(Callback callback) const {
    if (const auto timeline = LockTimeline()) timeline->AppendCallback(std::move(callback));
    return *this;
}

}  // namespace engine
