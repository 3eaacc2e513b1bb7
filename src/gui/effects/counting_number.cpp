/*
 * Runs a number up to its target with a tween, writing each step to the text. `CountTo` and
 * `CountBy` differ just in where they start, and both end in `Count`. The tween reads `shown` and
 * passes new values to `Show`, which writes them and raises the tick.
 */
#include "gui/effects/counting_number.h"

#include <algorithm>

#include "engine/engine.h"
#include "framework/bindings/text_bindings.h"

ENGINE_TYPE(CountingNumber);

void CountingNumber::Describe(engine::TypeBuilder<CountingNumber>& type) {
    using Self = CountingNumber;
    type.Field("seconds", &Self::seconds)
        .Field("delay", &Self::delay)
        .Field("secondsPerTick", &Self::secondsPerTick)
        .Field("onTick", &Self::onTick)
        .Field("onDone", &Self::onDone)
        .Field("total", &Self::total)
        .Method("CountTo", engine::Overload<int>(&Self::CountTo))
        .Method("CountTo", engine::Overload<const IntVariable&>(&Self::CountTo))
        .Method("CountBy", engine::Overload<int>(&Self::CountBy))
        .Method("CountBy", engine::Overload<const IntVariable&>(&Self::CountBy));
}

void CountingNumber::CountTo(int value) {
    Count(0, value);
}

// The payment must be in `total` already. With a total of 120 and 20 paid, it counts from 100 to
// 120. A negative payment counts as 0, so the total appears at once.
void CountingNumber::CountBy(int paid) {
    const int now = total.Value();
    Count(now - std::max(paid, 0), now);
}

void CountingNumber::Count(int from, int to) {
    // Ends a count still under way, which would otherwise go on writing over the new one.
    count.Kill();
    Write(from);
    // Nothing to count: the start stays on show and `onDone` comes at once, without the delay.
    if (to <= from) return onDone.Invoke();
    count = engine::TweenValue<int>(
                *this, [this] { return shown; }, [this](int each) { Show(each); }, to, seconds)
                .SetDelay(delay)
                .SetEase(engine::Ease::OutCubic)
                .SetRealTime()
                .OnComplete([this] { onDone.Invoke(); });
}

void CountingNumber::Show(int value) {
    // The tween can give the same whole number for several frames, above all as it slows towards
    // the end.
    if (value == shown) return;
    Write(value);
    const float now = engine::Time().UnscaledNow();
    // With 0.07 seconds per tick and a tick at 1.00, a change at 1.05 is silent and one at 1.08
    // ticks. The number itself is written each time.
    if (value > 0 && now - lastTick >= secondsPerTick) {
        lastTick = now;
        onTick.Invoke();
    }
}

void CountingNumber::Write(int value) {
    // Kept even when there is no text to write to, as the tween reads its start from here.
    shown = value;
    if (const auto text = GetComponent<ReplaceVeskTextInt>()) text->ReplaceTextWithFormatPattern(value);
}
