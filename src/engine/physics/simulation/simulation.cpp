/*
 * Runs one physics step over all bodies and reports how the set of touching pairs has changed.
 * Pairs whose swept boxes overlap come from a list sorted along z; solid pairs become manifolds
 * for the solver, and pairs with a trigger are tested for overlap once the bodies have moved. Both
 * kinds end up as touches, which are sorted by key and compared with those of the last step. The
 * swept boxes depend on `travel`, so they are rebuilt whenever the solver changes it.
 */
#include "engine/physics/simulation/simulation.h"

#include "engine/physics/simulation/solver.h"

#include <tuple>

namespace engine::physics {
namespace {

/// A blow can throw a body at another: contacts are looked for again, this many times at most.
constexpr int kMaxContactRounds = 4;

// The ids stand in for the pointers, so the order does not depend on memory addresses.
auto KeyOf(const Touch& touch) {
    return std::tuple(touch.idA, touch.idB, touch.solid);
}

bool Contains(const std::vector<Touch>& sorted, const Touch& touch) {
    return std::ranges::binary_search(sorted, KeyOf(touch), {}, KeyOf);
}

Touch TouchOf(const Shape& a, const Shape& b, bool solid) {
    return {.a = &a, .b = &b, .idA = a.id, .idB = b.id, .solid = solid};
}

bool IsDynamic(const Shape& shape) {
    return shape.body && !shape.body->kinematic;
}

bool CanMeet(const Shape& a, const Shape& b) {
    // Two shapes with no body share the null one.
    if (a.body == b.body || (a.kind == Shape::Kind::Mesh && b.kind == Shape::Kind::Mesh)) return false;
    // Both sides must agree. With `a` on layer 1 and `b` on layer 2, bit 2 of `a.meets` and bit 1
    // of `b.meets` must both be set.
    return (a.meets >> b.layer & 1) && (b.meets >> a.layer & 1);
}

/// The older shape goes first, but a mesh always second.
bool GoesFirst(const Shape& a, const Shape& b) {
    return std::pair(a.kind == Shape::Kind::Mesh, a.id) < std::pair(b.kind == Shape::Kind::Mesh, b.id);
}

Vec3 VelocityOf(const Shape& shape) {
    return shape.body ? shape.body->FreeMotion().linear : Vec3();
}

Extent SweptBounds(const Shape& shape, float seconds) {
    Extent bounds = shape.WorldBounds();
    double margin = kContactDistance;
    // Spin widens the box by the angle turned times an arm. With a half diagonal of 1, a centre
    // 0.5 from the body's position, 2 radians a second and a step of 0.1, that adds 2 * 0.1 * 1.5
    // = 0.3.
    if (shape.body && shape.body->travel.angular != Vec3()) {
        const double arm = glm::length(bounds.HalfSize()) + glm::distance(bounds.Center(), shape.body->position);
        margin += glm::length(shape.body->travel.angular) * seconds * arm;
    }
    const Point displacement = shape.Displacement(seconds);
    return bounds.Joined({bounds.min + displacement, bounds.max + displacement}).Grown(Point(margin));
}

// The order matters: FindOverlap keeps the greatest value over all hulls, so one piece that is
// still inside outweighs any that were only crossed.
enum class Overlap { None, PassedThrough, Inside };

/// How `a` stands to `b` now that it has come by `motion`.
Overlap FindOverlap(const Shape& a, const Shape& b, Point motion) {
    // The bodies have already moved, so the search runs backward from the end pose: a touch at
    // time 0 means they overlap now, a later one that they met on the way.
    const Hull end = a.WorldHull();
    Overlap found = Overlap::None;
    b.ForEachHullAlong(end.Bounds(), -motion, [&](const Hull& hull) {
        const auto time = TouchTime(end, -motion, 1, hull);
        if (time) found = std::max(found, *time == 0 ? Overlap::Inside : Overlap::PassedThrough);
    });
    return found;
}

}  // namespace

void Simulation::Add(RigidBody& body) {
    bodies.push_back(&body);
}

void Simulation::Remove(RigidBody& body) {
    std::erase(bodies, &body);
}

void Simulation::Add(Shape& shape) {
    // A shape that leaves and joins again gets a new id, so its touches count as new ones.
    shape.id = ++lastShapeId;
    entries.push_back({&shape});
}

void Simulation::Remove(Shape& shape) {
    shape.id = 0;
    std::erase_if(entries, [&](const Entry& entry) { return entry.shape == &shape; });
    std::erase_if(touches, [&](const Touch& touch) { return touch.a == &shape || touch.b == &shape; });
}

std::vector<Touch> Simulation::Step(Vec3 gravity, float seconds) {
    std::vector<Touch> now;
    // The order is fixed. Accelerate plans `travel` and SolveContacts cuts it short; ListContacts
    // must read the speeds before SolveMotion changes them; ListOverlaps needs the poses that
    // Advance leaves behind.
    for (RigidBody* body : bodies) body->Accelerate(gravity, seconds);
    SolveContacts(seconds);
    ListContacts(seconds, now);
    if (!manifolds.empty()) SolveMotion(manifolds, seconds);
    for (RigidBody* body : bodies) body->Advance(seconds);
    ListOverlaps(seconds, now);
    return CompareWithLastStep(std::move(now));
}

// The world is long and narrow, so sorting along z alone leaves each shape only a few neighbours.
void Simulation::SortAlongRoad(float seconds) {
    for (Entry& entry : entries) entry.swept = SweptBounds(*entry.shape, seconds);
    const auto startsEarlier = [](const Entry& a, const Entry& b) { return a.swept.min.z < b.swept.min.z; };
    // An insertion sort, as the last step's order is nearly right.
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        // An entry moves only if it starts strictly before its neighbour, and then goes behind
        // those that start level with it, so ties keep their order.
        if (entry == entries.begin() || !startsEarlier(*entry, *(entry - 1))) continue;
        std::rotate(std::upper_bound(entries.begin(), entry, *entry, startsEarlier), entry, entry + 1);
    }
}

template <class Visit>
void Simulation::ForEachNearPair(Visit visit) const {
    for (auto first = entries.begin(); first != entries.end(); ++first) {
        const Extent& box = first->swept;
        // Entries are sorted by their least z, so the first one that starts beyond this box ends
        // the search: for a box from 0 to 5 and followers starting at 2, 4 and 7, it stops at 7.
        for (auto second = first + 1; second != entries.end() && second->swept.min.z <= box.max.z; ++second) {
            const Extent& other = second->swept;
            if (other.min.x > box.max.x || other.max.x < box.min.x) continue;
            if (other.min.y > box.max.y || other.max.y < box.min.y) continue;
            const Shape &a = *first->shape, &b = *second->shape;
            // A pair is handed over in the same order however the entries are sorted.
            // FindNewManifolds and the touch keys rely on this to know a pair again.
            if (CanMeet(a, b)) GoesFirst(a, b) ? visit(a, b) : visit(b, a);
        }
    }
}

void Simulation::SolveContacts(float seconds) {
    manifolds.clear();
    SortAlongRoad(seconds);
    // Each round solves all manifolds found so far, old and new, from the bodies' unsolved motion.
    // The new travel may sweep through other shapes, so the boxes are sorted again before the next
    // search. If the first search finds nothing, `travel` stays as Accelerate planned it.
    for (int round = 0; round < kMaxContactRounds && FindNewManifolds(seconds); ++round) {
        SolveTravel(manifolds, seconds);
        SortAlongRoad(seconds);
    }
}

bool Simulation::FindNewManifolds(float seconds) {
    const std::size_t known = manifolds.size();
    ForEachNearPair([&](const Shape& a, const Shape& b) {
        if (a.trigger || b.trigger || !(IsDynamic(a) || IsDynamic(b))) return;
        const auto isThisPair = [&](const Manifold& manifold) { return manifold.a == &a && manifold.b == &b; };
        // A pair is searched only until it has a manifold; FindManifolds adds all of its patches
        // in one go.
        if (std::ranges::none_of(manifolds, isThisPair)) FindManifolds(a, b, seconds, manifolds);
    });
    return manifolds.size() > known;
}

void Simulation::ListContacts(float seconds, std::vector<Touch>& now) const {
    for (const Manifold& manifold : manifolds) {
        if (!manifold.reached) continue;
        // The manifolds of one pair stand next to each other, so comparing with the last touch is
        // enough to merge them, as when a box rests on several triangles.
        if (now.empty() || now.back().a != manifold.a || now.back().b != manifold.b) {
            now.push_back(TouchOf(*manifold.a, *manifold.b, true));
            now.back().relativeVelocity = VelocityOf(*manifold.b) - VelocityOf(*manifold.a);
        }
        for (const Manifold::Spot& spot : manifold.spots) {
            now.back().spots.push_back({spot.position + manifold.b->Displacement(seconds), manifold.normal});
        }
    }
}

void Simulation::ListOverlaps(float seconds, std::vector<Touch>& now) const {
    ForEachNearPair([&](const Shape& a, const Shape& b) {
        if (!a.trigger && !b.trigger) return;
        const Touch touch = TouchOf(a, b, false);
        // A pair that began the step overlapping and then parted also comes back as PassedThrough.
        // Its entry in `touches` tells it from a fresh crossing, so it is left out here and
        // reported as ended.
        const Overlap overlap = FindOverlap(a, b, a.Displacement(seconds) - b.Displacement(seconds));
        // What was crossed within one step overlaps for that step, so that no speed is too high to collect a coin.
        if (overlap == Overlap::Inside || (overlap == Overlap::PassedThrough && !Contains(touches, touch))) {
            now.push_back(touch);
        }
    });
}

std::vector<Touch> Simulation::CompareWithLastStep(std::vector<Touch> now) {
    std::ranges::sort(now, {}, KeyOf);
    std::vector<Touch> report;
    for (Touch& touch : touches) {
        if (Contains(now, touch)) continue;
        // An ended touch is built anew and carries no spots or relative velocity.
        report.push_back(TouchOf(*touch.a, *touch.b, touch.solid));
        report.back().phase = TouchPhase::End;
    }
    for (Touch& touch : now) {
        touch.phase = Contains(touches, touch) ? TouchPhase::Stay : TouchPhase::Begin;
        report.push_back(touch);
    }
    // `now` is already sorted, as the next step's binary searches in `touches` require.
    touches = std::move(now);
    return report;
}

}  // namespace engine::physics
