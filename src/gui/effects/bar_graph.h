#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Image;
}

/// A whole number as a row of lit segments.
class BarGraph : public engine::Component {
public:
    using ZentraEventInt = engine::Event<int>;

    static void Describe(engine::TypeBuilder<BarGraph>& type);

    /// Raises one of the three events.
    void SetValue(int value);
    /// Unlights the segments up to it and disables the rest. At first, all are available.
    void SetMaxvalue(int maxValue);

    engine::Color OnColor, OffColor, DisabledColor;
    std::vector<engine::Ref<engine::Image>> Segments;
    engine::Event<> LessThanFull, Full;
    ZentraEventInt ExtraFull;  ///< With what did not fit.

private:
    std::optional<int> _maxValue;
};

/// Shows which segment of the `BarGraph` on its object was lit last, as a purchase raises it: the segment grows into
/// its place, in real time, overshooting a little, so that it reads as one more rather than one recoloured; and its
/// child Glint, an image, flashes. A segment rests at its natural size.
class NewSegmentFlash : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<NewSegmentFlash>& type);

    void Play();

    engine::Color flash = engine::kWhite;
    float seconds = 0.5f;
    float grownFrom = 0.1f;  ///< The share of its size that it starts from.
};
