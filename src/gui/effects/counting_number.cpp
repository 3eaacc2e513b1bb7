#include "gui/effects/counting_number.h"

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
        .Method("CountTo", engine::Overload<int>(&Self::CountTo))
        .Method("CountTo", engine::Overload<const IntVariable&>(&Self::CountTo));
}

void CountingNumber::CountTo(int value) {
    count.Kill();
    Show(0);
    if (value <= 0) return onDone.Invoke();
    count = engine::TweenValue<int>(
                *this, [this] { return shown; }, [this](int each) { Show(each); }, value, seconds)
                .SetDelay(delay)
                .SetEase(engine::Ease::OutCubic)
                .SetRealTime()
                .OnComplete([this] { onDone.Invoke(); });
}

void CountingNumber::Show(int value) {
    if (value == shown && value != 0) return;
    shown = value;
    if (const auto text = GetComponent<ReplaceVeskTextInt>()) text->ReplaceTextWithFormatPattern(value);
    const float now = engine::Time().UnscaledNow();
    if (value > 0 && now - lastTick >= secondsPerTick) {
        lastTick = now;
        onTick.Invoke();
    }
}
