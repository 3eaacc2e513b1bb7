#pragma once

#include <deque>

#include "engine/render/draw_list.h"
#include "engine/render/visual.h"

namespace engine {

/// A ribbon through the places where its object has lately been. Disabling clears it.
class TrailRenderer : public Visual {
public:
    static void Describe(TypeBuilder<TrailRenderer>& type);
    void OnAfterFrame() override;
    void OnDisable() override;
    Bounds LocalBounds() const override { return {}; }
    Bounds WorldBounds() const override;

    /// Call it after a teleport.
    void Clear() { points.clear(); }
    int PointCount() const { return static_cast<int>(points.size()); }

    bool emitting = true;
    float lifetime = 0.4f;               ///< Seconds.
    float spacing = 0.5f;                ///< The least distance between its points.
    std::vector<float> widths{0.3f, 0};  ///< Spread evenly from new to old, as are the colours.
    std::vector<Color> colors{kWhite, kWhite.WithAlpha(0)};
    Blend blend = Blend::Alpha;
    bool flat = false;  ///< Lies along its object's x, as a tyre mark does, instead of facing the camera.

protected:
    void DrawLocal(DrawList& list) override;

private:
    struct Point {
        glm::dvec3 position;
        Vec3 across;
        double time = 0;
        bool joined = false;  ///< To the point before it.
    };

    std::deque<Point> points;  ///< The oldest first; the last one follows the object.
    bool wasEmitting = false;
};

}  // namespace engine
