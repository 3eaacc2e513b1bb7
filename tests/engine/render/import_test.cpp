/*
 * Writes small models, pictures and shaders to a test stage, loads them by address, and checks the
 * objects, meshes, materials and sprites that result, or the error that names the file. `Glb`
 * wraps JSON and a fixed triangle in a binary glTF file, so the model tests differ in their JSON
 * and in the bytes they add after the triangle. `DamagedWithin` makes a picture that passes
 * loading, and the last two tests use it to reach failures that come later, in drawing or in
 * `CheckContent`. Files are written to a stage before the scene that refers to them is loaded.
 */
#include <gmock/gmock.h>

#include "engine/assets/content_check.h"
#include "engine/base/text.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/stage.h"

namespace engine {
namespace {

/// A body and, under it, a wheel of the same triangle, which faces +z.
constexpr std::string_view kModel = R"({
    "asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Body", "mesh": 0, "children": [1]},
              {"name": "Wheel", "mesh": 1, "translation": [1, 2, 3], "rotation": [0, 0.70711, 0, 0.70711]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}, {"primitives": [{"attributes": {"POSITION": 0}}]}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}], "buffers": [{"byteLength": 36}]})";

// Lays out a twelve-byte header, a JSON chunk and a binary chunk with the corners and then
// `afterCorners`. The JSON must declare a buffer of 36 + afterCorners.size() bytes, and the added
// bytes start at offset 36. They aren't padded here, so their length must be a multiple of four.
std::string Glb(std::string json, const std::string& afterCorners = {}) {
    constexpr float kCorners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const auto word = [](std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    // Spaces fill the chunk to a multiple of four, 101 bytes becoming 104, and a JSON parser skips
    // them. The length taken below must count them, so this comes first.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    // The tag's length is given because a string made from the literal alone would stop before its
    // zero byte.
    const std::string chunks = word(json.size()) + "JSON" + json + word(sizeof kCorners + afterCorners.size()) +
                               std::string("BIN\0", 4) +
                               std::string(reinterpret_cast<const char*>(kCorners), sizeof kCorners) + afterCorners;
    return "glTF" + word(2) + word(chunks.size() + 12) + chunks;
}

// The import mirrors x, since glTF is right-handed: the translation (1, 2, 3) becomes (-1, 2, 3).
// The wheel's quarter turn about y carries +z to +x in the file, and so to -x here.
TEST(Import, AModelBecomesALeftHandedTemplateWhoseAlikePartsShareAMesh) {
    test::Stage stage;
    stage.Write("models/cart.glb", Glb(std::string(kModel)));
    stage.Load("- {name: Cart, from: models/cart.glb}");
    const SceneObject& wheel = stage.Object("Cart/Body/Wheel");
    EXPECT_EQ(wheel.Position(), Vec3(-1, 2, 3));
    EXPECT_NEAR(wheel.Forward().x, -1, 1e-3f);

    const Mesh& mesh = stage.Asset<Mesh>("models/cart.glb#Wheel");
    EXPECT_EQ(mesh.Arrays().positions[1], Vec3(-1, 0, 0));
    // The file has no normals, so this one comes from the triangle. It still faces +z because the
    // winding is reversed along with x.
    EXPECT_EQ(mesh.Arrays().normals[0], kForward);
    EXPECT_EQ(stage.Get<MeshRenderer>("Body").mesh.Get(), &mesh);
}

TEST(Import, EachPrimitiveIsAPartWithItsOwnTextureAndLook) {
    test::Stage stage;
    // Uneven sides would show a swap of width and height. The encoded picture must fit in 500
    // bytes, or the unsigned length of the filler below would wrap.
    const std::string image = Bitmap(5, 3).EncodePng();
    stage.Write("models/sign.glb", Glb(R"({
        "asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Board", "mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}, {"attributes": {"POSITION": 0}, "material": 0}]}],
        "materials": [{"alphaMode": "BLEND", "doubleSided": true, "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0}], "images": [{"bufferView": 1, "mimeType": "image/png"}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 500}],
        "buffers": [{"byteLength": 536}]})",
                                       image + std::string(500 - image.size(), '\0')));
    stage.Load("- {name: Sign, from: models/sign.glb}");
    const MeshRenderer& board = stage.Get<MeshRenderer>("Board");
    EXPECT_EQ(board.mesh->PartCount(), 2);
    EXPECT_FALSE(board.SharedMaterial(0));
    EXPECT_EQ(board.SharedMaterial(1)->texture->Size(), Vec2(5, 3));
    EXPECT_TRUE(board.SharedMaterial(1)->twoSided);
    EXPECT_FALSE(board.SharedMaterial(1)->IsSolid());
}

// The wall shares positions 1 and 2 with the floor but faces another way, so those two are
// doubled: 5 + 2 = 7. The floor's own triangles share positions 0 and 2 without a split, as both
// face up.
TEST(Import, FlatShadingPartsCornersOnlyWhereTheirFacesTurn) {
    // A floor of two triangles, and a wall on its far edge.
    Geometry step{.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 1}},
                  .uvs = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
                  .parts = {{0, 1, 2, 0, 2, 3, 1, 4, 2}}};
    const Geometry before = step;
    step.ComputeFlatNormals();
    step.Validate("step");
    EXPECT_EQ(step.positions.size(), 7u);
    // Entries keep their order, so the same entry can be compared before and after: 0 to 5 are the
    // floor's, 6 to 8 the wall's.
    for (std::size_t corner = 0; corner < 9; ++corner) {
        const std::uint32_t was = before.parts[0][corner], is = step.parts[0][corner];
        EXPECT_EQ(step.normals[is], corner < 6 ? kUp : -kForward);
        EXPECT_EQ(step.positions[is], before.positions[was]);
        EXPECT_EQ(step.uvs[is], before.uvs[was]);
    }
}

// The values' memory, packed without gaps. Callers name T, since plain numbers would be deduced as
// `int` and take four bytes apiece.
template <class T>
std::string Bytes(std::initializer_list<T> values) {
    return {reinterpret_cast<const char*>(std::data(values)), values.size() * sizeof(T)};
}

// Colours go from linear light to sRGB, normals have x mirrored, v becomes 1 - v, and surfaces
// stay as stored. A triangle's last two indices change places to match the mirroring, so 2, 1, 0
// reads as 2, 0, 1.
TEST(Import, EachWayThatGltfStoresAnAttributeReadsAsTheSameValues) {
    struct Case {
        const char* use;       ///< An attribute, or "indices".
        const char* accessor;  ///< Its type and its numbers'.
        std::string bytes;     ///< One element for each corner, `stride` apart.
        // Bytes from one element's start to the next. Three one-byte numbers with a stride of 4
        // leave a filler byte to skip. For indices it isn't written to the file.
        int stride;
        std::function<void(const Geometry&)> check;
    };
    // The check keeps its own copy of `expected`, which ends with this call. Alpha isn't light: 51
    // stays 51 there, while a colour's 51 becomes 124. Without a stored alpha it is 255.
    const auto colors = [](std::vector<Color32> expected) {
        return [=](const Geometry& piece) { EXPECT_EQ(piece.colors, expected); };
    };
    // Linear 0.2 shows as 124, and 0.0015 as 5, which no byte of linear light could give.
    const Case cases[] = {
        {"COLOR_0", R"("type": "VEC4", "componentType": 5121, "normalized": true)",
         Bytes<std::uint8_t>({255, 51, 0, 255, 0, 0, 51, 0, 1, 255, 255, 51}), 4,
         colors({{255, 124, 0, 255}, {0, 0, 124, 0}, {13, 255, 255, 51}})},
        {"COLOR_0", R"("type": "VEC4", "componentType": 5123, "normalized": true)",
         Bytes<std::uint16_t>({13107, 100, 0, 65535, 0, 0, 0, 0, 65535, 65535, 65535, 65535}), 8,
         colors({{124, 5, 0, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}})},
        {"COLOR_0", R"("type": "VEC3", "componentType": 5126)", Bytes<float>({0.2f, 0, 1, 1, 1, 1, 0, 0, 0}), 12,
         colors({{124, 0, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}})},
        {"NORMAL", R"("type": "VEC3", "componentType": 5120, "normalized": true)",
         Bytes<std::int8_t>({127, 0, 0, 0, 0, -127, 0, 0, 0, 0, 127, 0}), 4,
         [](const Geometry& piece) {
             EXPECT_THAT(piece.normals, testing::ElementsAre(Vec3(-1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, 1)));
         }},
        {"TEXCOORD_0", R"("type": "VEC2", "componentType": 5126)", Bytes<float>({0, 0, 0.5f, 0.25f, 1, 1}), 8,
         [](const Geometry& piece) {
             EXPECT_THAT(piece.uvs, testing::ElementsAre(Vec2(0, 1), Vec2(0.5f, 0.75f), Vec2(1, 0)));
         }},
        {"TEXCOORD_0", R"("type": "VEC2", "componentType": 5123, "normalized": true)",
         Bytes<std::uint16_t>({0, 65535, 65535, 0, 0, 0}), 4,
         [](const Geometry& piece) {
             EXPECT_THAT(piece.uvs, testing::ElementsAre(Vec2(0, 0), Vec2(1, 1), Vec2(0, 1)));
         }},
        {"_SURFACE", R"("type": "VEC3", "componentType": 5121, "normalized": true)",
         Bytes<std::uint8_t>({255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}), 4,
         [](const Geometry& piece) {
             EXPECT_THAT(piece.surfaces, testing::ElementsAre(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)));
         }},
        {"indices", R"("type": "SCALAR", "componentType": 5121)", Bytes<std::uint8_t>({2, 1, 0}), 1,
         [](const Geometry& piece) { EXPECT_THAT(piece.parts, testing::ElementsAre(testing::ElementsAre(2, 0, 1))); }},
        {"indices", R"("type": "SCALAR", "componentType": 5123)", Bytes<std::uint16_t>({2, 1, 0}), 2,
         [](const Geometry& piece) { EXPECT_THAT(piece.parts, testing::ElementsAre(testing::ElementsAre(2, 0, 1))); }},
        {"indices", R"("type": "SCALAR", "componentType": 5125)", Bytes<std::uint32_t>({1, 2, 0}), 4,
         [](const Geometry& piece) { EXPECT_THAT(piece.parts, testing::ElementsAre(testing::ElementsAre(1, 0, 2))); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} as {}", test.use, test.accessor));
        const bool isIndices = std::string_view(test.use) == "indices";
        // Indices stand beside the attributes, not among them. Braces are doubled where
        // `fmt::format` reads the text, and single where it doesn't.
        const std::string primitive = isIndices
                                          ? R"({"attributes": {"POSITION": 0}, "indices": 1})"
                                          : fmt::format(R"({{"attributes": {{"POSITION": 0, "{}": 1}}}})", test.use);
        const std::string stride = isIndices ? "" : fmt::format(R"(, "byteStride": {})", test.stride);
        std::string chunk = test.bytes;
        // Three one-byte indices grow to four bytes: the view below still declares 3, and the
        // buffer 36 + 4 = 40.
        chunk.resize((chunk.size() + 3) / 4 * 4, '\0');
        test::Stage stage;
        stage.Write("models/piece.glb",
                    Glb(fmt::format(R"({{
            "asset": {{"version": "2.0"}}, "scenes": [{{"nodes": [0]}}], "nodes": [{{"name": "Piece", "mesh": 0}}],
            "meshes": [{{"primitives": [{}]}}],
            "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}},
                          {{"bufferView": 1, "count": 3, {}}}],
            "bufferViews": [{{"buffer": 0, "byteLength": 36}},
                            {{"buffer": 0, "byteOffset": 36, "byteLength": {}{}}}],
            "buffers": [{{"byteLength": {}}}]}})",
                                    primitive, test.accessor, test.bytes.size(), stride, 36 + chunk.size()),
                        chunk));
        test.check(stage.Asset<Mesh>("models/piece.glb#Piece").Arrays());
    }
}

TEST(Import, ASpriteTakesItsSettingsAndRegions) {
    test::Stage stage;
    stage.Write("sprites/sheet.png", Bitmap(40, 20).EncodePng());
    stage.Write("sprites/sheet.yaml", "{pixelsPerUnit: 10, pivot: [0, 1], regions: {right: [30, 0, 10, 20]}}");
    // At 10 pixels a unit the sheet is 4 by 2 units. The pivot (0, 1) is its top left corner, so
    // it reaches down to -2.
    EXPECT_EQ(stage.Asset<Sprite>("sprites/sheet.png").LocalRect(), (Rect{0, -2, 4, 2}));
    const Sprite& right = stage.Asset<Sprite>("sprites/sheet.png#right");
    EXPECT_EQ(right.UvRect(), (Rect{0.75f, 0, 0.25f, 1}));
    EXPECT_EQ(right.texture.Get(), &stage.Asset<Texture>("sprites/sheet.png"));
    EXPECT_THROW(stage.Asset<Sprite>("sprites/sheet.png#left"), Error);
}

TEST(Import, ADamagedFileIsAnErrorThatNamesIt) {
    test::Stage stage;
    // The pointer serves to deduce T and is never read, so callers pass null.
    const auto expectRefused = [&]<class T>(T*, const std::string& address, std::string_view bytes) {
        stage.Write(address, bytes);
        EXPECT_THAT([&] { Assets().Load<T>(address); }, testing::ThrowsMessage<Error>(testing::HasSubstr(address)));
    };
    const std::string model = Glb(std::string(kModel)), image = Bitmap(9, 9).EncodePng();
    const auto changed = [](const char* from, const char* to) { return Glb(ReplaceAll(kModel, from, to)); };
    int number = 0;
    // In turn: nothing, a picture, a cut in the JSON and a cut in the corners; then 30 corners, or
    // 360 bytes, in a view of 36, a node that is its own child, mesh 7 of two, and a view that
    // ends at 8 + 36 = 44 in a buffer of 36.
    for (const std::string& bytes :
         {std::string(), image, model.substr(0, 100), model.substr(0, model.size() - 4),
          changed(R"("count": 3)", R"("count": 30)"), changed(R"("children": [1])", R"("children": [0])"),
          changed(R"("mesh": 1)", R"("mesh": 7)"), changed(R"("buffer": 0,)", R"("buffer": 0, "byteOffset": 8,)")}) {
        expectRefused(static_cast<SceneObject*>(nullptr), fmt::format("models/bad{}.glb", ++number), bytes);
    }
    for (const std::string& bytes : {std::string(), model, image.substr(0, image.size() / 2 + 10)}) {
        expectRefused(static_cast<Sprite*>(nullptr), fmt::format("sprites/bad{}.png", ++number), bytes);
    }
    expectRefused(static_cast<Shader*>(nullptr), "shaders/bad.glsl", "#pragma pass blend=murky");
}

/// A red PNG whose chunks are whole but whose pixels can't be read: its compressed data has a header of no kind known.
std::string DamagedWithin() {
    Bitmap red(4, 4);
    red.Fill({255, 0, 0, 255});
    std::string file = red.EncodePng();
    const std::size_t data = file.find("IDAT") + 4;
    // These two bytes are zlib's header, whose first byte has 8 in its low four bits for deflate
    // and 15 here. Overwriting keeps the length, so the chunks are still found in their places.
    file[data] = file[data + 1] = '\xFF';
    return file;
}

TEST(Import, AFileFoundDamagedWhenFirstDrawnIsReportedOnceByNameAndTheRestIsDrawn) {
    struct Case {
        const char* address;
        const char* object;
        std::string atLoad, later;  ///< The file when it is loaded, and then before the first drawing, if it changes.
        Color32 drawn;              ///< In the middle of the picture, where the thing would be.
    };
    // A sprite whose pixels can't be used is still drawn, in white instead of its own red. A model
    // whose file is gone isn't drawn: turned to face the camera it would cover the middle, which
    // stays black.
    Bitmap red(4, 4), blue(2, 2);
    red.Fill({255, 0, 0, 255});
    blue.Fill({0, 0, 255, 255});
    const Case cases[] = {
        {"sprites/damaged.png",
         "SpriteRenderer: {sprite: $sprites/damaged.png, size: 8}",
         DamagedWithin(),
         "",
         {255, 255, 255, 255}},
        {"sprites/resized.png",
         "SpriteRenderer: {sprite: $sprites/resized.png, size: 8}",
         red.EncodePng(),
         Bitmap(5, 4).EncodePng(),
         {255, 255, 255, 255}},
        {"models/gone.glb",
         "rotation: [0, 180, 0], scale: 8, from: models/gone.glb",
         Glb(std::string(kModel)),
         "glTF",
         {0, 0, 0, 255}},
    };
    for (const Case& test : cases) {
        test::Stage stage;
        Screen().width = Screen().height = 64;
        stage.Write("sprites/mark.png", blue.EncodePng());
        stage.Write(test.address, test.atLoad);
        stage.Load(fmt::format(R"(
          - {{name: Eye, Camera: {{orthographic: true, orthographicSize: 4, clear: Color, background: "#000000"}}}}
          - {{name: Thing, position: [0, 0, 5], {}}}
          - {{name: Mark, position: [3, 3, 5], SpriteRenderer: {{sprite: $sprites/mark.png, size: 2}}}})",
                               test.object));
        // Loading has succeeded by now, so damage written here is met in drawing.
        if (!test.later.empty()) stage.Write(test.address, test.later);
        const Bitmap picture = Shared<Renderer>().Screenshot(false);
        EXPECT_TRUE(stage.log.TakeError(test.address)) << test.address;
        EXPECT_EQ(picture.Pixel(36, 36), test.drawn) << test.address;
        EXPECT_EQ(picture.Pixel(56, 56), Color32(0, 0, 255, 255)) << test.address;
        Shared<Renderer>().Screenshot(false);
        // The first report was taken out of the log above, so one found here would be new.
        EXPECT_FALSE(stage.log.TakeError(test.address)) << test.address << " is reported once";
    }
}

TEST(Import, TheContentCheckReadsEveryPictureWhole) {
    test::Stage stage([](ApplicationSettings& settings) { settings.contentDirs.resize(1); });
    // This picture passes loading, so the check has to decode its pixels to find the damage.
    stage.Write("sprites/damaged.png", DamagedWithin());
    stage.Write("scenes/Sign.yaml", "[{SpriteRenderer: {sprite: $sprites/damaged.png}}]");
    EXPECT_THAT(CheckContent().errors, testing::ElementsAre(testing::HasSubstr("sprites/damaged.png: ")));
}

}  // namespace
}  // namespace engine
