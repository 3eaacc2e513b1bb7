#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class UIGaragePage;

/// Fits the classic garage's stage, its carousels and the pool of light under them, to the screen's shape. The
/// interface spreads out on a screen wider than the one that the stage was set for, so the stage grows with it: its
/// cars keep their shares of the screen's width, filling the room between the arrows as they do on that screen, and
/// the car two places from the front still shrinks to nothing. The garage learns where the car in front now stands,
/// and what stands below the stage keeps clear of its front edge, which comes down the screen as the stage grows; on
/// screens up to that one it also stands under the car in front, which keeps a share of the width while the interface
/// keeps its distances.
class ShowroomFit : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShowroomFit>& type);

    void OnFrame() override;

    std::vector<engine::Ref<engine::SceneObject>> stage;  ///< All stand at one place, whose share of the width is kept.
    float designAspect = 16.0f / 9;                       ///< The widest screen on which the stage is drawn as set.
    std::vector<engine::Ref<engine::SceneObject>> below;  ///< Words and buttons under the stage's front edge.
    float frontDrop = 0;  ///< How far that edge comes down, in units of the interface, as the stage doubles.
    float belowAt = 0;    ///< Where the scene centred those below, across: they move by the stage's distance from it.

private:
    std::vector<engine::Vec3> setScales;  ///< As the scene set them.
    std::vector<engine::Vec3> setPlaces;  ///< Of those below, as the scene set them.
};
