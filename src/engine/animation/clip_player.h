#pragma once

#include <deque>
#include <list>

#include "engine/animation/animated.h"
#include "engine/animation/clip.h"

namespace engine {

/// Plays one of its clips at a time on its object. A clip goes by its asset's name; an empty name means `clip`, and
/// an unknown one throws. Disabling the player stops it.
///
///     ClipPlayer: {clip: $clips/Pop, clips: [$clips/Fade], playOnEnable: false}
class ClipPlayer final : public Animated {
public:
    static void Describe(TypeBuilder<ClipPlayer>& type);

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    /// Stops any other clip and forgets the queue. A clip that is playing already just goes on.
    void Play(Name name = {});
    /// Plays it from its start, but only while its object is shown: one call can then answer for whichever of several
    /// objects is on the screen, with no stale motion left on the others for when they show.
    void PlayIfShown(Name name = {});
    /// Plays it from its start when all before it have ended.
    void PlayQueued(Name name);
    /// Leaves the pose as it is and puts the clip's time back to 0.
    void Stop();
    /// Puts the time of every clip back to 0.
    void Rewind();
    /// Poses the objects now, by the clip played last or else by `clip`.
    void Sample();

    bool IsPlaying() const { return playing; }
    bool IsPlaying(Name name) { return playing && current == &State(name); }
    bool HasClip(Name name) const { return static_cast<bool>(FindClip(name)); }
    /// The clip's time, speed and wrap mode on this player. It lasts as long as the player.
    ClipState& State(Name name = {});

    Ref<Clip> clip;  ///< The default; without one, the first of `clips`.
    std::vector<Ref<Clip>> clips;
    bool playOnEnable = true;

private:
    void Animate(float seconds) override;
    Ref<Clip> FindClip(Name name) const;
    void Switch(ClipState& state);

    std::list<ClipState> states;
    std::deque<ClipState*> queue;
    ClipState* current = nullptr;
    bool playing = false;
};

}  // namespace engine
