/*
 * Looks a shape's name up in a fixed table and lets the builder found there turn one recipe entry
 * into a mesh. The solids are made as a series of point rings: Skin stretches quads between
 * neighbouring rings, and Solid also closes the two ends. Turned shapes such as the torus and the
 * lathe get their rings from Revolve and stay uncapped. Rings must have equal point counts and
 * turn about the way they advance, or the surface faces inwards. Input that a builder rejects ends
 * in Value::Fail, which throws.
 */
#include "model/shapes.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "model/decals.h"

namespace bake {
namespace {

constexpr int kDefaultSides = 8;
constexpr int kArchSteps = 6;

using Ring = std::vector<vec3>;
/// The paint of the quad between two rings (`span`) and two of their points (`edge`).
using QuadPainter = std::function<Paint(std::size_t span, std::size_t edge)>;

vec2 OnCircle(float turns) {
    return {std::cos(turns * glm::two_pi<float>()), std::sin(turns * glm::two_pi<float>())};
}

/// Points on an ellipse, placed so that it has a flat side at the bottom.
Outline Ellipse(vec2 centre, vec2 radii, int sides) {
    Outline outline;
    // The half step puts the lowest edge between the last point and the first. With 4 sides the
    // turns are -0.125, 0.125, 0.375 and 0.625, from lower right counterclockwise to lower left.
    // Points i and sides - 1 - i mirror each other, which RaiseFloor and a loft's bands depend on.
    for (int i = 0; i < sides; ++i) outline.push_back(centre + radii * OnCircle((i + 0.5f) / sides - 0.25f));
    return outline;
}

/// Fills a flat ring, convex or not, facing the way that it turns.
void AddFace(Mesh& mesh, const Ring& ring, const Paint& paint) {
    // Summed over the fan, the cross products of reflex corners cancel out, so the normal is right
    // for concave rings too.
    vec3 normal(0);
    for (std::size_t i = 2; i < ring.size(); ++i) normal += glm::cross(ring[i - 1] - ring[0], ring[i] - ring[0]);
    normal = glm::abs(normal);
    // Drops the axis that the face looks along most, so that the flattened outline can't collapse
    // into a line. A normal of (0, 4, 0) gives 1, and the outline is taken from z and x.
    const int along = normal.x > std::max(normal.y, normal.z) ? 0 : normal.y > normal.z ? 1 : 2;
    Outline outline;
    for (const vec3& point : ring) outline.emplace_back(point[(along + 1) % 3], point[(along + 2) % 3]);
    for (const auto [a, b, c] : Triangulate(outline)) mesh.AddPolygon(std::array{ring[a], ring[b], ring[c]}, paint);
}

/// Stretches quads from each ring to the next. They face outwards when the rings turn about the way they advance.
Mesh Skin(const std::vector<Ring>& rings, const QuadPainter& painter, bool isClosed = true) {
    Mesh mesh;
    // The first ring's count is used to index all the others, so there must be at least one ring
    // and none may be shorter.
    const std::size_t count = rings[0].size();
    for (std::size_t span = 0; span + 1 < rings.size(); ++span) {
        for (std::size_t edge = 0; edge < (isClosed ? count : count - 1); ++edge) {
            const std::size_t next = (edge + 1) % count;
            std::array quad{rings[span][edge], rings[span][next], rings[span + 1][next], rings[span + 1][edge]};
            // A twisted quad must fold the same way as its mirror image.
            if (edge >= count / 2) std::ranges::rotate(quad, quad.begin() + 1);
            mesh.AddPolygon(quad, painter(span, edge));
        }
    }
    return mesh;
}

/// A skin with both ends closed, unless the shape says `open`.
Mesh Solid(const ShapeCall& call, const std::vector<Ring>& rings, const QuadPainter& painter = {}) {
    Mesh mesh = Skin(
        rings, painter ? painter : [&](std::size_t, std::size_t) { return call.scope.paint; });
    // A face looks the way its ring turns, so the first ring is reversed to make its cap look away
    // from the last. Caps take the shape's own paint, whatever the painter says.
    if (call.Number("open", 0) == 0) {
        AddFace(mesh, Ring(rings.front().rbegin(), rings.front().rend()), call.scope.paint);
        AddFace(mesh, rings.back(), call.scope.paint);
    }
    return mesh;
}

char AxisOf(const ShapeCall& call, char fallback) {
    const Value* axis = call.Option("axis");
    if (!axis) return fallback;
    if (axis->word != "x" && axis->word != "y" && axis->word != "z") axis->Fail("an axis is x, y or z");
    return axis->word[0];
}

glm::mat4 Basis(vec3 x, vec3 y, vec3 z) {
    return glm::mat4(glm::mat3(x, y, z));
}

/// Lays a shape that was built about y along the axis that it asks for.
Mesh AlongAxis(const ShapeCall& call, Mesh mesh) {
    const char axis = AxisOf(call, 'y');
    // Both matrices are rotations, not mirror images, so faces keep their outward side. Each
    // carries +z to +y; the one for z has to negate x to remain a rotation.
    if (axis == 'x') mesh.Transform(Basis({0, 0, 1}, {1, 0, 0}, {0, 1, 0}));
    if (axis == 'z') mesh.Transform(Basis({-1, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    return mesh;
}

/// Rings about y from a profile of [radius, y] points, going round `arc` degrees.
std::vector<Ring> Revolve(const Outline& profile, int sides, float arcDegrees = 360) {
    const bool isWhole = arcDegrees >= 360;
    std::vector<Ring> rings;
    for (const vec2& point : profile) {
        Ring& ring = rings.emplace_back();
        for (int i = 0; i < (isWhole ? sides : sides + 1); ++i) {
            // Part of a turn is centred on +z, which `axis` x and z make the top.
            const float turns = isWhole ? (i + 0.5f) / sides : (1.0f * i / sides - 0.5f) * arcDegrees / 360;
            // Zero turns lies on +z and a quarter turn on +x, so a rising profile faces outwards.
            // A whole turn leaves joining the ends to Skin; an arc of 180 with 8 sides has 9
            // points, from -0.25 to 0.25 turns.
            const vec2 around = OnCircle(turns) * point.x;
            ring.emplace_back(around.y, point.y, around.x);
        }
    }
    return rings;
}

Mesh Turned(const ShapeCall& call, const Outline& profile, const std::vector<Paint>& paints = {}) {
    // No caps are added: a profile closes itself by reaching radius 0 or returning to its start.
    // `paints` is empty or covers each span, where span i joins profile points i and i + 1.
    const float arc = call.Number("arc", 360);
    const auto painter = [&](std::size_t span, std::size_t) {
        return paints.empty() ? call.scope.paint : paints[span];
    };
    return AlongAxis(call, Skin(Revolve(profile, call.Sides(kDefaultSides), arc), painter, arc >= 360));
}

Ring BoxRing(vec2 half, float y, float chamfer) {
    // The points run from +z towards +x, as in Revolve. Without a chamfer they coincide in pairs,
    // but there are still eight, so that Skin can join square rings to chamfered ones.
    const vec2 inner = half - chamfer;
    return {{inner.x, y, half.y},   {half.x, y, inner.y},   {half.x, y, -inner.y}, {inner.x, y, -half.y},
            {-inner.x, y, -half.y}, {-half.x, y, -inner.y}, {-half.x, y, inner.y}, {-inner.x, y, half.y}};
}

Mesh BuildBox(const ShapeCall& call) {
    const vec3 half = call.scope.Vec3(call.argument) / 2.0f;
    const float smallest = std::min({half.x, half.y, half.z});
    if (smallest <= 0) call.argument.Fail("a box's sizes must be positive");
    // A bevel beyond the smallest half size would push the inset rings past the box's middle.
    const float bevel = std::clamp(call.Number("bevel", 0), 0.0f, smallest);
    const vec2 taper = call.Vec2("taper", vec2(1));
    const vec2 lean = call.Vec2("lean", vec2(0));

    const vec2 plan(half.x, half.z);
    // The end rings are square and drawn in by the bevel, the middle two are full size with cut
    // corners, so the spans between them form the bevels.
    std::vector<Ring> rings{BoxRing(plan - bevel, -half.y, 0), BoxRing(plan, bevel - half.y, bevel),
                            BoxRing(plan, half.y - bevel, bevel), BoxRing(plan - bevel, half.y, 0)};
    for (Ring& ring : rings) {
        for (vec3& point : ring) {
            // `rise` goes from 0 at the bottom to 1 at the top. A box [2, 1, 4] with taper [0.5,
            // 1] and lean [0, 0.2] moves its unbevelled top corner (1, 0.5, 2) to x = 1 * 0.5 =
            // 0.5 and z = 2 * 1 + 0.2 = 2.2; the bottom stays put.
            const float rise = (point.y / half.y + 1) / 2;
            const vec2 moved = vec2(point.x, point.z) * glm::mix(vec2(1), taper, rise) + lean * rise;
            point = {moved.x, point.y, moved.y};
        }
    }
    return Solid(call, rings);
}

Mesh Frustum(const ShapeCall& call, float bottomRadius, float topRadius, float height) {
    const float bevel = call.Number("bevel", 0);
    const float top = height / 2;
    // The bevel takes the same amount off the radius and the height at each end. It is used as
    // given, and one larger than a radius would carry the profile across the axis.
    const Outline profile{
        {bottomRadius - bevel, -top}, {bottomRadius, bevel - top}, {topRadius, top - bevel}, {topRadius - bevel, top}};
    return AlongAxis(call, Solid(call, Revolve(profile, call.Sides(kDefaultSides))));
}

Mesh BuildCylinder(const ShapeCall& call) {
    const std::vector<float> sizes = call.scope.Numbers(call.argument, 2, 3);
    // Two sizes are radius and height, three are bottom radius, top radius and height: [1, 3] is
    // straight, [1, 0.5, 3] narrows to 0.5.
    return Frustum(call, sizes[0], sizes[sizes.size() - 2], sizes.back());
}

Mesh BuildCone(const ShapeCall& call) {
    const vec2 sizes = call.scope.Vec2(call.argument);
    return Frustum(call, sizes.x, 0, sizes.y);
}

/// A ball from `fromTurns` of latitude up to its pole.
Mesh Globe(const ShapeCall& call, float fromTurns) {
    // Latitude is divided as finely as the way round. With 8 sides a sphere gets 4 steps, its
    // rings at -90, -45, 0, 45 and 90 degrees, and a dome gets 2.
    const int steps = std::max(2, static_cast<int>(call.Sides(kDefaultSides) * (0.25f - fromTurns)));
    Outline profile;
    for (int i = 0; i < steps; ++i) profile.push_back(OnCircle(glm::mix(fromTurns, 0.25f, 1.0f * i / steps)));
    // The poles get a radius of exactly 0, because the cosine of a quarter turn rounds to slightly
    // more or less and would leave a pinhole.
    profile.emplace_back(0, 1);
    if (fromTurns < 0) profile.front().x = 0;
    Mesh mesh = Turned(call, profile);
    const vec3 radii = call.scope.Vec3(call.argument);
    if (std::min({radii.x, radii.y, radii.z}) <= 0) call.argument.Fail("radii must be positive");
    // Scaling comes after Turned has laid the ball along its axis, so the radii belong to the
    // final x, y and z.
    mesh.Transform(Basis({radii.x, 0, 0}, {0, radii.y, 0}, {0, 0, radii.z}));
    return mesh;
}

Mesh BuildTorus(const ShapeCall& call) {
    const vec2 radii = call.scope.Vec2(call.argument);
    const Value* ribs = call.Option("ribs");
    Outline profile = Ellipse({radii.x, 0}, vec2(radii.y), ribs ? call.scope.Count(*ribs, 3) : 6);
    // Repeating the first point adds the span that closes the section. The ellipse climbs its
    // outer side first, which makes the surface face outwards.
    profile.push_back(profile.front());
    return Turned(call, profile);
}

Mesh BuildLathe(const ShapeCall& call) {
    Outline profile;
    std::vector<Paint> paints;
    Paint paint = call.scope.paint;
    for (const Value& point : call.scope.List(call.argument, 2)) {
        const std::vector<Value>& fields = call.scope.List(point, 2);
        profile.push_back({call.scope.Number(fields[0]), call.scope.Number(fields[1])});
        // A colour paints the span that starts at its point and those after it, until another
        // point brings its own.
        if (fields.size() > 2) paint = call.scope.Color(fields[2]);
        paints.push_back(paint);
    }
    return Turned(call, profile, paints);
}

/// An outline that turns from +x towards +y, at a depth, with its edges moved inwards.
Ring InsetRing(const Outline& outline, float z, float inset) {
    // A quarter turn to the left is inwards for this winding. A repeated point makes an edge of no
    // length, which can't be normalized and so adds nothing.
    const auto inwards = [](vec2 edge) { return edge == vec2(0) ? edge : glm::normalize(vec2(-edge.y, edge.x)); };
    Ring ring;
    const std::size_t count = outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        const vec2 before = inwards(outline[i] - outline[(i + count - 1) % count]);
        const vec2 after = inwards(outline[(i + 1) % count] - outline[i]);
        // Dividing by 1 + dot moves both edges in by exactly `inset`: normals (0, 1) and (-1, 0)
        // give the mitre (-1, 1). At sharp corners 0.25 takes over, and no point moves further
        // than about 2.83 times the inset.
        const vec2 mitre = (before + after) / std::max(0.25f, 1 + glm::dot(before, after));
        ring.emplace_back(outline[i] + mitre * inset, z);
    }
    return ring;
}

Mesh BuildExtrusion(const ShapeCall& call) {
    Outline outline = call.ArgumentOutline();
    // A clockwise outline would make InsetRing move edges outwards and Skin face inwards.
    if (SignedArea(outline) < 0) std::ranges::reverse(outline);
    const float half = call.Number("depth", 1) / 2;
    const float bevel = std::min(call.Number("bevel", 0), half);
    Mesh mesh = Solid(call, {InsetRing(outline, -half, bevel), InsetRing(outline, bevel - half, 0),
                             InsetRing(outline, half - bevel, 0), InsetRing(outline, half, bevel)});
    const char axis = AxisOf(call, 'z');
    if (axis == 'x') mesh.Transform(Basis({0, 0, 1}, {0, 1, 0}, {1, 0, 0}));
    if (axis == 'y') mesh.Transform(Basis({1, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    return mesh;
}

/// The right half of a section's outline from the bottom up: its own points, or the loft's `profile` stretched to fit.
Outline HalfOutline(const ShapeCall& call, const Value& section, std::span<const float> numbers) {
    Outline half;
    if (const Value* profile = call.Option("profile")) {
        if (numbers.size() != 3) section.Fail("with a profile, a section is z, half the width, bottom and top");
        for (const Value& point : call.scope.List(*profile, 2)) {
            // A profile point is in units of the section, with y from 0 at the bottom to 1 at the
            // top. Numbers 0.8, 0.2 and 1.2 turn [1, 0.5] into (0.8, 0.7).
            const vec2 unit = call.scope.Vec2(point);
            half.emplace_back(unit.x * numbers[0], glm::mix(numbers[1], numbers[2], unit.y));
        }
    } else {
        if (numbers.size() % 2 != 0) section.Fail("a section is z and then pairs of x and y");
        for (std::size_t i = 0; i < numbers.size(); i += 2) half.emplace_back(numbers[i], numbers[i + 1]);
    }
    return half;
}

Ring LoftSection(const ShapeCall& call, const Value& section) {
    const std::vector<float> numbers = call.scope.Numbers(section, 4, 99);
    Outline outline;
    if (numbers.size() == 4 && !call.Option("profile")) {
        // Four numbers without a profile are z, width, height and the y of the centre.
        outline = Ellipse({0, numbers[3]}, vec2(numbers[1], numbers[2]) / 2.0f, call.Sides(kDefaultSides));
    } else {
        outline = HalfOutline(call, section, std::span(numbers).subspan(1));
        // Adds the left side from the top down, so that points i and size - 1 - i are a mirrored
        // pair, as in an ellipse. The index starts at the old size, so added points are not
        // mirrored again.
        for (std::size_t i = outline.size(); i-- > 0;) outline.push_back(outline[i] * vec2(-1, 1));
    }
    Ring ring;
    for (const vec2& point : outline) ring.emplace_back(point, numbers[0]);
    return ring;
}

void InsertSection(std::vector<Ring>& rings, float z) {
    const auto after = std::ranges::find_if(rings, [&](const Ring& ring) { return ring[0].z >= z; });
    // A position outside the loft adds nothing, so an arch may run over its end.
    if (after == rings.begin() || after == rings.end()) return;
    Ring ring = *(after - 1);
    // Rings are in rising z, so the one before lies strictly below `z` and the divisor is
    // positive. Between rings at 0 and 4, a `z` of 1 gives t = 0.25.
    const float t = (z - ring[0].z) / ((*after)[0].z - ring[0].z);
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = glm::mix(ring[i], (*after)[i], t);
    rings.insert(after, std::move(ring));
}

/// Slides the points of a symmetrical ring that lie below `floor` up along its sides.
void RaiseFloor(Ring& ring, float floor) {
    const std::size_t half = ring.size() / 2;
    std::size_t above = 0;
    while (above + 1 < half && ring[above].y < floor) ++above;
    if (above == 0) return;
    const vec3 low = ring[above - 1], high = ring[above];
    // For heights 0, 0.2 and 1 and a floor of 0.6, `above` is 2 and the cut is halfway between the
    // last two points. If the whole side is too low, the cut is its topmost point. Points are
    // moved, not removed, to keep the ring's count.
    const vec3 cut = high.y > floor ? glm::mix(low, high, (floor - low.y) / (high.y - low.y)) : high;
    for (std::size_t i = 0; i < above; ++i) {
        ring[i] = cut;
        ring[ring.size() - 1 - i] = cut * vec3(-1, 1, 1);
    }
}

/// Cuts a round tunnel across the bottom of a loft: a wheel arch, or the span of a bridge.
void CutArch(std::vector<Ring>& rings, vec2 centre, float radius) {
    const auto rim = [&](int step) { return centre + radius * OnCircle(0.5f * step / kArchSteps); };
    // Sections this far outside the radius keep their floor while those at the radius are raised,
    // which gives steep end walls. Without them the cut would slope off to the next section.
    constexpr float kWallLean = 0.01f;
    InsertSection(rings, centre.x - radius - kWallLean);
    InsertSection(rings, centre.x + radius + kWallLean);
    for (int step = 0; step <= kArchSteps; ++step) InsertSection(rings, rim(step).x);
    for (Ring& ring : rings) {
        const float offset = ring[0].z - centre.x;
        // Half the lean separates the rings at the radius from those just outside it, whatever the
        // rounding.
        if (std::abs(offset) > radius + kWallLean / 2) continue;
        // `centre.x` is a z and `centre.y` a height. With radius 0.4, a ring 0.2 away is raised to
        // sqrt(0.16 - 0.04), about 0.35 above the centre. Rounding at the rim can make the
        // difference negative, hence the zero.
        RaiseFloor(ring, centre.y + std::sqrt(std::max(0.0f, radius * radius - offset * offset)));
    }
}

Mesh BuildLoft(const ShapeCall& call) {
    std::vector<Ring> rings;
    for (const Value& section : call.scope.List(call.argument, 2)) {
        rings.push_back(LoftSection(call, section));
        if (rings.back().size() != rings[0].size()) section.Fail("every section needs the same number of points");
    }
    // Sections may be written from either end, but InsertSection and the outward facing both need
    // z to rise.
    if (rings.front()[0].z > rings.back()[0].z) std::ranges::reverse(rings);
    if (const Value* arches = call.Option("arches")) {
        for (const Value& arch : call.scope.List(*arches)) {
            const vec3 numbers = call.scope.Vec3(arch);
            CutArch(rings, vec2(numbers), numbers.z);
        }
    }
    const std::size_t count = rings[0].size();
    std::vector<Paint> bands;
    if (const Value* names = call.Option("bands")) {
        for (const Value& name : call.scope.List(*names)) bands.push_back(call.scope.Color(name));
    }
    // Bands that weren't given take the shape's paint. With 8 points, edge 7 has band 0, edges 0
    // and 6 band 1, edges 1 and 5 band 2, and edge 3 alone has band 4, the top.
    bands.resize(count, call.scope.paint);
    // Band 0 is the underside, which is the ring's last edge; the others climb both sides.
    return Solid(call, rings,
                 [&](std::size_t, std::size_t edge) { return bands[std::min(edge + 1, count - 1 - edge)]; });
}

Mesh BuildTube(const ShapeCall& call) {
    const float radius = call.Number("radius", 0.1f);
    std::vector<glm::vec4> path;
    for (const Value& point : call.scope.List(call.argument, 2)) {
        const std::vector<float> numbers = call.scope.Numbers(point, 3, 4);
        path.emplace_back(numbers[0], numbers[1], numbers[2], numbers.size() > 3 ? numbers[3] : radius);
        if (path.size() > 1 && vec3(path.back()) == vec3(path[path.size() - 2]))
            point.Fail("a tube's points must differ");
    }
    const auto heading = [&](std::size_t leg) { return glm::normalize(vec3(path[leg + 1] - path[leg])); };
    const Outline circle = Ellipse(vec2(0), vec2(1), call.Sides(6));
    // On a nearly upright first leg, y would leave almost nothing of the cross product below, so z
    // takes its place.
    vec3 up = std::abs(heading(0).y) < 0.99f ? vec3(0, 1, 0) : vec3(0, 0, 1);
    std::vector<Ring> rings;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The ring faces halfway between the two legs that meet here; an end point counts its only
        // leg twice.
        const vec3 forward = glm::normalize(heading(i > 0 ? i - 1 : 0) + heading(std::min(i, path.size() - 2)));
        const vec3 right = glm::normalize(glm::cross(up, forward));
        // Carried over to the next ring, which keeps the tube from twisting at its bends.
        up = glm::cross(forward, right);
        Ring& ring = rings.emplace_back();
        for (const vec2& point : circle) ring.push_back(vec3(path[i]) + (right * point.x + up * point.y) * path[i].w);
    }
    return Solid(call, rings);
}

Mesh BuildFace(const ShapeCall& call) {
    Ring ring;
    for (const Value& point : call.scope.List(call.argument, 3)) ring.push_back(call.scope.Vec3(point));
    Mesh mesh;
    AddFace(mesh, ring, call.scope.paint);
    return mesh;
}

/// A grid on the ground, whose points rise to the `height` worked out from their x and z.
Mesh BuildPlane(const ShapeCall& call) {
    const vec2 size = call.scope.Vec2(call.argument);
    const glm::ivec2 cells(glm::max(call.Vec2("cells", vec2(1)), 1.0f));
    const Value* height = call.Option("height");
    std::vector<Ring> rows(cells.x + 1);
    for (int column = 0; column <= cells.x; ++column) {
        for (int row = 0; row <= cells.y; ++row) {
            const vec2 at = (vec2(column, row) / vec2(cells) - 0.5f) * size;
            Scope point = call.scope.Inner();
            point.Bind("x", at.x);
            point.Bind("z", at.y);
            // Rows advance along +x and their points along +z, so the quads face up.
            rows[column].emplace_back(at.x, height ? point.Number(*height) : 0, at.y);
        }
    }
    Mesh mesh = Skin(
        rows, [&](std::size_t, std::size_t) { return call.scope.paint; }, false);
    // Without `uv` the coordinates are all 0. For a size of [4, 2] and repeats of [2, 1], the
    // corner x = 2, z = -1 gets (2, 1) and the opposite one (0, 0).
    const vec2 repeats = call.Vec2("uv", vec2(0));
    for (Triangle& triangle : mesh.triangles) {
        for (Vertex& vertex : triangle)
            vertex.uv = (vec2(vertex.position.x, -vertex.position.z) / size + 0.5f) * repeats;
    }
    return mesh;
}

/// A plane stood up to face the driver.
Mesh BuildPanel(const ShapeCall& call) {
    Mesh mesh = BuildPlane(call);
    // Upwards becomes -z and z becomes upwards. The turn comes last because BuildPlane works out
    // heights and uv from x and z on the ground.
    mesh.Transform(Basis({1, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    return mesh;
}

// A row has room for six option names, and unused ones stay empty. Builders also read options
// through helpers: `open` in Solid, `arc` in Turned and `axis` in AxisOf.
constexpr ShapeKind kShapes[] = {
    {"box", BuildBox, {"bevel", "taper", "lean", "open"}},
    {"cylinder", BuildCylinder, {"sides", "axis", "bevel", "open"}},
    {"cone", BuildCone, {"sides", "axis", "open"}},
    {"sphere", [](const ShapeCall& call) { return Globe(call, -0.25f); }, {"sides", "axis", "arc"}},
    {"dome", [](const ShapeCall& call) { return Globe(call, 0); }, {"sides", "axis", "arc"}},
    {"torus", BuildTorus, {"sides", "ribs", "axis", "arc"}},
    {"lathe", BuildLathe, {"sides", "axis", "arc"}},
    {"extrude", BuildExtrusion, {"depth", "axis", "bevel", "sides", "open"}},
    {"loft", BuildLoft, {"sides", "profile", "bands", "arches", "open"}},
    {"tube", BuildTube, {"radius", "sides", "open"}},
    {"face", BuildFace, {}},
    {"plane", BuildPlane, {"cells", "height", "uv"}},
    {"panel", BuildPanel, {"cells", "uv"}},
    {"text", BuildText, {"height", "weight"}},
    {"decal", BuildDecal, {"from", "sides", "layer", "within", "facing"}},
};

}  // namespace

float ShapeCall::Number(std::string_view name, float fallback) const {
    return Option(name) ? scope.Number(*Option(name)) : fallback;
}

vec2 ShapeCall::Vec2(std::string_view name, vec2 fallback) const {
    return Option(name) ? scope.Vec2(*Option(name)) : fallback;
}

int ShapeCall::Sides(int fallback) const {
    return Option("sides") ? scope.Count(*Option("sides"), 3) : fallback;
}

Outline ShapeCall::ArgumentOutline() const {
    const std::vector<Value>& points = scope.List(argument, 3);
    // The first item decides which form this is. [0, 0, 4, 2] gives a rectangle counterclockwise
    // from (0, 0) or, with `sides`, an ellipse about (2, 1) with radii 2 and 1. A list of points
    // ignores `sides`.
    if (!scope.Follow(points[0]).IsList()) {
        const std::vector<float> corners = scope.Numbers(argument, 4, 4);
        const vec2 a(corners[0], corners[1]), b(corners[2], corners[3]);
        if (Option("sides")) return Ellipse((a + b) / 2.0f, (b - a) / 2.0f, Sides(kDefaultSides));
        return {a, {b.x, a.y}, b, {a.x, b.y}};
    }
    Outline outline;
    for (const Value& point : points) outline.push_back(scope.Vec2(point));
    return outline;
}

const ShapeKind* FindShape(std::string_view name) {
    const auto kind = std::ranges::find(kShapes, name, &ShapeKind::name);
    return kind == std::end(kShapes) ? nullptr : kind;
}

}  // namespace bake
