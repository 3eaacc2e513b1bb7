/*
 * Builds flat artwork as triangles: outlines cut out of a canvas mesh's surface, and text made of
 * strokes. A decal picks a view, takes the canvas faces turned towards it and lifts them, then
 * clips them by a depth range and by the sides of the outline's convex pieces. What is left is
 * fanned into painted triangles. The clipping relies on pieces that are convex and turn from +x
 * towards +y, which ConvexPieces sees to. Text needs no canvas: its characters are looked up in a
 * stroke table and drawn as quads in the plane z = 0.
 */
#include "model/decals.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <ranges>

namespace bake {
namespace {

/// Enough to keep a decal clear of its surface in the depth buffer as far as it can be seen.
constexpr float kLiftPerLayer = 0.008f;
/// Faces that are nearly edge-on to the projection take no decal.
constexpr float kDefaultFacing = 0.25f;
// Used only to find the directions for lifting. A right-angled edge lies within it, so both of its
// faces are treated as one surface there.
constexpr float kWidestCreaseDegrees = 100;
// Bounds the division in LiftedFaces: a corner moves by at most lift / 0.5, twice the lift,
// however sharp the edge.
constexpr float kSteepestLean = 0.5f;  ///< As a cosine.

/// Which coordinates an outline is drawn in, and the way that the faces under it look.
struct View {
    std::string_view name;
    // Indices into a vec3, where 0 is x, 1 is y and 2 is z. `along` is the axis of projection,
    // which Flatten drops.
    int across, up, along;
    float sign;

    // The sign plays no part, so opposite views share their coordinates: an outline drawn at x = 1
    // for "front" also lands at x = 1 for "back".
    vec2 Flatten(vec3 position) const { return {position[across], position[up]}; }
};

constexpr View kViews[] = {{"front", 0, 1, 2, 1}, {"back", 0, 1, 2, -1}, {"right", 2, 1, 0, 1},
                           {"left", 2, 1, 0, -1}, {"top", 0, 2, 1, 1},   {"below", 0, 2, 1, -1}};

const View& ViewOf(const ShapeCall& call) {
    const Value* from = call.Option("from");
    const auto view = std::ranges::find(kViews, from ? from->word : "", &View::name);
    // Fail must not come back, since the next line dereferences the iterator.
    if (view == std::end(kViews)) call.entry.Fail("a decal needs 'from': front, back, left, right, top or below");
    return *view;
}

/// Keeps the part of a convex polygon where `inside` is not negative.
void Clip(std::vector<Vertex>& polygon, const std::function<float(vec3)>& inside) {
    // Walks the sides once, as in Sutherland-Hodgman clipping: a corner inside is kept, and a side
    // that crosses the border adds the crossing point. Corners stay in order, so the polygon keeps
    // its facing. A polygon wholly outside comes out empty, and an empty one stays so, which lets
    // clips follow one another unchecked.
    std::vector<Vertex> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % polygon.size()];
        const float depthA = inside(a.position), depthB = inside(b.position);
        if (depthA >= 0) kept.push_back(a);
        if ((depthA < 0) != (depthB < 0)) {
            // With depths 3 and -1, t is 3 / 4, so the cut lies three quarters of the way from a
            // to b. The depths lie on different sides here, so the divisor is not zero.
            const float t = depthA / (depthA - depthB);
            // A mixed normal can be shorter than one unit, and the paint is not carried over;
            // AddPainted sets both.
            kept.push_back({glm::mix(a.position, b.position, t), glm::mix(a.normal, b.normal, t)});
        }
    }
    polygon = std::move(kept);
}

// Twice the signed area of the triangle: positive when the point is left of the line, zero when on
// it. From (0,0) to (2,0), the point (1,3) gives 2 * 3 = 6.
float LeftOf(vec2 from, vec2 to, vec2 point) {
    return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
}

/// The outline whole when it is convex, or else in triangles; all turning from +x towards +y.
std::vector<Outline> ConvexPieces(Outline outline) {
    if (SignedArea(outline) < 0) std::ranges::reverse(outline);
    const std::size_t count = outline.size();
    bool isConvex = true;
    for (std::size_t i = 0; i < count; ++i) {
        // Corners in a straight line give 0 and still count as convex.
        isConvex &= LeftOf(outline[i], outline[(i + 1) % count], outline[(i + 2) % count]) >= 0;
    }
    // A concave outline cannot be clipped against whole: a side cuts along its endless line, and
    // would take away parts that belong to the outline.
    if (isConvex) return {outline};
    std::vector<Outline> pieces;
    for (const auto [a, b, c] : Triangulate(outline)) pieces.push_back({outline[a], outline[b], outline[c]});
    return pieces;
}

/// The canvas's faces that look the view's way, raised off it. Faces that meet rise together, so no crease opens.
std::vector<Triangle> LiftedFaces(const Mesh& canvas, const View& view, float facing, float lift) {
    // Smoothed only to give directions; the faces returned keep the canvas's own normals. Both
    // lists are read by the same index, so Smooth has to leave the triangles in their order.
    Mesh rounded{.triangles = canvas.triangles};
    rounded.Smooth(kWidestCreaseDegrees);
    std::vector<Triangle> faces;
    for (std::size_t i = 0; i < canvas.triangles.size(); ++i) {
        Triangle face = canvas.triangles[i];
        // The product is the cosine of the angle between the face and the view. At the default of
        // 0.25, faces turned more than about 75 degrees away are dropped.
        if (FaceNormal(face)[view.along] * view.sign < facing) continue;
        for (int corner = 0; corner < 3; ++corner) {
            // A blunt corner's shared normal leans away from each face, and must reach further to clear it.
            const vec3 outwards = rounded.triangles[i][corner].normal;
            // Where the shared normal stands at 45 degrees to both faces, the lean is about 0.71
            // and the corner moves 1.41 times the lift, which raises it by exactly one lift above
            // either face.
            const float lean = std::max(kSteepestLean, glm::dot(outwards, face[corner].normal));
            face[corner].position += outwards * lift / lean;
        }
        faces.push_back(face);
    }
    return faces;
}

// Fans the polygon out from its first corner, so five corners give three triangles. This holds
// only for convex polygons, which clipping a triangle yields. Fewer than three corners add
// nothing.
void AddPainted(Mesh& mesh, std::vector<Vertex> polygon, const Paint& paint) {
    for (Vertex& vertex : polygon) {
        vertex.normal = glm::normalize(vertex.normal);
        vertex.paint = paint;
    }
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        const Triangle triangle{polygon[0], polygon[i - 1], polygon[i]};
        // Clipping can leave slivers without area, which have no direction to face.
        if (FaceNormal(triangle) != vec3(0)) mesh.triangles.push_back(triangle);
    }
}

// A glyph is its character, then strokes through the points of a grid 4 wide and 6 high, each written as two digits.
constexpr std::string_view kGlyphs[] = {"A0004264440 0242",
                                        "B00063645443303 3342413000",
                                        "C4536160501103041",
                                        "D00062644422000",
                                        "E46060040 0333",
                                        "F460600 0333",
                                        "G45361605011030414323",
                                        "H0006 4046 0343",
                                        "I2026 1030 1636",
                                        "J4641301001",
                                        "K0006 460340",
                                        "L060040",
                                        "M0006234640",
                                        "N00064046",
                                        "O100105163645413010",
                                        "P00063645443303",
                                        "Q100105163645413010 2240",
                                        "R00063645443303 2340",
                                        "S453616050413334241301001",
                                        "T0646 2620",
                                        "U060110304146",
                                        "V062046",
                                        "W0610243046",
                                        "X0046 0640",
                                        "Y062346 2320",
                                        "Z06460040",
                                        "0100105163645413010",
                                        "1152620 1030",
                                        "205163645440040",
                                        "30516364544334241301001 2333",
                                        "430360242",
                                        "5460604344341301001",
                                        "636160501103041423303",
                                        "7064610",
                                        "813040516364544331302011030414233",
                                        "910304145361605041343",
                                        "-1333",
                                        "+0343 2125",
                                        "!2622 2120",
                                        ".2120",
                                        " "};
constexpr float kGlyphHeight = 6;
constexpr float kGlyphWidth = 4;
// In grid units, like the two above: it leaves a gap of 2 between glyphs.
constexpr float kGlyphAdvance = 6;

// The two ends must differ, or there is no direction to normalise. The quad's corners run
// clockwise as seen from +z, which makes it face -z.
void AddStroke(Mesh& mesh, vec2 from, vec2 to, float halfWidth, const Paint& paint) {
    const vec2 along = glm::normalize(to - from) * halfWidth;
    const vec2 left(-along.y, along.x);
    // Square ends fill the corners; slanted ones are kept short, or they would stick out of them.
    const vec2 overshoot = along * (from.x == to.x || from.y == to.y ? 0.8f : 0.4f);
    from -= overshoot;
    to += overshoot;
    mesh.AddPolygon(std::array{vec3(from - left, 0), vec3(from + left, 0), vec3(to + left, 0), vec3(to - left, 0)},
                    paint);
}

}  // namespace

Mesh BuildDecal(const ShapeCall& call) {
    if (!call.scope.canvas) call.entry.Fail("a decal belongs in another shape's 'decals'");
    const View& view = ViewOf(call);
    // The default range is so wide that it sets no practical limit. A narrower one keeps the decal
    // off other faces that look the same way but lie nearer or further.
    const vec2 within = call.Vec2("within", {-1e6f, 1e6f});
    // Layer 2 sits 0.016 above the canvas, clear of layer 1 at 0.008.
    const float lift = kLiftPerLayer * call.Number("layer", 1);
    const float facing = call.Number("facing", kDefaultFacing);
    const std::vector<Triangle> faces = LiftedFaces(*call.scope.canvas, view, facing, lift);

    Mesh mesh;
    for (const Outline& piece : ConvexPieces(call.ArgumentOutline())) {
        for (const Triangle& triangle : faces) {
            std::vector<Vertex> polygon(triangle.begin(), triangle.end());
            // These depths are those of the lifted corners, so a limit close to the surface has to
            // leave room for the lift.
            Clip(polygon, [&](vec3 point) { return point[view.along] - within.x; });
            Clip(polygon, [&](vec3 point) { return within.y - point[view.along]; });
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const vec2 from = piece[i], to = piece[(i + 1) % piece.size()];
                // The test is made on flattened points but the cut in space, so the result keeps
                // the slope of the face.
                Clip(polygon, [&](vec3 point) { return LeftOf(from, to, view.Flatten(point)); });
            }
            AddPainted(mesh, std::move(polygon), call.scope.paint);
        }
    }
    return mesh;
}

Mesh BuildText(const ShapeCall& call) {
    const std::string text = call.scope.Word(call.argument);
    const float unit = call.Number("height", 1) / kGlyphHeight;
    // The weight is a stroke's width in grid units: 1.2 at height 1 is 0.2 wide, so half is 0.1.
    const float halfWidth = call.Number("weight", 1.2f) * unit / 2;
    // Three letters span 2 * 6 + 4 = 16 grid units, so the first starts at x = -8. Subtracting
    // 1.0f rather than 1 keeps an empty text's unsigned size from wrapping round.
    vec2 corner(-((text.size() - 1.0f) * kGlyphAdvance + kGlyphWidth) / 2, -kGlyphHeight / 2);

    Mesh mesh;
    for (const char character : text) {
        // The match is exact, so a lower-case letter fails.
        const auto glyph = std::ranges::find(kGlyphs, character, [](std::string_view each) { return each[0]; });
        if (glyph == std::end(kGlyphs)) call.argument.Fail(fmt::format("there is no letter '{}'", character));
        for (const auto stroke : std::views::split(glyph->substr(1), ' ')) {
            const auto point = [&](std::size_t i) {
                // The corner is still in grid units, so scaling comes last.
                return (corner + vec2(stroke[i] - '0', stroke[i + 1] - '0')) * unit;
            };
            // Each point is joined to the one before: "0646" is a single line from (0,6) to (4,6).
            for (std::size_t i = 2; i + 1 < stroke.size(); i += 2) {
                AddStroke(mesh, point(i - 2), point(i), halfWidth, call.scope.paint);
            }
        }
        corner.x += kGlyphAdvance;
    }
    return mesh;
}

}  // namespace bake
