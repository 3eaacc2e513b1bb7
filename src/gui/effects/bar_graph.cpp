/*
 * Paints a row of images to show a number against a maximum, and animates the last one lit.
 * `BarGraph` remembers the maximum but not the value: `SetMaxvalue` repaints the whole row as
 * unlit or disabled, so `SetValue` has to follow it. `NewSegmentFlash` learns what is lit by
 * comparing colours with `OnColor`, so `Play` belongs after `SetValue`.
 */
#include "gui/effects/bar_graph.h"

#include <algorithm>
#include <ranges>

#include "engine/canvas/graphic.h"
#include "engine/engine.h"
#include "engine/tween/tween.h"

using namespace engine;

ENGINE_TYPE(BarGraph);

void BarGraph::Describe(TypeBuilder<BarGraph>& type) {
    type.Field("OnColor", &BarGraph::OnColor)
        .Field("OffColor", &BarGraph::OffColor)
        .Field("DisabledColor", &BarGraph::DisabledColor)
        .Field("Segments", &BarGraph::Segments)
        .Field("LessThanFull", &BarGraph::LessThanFull)
        .Field("Full", &BarGraph::Full)
        .Field("ExtraFull", &BarGraph::ExtraFull)
        .Method("SetValue", &BarGraph::SetValue)
        .Method("SetMaxvalue", &BarGraph::SetMaxvalue);
}

void BarGraph::SetValue(int value) {
    const int segments = static_cast<int>(Segments.size());
    // A maximum beyond the row is cut to its length. With 5 segments, a maximum of 3 and a value
    // of 4, three are lit and `ExtraFull` gets 1; a value of 3 raises `Full`, and 2 raises
    // `LessThanFull`. Segments past the maximum are left in their disabled colour.
    const int available = std::min(_maxValue.value_or(segments), segments);
    for (int i = 0; i < available; ++i) Segments[i]->SetColor(i < value ? OnColor : OffColor);

    if (value > available) {
        ExtraFull.Invoke(value - available);
    } else {
        (value == available ? Full : LessThanFull).Invoke();
    }
}

void BarGraph::SetMaxvalue(int maxValue) {
    _maxValue = maxValue;
    // Lit segments are overwritten as well, and no event is raised.
    for (int i = 0; i < std::ssize(Segments); ++i) Segments[i]->SetColor(i < maxValue ? OffColor : DisabledColor);
}

ENGINE_TYPE(NewSegmentFlash);

void NewSegmentFlash::Describe(TypeBuilder<NewSegmentFlash>& type) {
    type.Field("flash", &NewSegmentFlash::flash)
        .Field("seconds", &NewSegmentFlash::seconds)
        .Field("grownFrom", &NewSegmentFlash::grownFrom)
        .Method("Play", &NewSegmentFlash::Play);
}

void NewSegmentFlash::Play() {
    const Ref<BarGraph> bar = GetComponent<BarGraph>();
    if (!bar) return;
    // Searches from the end, skipping empty entries: in a row of on, on, off it finds the second.
    const auto lit = std::ranges::find_if(bar->Segments | std::views::reverse, [&](const Ref<Image>& segment) {
        return segment && segment->GetColor() == bar->OnColor;
    });
    if (lit == bar->Segments.rend()) return;
    // The flash is drawn by a child over the segment: the segment's own colour belongs to the bar, which may change it
    // meanwhile, as the player turns to another car.
    SceneObject& segment = (*lit)->Owner();
    const Ref<SceneObject> shine = segment.FindChild("Glint");
    // Without a Glint the segment still grows.
    if (const Ref<Image> glint = shine ? shine->GetComponent<Image>() : nullptr) {
        glint->SetColor(flash);
        // Fades to the same colour at zero alpha, so that the hue holds while it vanishes.
        TweenColor(*glint, flash.WithAlpha(0), seconds).SetEase(Ease::InQuad).SetRealTime();
    }
    // Sets the start outright, so that a replay begins small whatever scale the segment had.
    segment.SetLocalScale(Vec3(grownFrom, grownFrom, 1));
    TweenScale(segment, Vec3(1), seconds).SetEase(Ease::OutBack).SetRealTime();
}
