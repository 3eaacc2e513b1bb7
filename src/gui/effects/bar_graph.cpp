#include "gui/effects/bar_graph.h"

#include "engine/canvas/graphic.h"
#include "engine/engine.h"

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
    for (int i = 0; i < std::ssize(Segments); ++i) Segments[i]->SetColor(i < maxValue ? OffColor : DisabledColor);
}
