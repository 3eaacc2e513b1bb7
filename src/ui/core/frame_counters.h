#pragma once

#include <string>

#include "engine/render/drawable.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"

/// A line of diagnostics over everything else. It needs neither a camera nor a canvas.
class ScreenText : public engine::Component, public engine::Drawable {
public:
    void OnEnable() override { StartDrawing(); }
    void OnDisable() override { StopDrawing(); }
    engine::DrawPlacement Placement() const override;
    void Draw(engine::DrawList& list) override;

    std::string text;
    engine::Vec2 pixelOffset;  ///< Of the anchor, from the screen's bottom left.
    engine::TextAnchor anchor = engine::TextAnchor::UpperLeft;
    engine::Color color;
};

/// Shows the mean frame rate, while `showGUI` is set. Frames in which the game is paused don't count.
class FpsCounter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FpsCounter>& type);

    void SetGUIVisibility(bool visible) { showGUI = visible; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

    engine::Rect startRect{10, 10, 75, 50};  ///< Pixels from the top left.
    engine::Color color;
    float frequency = 0.5f;  ///< Seconds between readings.
    int nbDecimal = 1;
    bool showGUI = false;

private:
    engine::Task TakeReadings();

    engine::Ref<ScreenText> label;
    float accum = 0;
    int frames = 0;
};

/// Shows the milliseconds of a frame and the frame rate, once in each real second.
class ShowFps : public engine::Component {
public:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    static constexpr double updateInterval = 1;

    engine::Ref<ScreenText> gui;
    double lastInterval = 0;
    int frames = 0;
};
