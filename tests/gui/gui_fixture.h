/*
 * Loads a small interface from text, plays touches on it and reads back what they did. Show has to
 * come first, as it sets the screen size that the conversion between units and pixels relies on.
 * Each touch then runs the stage, so its effect can be read at once by object name.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/label.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "support/stage.h"

/// A canvas of 800 x 600 units at two pixels a unit. Places are in units from its middle.
class OnGui : public testing::Test {
protected:
    void Show(std::string_view children) {
        engine::Screen().width = 1600;
        engine::Screen().height = 1200;
        stage.Load(fmt::format("- name: Canvas\n  Canvas: {{referenceSize: [800, 600]}}\n  children:\n{}", children));
        stage.Frames(2);
    }
    void Press(engine::Vec2 place) {
        engine::Input().QueueTouchDown(Pixels(place));
        stage.Frames();
    }
    void MoveTo(engine::Vec2 place) {
        engine::Input().QueueTouchMove(Pixels(place));
        stage.Frames();
    }
    void Release() {
        // The finger lifts where it last was, so a release adds no drag of its own.
        engine::Input().QueueTouchUp(engine::Input().PointerPosition());
        stage.Frames();
    }
    void Tap(engine::Vec2 place) {
        Press(place);
        Release();
    }
    engine::UiRect& RectOf(std::string_view name) { return stage.Get<engine::UiRect>(name); }
    engine::Vec2 PlaceOf(std::string_view name) {
        return (engine::Vec2(stage.Object(name).Position()) - Pixels({})) / 2.0f;
    }
    std::string TextOf(std::string_view name) { return stage.Get<engine::TextGraphic>(name).Text(); }
    // The middle is pixel (800, 600), so {-80, 0} becomes (640, 600). PlaceOf undoes the same
    // step.
    static engine::Vec2 Pixels(engine::Vec2 place) { return place * 2.0f + engine::Vec2(800, 600); }

    test::Stage stage;
};
