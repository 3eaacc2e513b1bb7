/*
 * Writes a tree of meshes as one binary glTF file: a header, a JSON chunk and, if there is
 * geometry, a binary chunk. GlbWriter walks the tree depth first, adding JSON fragments to lists
 * and vertex and index bytes to `binary`; a fragment's place in its list is the number by which
 * others refer to it. The file is put together only after the walk, when the sizes and the need
 * for an extension are known. Nothing is cleared between calls, so a writer serves for one model.
 */
#include "model/glb_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <unordered_map>

namespace bake {
namespace {

// BytesOf copies numbers into the file just as they lie in memory.
static_assert(std::endian::native == std::endian::little, "glTF is little-endian");

// glTF's numbers for component types.
constexpr int kByte = 5120;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kFloat = 5126;

/// A vertex as the file holds it. It has no padding, so its bytes tell whether two are the same.
struct PackedVertex {
    vec3 position;
    // The fourth byte is zero and only fills the normal up to four, since glTF wants vertex data
    // aligned to four bytes. The same goes for `surface`.
    glm::i8vec4 normal;
    glm::u16vec4 fineColor;  ///< The file gets one of the two colours.
    glm::u8vec4 coarseColor;
    glm::u8vec4 surface;
    vec2 uv;
};

template <class T>
std::string_view BytesOf(const T& value) {
    // The view points into `value`, so it must be used while that lives. A temporary lasts until
    // the end of the full expression, which is enough inside a call to fmt::format.
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

float ToLinear(float srgb) {
    // The sRGB curve: 0.5 becomes about 0.214. Negative input takes the straight branch, which
    // matters to NeedsFineColors, as it subtracts from dark shades and pow would give NaN.
    return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

// Mirrors x. The sign of zero matters because AddMesh compares vertices by their bytes, in which
// -0 and 0 differ.
vec3 ToRightHanded(vec3 vector) {
    return vector * vec3(-1, 1, 1) + 0.0f;  // Adding zero turns -0 into 0.
}

// Positions become relative to the pivot, which the node's translation adds back. Fractions are
// scaled to the integer's range and rounded: a surface value of 0.2 is stored as 51, and a
// normal's 1 as 127.
PackedVertex Pack(const Vertex& vertex, vec3 pivot) {
    const vec3 color = vertex.paint.color;
    const glm::vec4 linear(ToLinear(color.r), ToLinear(color.g), ToLinear(color.b), 1);
    return {ToRightHanded(vertex.position - pivot),
            glm::round(glm::vec4(ToRightHanded(vertex.normal), 0) * 127.0f),
            glm::round(linear * 65535.0f),
            glm::round(linear * 255.0f),
            glm::round(glm::vec4(vertex.paint.surface, 0) * 255.0f),
            vertex.uv};
}

/// Whether the normals say no more than the corners do.
bool IsFlatShaded(const Mesh& mesh) {
    constexpr float kCosineOfTwoDegrees = 0.9994f;
    return std::ranges::all_of(mesh.triangles, [](const Triangle& triangle) {
        const vec3 face = FaceNormal(triangle);
        // A face without area has no direction to compare, so it does not count against flat
        // shading.
        return face == vec3(0) || std::ranges::all_of(triangle, [&](const Vertex& corner) {
                   return glm::dot(corner.normal, face) > kCosineOfTwoDegrees;
               });
    });
}

/// A byte of linear light has wide steps among the darkest shades, and only there.
bool NeedsFineColors(const Mesh& mesh) {
    constexpr float kUnseenError = 3.0f / 255;
    const auto survives = [](float srgb) {
        const float stored = std::round(ToLinear(srgb) * 255) / 255;
        // The stored byte must fall between the shades three steps of 255 darker and lighter.
        // Shade 5/255 is about 0.0015 in linear light and rounds to byte 0, below the 0.0006 of
        // shade 2/255, so it needs the fine colours.
        return stored >= ToLinear(srgb - kUnseenError) && stored <= ToLinear(srgb + kUnseenError);
    };
    for (const Triangle& triangle : mesh.triangles) {
        for (const Vertex& corner : triangle) {
            const vec3 color = corner.paint.color;
            if (!survives(color.r) || !survives(color.g) || !survives(color.b)) return true;
        }
    }
    return false;
}

/// The least that a mesh's vertices must hold.
struct Layout {
    bool normals;  ///< glTF shades a mesh flat when it has none, and its faces can then share their corners.
    bool fineColors;
};

std::string Json(vec3 vector) {
    return fmt::format("[{},{},{}]", vector.x, vector.y, vector.z);
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const unsigned char c : text) {
        // Bytes from 0x80 up pass through, which keeps UTF-8 whole. They are read as unsigned,
        // since as negative chars they would compare below a space and be escaped.
        quoted += c < ' ' || c == '"' || c == '\\' ? fmt::format("\\u{:04x}", c) : std::string(1, c);
    }
    return quoted + '"';
}

/// `,"name":[...]`, or nothing for no items: glTF allows no empty arrays.
template <class T>
std::string JsonArray(std::string_view name, const std::vector<T>& items) {
    // The leading comma means that this can only follow another member of the object.
    return items.empty() ? "" : fmt::format(R"(,"{}":[{}])", name, fmt::join(items, ","));
}

std::size_t Append(std::vector<std::string>& list, std::string item) {
    list.push_back(std::move(item));
    return list.size() - 1;
}

std::string Chunk(std::string_view type, std::string bytes, char padding) {
    // glTF chunks are a multiple of four bytes long, so 13 bytes grow to 16. The length written
    // after this includes the padding, but not the type.
    bytes.resize((bytes.size() + 3) / 4 * 4, padding);
    return fmt::format("{}{}{}", BytesOf(static_cast<std::uint32_t>(bytes.size())), type, bytes);
}

class GlbWriter {
public:
    std::string Write(const Mesh& model) {
        // The model itself gives only the scene's name; its own triangles are not looked at here,
        // so ToGlb has to move them into a child first.
        const std::vector<std::size_t> roots = AddChildren(model, vec3(0));
        std::vector<std::string> buffers;
        if (!binary.empty()) buffers.push_back(fmt::format(R"({{"byteLength":{}}})", binary.size()));
        std::vector<std::string> extensions;
        // Core glTF allows only float normals. A reader without this extension could not load the
        // mesh, so it is listed as required as well as used.
        if (hasByteNormals) extensions.push_back(Quoted("KHR_mesh_quantization"));
        const std::string json = fmt::format(
            R"({{"asset":{{"version":"2.0","generator":"quorvel-bake"}},"scene":0,"scenes":[{{"name":{}{}}}]{}{}{}{}{}{}{}}})",
            Quoted(model.name), JsonArray("nodes", roots), JsonArray("nodes", nodes), JsonArray("meshes", meshes),
            JsonArray("accessors", accessors), JsonArray("bufferViews", views), JsonArray("buffers", buffers),
            JsonArray("extensionsUsed", extensions), JsonArray("extensionsRequired", extensions));

        std::string chunks = Chunk("JSON", json, ' ');
        // The explicit length keeps the zero byte that ends the type, which a plain literal would
        // lose.
        if (!binary.empty()) chunks += Chunk({"BIN\0", 4}, binary, '\0');
        constexpr std::uint32_t kVersion = 2;
        constexpr std::uint32_t kHeaderSize = 12;
        const std::uint32_t length = kHeaderSize + chunks.size();
        return fmt::format("glTF{}{}{}", BytesOf(kVersion), BytesOf(length), chunks);
    }

private:
    std::vector<std::size_t> AddChildren(const Mesh& parent, vec3 parentPivot) {
        std::vector<std::size_t> indices;
        for (const Mesh& child : parent.children) {
            // Pivots are measured in the model's space, but a glTF translation is relative to the
            // parent node. A child at x = 5 under a parent at x = 3 is 2 away, written as -2 once
            // mirrored.
            std::string json = fmt::format(R"("name":{},"translation":{})", Quoted(child.name),
                                           Json(ToRightHanded(child.pivot - parentPivot)));
            // A mesh without triangles still becomes a node, but must not reach AddMesh, as
            // AddAttributes reads the first vertex.
            if (!child.triangles.empty()) json += fmt::format(R"(,"mesh":{})", AddMesh(child));
            // Children are added before their parent, whose JSON needs their indices.
            json += JsonArray("children", AddChildren(child, child.pivot));
            indices.push_back(Append(nodes, "{" + json + "}"));
        }
        return indices;
    }

    std::size_t AddMesh(const Mesh& mesh) {
        std::vector<PackedVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::unordered_map<std::string, std::uint32_t> known;
        const Layout layout{.normals = !IsFlatShaded(mesh), .fineColors = NeedsFineColors(mesh)};
        hasByteNormals |= layout.normals;
        for (const Triangle& triangle : mesh.triangles) {
            for (const int corner : {0, 2, 1}) {  // Negating x turned the triangle over.
                PackedVertex vertex = Pack(triangle[corner], mesh.pivot);
                // Fields that will not be written are zeroed, or they would keep vertices apart
                // that are the same in the file.
                if (!layout.normals) vertex.normal = glm::i8vec4(0);
                if (!layout.fineColors) vertex.fineColor = glm::u16vec4(0);
                // The index offered is the next free one, and is stored only if the bytes are new.
                // A flat-shaded cube in one paint and without uv shrinks from 36 corners to 8
                // vertices.
                const auto [entry, isNew] = known.try_emplace(std::string(BytesOf(vertex)), vertices.size());
                if (isNew) vertices.push_back(vertex);
                indices.push_back(entry->second);
            }
        }
        const std::string attributes = AddAttributes(vertices, layout);
        return Append(meshes, fmt::format(R"({{"name":{},"primitives":[{{"attributes":{{{}}},"indices":{}}}]}})",
                                          Quoted(mesh.name), attributes, AddIndices(indices, vertices.size())));
    }

    std::string AddAttributes(const std::vector<PackedVertex>& vertices, Layout layout) {
        // glTF requires the range of the positions. Starting from the first vertex needs a list
        // that is not empty.
        Bounds bounds{vertices[0].position, vertices[0].position};
        for (const PackedVertex& vertex : vertices) {
            bounds = {glm::min(bounds.min, vertex.position), glm::max(bounds.max, vertex.position)};
        }
        std::vector<std::string> attributes;
        const auto add = [&](std::string_view name, auto member, std::string_view type, int component,
                             std::string more) {
            std::string bytes;
            for (const PackedVertex& vertex : vertices) bytes += BytesOf(vertex.*member);
            // The stride is the member's full size, so readers step over the fourth byte of
            // normals and surfaces, which are declared as VEC3.
            const std::size_t view = AddView(bytes, fmt::format(R"(,"byteStride":{})", bytes.size() / vertices.size()));
            // Tells readers to turn integers back into fractions, so that byte 255 means 1.
            if (component != kFloat) more += R"(,"normalized":true)";
            attributes.push_back(
                fmt::format(R"("{}":{})", name, AddAccessor(view, type, component, vertices.size(), more)));
        };
        add("POSITION", &PackedVertex::position, "VEC3", kFloat,
            fmt::format(R"(,"min":{},"max":{})", Json(bounds.min), Json(bounds.max)));
        if (layout.normals) add("NORMAL", &PackedVertex::normal, "VEC3", kByte, "");
        if (layout.fineColors) {
            add("COLOR_0", &PackedVertex::fineColor, "VEC4", kUnsignedShort, "");
        } else {
            add("COLOR_0", &PackedVertex::coarseColor, "VEC4", kUnsignedByte, "");
        }
        // glTF asks for a leading underscore on attributes of an application's own.
        add("_SURFACE", &PackedVertex::surface, "VEC3", kUnsignedByte, "");
        if (std::ranges::any_of(vertices, [](const PackedVertex& vertex) { return vertex.uv != vec2(0); })) {
            add("TEXCOORD_0", &PackedVertex::uv, "VEC2", kFloat, "");
        }
        return fmt::to_string(fmt::join(attributes, ","));
    }

    std::size_t AddIndices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
        // At 65535 vertices the highest index is 65534. That is the last one allowed in two bytes,
        // since glTF reserves 65535.
        const bool isShort = vertexCount <= std::numeric_limits<std::uint16_t>::max();
        std::string bytes;
        // On a little-endian machine the low two bytes come first, so cutting off the rest keeps
        // the value.
        for (const std::uint32_t index : indices) bytes += BytesOf(index).substr(0, isShort ? 2 : 4);
        return AddAccessor(AddView(bytes, ""), "SCALAR", isShort ? kUnsignedShort : kUnsignedInt, indices.size(), "");
    }

    std::size_t AddView(std::string_view bytes, std::string_view more) {
        // Rounds up to a multiple of four, so after 10 bytes the view starts at 12; resizing fills
        // the gap with zeros.
        const std::size_t offset = (binary.size() + 3) / 4 * 4;
        binary.resize(offset);
        binary += bytes;
        return Append(views,
                      fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":{}{}}})", offset, bytes.size(), more));
    }

    std::size_t AddAccessor(std::size_t view, std::string_view type, int component, std::size_t count,
                            std::string_view more) {
        return Append(accessors, fmt::format(R"({{"bufferView":{},"type":"{}","componentType":{},"count":{}{}}})", view,
                                             type, component, count, more));
    }

    std::vector<std::string> nodes, meshes, accessors, views;
    std::string binary;
    bool hasByteNormals = false;
};

}  // namespace

std::string ToGlb(Mesh model) {
    if (!model.triangles.empty()) {
        // Only children become nodes, so the model's own triangles move into a new first child.
        model.children.insert(model.children.begin(), Mesh{.name = "Mesh", .triangles = std::move(model.triangles)});
    }
    return GlbWriter().Write(model);
}

}  // namespace bake
