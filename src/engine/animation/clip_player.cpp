/*
 * Gives animated components their turn in each frame and implements the one that plays clips.
 * Enabling a component lists it with the AnimationRunner, which calls its Animate and drops it
 * once it is no longer enabled. A ClipPlayer makes a ClipState for each clip when it is first
 * asked for. `current` and `queue` point into the `states` list, which works because a std::list
 * never moves its elements as it grows.
 */
#include "engine/animation/clip_player.h"

#include "engine/reflection/describe.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/system.h"

namespace engine {

/// Gives the enabled animators and clip players their turns, in the order in which they were enabled.
class AnimationRunner : public System {
public:
    void Add(Animated& animated) {
        // The flag keeps a component that is disabled and enabled again within a frame from being
        // listed twice.
        if (!std::exchange(animated.listed, true)) list.emplace_back(animated);
    }

    void Animate() override {
        // One that is enabled on the way gets its turn too, or it would be drawn once without its pose.
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A turn may enable others and so reallocate `list`; hence the index and the plain
            // pointer, not a reference into it.
            Animated* animated = list[i].Get();
            if (!animated || !animated->IsActiveAndEnabled()) continue;
            Guard(animated, [&] { animated->Animate(animated->realTime ? Time().UnscaledDelta() : Time().Delta()); });
        }
        std::erase_if(list, [](const Ref<Animated>& animated) {
            // Clearing `listed` along with the removal lets a later OnEnable list the component
            // again.
            if (animated) animated->listed = animated->IsActiveAndEnabled();
            return !animated || !animated->listed;
        });
    }

private:
    std::vector<Ref<Animated>> list;
};

ENGINE_SYSTEM(AnimationRunner, 0);
ENGINE_TYPE(ClipPlayer);

void Animated::Describe(TypeBuilder<Animated>& type) {
    type.Field("realTime", &Animated::realTime);
}

void Animated::OnEnable() {
    Shared<AnimationRunner>().Add(*this);
}

void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& type) {
    type.Base<Animated>()
        .Field("clip", &ClipPlayer::clip)
        .Field("clips", &ClipPlayer::clips)
        .Field("playOnEnable", &ClipPlayer::playOnEnable)
        .Method("Play", [](ClipPlayer& self) { self.Play(); })
        .Method("Play", &ClipPlayer::Play)
        .Method("PlayIfShown", [](ClipPlayer& self) { self.PlayIfShown(); })
        .Method("PlayIfShown", &ClipPlayer::PlayIfShown)
        .Method("PlayQueued", &ClipPlayer::PlayQueued)
        .Method("Stop", &ClipPlayer::Stop)
        .Method("Rewind", &ClipPlayer::Rewind)
        .Method("Sample", &ClipPlayer::Sample);
}

void ClipPlayer::OnEnable() {
    Animated::OnEnable();
    // HasClip comes first because Play throws when there is no clip at all.
    if (playOnEnable && !playing && HasClip({})) Play();
}

Ref<Clip> ClipPlayer::FindClip(Name name) const {
    const auto matches = [&](const Ref<Clip>& candidate) {
        return candidate && (name.Empty() || candidate->Name() == name.Text());
    };
    if (matches(clip)) return clip;
    const auto found = std::ranges::find_if(clips, matches);
    return found == clips.end() ? Ref<Clip>() : *found;
}

ClipState& ClipPlayer::State(Name name) {
    const Ref<Clip> wanted = FindClip(name);
    if (!wanted) Fail("{} has no clip '{}'", Path(), name.Text());
    for (ClipState& state : states) {
        // Compared by clip, not by name, so the empty name and the default clip's own name share
        // one state.
        if (&state.Source() == wanted.Get()) return state;
    }
    return states.emplace_back(*wanted, Owner());
}

void ClipPlayer::Switch(ClipState& state) {
    // The clip left behind goes back to 0, while one that is already current keeps its time.
    if (current && current != &state) current->SetTime(0);
    current = &state;
    playing = true;
}

void ClipPlayer::Play(Name name) {
    Switch(State(name));
    queue.clear();
}

void ClipPlayer::PlayIfShown(Name name) {
    if (!Owner().IsActive()) return;
    // Needed because Play alone would let the current clip go on from where it is.
    Rewind();
    Play(name);
}

void ClipPlayer::PlayQueued(Name name) {
    // The name is looked up now, so an unknown one throws here and not when its turn comes.
    playing ? queue.push_back(&State(name)) : Play(name);
}

void ClipPlayer::Stop() {
    // `current` itself stays, so that Sample can still pose by the clip played last.
    if (current) current->SetTime(0);
    playing = false;
    queue.clear();
}

void ClipPlayer::Rewind() {
    for (ClipState& state : states) state.SetTime(0);
}

void ClipPlayer::Sample() {
    (current ? *current : State()).Sample();
}

void ClipPlayer::Animate(float seconds) {
    if (!playing) return;
    // Only Switch sets `playing`, and it sets `current` first, so there is a clip here.
    ClipState& state = *current;
    const unsigned jumps = state.JumpCount();
    state.Advance(seconds);
    // A handler that called Stop or Rewind, or switched clips, has put this state's time back and
    // so changed the count. Its choice must not be overridden by the handling of the end.
    if (state.JumpCount() != jumps || !state.HasEnded()) return;

    if (!queue.empty()) {
        Switch(*queue.front());
        queue.pop_front();
        // Switch doesn't rewind the clip it turns to, nor one that is queued after itself.
        current->SetTime(0);
    } else if (state.wrap == WrapMode::Once) {
        Stop();
    }
}

}  // namespace engine
