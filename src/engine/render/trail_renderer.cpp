/*
 * Records where the object is drawn after each frame and turns those points into strips of
 * triangles. OnAfterFrame drops faded points from the front of the queue and adds or moves the
 * newest at its back; DrawLocal reads the queue and works out age, width and colour afresh. A
 * point that is not joined starts a new strip, so a pause in emitting leaves a gap.
 */
#include "engine/render/trail_renderer.h"

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/ramp.h"

namespace engine {
namespace {

/// After the scripts that move its object.
constexpr int kScriptOrder = 30000;

}  // namespace

ENGINE_TYPE(TrailRenderer);

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
    type.Base<Visual>()
        .ScriptOrder(kScriptOrder)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("lifetime", &TrailRenderer::lifetime)
        .Field("spacing", &TrailRenderer::spacing)
        .Field("widths", &TrailRenderer::widths)
        .Field("colors", &TrailRenderer::colors)
        .Field("blend", &TrailRenderer::blend)
        .Field("flat", &TrailRenderer::flat)
        .Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::OnAfterFrame() {
    const double now = Time().ExactNow();
    // The oldest point stays until its neighbour has faded too, or the tail would shorten in jumps.
    while (!points.empty() && now - points[std::min<std::size_t>(1, points.size() - 1)].time > lifetime) {
        points.pop_front();
    }
    // The exchange has to run before the return below, so that the first point after a pause is
    // not joined to the last one before it.
    const bool joined = std::exchange(wasEmitting, emitting) && !points.empty();
    if (!emitting) return;

    const std::size_t count = points.size();
    // With a spacing of 0.5, a last pair 0.3 apart loses its newer point to the one added below,
    // while a pair 0.6 apart stays and the strip grows. The first point of a strip is not joined
    // and so is kept.
    if (joined && count >= 2 && points.back().joined &&
        glm::distance(points[count - 1].position, points[count - 2].position) < spacing) {
        points.pop_back();
    }
    points.push_back({DrawnPosition(), Owner().Right(), now, joined});
}

void TrailRenderer::OnDisable() {
    Visual::OnDisable();
    Clear();
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds bounds{Owner().Position(), {}};
    for (const Point& point : points) bounds.Encapsulate(Vec3(point.position));
    bounds.extents += widths.empty() ? 1 : std::ranges::max(widths);
    return bounds;
}

void TrailRenderer::DrawLocal(DrawList& list) {
    const auto placeOf = [&](std::size_t index) { return Vec3(points[index].position - list.View().origin); };
    std::vector<FlatVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& point = points[i];
        // When older points have been dropped, the first may still be marked as joined; `i > 0`
        // keeps it from reaching for a neighbour that is gone.
        const bool joinsPrevious = i > 0 && point.joined, joinsNext = i + 1 < points.size() && points[i + 1].joined;
        const Vec3 along = placeOf(i + joinsNext) - placeOf(i - joinsPrevious);
        // The clamp is for the oldest point, which may outlast the lifetime, and the floor
        // prevents a division by zero.
        const float age = Clamp01(static_cast<float>(Time().ExactNow() - point.time) / std::max(lifetime, 1e-4f));
        const Vec3 across = flat ? point.across : Normalized(glm::cross(along, placeOf(i)));
        const Vec3 half = across * SampleRamp(widths, age, 1.0f) / 2.0f;
        const Color32 color = SampleRamp(colors, age, kWhite);

        const auto left = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({placeOf(i) - half, {age, 0}, color});
        vertices.push_back({placeOf(i) + half, {age, 1}, color});
        // Two triangles connect this pair of vertices to the previous one: with `left` at 4 they
        // are 2, 3, 4 and 4, 3, 5.
        if (joinsPrevious) indices.insert(indices.end(), {left - 2, left - 1, left, left, left - 1, left + 1});
    }
    // The vertices are already relative to the view's origin, so the object's transform that Draw
    // has set must not apply to them.
    list.SetRelativeTransform(Mat4(1));
    list.AddTriangles({.blend = blend, .fog = true, .material = SharedMaterial().Get()}, vertices, indices);
}

}  // namespace engine
