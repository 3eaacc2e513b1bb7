#pragma once

#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/assets/node.h"
#include "engine/reflection/enum_names.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"

/// How fields are read from content and mended after cloning. Numbers, texts, the types of base/math.h, enumerations,
/// references, events, structures with a `Describe`, and vectors, arrays, optionals and text-keyed maps of any of
/// these need nothing more. For a type with a notation of its own, declare beside it
///
///     void ReadContent(const engine::Node& node, engine::Loader& loader, KeyCurve& curve);
///
/// and, if it holds references and has no `Describe`, `void RemapContent(KeyCurve&, const engine::CloneMap&)`.
namespace engine {

class SceneObject;
struct SceneIndex;

/// Resolves the references of the content that is being read.
class Loader {
public:
    /// The object or asset that `node` names or defines; null for a null node. Its own fields may be read only later.
    virtual Object* Resolve(const Node& node, TypeQuery query) = 0;
    /// The scene object, or else the asset, whose fields are being read.
    virtual Object& Subject() = 0;

protected:
    ~Loader() = default;
};

/// From the objects and components of a tree to those of its clone.
class CloneMap {
public:
    void Add(const Object& source, Object& clone) { clones[&source] = &clone; }
    Object* Find(const Object* source) const;

private:
    std::unordered_map<const Object*, Object*> clones;
};

void ReadContent(const Node& node, Loader&, bool& out);
void ReadContent(const Node& node, Loader&, int& out);
void ReadContent(const Node& node, Loader&, std::int64_t& out);
void ReadContent(const Node& node, Loader&, float& out);
void ReadContent(const Node& node, Loader&, double& out);
void ReadContent(const Node& node, Loader&, std::string& out);
void ReadContent(const Node& node, Loader&, Name& out);
/// One number stands for all of a vector's components.
void ReadContent(const Node& node, Loader&, Vec2& out);
void ReadContent(const Node& node, Loader&, Vec3& out);
void ReadContent(const Node& node, Loader&, Vec4& out);
void ReadContent(const Node& node, Loader&, Quat& out);  ///< From Euler angles.
void ReadContent(const Node& node, Loader&, Color& out);
void ReadContent(const Node& node, Loader&, Rect& out);
void ReadContent(const Node& node, Loader&, Bounds& out);  ///< From {center, size}.
void ReadContent(const Node& node, Loader&, LayerMask& out);
void ReadContent(const Node& node, Loader&, SceneIndex& out);

template <class T>
void Read(const Node& node, Loader& loader, T& out);
template <class T>
void Remap(T& value, const CloneMap& map);
/// What a structure's `Describe` declared.
template <class T>
const TypeInfo& StructureType();

namespace detail {

template <class T>
concept Described = requires {
    &T::Describe;
};
template <class T>
concept HasNotation = requires(const Node& node, Loader& loader, T& out) {
    ReadContent(node, loader, out);
};

int ReadEnum(const Node& node, const std::type_info& type);
std::int64_t ReadInteger(const Node& node, double lowest, double highest);

/// Stands in for the types whose values can be neither read nor referred to.
inline constexpr ParameterInfo kNoParameter;

template <class T>
Value ReadValue(const Node& node, Loader& loader) {
    if constexpr (KindOf<T>() == ValueKind::Reference) {
        return loader.Resolve(node, TypeQuery::Of<typename Referent<T>::Type>());
    } else if constexpr (KindOf<T>() == ValueKind::Text) {
        return node.Text();
    } else {
        T value{};
        Read(node, loader, value);
        return value;
    }
}

template <class T>
constexpr ParameterInfo ParameterOf() {
    ParameterInfo parameter{KindOf<T>(), &typeid(typename Referent<T>::Type),
                            [](const Value& value) { return value.Is<T>(); }};
    if constexpr (KindOf<T>() != ValueKind::Other || Described<T> || HasNotation<T>) parameter.read = ReadValue<T>;
    return parameter;
}

/// One longer than the list, which may be empty.
template <class... Args>
inline constexpr ParameterInfo kParameterTable[] = {ParameterOf<Args>()..., kNoParameter};

template <class... Args>
std::span<const ParameterInfo> Parameters() {
    return {kParameterTable<std::remove_cvref_t<Args>...>, sizeof...(Args)};
}

}  // namespace detail

template <class T>
void ReadContent(const Node& node, Loader& loader, Ref<T>& out) {
    out = dynamic_cast<T*>(loader.Resolve(node, TypeQuery::Of<T>()));
}

template <class T>
void ReadContent(const Node& node, Loader& loader, std::vector<T>& out) {
    out.clear();
    for (const Node& item : node.Items()) {
        T value{};
        Read(item, loader, value);
        out.push_back(std::move(value));
    }
}

template <class T, std::size_t N>
void ReadContent(const Node& node, Loader& loader, std::array<T, N>& out) {
    if (node.Items().size() != N) node.Fail("expected a list of {}", N);
    for (std::size_t i = 0; i < N; ++i) Read(node.Items()[i], loader, out[i]);
}

template <class T>
void ReadContent(const Node& node, Loader& loader, std::optional<T>& out) {
    Read(node, loader, out ? *out : out.emplace());
}

template <class T, class Less>
void ReadContent(const Node& node, Loader& loader, std::map<std::string, T, Less>& out) {
    for (const Node& entry : node.Entries()) Read(entry, loader, out[entry.Key()]);
}

template <class... Args>
void ReadContent(const Node& node, Loader& loader, Event<Args...>& out) {
    out.ReadWiring(node, loader, detail::Parameters<Args...>());
}

/// A null empties a reference and leaves anything else as it is.
template <class T>
void Read(const Node& node, Loader& loader, T& out) {
    if (node.IsNull() && !detail::kIsRef<T>) return;
    if constexpr (detail::HasNotation<T>) {
        ReadContent(node, loader, out);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(detail::ReadEnum(node, typeid(T)));
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(detail::ReadInteger(node, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else {
        static_assert(detail::Described<T>, "a field's type needs a Describe or a ReadContent");
        StructureType<T>().ReadFields(node, loader, &out);
    }
}

template <class T>
void Remap(T& value, const CloneMap& map) {
    if constexpr (requires { RemapContent(value, map); }) {
        RemapContent(value, map);
    } else if constexpr (detail::kIsRef<T>) {
        if (Object* clone = map.Find(value.GetObject()))
            value = dynamic_cast<typename detail::Referent<T>::Type*>(clone);
    } else if constexpr (std::is_base_of_v<EventWiring, T>) {
        value.RemapWiring(map);
    } else if constexpr (detail::Described<T>) {
        StructureType<T>().RemapFields(&value, map);
    } else if constexpr (requires { value.has_value(); }) {
        if (value) Remap(*value, map);
    } else if constexpr (requires { typename T::mapped_type; }) {
        for (auto& entry : value) Remap(entry.second, map);
    } else if constexpr (requires { value.begin(); }) {
        if constexpr (std::is_class_v<typename T::value_type>) {
            for (auto& item : value) Remap(item, map);
        }
    }
}

template <class T>
constexpr FieldCodec MakeCodec() {
    FieldCodec codec{KindOf<T>()};
    codec.read = [](const Node& node, Loader& loader, void* field) { Read(node, loader, *static_cast<T*>(field)); };
    codec.copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    codec.remap = [](void* field, const CloneMap& map) { Remap(*static_cast<T*>(field), map); };
    if constexpr (KindOf<T>() != ValueKind::Other) {
        codec.get = [](const void* field) { return Value(*static_cast<const T*>(field)); };
        codec.set = [](void* field, const Value& value) { *static_cast<T*>(field) = value.As<T>(); };
        codec.readValue = detail::ReadValue<T>;
    }
    return codec;
}

template <class T>
inline constexpr FieldCodec kCodec = MakeCodec<T>();

// The commonest codecs are compiled once, in codec.cpp.
template <class T>
const FieldCodec& CodecOf() {
    return kCodec<T>;
}
extern template const FieldCodec& CodecOf<bool>();
extern template const FieldCodec& CodecOf<int>();
extern template const FieldCodec& CodecOf<float>();
extern template const FieldCodec& CodecOf<std::string>();
extern template const FieldCodec& CodecOf<Vec2>();
extern template const FieldCodec& CodecOf<Vec3>();
extern template const FieldCodec& CodecOf<Color>();
extern template const FieldCodec& CodecOf<Event<>>();
extern template const FieldCodec& CodecOf<Ref<SceneObject>>();

}  // namespace engine
