#pragma once

#include <string>

#include "model/mesh.h"

namespace bake {

/// A model as the bytes of a binary glTF file: right-handed (x is negated), linear colours, one primitive a node.
/// The model's children are the roots of the scene; triangles that lie in no named node go in one called "Mesh".
std::string ToGlb(Mesh model);

}  // namespace bake
