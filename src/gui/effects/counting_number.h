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
    int Shown() const { return shown; }

    float seconds = 1;             ///< For the whole count.
    float delay = 0;               ///< Before it starts.
    float secondsPerTick = 0.07f;  ///< At most one `onTick` so often, for a sound that runs with the count.
    engine::Event<> onTick;
    engine::Event<> onDone;

private:
    void Show(int value);

    int shown = 0;
    float lastTick = -1;
    engine::Tween count;
};
