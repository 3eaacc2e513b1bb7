/*
 * Solves contacts by applying small impulses spot by spot, over and over, until the speeds roughly
 * agree with every contact. It is used twice a step, each time starting from the bodies' free
 * motion: SolveTravel writes only `travel` and marks which manifolds are reached, then SolveMotion
 * writes the lasting `motion` for spots that are reached along that travel. Speed that eases an
 * overlap or closes a gap goes into `travel` alone, so it does not linger in later steps.
 */
#include "engine/physics/simulation/solver.h"

#include <deque>

namespace engine::physics {
namespace {

constexpr int kIterations = 12;
// Overlap up to this depth is left alone, so that resting bodies keep touching.
constexpr float kAllowedOverlap = 0.002f;
constexpr float kOverlapEasedPerStep = 0.4f;
// Slower blows get no bounce, so that a body at rest does not jitter.
constexpr float kLeastBounceSpeed = 1;  // Units a second.
/// A direction in which frozen axes leave less than this share of the bodies' mobility counts as frozen too:
/// to push along it would fling them out sideways.
constexpr float kLeastMobility = 0.1f;

/// A body as the solver sees it. With no body, it is the immovable world.
struct Mover {
    RigidBody* body = nullptr;
    Motion motion;
    float inverseMass = 0;
    Vec3 freeToMove;
    glm::mat3 inverseInertia{0};

    // The change in motion that an impulse at `arm` causes: the linear part skips frozen axes, and
    // the angular part comes from the torque.
    Motion ResponseTo(Vec3 impulse, Vec3 arm) const {
        return {impulse * freeToMove * inverseMass, inverseInertia * glm::cross(arm, impulse)};
    }
};

Mover MoverFor(RigidBody* body) {
    // The world's mover has zero inverse mass and inertia, so no impulse changes it. Infinite mass
    // has the same effect, as 1 / infinity is 0.
    if (!body) return {};
    Mover mover{body, body->FreeMotion(), 1 / body->mass, body->freeToMove};
    if (body->freeToTurn == Vec3()) return mover;
    mover.inverseInertia = body->WorldInverseInertia();
    // Clears both the row and the column of each frozen axis, so that it neither turns nor passes
    // torque on to the others. With only y free, just the middle element is left.
    for (int axis = 0; axis < 3; ++axis) mover.inverseInertia[axis] *= body->freeToTurn * body->freeToTurn[axis];
    return mover;
}

/// Holds the speed at which two bodies part, at one spot and in one direction, to a target.
class Row {
public:
    Row(Mover& a, Mover& b, const Manifold::Spot& spot, Vec3 direction)
        : a(a),
          b(b),
          spot(spot),
          direction(direction),
          responseA(a.ResponseTo(direction, spot.armA)),
          responseB(b.ResponseTo(-direction, spot.armB)) {
        // Mobility is the parting speed that a unit impulse gives, and `mass` is its inverse. Two
        // bodies of mass 2, pushed through their centres, give 0.5 + 0.5 = 1. If neither side can
        // move, `mass` stays 0 and the row does nothing.
        const float mobility = glm::dot(responseA.At(spot.armA) - responseB.At(spot.armB), direction);
        if (mobility > kLeastMobility * (a.inverseMass + b.inverseMass)) mass = 1 / mobility;
    }

    float Speed() const { return glm::dot(a.motion.At(spot.armA) - b.motion.At(spot.armB), direction); }
    float Impulse() const { return impulse; }

    void Solve(float targetSpeed, float leastImpulse, float mostImpulse) {
        // The limits hold for the sum of all passes, not for one change, so a later pass can take
        // back what an earlier one gave. With a sum of 3, a wish for -5 and a least impulse of 0,
        // `added` is -3.
        const float added = Clamp(impulse + (targetSpeed - Speed()) * mass, leastImpulse, mostImpulse) - impulse;
        impulse += added;
        a.motion += responseA * added;
        b.motion += responseB * added;
    }

private:
    Mover& a;
    Mover& b;
    // Refers into the manifold, whose spots must stay where they are while the solver lives.
    const Manifold::Spot& spot;
    Vec3 direction;
    Motion responseA, responseB;
    float mass = 0;
    float impulse = 0;
};

struct Constraint {
    Row push;
    std::array<Row, 2> rub;
    float friction = 0;
    // The target of `push`, which can push but never pull, so bodies that part faster than this
    // are left alone.
    float leastSpeed = 0;
};

class Solver {
public:
    // Use the returned reference before the next call, which may move the constraints in memory.
    Constraint& Add(const Manifold& manifold, const Manifold::Spot& spot) {
        Mover& a = Find(manifold.a->body);
        Mover& b = Find(manifold.b->body);
        const Vec3 normal = manifold.normal;
        // The helper axis is switched for steep normals, because a cross product with a nearly
        // parallel axis would leave almost nothing to normalize.
        const Vec3 across = glm::normalize(glm::cross(normal, std::abs(normal.y) < 0.5f ? kUp : kForward));
        return constraints.emplace_back(
            Constraint{Row(a, b, spot, normal),
                       {Row(a, b, spot, across), Row(a, b, spot, glm::cross(normal, across))},
                       std::sqrt(manifold.a->friction * manifold.b->friction)});
    }

    /// Gives each body and its solved motion to `keep`.
    template <class Keep>
    void Solve(Keep keep) {
        for (int i = 0; i < kIterations; ++i) {
            for (Constraint& constraint : constraints) {
                // The push goes first, because its impulse so far sets how much friction the spot
                // can give.
                constraint.push.Solve(constraint.leastSpeed, 0, kInfinity);
                if (constraint.friction == 0) continue;
                const float grip = constraint.friction * constraint.push.Impulse();
                for (Row& row : constraint.rub) row.Solve(0, -grip, grip);
            }
        }
        for (const Mover& mover : movers) {
            if (mover.body) keep(*mover.body, mover.motion);
        }
    }

private:
    Mover& Find(RigidBody* body) {
        // Kinematic bodies share the world's mover: contacts see them at rest and cannot move
        // them.
        if (body && body->kinematic) body = nullptr;
        const auto known = std::ranges::find(movers, body, &Mover::body);
        return known != movers.end() ? *known : movers.emplace_back(MoverFor(body));
    }

    std::deque<Mover> movers;  // Rows point into it.
    std::vector<Constraint> constraints;
};

/// Whether the spot's gap is shut at either end of the step.
bool IsReached(const Manifold& manifold, const Manifold::Spot& spot, float seconds) {
    const auto travel = [](const Shape* shape, Vec3 arm) { return shape->body ? shape->body->travel.At(arm) : Vec3(); };
    const float parting = glm::dot(travel(manifold.a, spot.armA) - travel(manifold.b, spot.armB), manifold.normal);
    // With a gap of 0.05, a parting speed of -2.5 and a step of 0.02, the gap at the end is 0.05 -
    // 0.05 = 0, so the spot counts as reached. Bodies that move apart are judged by the starting
    // gap.
    return spot.gap + std::min(0.0f, parting * seconds) <= kContactDistance;
}

}  // namespace

void SolveTravel(std::span<Manifold> manifolds, float seconds) {
    Solver solver;
    for (const Manifold& manifold : manifolds) {
        for (const Manifold::Spot& spot : manifold.spots) {
            // An open gap may close just as far as touching: 0.1 in a step of 0.02 allows a speed
            // of -5. An overlap of 0.052 is eased by (0.052 - 0.002) * 0.4 = 0.02, which takes a
            // speed of 1.
            const float eased = std::max(0.0f, -spot.gap - kAllowedOverlap) * kOverlapEasedPerStep;
            solver.Add(manifold, spot).leastSpeed = (spot.gap > 0 ? -spot.gap : eased) / seconds;
        }
    }
    solver.Solve([](RigidBody& body, const Motion& solved) { body.travel = solved; });

    // This must follow Solve, since IsReached reads the new `travel`.
    for (Manifold& manifold : manifolds) {
        manifold.reached =
            std::ranges::any_of(manifold.spots, [&](const auto& spot) { return IsReached(manifold, spot, seconds); });
    }
}

void SolveMotion(std::span<Manifold> manifolds, float seconds) {
    Solver solver;
    for (const Manifold& manifold : manifolds) {
        const float bounce = std::max(manifold.a->bounce, manifold.b->bounce);
        for (const Manifold::Spot& spot : manifold.spots) {
            if (!IsReached(manifold, spot, seconds)) continue;
            Constraint& constraint = solver.Add(manifold, spot);
            // Adding constraints changes no speeds, so each spot reads its closing speed from
            // before the blow. Closing at 5 with a bounce of 0.4 makes the bodies part at 2.
            const float closing = -constraint.push.Speed();
            if (closing > kLeastBounceSpeed) constraint.leastSpeed = closing * bounce;
        }
    }
    solver.Solve([](RigidBody& body, const Motion& solved) { body.SetFreeMotion(solved); });
}

}  // namespace engine::physics
