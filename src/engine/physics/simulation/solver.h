#pragma once

#include "engine/physics/simulation/manifold.h"

/// Contacts are solved twice by sequential impulses: once for how far bodies get in this step, and once for the
/// motion that they are left with. So a fast body stops exactly at the surface with its whole blow delivered, and
/// pushing an overlap apart adds no speed.
namespace engine::physics {

/// Sets the bodies' `travel` so that gaps close at most and overlaps ease apart, and marks what is `reached`.
void SolveTravel(std::span<Manifold> manifolds, float seconds);

/// Changes the bodies' `motion` by the blows of the manifolds that were reached.
void SolveMotion(std::span<Manifold> manifolds, float seconds);

}  // namespace engine::physics
