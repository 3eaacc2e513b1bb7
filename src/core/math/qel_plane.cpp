/*
 * Normalises planes and clips polygons against them, one plane after another. Each corner starts
 * as a vertex with its whole weight on one index, and every pass hands its surviving polygon to
 * the next. Positions are sampled from the weights when distances are needed, so the result still
 * refers to the caller's vertices.
 */
#include "core/math/qel_plane.h"

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace Qel::Math {

void QelPlane::Normalize() {
    const float length = normal.Normalize();
    // Scaled along with the normal to keep the plane in place: (0, 0, 2) with -6 becomes (0, 0, 1)
    // with -3.
    if (length >= QelMath::Epsilon) distance /= length;
}

std::string QelPlane::ToString() const {
    using engine::FormatNumber;
    return fmt::format("( {}, {}, {}, {})", FormatNumber(normal.x), FormatNumber(normal.y), FormatNumber(normal.z),
                       FormatNumber(distance));
}

namespace QelClip {
namespace {

std::vector<Vertex> ClipAgainst(const QelPlane& plane, const std::vector<Vertex>& polygon,
                                std::span<const QelVector3> positions) {
    std::vector<float> distances;
    for (const Vertex& vertex : polygon) distances.push_back(plane.GetDistanceToPoint(vertex.Sample(positions)));

    std::vector<Vertex> kept;
    for (std::size_t from = 0; from < polygon.size(); ++from) {
        const std::size_t to = (from + 1) % polygon.size();
        // A corner exactly on the plane counts as inside.
        const bool fromInside = distances[from] >= 0, toInside = distances[to] >= 0;
        if (fromInside) kept.push_back(polygon[from]);
        if (fromInside == toInside) continue;
        // The signs differ here, so the divisor is not zero. Distances of 3 and -1 cut the edge at
        // 3 / 4 of its length.
        kept.push_back(Vertex::Merge(polygon[from], polygon[to], distances[from] / (distances[from] - distances[to])));
    }
    return kept;
}

}  // namespace

Vertex Vertex::Merge(const Vertex& p, const Vertex& q, float ratio) {
    Vertex merged = p;
    // Shrinking p's weights by what q's receive keeps the sum at 1. An index that both hold is
    // listed twice.
    for (float& weight : merged.ratios) weight *= 1 - ratio;
    merged.vertexIndices.insert(merged.vertexIndices.end(), q.vertexIndices.begin(), q.vertexIndices.end());
    for (const float weight : q.ratios) merged.ratios.push_back(weight * ratio);
    return merged;
}

bool ClipPolygon(std::span<const QelVector3> vertices, std::span<const QelPlane> clipPlanes,
                 std::vector<Vertex>& output) {
    return ClipPolygon(vertices, clipPlanes, output, 0, static_cast<int>(vertices.size()));
}

bool ClipPolygon(std::span<const QelVector3> vertices, std::span<const QelPlane> clipPlanes,
                 std::vector<Vertex>& output, int offset, int count) {
    // Subtracting the offset avoids the overflow that offset + count could cause.
    if (offset < 0 || count < 0 || count > std::ssize(vertices) - offset) {
        engine::Fail("Cannot clip {} vertices from index {} of {}", count, offset, vertices.size());
    }
    std::vector<Vertex> polygon;
    for (int i = 0; i < count; ++i) polygon.emplace_back(offset + i);
    // Once empty, the polygon stays empty through the remaining planes.
    for (const QelPlane& plane : clipPlanes) polygon = ClipAgainst(plane, polygon, vertices);
    output.insert(output.end(), polygon.begin(), polygon.end());
    return !polygon.empty();
}

}  // namespace QelClip
}  // namespace Qel::Math
