#pragma once

#include <string>

#include "engine/render/bitmap.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Camera;
class TextMesh;
}  // namespace engine

namespace drive {

/// Photographs one model, template or sprite at a time, on a plain floor with the sun over the left shoulder.
class Studio {
public:
    /// Degrees. A yaw of 0 looks from behind, along +z, and a positive pitch looks down.
    struct Angle {
        float yaw = 0, pitch = 0;
    };

    /// Needs a booted application.
    Studio();

    /// Puts up a copy with only what can be seen, so that no script runs, and plays its particles for `seconds`.
    void Show(const std::string& address, float seconds);
    engine::Vec3 SubjectSize() const { return bounds.Size(); }
    engine::Bitmap Photograph(glm::ivec2 size, Angle angle, const std::string& captionText);

private:
    void Aim(Angle angle);

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::TextMesh> caption;
    engine::Ref<engine::SceneObject> floor, subject;
    engine::Bounds bounds;
    bool flat = false;  ///< Shown square on, whatever the angle.
};

}  // namespace drive
