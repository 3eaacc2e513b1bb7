/*
 * Keeps a fixed ring of points and a matching set of quads, one between each pair of neighbouring
 * slots, and rewrites just the quads that a change touches. `AddPoint` filters by distance and
 * time and passes on to `PushBack`, which stores the point and fills the quad behind it. These
 * edits stay in `buffers` until `Flush` copies them to the mesh, so several can share one upload;
 * `Reset` flushes by itself.
 */
#include "run/effects/polyline.h"

#include "core/time/time_manager.h"

namespace Qel::VFX {
namespace {

using Math::QelVector3;

constexpr std::size_t kCorners = 4;

QelVector3 HalfWidthOf(const Polyline::Point& point) {
    return QelVector3::Cross(point.tangent, point.normal).normalized() * (point.width / 2);
}

template <class T>
void SetCorners(std::vector<T>& buffer, int quad, const std::array<T, kCorners>& values) {
    std::ranges::copy(values, buffer.begin() + quad * std::ssize(values));
}

}  // namespace

Polyline::Polyline(std::string meshName, int numPoints, const Point& startPoint,
                   engine::Ref<Core::TimeSource> timeSource)
    : name(std::move(meshName)), timeSource(timeSource ? *timeSource : TimeManager::Master()) {
    if (numPoints < 2) engine::Fail("The ribbon {} needs at least 2 points, not {}", name, numPoints);
    points.resize(numPoints);
    const std::size_t vertices = kCorners * QuadCount();
    buffers.positions.resize(vertices);
    buffers.normals.resize(vertices);
    buffers.uvs.resize(vertices);
    std::vector<std::uint32_t>& triangles = buffers.parts.emplace_back();
    // Quads share no vertices, so one can be rewritten without moving its neighbours, and the
    // indices never change after this. Ten points give 9 quads, 36 vertices and 54 indices.
    for (std::uint32_t first = 0; first < vertices; first += kCorners) {
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    Reset(startPoint);
}

void Polyline::Reset(const Point& point) {
    std::ranges::fill(points, point);
    // Both ends of each quad are the same point, which leaves it without area and so invisible.
    for (int quad = 0; quad < QuadCount(); ++quad) FillQuad(quad, point, point);
    Flush();
    backIndex = 1;
    count = 1;
}

void Polyline::PushBack(const Point& point) {
    // No quad joins the last slot to the first, so on wrapping round the newest point is repeated
    // in slot 0 and the ribbon goes on from there. With 5 slots and the newest in slot 4, the new
    // point lands in slot 1 and quad 0 joins the two.
    if (backIndex == QuadCount()) {
        points.front() = points.back();
        backIndex = 0;
    }
    const int previous = backIndex++;
    points[backIndex] = point;
    if (!point.isFirst) FillQuad(previous, points[previous], point);
    count = std::min(count + 1, static_cast<int>(points.size()));
}

// With a minimum of 0.1 s, a point after 0.13 s is 0.03 s late, so the next may follow 0.07 s
// later. The credit is capped at one interval, so a long pause doesn't let a burst through.
bool Polyline::AddPoint(const Point& point) {
    const float now = timeSource->TotalTime();
    const float elapsed = now - lastPointTimeStamp;
    const bool tooNear = QelVector3::Distance(point.point, lastPointPosition) < minDistBetweenPoints;
    const bool tooSoon = minTimeBetweenPoints > 0 && elapsed < minTimeBetweenPoints;
    if (!point.isFirst && (tooNear || tooSoon)) return false;

    PushBack(point);
    // The time by which this point is late counts towards the next, so the rate stays steady.
    lastPointTimeStamp = now - std::min(minTimeBetweenPoints, elapsed - minTimeBetweenPoints);
    lastPointPosition = point.point;
    return true;
}

void Polyline::FillQuad(int quad, const Point& a, const Point& b) {
    if (quad < 0 || quad >= QuadCount()) engine::Fail("The ribbon {} has no quad {}", name, quad);
    const QelVector3 sideA = HalfWidthOf(a), sideB = HalfWidthOf(b);
    SetCorners(buffers.positions, quad, {a.point + sideA, b.point + sideB, b.point - sideB, a.point - sideA});
    SetCorners(buffers.normals, quad, {a.normal, b.normal, b.normal, a.normal});
    SetCorners(buffers.uvs, quad, {{{a.u0, a.v}, {b.u0, b.v}, {b.u1, b.v}, {a.u1, a.v}}});
}

void Polyline::Flush() {
    mesh.SetArrays(buffers);
}

int Polyline::Slot(int index) const {
    if (index < 0 || index >= count) engine::Fail("The ribbon {} has no point {} among its {}", name, index, count);
    const int size = static_cast<int>(points.size());
    // Adding `size` keeps the sum from going negative. With 5 slots, all in use, and the newest in
    // slot 1, index 0 gives (0 + 1 + 1 - 5 + 5) % 5 = 2, the slot that is overwritten next.
    return (index + backIndex + 1 - count + size) % size;
}

void Polyline::Set(int index, const Point& point) {
    const int slot = Slot(index);
    points[slot] = point;
    // In a full ring the slot before the oldest point holds the newest, so the tests on `index`
    // keep those two from being joined. The tests on `slot` skip the quads that don't exist before
    // the first slot and after the last.
    if (index > 0 && slot > 0 && !point.isFirst) FillQuad(slot - 1, points[slot - 1], point);
    if (index < count - 1 && slot < QuadCount() && !points[slot + 1].isFirst) FillQuad(slot, point, points[slot + 1]);
}

float Polyline::Length() const {
    float length = 0;
    for (int i = 1; i < count; ++i) length += QelVector3::Distance((*this)[i - 1].point, (*this)[i].point);
    return length;
}

}  // namespace Qel::VFX
