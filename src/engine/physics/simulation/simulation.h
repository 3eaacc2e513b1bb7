#pragma once

#include "engine/physics/simulation/manifold.h"

namespace engine::physics {

enum class TouchPhase { Begin, Stay, End };

/// Two shapes in contact or, when either is a trigger, overlapping.
struct Touch {
    struct Spot {
        Vec3 point;
        Vec3 normal;  ///< From `b` toward `a`.
    };

    const Shape* a = nullptr;
    const Shape* b = nullptr;
    std::uint32_t idA = 0, idB = 0;
    bool solid = false;
    TouchPhase phase = TouchPhase::Begin;
    Vec3 relativeVelocity;  ///< Of `b` as seen from `a`, before the blow.
    std::vector<Spot> spots;
};

/// Moves bodies and finds what touches. It owns neither bodies nor shapes, and calls nobody back.
class Simulation {
public:
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Shape& shape);
    /// Its touches are forgotten, with no `End`.
    void Remove(Shape& shape);

    /// Gives the touches that ended, and then those that began or stay, in an order that is the same in every run.
    std::vector<Touch> Step(Vec3 gravity, float seconds);

private:
    struct Entry {
        const Shape* shape = nullptr;
        Extent swept;  ///< Around all of this step's travel.
    };

    void SortAlongRoad(float seconds);
    template <class Visit>
    void ForEachNearPair(Visit visit) const;
    void SolveContacts(float seconds);
    bool FindNewManifolds(float seconds);
    void ListContacts(float seconds, std::vector<Touch>& now) const;
    void ListOverlaps(float seconds, std::vector<Touch>& now) const;
    std::vector<Touch> CompareWithLastStep(std::vector<Touch> now);

    std::vector<RigidBody*> bodies;
    std::vector<Entry> entries;
    std::vector<Manifold> manifolds;
    std::vector<Touch> touches;  ///< Of the last step, sorted.
    std::uint32_t lastShapeId = 0;
};

}  // namespace engine::physics
