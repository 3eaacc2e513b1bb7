#pragma once

#include <filesystem>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "support/stage.h"
#include "support/test_paths.h"
#include "ui/core/ui_manager.h"

/// What the tests of the sprite UI share. Places are in the UI's units.
namespace test {

/// Adds the templates, clips and HUD of tests/ui/content.
inline void AddRig(Stage& stage) {
    std::filesystem::copy(SourceDir() / "tests/ui/content", stage.content.Path(),
                          std::filesystem::copy_options::recursive);
}

inline engine::Vec2 Pixels(engine::Vec2 place) {
    return UIManager::Instance()->UICamera()->WorldToScreen({place, 0});
}

inline void Press(Stage& stage, engine::Vec2 place) {
    engine::Input().QueueTouchDown(Pixels(place));
    stage.Frames();
}

inline void Lift(Stage& stage, engine::Vec2 place) {
    engine::Input().QueueTouchUp(Pixels(place));
    stage.Frames();
}

inline void Tap(Stage& stage, engine::Vec2 place) {
    Press(stage, place);
    Lift(stage, place);
}

/// Leaves the finger down.
inline void Drag(Stage& stage, engine::Vec2 from, engine::Vec2 to, int frames) {
    Press(stage, from);
    for (int i = 1; i <= frames; ++i) {
        engine::Input().QueueTouchMove(Pixels(engine::Lerp(from, to, static_cast<float>(i) / frames)));
        stage.Frames();
    }
}

}  // namespace test
