#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class UIGaragePage;

/// Fits the classic garage's stage, its carousels and the pool of light under them, to the screen's shape. The
/// interface spreads out on a screen wider than the one that the stage was set for, so the stage grows with it: its
/// cars keep their shares of the screen's width, filling the room between the arrows as they do on that screen, and
/// the car two places from the front still shrinks to nothing. The garage learns where the car in front now stands.
class ShowroomFit : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShowroomFit>& type);

    void OnFrame() override;

    std::vector<engine::Ref<engine::SceneObject>> stage;  ///< All stand at one place, whose share of the width is kept.
    float designAspect = 16.0f / 9;                       ///< The widest screen on which the stage is drawn as set.

private:
    std::vector<engine::Vec3> setScales;  ///< As the scene set them.
};
