#pragma once

#include "engine/render/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a binary glTF file holds, turned left-handed.
struct ModelFile {
    /// What a part needs of a material. Plain colours are folded into the vertices, so most parts need nothing.
    struct Look {
        int image = -1;
        bool seeThrough = false;
        bool twoSided = false;

        bool operator==(const Look&) const = default;
    };
    struct Shape {
        Geometry geometry;
        std::vector<Look> looks;  ///< One for each part.

        bool operator==(const Shape&) const = default;
    };
    struct Node {
        std::string name;
        int parent = -1;  ///< An earlier node, or -1 at the top.
        int shape = -1;
        Vec3 position;
        Quat rotation;
        Vec3 scale{1};
    };

    /// Throws an `Error` that names `origin` for a file that is damaged or not glTF.
    static ModelFile Decode(std::string_view bytes, std::string_view origin);

    std::vector<Node> nodes;
    std::vector<Shape> shapes;  ///< No two are alike, so that a car's wheels are drawn in one call.
    std::vector<Bitmap> images;
};

}  // namespace engine
