/*
 * Shows the frame rate on screen in two independent ways, both through a `ScreenText` that draws
 * above everything else. `FpsCounter` averages the rates of single frames, gathered in `OnFrame`
 * and read and reset by a repeating task. `ShowFps` divides a count of frames by the real time
 * they took.
 */
#include "ui/core/frame_counters.h"

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/draw_list.h"
#include "engine/text/font.h"
#include "engine/text/text_painter.h"

ENGINE_TYPE(ScreenText);
ENGINE_TYPE(FpsCounter);
ENGINE_TYPE(ShowFps);

namespace {

constexpr float kTextPixels = 16;
constexpr int kMostDecimals = 10;
constexpr engine::Vec2 kFpsDisplayPixels{5, 55};

}  // namespace

engine::DrawPlacement ScreenText::Placement() const {
    engine::DrawPlacement placement;
    placement.overlay = true;
    placement.sortingOrder = std::numeric_limits<int>::max();
    return placement;
}

void ScreenText::Draw(engine::DrawList& list) {
    engine::TextPainter& painter = engine::Shared<engine::TextPainter>();
    engine::TextLook look;
    look.outline = engine::kBlack;
    engine::FlatMesh mesh;
    painter.Add(mesh, engine::LayOutText(engine::FaceOf({}), text, {.size = kTextPixels, .anchor = anchor}),
                pixelOffset, color, look);
    // An empty text leaves no mesh, and nothing is added to the list.
    if (!mesh.Empty()) list.AddTriangles(painter.Style(), mesh.vertices, mesh.indices);
}

void FpsCounter::Describe(engine::TypeBuilder<FpsCounter>& type) {
    type.Field("startRect", &FpsCounter::startRect)
        .Field("color", &FpsCounter::color)
        .Field("frequency", &FpsCounter::frequency)
        .Field("nbDecimal", &FpsCounter::nbDecimal)
        .Field("showGUI", &FpsCounter::showGUI)
        .Method("SetGUIVisibility", &FpsCounter::SetGUIVisibility);
}

void FpsCounter::OnFirstFrame() {
    // The label must exist before the task starts, because its first step writes to it.
    label = Owner().AddComponent<ScreenText>();
    label->anchor = engine::TextAnchor::MiddleCenter;
    StartTask(TakeReadings());
}

void FpsCounter::OnFrame() {
    if (const engine::FrameTime& time = engine::Time(); time.Delta() > 0) {
        // The delta is scaled time, so dividing the scale by it gives the real rate: at half speed
        // a delta of 0.01 is a frame of 0.02 seconds, or 50 per second. Frames without a delta, as
        // when time stands still, are left out to avoid dividing by zero.
        accum += time.Scale() / time.Delta();
        ++frames;
    }
    label->SetEnabled(showGUI);
    label->color = color;
    // Turns a rectangle measured from the top into an offset from the bottom: on a screen 1080
    // high, a centre at 30 becomes 1050.
    label->pixelOffset = {startRect.Center().x, engine::Screen().height - startRect.Center().y};
}

void FpsCounter::OnDisable() {
    // The label is a component of its own and would stay visible. It is still empty if this is
    // disabled before the first frame.
    if (label) label->SetEnabled(false);
}

engine::Task FpsCounter::TakeReadings() {
    for (;;) {
        // This is the mean of rates: frames of 10 and 30 ms give (100 + 33.3) / 2 = 66.7, where
        // `ShowFps` would show 50. The decimals are clamped because fmt rejects a negative
        // precision.
        label->text =
            fmt::format("{:.{}f} FPS", frames > 0 ? accum / frames : 0, engine::Clamp(nbDecimal, 0, kMostDecimals));
        accum = 0;
        frames = 0;
        co_await engine::Seconds(frequency);
    }
}

void ShowFps::OnFirstFrame() {
    lastInterval = engine::Time().RealNow();
    frames = 0;
}

void ShowFps::OnFrame() {
    ++frames;
    const double now = engine::Time().RealNow();
    if (now <= lastInterval + updateInterval) return;
    if (!gui) {
        gui = engine::CreateObject("FPS Display")->AddComponent<ScreenText>();
        gui->pixelOffset = kFpsDisplayPixels;
    }
    // At least one frame has been counted here, so `fps` is above zero and can be divided by. 30
    // frames in 0.5 seconds read "16.7ms 60.00FPS".
    const double fps = frames / (now - lastInterval);
    gui->text = fmt::format("{:.1f}ms {:.2f}FPS", 1000 / fps, fps);
    frames = 0;
    lastInterval = now;
}

void ShowFps::OnDisable() {
    // The text sits on a separate object, which disabling this component would not hide.
    if (gui) engine::DestroyNow(gui->Owner());
}
