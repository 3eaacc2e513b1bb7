/*
 * Builds meshes from short YAML recipes and checks their geometry, then writes some as binary glTF
 * and reads them back with tinygltf. Recipes go through a temporary file into BuildRecipe, and the
 * glTF tests pass that mesh on to ToGlb. Volumes, normals, pivots and bounds stand in for
 * comparing whole meshes, so the shapes may be cut into triangles differently without breaking a
 * test.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>

#include "model/glb_writer.h"
#include "model/recipe.h"
#include "support/temp_dir.h"

namespace bake {
namespace {

// The name thing.yaml matters: the test of mistakes looks for it in the messages.
Mesh Build(std::string_view recipe) {
    const test::TempDir dir;
    return BuildRecipe(dir.Write("thing.yaml", recipe));
}

Mesh BuildShape(std::string_view entry) {
    return Build(fmt::format("shapes: [{}]", entry));
}

/// Right only when the mesh is closed and every face looks outwards.
float Volume(const Mesh& mesh) {
    // Each triangle makes a tetrahedron with the origin, whose signed volume is a sixth of this
    // product. In a closed mesh the parts outside the solid cancel out, wherever the origin lies.
    float volume = 0;
    for (const auto& [a, b, c] : mesh.triangles) volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6;
    return volume;
}

MATCHER_P(IsAt, expected, "") {
    *result_listener << fmt::format("({}, {}, {})", arg.x, arg.y, arg.z);
    // The margin is wide enough to hide a decal's lift off its face, so that lift needs a check of
    // its own.
    return glm::distance(arg, expected) < 0.02f;
}

TEST(ModelRecipe, SolidsAreClosedAndFaceOutwards) {
    // The volumes come from plain geometry. With four sides a circle of radius 1 becomes a square
    // of area 2, so the cylinder of height 2 holds 4 and the cone of height 3 holds 2 * 3 / 3 = 2.
    // The fully bevelled box is an octahedron of 4/3, and the box tapered to 0 is a pyramid of 4 *
    // 3 / 3 = 4. The scale of -2 must still give +2, so mirroring has to turn the faces round
    // again.
    const std::pair<const char*, float> cases[] = {
        {"box: [1, 2, 3]", 6},
        {"box: 2, bevel: 1", 4.0f / 3},
        {"box: [2, 3, 2], taper: 0, lean: [1, 0]", 4},
        {"box: 1, scale: [-2, 1, 1], rotate: [10, 20, 30]", 2},
        {"box: 1, mirror: xz", 4},
        {"cylinder: [1, 2], sides: 4, axis: x", 4},
        {"cone: [1, 3], sides: 4, axis: z", 2},
        {"sphere: [1, 2, 1], sides: 64", 8.35f},
        {"torus: [2, 0.5], sides: 64, ribs: 64", 9.84f},
        {"lathe: [[0, 0], [1, 0], [1, 1], [0, 1]], sides: 4", 2},
        {"extrude: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], depth: 2, axis: x", 6},
        {"loft: [[2, 1, 0, 1, 1], [0, 1, 0, 1, 2]]", 6},
        {"loft: [[-2, 1, 0, 1, 2], [2, 1, 0, 1, 2]], arches: [[0, 0, 1]]", 13},
        {"loft: [[0, 2, 1, 4], [2, 2, 1, 4]], profile: [[1, 0], [0, 1]]", 12},
        {"tube: [[0, 0, 0], [0, 3, 0]], radius: 1, sides: 4", 6},
    };
    for (const auto& [shape, volume] : cases) {
        // Placed away from the origin, a shape with a missing or reversed face gets a wrong volume
        // instead of one that happens to fit.
        const Mesh mesh = BuildShape(fmt::format("{{{}, at: [3, 4, 5]}}", shape));
        EXPECT_NEAR(Volume(mesh), volume, 0.02f) << shape;
        for (const Triangle& triangle : mesh.triangles) {
            // The volume tests only the order of the corners; this ties the stored normals to the
            // same side.
            ASSERT_GT(glm::dot(triangle[0].normal, FaceNormal(triangle)), 0.9f) << shape;
        }
    }
}

TEST(ModelRecipe, FlatShapesFaceTheSkyOrTheDriver) {
    EXPECT_THAT(FaceNormal(BuildShape("{plane: 2}").triangles.at(0)), IsAt(vec3(0, 1, 0)));
    EXPECT_THAT(FaceNormal(BuildShape("{panel: 2}").triangles.at(0)), IsAt(vec3(0, 0, -1)));
    EXPECT_THAT(FaceNormal(BuildShape("{text: A1}").triangles.at(0)), IsAt(vec3(0, 0, -1)));
}

TEST(ModelRecipe, PartsTakeParametersAndNodesKeepTheirPivots) {
    Mesh model = Build(R"(
colors: {red: {rgb: "#ff0000", gloss: 0.5}}
parts:
  post:
    params: {height: 1, half: height/2, c: red}
    shapes: [{box: [1, height, 1], on: [0, 0, 0], color: c*0.5}, {group: [], node: Middle, at: [0, half, 0]}]
shapes: [{post: {height: 2*(i+1)}, repeat: 3, if: i != 1, at: [0, 0, 5], turn: 45, node: Post#}])");
    // The condition drops the copy with i = 1, so the second child is the one with i = 2 and is
    // named after that index, not after its place in the list.
    ASSERT_EQ(model.children.size(), 2u);
    Mesh& post = model.children[1];
    EXPECT_EQ(post.name, "Post2");
    // For i = 2 the height is 2 * 3 = 6 and half is 3. The turn grows with the index to 2 * 45 =
    // 90 degrees and carries (0, 0, 5) to (5, 0, 0). The pivot is thus in the space of the model,
    // not of the parent node.
    EXPECT_THAT(post.children.at(0).pivot, IsAt(vec3(5, 3, 0)));
    EXPECT_THAT(post.Measure().max, IsAt(vec3(5.5f, 6, 0.5f)));
    EXPECT_THAT(post.triangles[0][0].paint.color, IsAt(vec3(0.5f, 0, 0)));
    // The factor 0.5 darkens the colour but leaves the gloss at its own 0.5.
    EXPECT_THAT(post.triangles[0][0].paint.surface, IsAt(vec3(0.5f, 0, 0)));
}

TEST(ModelRecipe, ScatterStaysInItsAreaAndItsSeedShieldsItFromOtherEdits) {
    const std::string scatter = "{box: 0.01, scatter: 200, area: [10, 20], seed: 7, node: Stones}";
    Mesh alone = BuildShape(scatter);
    const Bounds bounds = alone.Measure();
    // The area is centred, so x ends at 5 and z at -10. With 200 stones the outermost should come
    // close to both edges.
    EXPECT_NEAR(bounds.max.x, 5, 0.3f);
    EXPECT_NEAR(bounds.min.z, -10, 0.6f);
    // The box put in front must not shift the stones, so the bounds have to match exactly.
    EXPECT_EQ(BuildShape("{box: 1~2}, " + scatter).children.at(0).Measure().max, bounds.max);
}

TEST(ModelRecipe, ADecalCoversOnlyTheFacesThatLookItsWay) {
    Mesh model = BuildShape("{box: 2, decals: [{decal: [0, 0, 5, 0.5], from: back, node: Lamp}]}");
    const Bounds lamp = model.children.at(0).Measure();
    EXPECT_THAT(lamp.min, IsAt(vec3(0, 0, -1)));
    // The decal is 5 wide but the face ends at x = 1, so it is cut there.
    EXPECT_THAT(lamp.max, IsAt(vec3(1, 0.5f, -1)));
    // The decal must lie slightly outside the face, or the two would share one plane.
    EXPECT_LT(lamp.max.z, -1);
}

TEST(ModelRecipe, SmoothingRoundsTheSidesAndKeepsTheCreases) {
    for (const Triangle& triangle : BuildShape("{cylinder: [1, 2], sides: 12, smooth: true}").triangles) {
        const Vertex& corner = triangle[0];
        const bool isEnd = std::abs(FaceNormal(triangle).y) > 0.5f;
        // The cylinder has radius 1 and reaches from y = -1 to 1, so a corner's position with the
        // other axes zeroed is already the unit normal: y alone for an end, x and z for a side.
        EXPECT_THAT(corner.normal, IsAt(corner.position * (isEnd ? vec3(0, 1, 0) : vec3(1, 0, 1))));
    }
}

TEST(ModelRecipe, MistakesNameTheirFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"shapes: [{blob: 1}]", "unknown shape or part 'blob'"},
        {"shapes: [{box: 1, bevl: 1}]", "no option 'bevl'"},
        {"shapes: [{box: [1, 2]}]", "expected 3 numbers"},
        {"shapes: [{box: 2*width}]", "unknown name 'width'"},
        {"shapes: [{box: 1/0}]", "no finite result"},
        {"shapes: [{box: 1, color: mauve}]", "unknown colour 'mauve'"},
        {"shapes: [{loft: [[0, 1, 0, 1, 1], [1, 1, 0, 1, 1, 1, 2]]}]", "same number of points"},
        {"{parts: {a: [{a: {}}]}, shapes: [{a: {}}]}", "without end"},
        {"{parts: {a: []}, shapes: [{a: {size: 1}}]}", "no parameter 'size'"},
        {"shapes: [{box: 1]", ""},
    };
    for (const auto& [recipe, problem] : cases) {
        EXPECT_THAT([&] { Build(std::string("\n") + recipe); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::AllOf(testing::HasSubstr("thing.yaml:2: "), testing::HasSubstr(problem))));
    }
}

tinygltf::Model Bake(const std::string& shape) {
    const std::string bytes = ToGlb(BuildShape(shape));
    tinygltf::Model file;
    std::string error, warning;
    EXPECT_TRUE(tinygltf::TinyGLTF().LoadBinaryFromMemory(
        &file, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        << error;
    return file;
}

TEST(GlbWriter, KeepsNormalsAndFineColoursOnlyWhereTheyShow) {
    const tinygltf::Model box = Bake("{box: 1, color: '#c08040'}");
    const auto& flat = box.meshes.at(0).primitives.at(0).attributes;
    EXPECT_FALSE(flat.contains("NORMAL"));
    // Without normals to keep them apart, the six faces can share the eight corners.
    EXPECT_EQ(box.accessors.at(flat.at("POSITION")).count, 8u);
    EXPECT_EQ(box.accessors.at(flat.at("COLOR_0")).componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE);

    const tinygltf::Model ball = Bake("{sphere: 1, smooth: true, color: '#060606'}");
    const auto& smooth = ball.meshes.at(0).primitives.at(0).attributes;
    EXPECT_TRUE(smooth.contains("NORMAL"));
    EXPECT_THAT(ball.extensionsRequired, testing::ElementsAre("KHR_mesh_quantization"));
    // Vertex colours in glTF are linear, where 6 of 255 becomes about 0.0018, less than half a
    // step of a byte. Such a dark colour needs 16 bits.
    EXPECT_EQ(ball.accessors.at(smooth.at("COLOR_0")).componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
}

TEST(GlbWriter, WritesRightHandedGltfThatAnotherReaderAccepts) {
    const tinygltf::Model file = Bake(
        "{group: [{face: [[0, 0, 0], [0, 0, 1], [2, 0, 0]], node: Flag, at: [1, 2, 3]}], node: Pole, at: [4, 0, 0]}");
    const tinygltf::Node& flag = file.nodes.at(file.nodes.at(file.scenes.at(0).nodes.at(0)).children.at(0));
    EXPECT_EQ(flag.name, "Flag");
    // The place is relative to Pole, whose own 4 is not in it, and x changes sign between the two
    // coordinate systems.
    EXPECT_THAT(flag.translation, testing::ElementsAre(-1, 2, 3));

    const tinygltf::Accessor& positions =
        file.accessors.at(file.meshes.at(flag.mesh).primitives.at(0).attributes.at("POSITION"));
    ASSERT_EQ(positions.count, 3u);
    EXPECT_THAT(positions.minValues, testing::ElementsAre(-2, 0, 0));
    vec3 corners[3];
    std::memcpy(&corners[0].x, &file.buffers[0].data[file.bufferViews[positions.bufferView].byteOffset],
                sizeof corners);
    // Negating x mirrors the triangle, so the order of its corners must be reversed too. In the
    // old order the edges (0, 0, 1) and (-2, 0, 0) would give a y of -2, a face that looks down.
    EXPECT_GT(glm::cross(corners[1] - corners[0], corners[2] - corners[0]).y, 0) << "anticlockwise from above";
}

}  // namespace
}  // namespace bake
