/*
 * Turns content nodes into field values. The header's templates reach the overloads here through
 * Read, and combine them for lists, maps and structures. Most ignore the loader, which serves to
 * resolve references. Input in the wrong form is refused through node.Fail.
 */
#include "engine/reflection/codec.h"

#include "engine/base/text.h"
#include "engine/reflection/describe.h"
#include "engine/scene/scene.h"

namespace engine {

// These pair with the extern templates in the header. One that is declared there but not
// instantiated here leaves its users with an undefined symbol when linking.
template const FieldCodec& CodecOf<bool>();
template const FieldCodec& CodecOf<int>();
template const FieldCodec& CodecOf<float>();
template const FieldCodec& CodecOf<std::string>();
template const FieldCodec& CodecOf<Vec2>();
template const FieldCodec& CodecOf<Vec3>();
template const FieldCodec& CodecOf<Color>();
template const FieldCodec& CodecOf<Event<>>();
template const FieldCodec& CodecOf<Ref<SceneObject>>();

namespace {

// A list must match the vector's length exactly, so [1, 2] is refused for a Vec3.
template <class Vector>
Vector ReadVector(const Node& node) {
    if (node.IsScalar()) return Vector(node.AsFloat());
    if (std::ssize(node.Items()) != Vector::length()) node.Fail("expected {} numbers", Vector::length());
    Vector vector;
    for (int i = 0; i < Vector::length(); ++i) vector[i] = node.Items()[i].AsFloat();
    return vector;
}

LayerMask ReadLayer(const Node& node) {
    const int layer = LayerNamed(node.Text());
    if (layer < 0) node.Fail("layers.yaml names no layer '{}'", node.Text());
    return LayerMask::Of(layer);
}

}  // namespace

// Null for an object outside the cloned tree; Remap then leaves the reference on the original.
Object* CloneMap::Find(const Object* source) const {
    const auto found = clones.find(source);
    return found == clones.end() ? nullptr : found->second;
}

void ReadContent(const Node& node, Loader&, bool& out) {
    out = node.AsBool();
}
void ReadContent(const Node& node, Loader&, int& out) {
    out = node.AsInt();
}
void ReadContent(const Node& node, Loader&, std::int64_t& out) {
    out = node.AsLong();
}
void ReadContent(const Node& node, Loader&, float& out) {
    out = node.AsFloat();
}
void ReadContent(const Node& node, Loader&, double& out) {
    out = node.AsDouble();
}
void ReadContent(const Node& node, Loader&, std::string& out) {
    out = node.Text();
}
void ReadContent(const Node& node, Loader&, Name& out) {
    out = node.Text();
}
void ReadContent(const Node& node, Loader&, Vec2& out) {
    out = ReadVector<Vec2>(node);
}
void ReadContent(const Node& node, Loader&, Vec3& out) {
    out = ReadVector<Vec3>(node);
}
void ReadContent(const Node& node, Loader&, Vec4& out) {
    out = ReadVector<Vec4>(node);
}
void ReadContent(const Node& node, Loader&, Quat& out) {
    out = FromEuler(ReadVector<Vec3>(node));
}

// Alpha stays 1 when only three channels are given. "#ffb000" has the bytes 255, 176 and 0, and so
// gives about (1, 0.69, 0, 1).
void ReadContent(const Node& node, Loader&, Color& out) {
    Vec4 channels(1);
    if (node.IsList()) {
        channels = node.Items().size() == 3 ? Vec4(ReadVector<Vec3>(node), 1) : ReadVector<Vec4>(node);
    } else {
        const std::string& text = node.Text();
        // Text without a '#', or that FromHex can't read, becomes empty here and so fails the size
        // check below.
        const std::string bytes = text.starts_with('#') ? FromHex(text.substr(1)).value_or("") : "";
        if (bytes.size() != 3 && bytes.size() != 4) node.Fail("'{}' is no colour such as \"#ffb000\"", text);
        // Without the cast, a byte such as ff would be negative where char is signed.
        for (int i = 0; i < std::ssize(bytes); ++i) channels[i] = static_cast<unsigned char>(bytes[i]) / 255.0f;
    }
    out = {channels.x, channels.y, channels.z, channels.w};
}

void ReadContent(const Node& node, Loader&, Rect& out) {
    const Vec4 numbers = ReadVector<Vec4>(node);
    out = {numbers.x, numbers.y, numbers.z, numbers.w};
}

// Extents are half of the size: a size of 4 gives 2. A key that is left out keeps what the field
// already held.
void ReadContent(const Node& node, Loader&, Bounds& out) {
    node.AllowOnly({"center", "size"});
    if (const Node* center = node.Find("center")) out.center = ReadVector<Vec3>(*center);
    if (const Node* size = node.Find("size")) out.extents = ReadVector<Vec3>(*size) / 2.0f;
}

void ReadContent(const Node& node, Loader& loader, LayerMask& out) {
    // Clearing first keeps the field's earlier layers out of the union that a list builds.
    out = {};
    if (node.IsMap()) {
        node.AllowOnly({"except"});
        // The recursion lets "except" take whatever form the field itself takes: a name, "all", a
        // list, or another "except".
        ReadContent(node.At("except"), loader, out);
        out = ~out;
    } else if (node.IsList()) {
        for (const Node& item : node.Items()) out = out | ReadLayer(item);
    } else {
        out = node.Text() == "all" ? LayerMask::All() : ReadLayer(node);
    }
}

void ReadContent(const Node& node, Loader&, SceneIndex& out) {
    out.value = Scenes().BuildIndexOf(node.Text());
    if (out.value < 0) node.Fail("there is no scene '{}'", node.Text());
}

// Names are tried first, then a plain number, which needs no matching entry. The names are
// collected only for the message.
int detail::ReadEnum(const Node& node, const std::type_info& type) {
    if (const std::optional<int> named = ParseEnum(type, node.Text())) return *named;
    if (const std::optional<int> number = ParseInt(node.Text())) return *number;
    std::vector<std::string> names;
    for (const EnumEntry& entry : EnumEntries(type)) names.push_back(entry.name);
    if (names.empty()) node.Fail("{} has no ENGINE_ENUM, so '{}' must be a number", ReadableName(type), node.Text());
    node.Fail("'{}' is none of {}", node.Text(), Join(names, ", "));
}

// Read passes the limits of the field's own type, so that its cast can't wrap. For an 8-bit
// unsigned field, 300 fails against 0 to 255 instead of turning into 44.
std::int64_t detail::ReadInteger(const Node& node, double lowest, double highest) {
    const std::int64_t value = node.AsLong();
    if (static_cast<double>(value) < lowest || static_cast<double>(value) > highest)
        node.Fail("{} is out of range", value);
    return value;
}

}  // namespace engine
