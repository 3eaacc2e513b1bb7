#pragma once

#include <string>
#include <vector>

#include "core/math/qel_vector3.h"
#include "engine/render/mesh.h"

namespace Qel::Core {
class TimeSource;
}

namespace Qel::VFX {

/// Builds a ribbon, such as a tyre mark, through a ring of points in which the newest replaces the oldest. Changes
/// reach the mesh at `Flush`.
class Polyline {
public:
    struct Point {
        Math::QelVector3 point, tangent, normal;
        float width = 0;
        float u0 = 0, u1 = 0, v = 0;
        bool isFirst = false;  ///< Starts a strip: nothing joins it to the point before.
    };

    /// Throws with fewer than two points. With no time source it reads the master clock.
    Polyline(std::string meshName, int numPoints, const Point& startPoint,
             engine::Ref<Core::TimeSource> timeSource = {});

    /// Shrinks the ribbon to that one point.
    void Reset(const Point& point);
    void PushBack(const Point& point);
    /// As `PushBack`, but refuses a point that comes too near or too soon, unless it starts a strip.
    bool AddPoint(const Point& point);
    void FillQuad(int quad, const Point& a, const Point& b);
    void Flush();

    /// From 0, the oldest. An index that is not in use throws.
    const Point& operator[](int index) const { return points[Slot(index)]; }
    void Set(int index, const Point& point);
    const Point& Front() const { return (*this)[0]; }
    const Point& Back() const { return (*this)[count - 1]; }
    void SetFront(const Point& point) { Set(0, point); }
    void SetBack(const Point& point) { Set(count - 1, point); }
    int Count() const { return count; }
    float Length() const;
    /// It lasts as long as this does.
    engine::Ref<engine::Mesh> Mesh() { return mesh; }

    float minDistBetweenPoints = 0;
    float minTimeBetweenPoints = 0;  ///< Seconds.

private:
    int QuadCount() const { return static_cast<int>(points.size()) - 1; }
    int Slot(int index) const;

    std::string name;
    engine::Ref<Core::TimeSource> timeSource;
    std::vector<Point> points;
    engine::Geometry buffers;
    engine::Mesh mesh;
    int backIndex = 0;  ///< The newest point's slot. Quad q joins the slots q and q + 1.
    int count = 0;
    float lastPointTimeStamp = 0;
    Math::QelVector3 lastPointPosition;
};

}  // namespace Qel::VFX
