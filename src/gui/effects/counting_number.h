#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/tween/tween.h"
#include "framework/variables/variables.h"

/// Counts a reward up from nothing through the `ReplaceVeskTextInt` on its object, so that the player sees it arrive.
/// It counts in real time, as a results screen may show while the game's clock stands still.
class CountingNumber : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CountingNumber>& type);

    void CountTo(int value);
    void CountTo(const IntVariable& value) { CountTo(value.Value); }
    /// Counts `total` up by what was just paid into it, from what it held before: a balance that takes a reward
    /// keeps step with the reward's own count.
    void CountBy(int paid);
    void CountBy(const IntVariable& paid) { CountBy(paid.Value); }
    int Shown() const { return shown; }

    IntReference total;  ///< For `CountBy`.

    float seconds = 1;             ///< For the whole count.
    float delay = 0;               ///< Before it starts.
    float secondsPerTick = 0.07f;  ///< At most one `onTick` so often, for a sound that runs with the count.
    engine::Event<> onTick;
    engine::Event<> onDone;

private:
    void Count(int from, int to);
    /// A step of the count, with its tick.
    void Show(int value);
    void Write(int value);

    int shown = 0;
    float lastTick = -1;
    engine::Tween count;
};
