/*
 * Turns the bytes of a binary glTF file into images, shapes and a flat list of nodes, going from
 * right-handed to left-handed axes by negating x. A decoder lets tinygltf parse the file, then
 * reads images, then one shape per mesh, then the scene's node tree, whose nodes look up the
 * shapes just made. Vertex data goes from buffer view to accessor to a templated loop, which
 * widens each element to four floats and hands it to the caller's lambda. Indices from the file
 * are checked before use, and bad data ends in `Fail`.
 */
#include "engine/render/import/model_file.h"

#include "engine/base/log.h"

#include <tiny_gltf.h>

#include <array>
#include <bit>
#include <cstring>
#include <numeric>

namespace engine {
namespace {

// Negating one axis changes the handedness. Vertices, triangle order, node positions and rotations
// must all follow the same mirror, or parts come out inside out or misplaced.
constexpr Vec3 kMirrorX{-1, 1, 1};

/// glTF keeps colours as amounts of light; the engine, as the screen shows them.
float ToDisplay(float linear) {
    // The sRGB curve: a straight line near black and a power above it. A linear 0.5 becomes about
    // 0.735.
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

/// Turns colours into the screen's, remembering each shade: a model has few, and the conversion is dear.
class DisplayColors {
public:
    Color32 Shown(const Vec4& linear) {
        // This also gives alpha its conversion to a byte; the three zeros are overwritten below.
        Color32 shown = Color{0, 0, 0, linear.a};  // Opacity is no amount of light, and stays as it is.
        shown.r = ShownChannel(linear.r);
        shown.g = ShownChannel(linear.g);
        shown.b = ShownChannel(linear.b);
        return shown;
    }

private:
    std::uint8_t ShownChannel(float linear) {
        const auto bits = std::bit_cast<std::uint32_t>(linear);
        // The multiplication spreads the float's bits upward and the shift keeps the top ten,
        // which gives a slot from 0 to 1023. Two shades may share a slot: the later one replaces
        // the earlier, which costs a conversion but never gives a wrong shade, as the full bits
        // are compared.
        Entry& entry = entries[bits * 0x9E3779B1u >> (32 - kIndexBits)];
        if (entry.linear != bits) entry = {bits, Color32(Color{ToDisplay(linear), 1, 1, 1}).r};
        return entry.shown;
    }

    static constexpr int kIndexBits = 10;
    struct Entry {
        std::uint32_t linear = 0;  ///< The bits of the float.
        std::uint8_t shown = 0;    ///< So each begins as the answer for 0.
    };
    std::array<Entry, 1 << kIndexBits> entries{};
};

// Copies because data in a file needn't be aligned for `T`. The caller must have checked that
// `sizeof(T)` bytes are there.
template <class T>
T ReadAs(const unsigned char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// Leaves images to `Bitmap::Decode`.
bool SkipImage(tinygltf::Image*, int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning false would make the library give up on the whole file.
    return true;
}

// Good for one `Decode`, which moves the result out. Spans and accessor references point into
// `model`, so it must stay unchanged while they are in use.
class Decoder {
public:
    Decoder(std::string_view bytes, std::string_view origin) : origin(origin) {
        tinygltf::TinyGLTF loader;
        loader.SetImageLoader(SkipImage, nullptr);
        std::string error, warning;
        if (!loader.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned>(bytes.size()))) {
            // Only the first line of the library's message is kept. Without a line break `find`
            // gives `npos`, and the message stays whole.
            Fail("{}: not a whole binary glTF file ({})", origin, error.substr(0, error.find('\n')));
        }
    }

    ModelFile Decode() {
        for (const tinygltf::Image& image : model.images) {
            // An image has to lie in a buffer view; the -1 of one that doesn't fails in `At`.
            const auto bytes = ViewBytes(image.bufferView);
            file.images.push_back(Bitmap::Decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, origin));
        }
        // Must come before the nodes, since `AddNode` turns mesh numbers into shape numbers
        // through this list.
        for (const tinygltf::Mesh& mesh : model.meshes) shapeOfMesh.push_back(AddShape(mesh));
        visited.resize(model.nodes.size());
        // `defaultScene` is -1 when the file names none, and the first scene is taken then. A file
        // without scenes fails.
        for (const int node : At(model.scenes, std::max(model.defaultScene, 0), "scene").nodes) AddNode(node, -1);
        // A member isn't moved on return by itself; without this the geometry and images would be
        // copied.
        return std::move(file);
    }

private:
    template <class T>
    const T& At(const std::vector<T>& list, int index, std::string_view what) const {
        // `ssize` is signed, so that an index of -1, which the library uses for "none", is
        // compared as a negative number.
        if (index < 0 || index >= std::ssize(list)) Fail("{}: there is no {} {}", origin, what, index);
        return list[index];
    }

    std::span<const unsigned char> ViewBytes(int index) const {
        const tinygltf::BufferView& view = At(model.bufferViews, index, "buffer view");
        const std::span<const unsigned char> buffer = At(model.buffers, view.buffer, "buffer").data;
        // Subtracting on the right, once the offset is known to fit, avoids a sum that could
        // overflow. In a buffer of 100 bytes, an offset of 40 allows a length of up to 60.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
            Fail("{}: buffer view {} runs past its buffer", origin, index);
        }
        return buffer.subspan(view.byteOffset, view.byteLength);
    }

    /// An accessor whose elements all lie within its buffer view.
    struct Elements {
        const tinygltf::Accessor& accessor;
        const unsigned char* first;
        // Bytes from one element to the next: more than an element's own size where attributes are
        // interleaved.
        int stride;
        int members;

        std::size_t Count() const { return accessor.count; }
    };

    Elements ReadElements(int index) const {
        const tinygltf::Accessor& accessor = At(model.accessors, index, "accessor");
        // Also proves the buffer view's index, which is used unchecked for the stride below.
        const auto bytes = ViewBytes(accessor.bufferView);
        const int members = tinygltf::GetNumComponentsInType(accessor.type);
        const int memberSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
        const int stride = accessor.ByteStride(model.bufferViews[accessor.bufferView]);
        // The last element needs its own bytes but no full stride: three of 12 bytes at a stride
        // of 16 need 2 * 16 + 12 = 44. Count and offset are bounded first to keep that sum from
        // overflowing. Empty accessors and matrices of more than four members are refused.
        if (members < 1 || members > 4 || memberSize < 1 || stride < 1 || accessor.count < 1 ||
            accessor.count > bytes.size() || accessor.byteOffset > bytes.size() ||
            accessor.byteOffset + (accessor.count - 1) * stride + members * memberSize > bytes.size()) {
            Fail("{}: accessor {} doesn't fit its data", origin, index);
        }
        return {accessor, bytes.data() + accessor.byteOffset, stride, members};
    }

    /// Appends `convert` of each element to `out`. An element comes as four floats, the members that the accessor lacks
    /// being those of (0, 0, 0, 1).
    template <class T, class Convert>
    void Append(const Elements& elements, std::vector<T>& out, Convert convert) const {
        const tinygltf::Accessor& accessor = elements.accessor;
        const bool normalized = accessor.normalized;
        // The number type is chosen here and the member count in `AppendAs`, once per accessor, so
        // that the loop in `AppendEach` is compiled for both and needn't ask again.
        switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: return AppendAs<float>(elements, 1, out, convert);
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                return AppendAs<std::int8_t>(elements, normalized ? 127.0f : 1, out, convert);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // When normalized, 255 becomes 1 and 51 becomes 0.2; otherwise the number is kept.
                return AppendAs<std::uint8_t>(elements, normalized ? 255.0f : 1, out, convert);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return AppendAs<std::uint16_t>(elements, normalized ? 65535.0f : 1, out, convert);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return AppendAs<std::uint32_t>(elements, 1, out, convert);
            default: Fail("{}: can't read numbers of type {}", origin, accessor.componentType);
        }
    }

    /// Each member is a `Member` divided by `scale`.
    template <class Member, class T, class Convert>
    static void AppendAs(const Elements& elements, float scale, std::vector<T>& out, Convert& convert) {
        switch (elements.members) {
            case 1: return AppendEach<Member, 1>(elements, scale, out, convert);
            case 2: return AppendEach<Member, 2>(elements, scale, out, convert);
            case 3: return AppendEach<Member, 3>(elements, scale, out, convert);
            default: return AppendEach<Member, 4>(elements, scale, out, convert);
        }
    }

    template <class Member, int kMembers, class T, class Convert>
    static void AppendEach(const Elements& elements, float scale, std::vector<T>& out, Convert& convert) {
        const std::size_t first = out.size();
        // Grows once for the whole accessor. What earlier primitives appended stays below `first`.
        out.resize(first + elements.Count());
        const unsigned char* element = elements.first;
        for (std::size_t i = first; i < out.size(); ++i, element += elements.stride) {
            // Runs of vertices share a colour or a surface, and converting one can be dear.
            if (i > first && std::memcmp(element, element - elements.stride, kMembers * sizeof(Member)) == 0) {
                out[i] = out[i - 1];
                continue;
            }
            // The 1 matters to colours: one stored as three numbers comes out opaque.
            Vec4 value(0, 0, 0, 1);
            for (int m = 0; m < kMembers; ++m) {
                const Member member = ReadAs<Member>(element + m * sizeof(Member));
                if constexpr (std::is_same_v<Member, float>) {
                    value[m] = member;
                } else {
                    value[m] = static_cast<float>(member) / scale;
                }
            }
            out[i] = convert(value);
        }
    }

    /// Appends `convert` of the attribute of each of `count` vertices, or of `fallback` for each when there is none.
    template <class T, class Convert>
    void AppendAttribute(const tinygltf::Primitive& primitive, const char* name, std::size_t count, Vec4 fallback,
                         std::vector<T>& out, Convert convert) const {
        const auto found = primitive.attributes.find(name);
        if (found == primitive.attributes.end()) {
            // The fallback is converted too, so it is given in glTF's terms, and only once for all
            // vertices.
            out.resize(out.size() + count, convert(fallback));
            return;
        }
        const Elements elements = ReadElements(found->second);
        // The vertex arrays run in parallel, so a shorter one would shift the entries of later
        // primitives.
        if (elements.Count() != count)
            Fail("{}: {} has {} entries for {} vertices", origin, name, elements.Count(), count);
        Append(elements, out, convert);
    }

    // Appends one entry per vertex to each of the five arrays. The positions set the count that
    // the others must match, and the caller needs it to check the indices.
    std::size_t AddVertices(Geometry& geometry, const tinygltf::Primitive& primitive, Vec4 baseColor) {
        const auto found = primitive.attributes.find("POSITION");
        if (found == primitive.attributes.end()) Fail("{}: a primitive has no positions", origin);
        const Elements positions = ReadElements(found->second);
        const std::size_t count = positions.Count();
        const auto mirrored = [](const Vec4& v) { return Vec3(-v.x, v.y, v.z); };
        Append(positions, geometry.positions, mirrored);
        AppendAttribute(primitive, "NORMAL", count, {}, geometry.normals, mirrored);
        // glTF measures v from the top of the image; here 0.25 from the top becomes 0.75.
        AppendAttribute(primitive, "TEXCOORD_0", count, {}, geometry.uvs,
                        [](const Vec4& t) { return Vec2(t.x, 1 - t.y); });
        AppendAttribute(primitive, "_SURFACE", count, {0, 0, 1, 0}, geometry.surfaces,
                        [](const Vec4& s) { return Vec3(s); });
        // The two colours are multiplied as amounts of light, before the conversion; afterwards
        // the product would be another shade.
        AppendAttribute(primitive, "COLOR_0", count, Vec4(1), geometry.colors,
                        [&](const Vec4& vertexColor) { return shades.Shown(vertexColor * baseColor); });
        return count;
    }

    std::vector<std::uint32_t> ReadTriangles(const tinygltf::Primitive& primitive, std::size_t first,
                                             std::size_t count) const {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) Fail("{}: only triangle lists can be drawn", origin);
        std::vector<std::uint32_t> indices;
        if (primitive.indices < 0) {
            indices.resize(count);
            // Without indices, the vertices form triangles in their order. Numbering starts at
            // `first` because all primitives of a mesh share one set of arrays.
            std::iota(indices.begin(), indices.end(), first);
        } else {
            const Elements elements = ReadElements(primitive.indices);
            // Plain 16-bit indices skip the detour through floats. Both ways check against the
            // primitive's own count before adding `first`: with 100 vertices already there, index
            // 5 becomes 105.
            if (elements.members == 1 && elements.accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                !elements.accessor.normalized) {
                indices.resize(elements.Count());
                for (std::size_t i = 0; i < elements.Count(); ++i) {
                    const std::uint16_t index = ReadAs<std::uint16_t>(elements.first + i * elements.stride);
                    if (index >= count) Fail("{}: index {} with {} vertices", origin, index, count);
                    indices[i] = static_cast<std::uint32_t>(first + index);
                }
            } else {
                Append(elements, indices, [&](const Vec4& index) {
                    // Negated so that NaN, for which both comparisons are false, is refused as
                    // well.
                    if (!(index.x >= 0 && index.x < count))
                        Fail("{}: index {} with {} vertices", origin, index.x, count);
                    return static_cast<std::uint32_t>(first + static_cast<std::uint32_t>(index.x));
                });
            }
        }
        // The mirror turns each triangle's front to the back; swapping two corners turns it round
        // again, so 0, 1, 2 becomes 0, 2, 1.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
        return indices;
    }

    ModelFile::Look LookOf(const tinygltf::Material& material) const {
        ModelFile::Look look{.seeThrough = material.alphaMode == "BLEND", .twoSided = material.doubleSided};
        if (const int texture = material.pbrMetallicRoughness.baseColorTexture.index; texture >= 0) {
            look.image = At(model.textures, texture, "texture").source;
            // Called only for its check. Images keep their order, so the number holds for
            // `file.images` too.
            At(model.images, look.image, "image");
        }
        return look;
    }

    int AddShape(const tinygltf::Mesh& mesh) {
        ModelFile::Shape shape;
        bool lacksNormals = false;
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            static const tinygltf::Material kPlain;
            const tinygltf::Material& material =
                primitive.material < 0 ? kPlain : At(model.materials, primitive.material, "material");
            const std::vector<double>& base = material.pbrMetallicRoughness.baseColorFactor;
            // Must be read before `AddVertices` makes the arrays longer.
            const std::size_t first = shape.geometry.positions.size();
            const std::size_t count = AddVertices(
                shape.geometry, primitive, base.size() == 4 ? Vec4(base[0], base[1], base[2], base[3]) : Vec4(1));
            // A part and its look are pushed together, which keeps the two lists in step.
            shape.geometry.parts.push_back(ReadTriangles(primitive, first, count));
            shape.looks.push_back(LookOf(material));
            lacksNormals |= !primitive.attributes.contains("NORMAL");
        }
        shape.geometry.Validate(origin);
        if (lacksNormals) shape.geometry.ComputeFlatNormals();

        // Compares whole shapes, so meshes A, B, A give 0, 1, 0. When nothing matches, the index
        // is the list's old size, which is where the new shape goes.
        const auto index = std::ranges::find(file.shapes, shape) - file.shapes.begin();
        if (index == std::ssize(file.shapes)) file.shapes.push_back(std::move(shape));
        return static_cast<int>(index);
    }

    static void ReadPose(const tinygltf::Node& source, ModelFile::Node& node) {
        if (const auto& m = source.matrix; m.size() == 16) {
            // Matrices are stored by column: the three axes come first, each followed by a fourth
            // number that isn't needed, then the position at 12 to 14.
            const glm::mat3 axes(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]);
            node.position = Vec3(m[12], m[13], m[14]);
            // An axis's length is its scale. A negative determinant means a mirror, which no
            // rotation can express, so the x scale takes the sign and the x axis is flipped back
            // below. The diagonal (-2, 1, 1) gives the scale (-2, 1, 1) and no rotation.
            node.scale = {glm::length(axes[0]) * Sign(glm::determinant(axes)), glm::length(axes[1]),
                          glm::length(axes[2])};
            node.rotation =
                glm::mat3(Normalized(axes[0]) * Sign(node.scale.x), Normalized(axes[1]), Normalized(axes[2]));
        }
        if (const auto& t = source.translation; t.size() == 3) node.position = Vec3(t[0], t[1], t[2]);
        // glTF puts w last, while the constructor takes it first.
        if (const auto& r = source.rotation; r.size() == 4) node.rotation = glm::dquat(r[3], r[0], r[1], r[2]);
        if (const auto& s = source.scale; s.size() == 3) node.scale = Vec3(s[0], s[1], s[2]);
        node.position *= kMirrorX;
        // Under the mirror, turns about x stay and those about y and z reverse. The scale, being
        // along the axes, needs no change.
        node.rotation = Quat(node.rotation.w, node.rotation.x, -node.rotation.y, -node.rotation.z);
    }

    void AddNode(int index, int parent) {
        const tinygltf::Node& source = At(model.nodes, index, "node");
        // Also ends a loop of nodes, which would otherwise recurse forever.
        if (visited[index]) Fail("{}: node {} has two parents", origin, index);
        visited[index] = true;
        ModelFile::Node node{.name = source.name.empty() ? fmt::format("node{}", index) : source.name,
                             .parent = parent};
        if (source.mesh >= 0) node.shape = At(shapeOfMesh, source.mesh, "mesh");
        ReadPose(source, node);
        // Nodes are numbered as they are reached, parents before children, so children get this
        // number and not glTF's. If root 2 has child 0, they become 0 and 1, and the child's
        // parent is 0.
        const int self = static_cast<int>(file.nodes.size());
        file.nodes.push_back(std::move(node));
        for (const int child : source.children) AddNode(child, self);
    }

    // A view, so the caller's text must outlive the decoder.
    std::string_view origin;
    DisplayColors shades;
    tinygltf::Model model;
    ModelFile file;
    // From a glTF mesh's number to its place in `file.shapes`.
    std::vector<int> shapeOfMesh;
    std::vector<bool> visited;
};

}  // namespace

ModelFile ModelFile::Decode(std::string_view bytes, std::string_view origin) {
    // The library trusts the lengths in the header, so a file cut short is caught here.
    constexpr std::size_t kHeaderBytes = 20, kLengthOffset = 8;
    // The size is tested first, so that reading the length at byte 8 stays within the data. Bytes
    // beyond that length are allowed.
    if (bytes.size() < kHeaderBytes ||
        ReadAs<std::uint32_t>(reinterpret_cast<const unsigned char*>(bytes.data()) + kLengthOffset) > bytes.size()) {
        Fail("{}: not a whole binary glTF file", origin);
    }
    return Decoder(bytes, origin).Decode();
}

}  // namespace engine
