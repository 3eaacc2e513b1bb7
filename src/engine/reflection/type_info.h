#pragma once

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/reflection/value.h"

namespace engine {

class CloneMap;
class Loader;
class Node;

/// What can be done to a field, whatever its type. `get` and `set` are null for lists and structures.
struct FieldCodec {
    ValueKind kind = ValueKind::Other;
    void (*read)(const Node&, Loader&, void* field) = nullptr;
    void (*copy)(void* to, const void* from) = nullptr;
    void (*remap)(void* field, const CloneMap&) = nullptr;
    Value (*get)(const void* field) = nullptr;
    void (*set)(void* field, const Value&) = nullptr;
    Value (*readValue)(const Node&, Loader&) = nullptr;
};

/// A pointer to a member, stored without its type.
class ErasedMember {
public:
    ErasedMember() = default;
    template <class Member>
    explicit ErasedMember(Member member) {
        static_assert(sizeof(Member) <= sizeof(bytes));
        std::memcpy(bytes.data(), &member, sizeof(Member));
    }
    template <class Member>
    Member As() const {
        Member member;
        std::memcpy(&member, bytes.data(), sizeof(Member));
        return member;
    }

private:
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
};

struct ParameterInfo {
    ValueKind kind = ValueKind::None;
    const std::type_info* type = nullptr;  ///< Of the object, for a reference.
    bool (*accepts)(const Value&) = nullptr;
    Value (*read)(const Node&, Loader&) = nullptr;  ///< Null when content can't write this type.
};

struct MethodInfo {
    Name name;
    std::span<const ParameterInfo> parameters;
    ErasedMember member;
    void (*thunk)(const MethodInfo&, Object&, const Value* arguments) = nullptr;

    /// Arguments beyond the method's parameters are dropped.
    bool Accepts(std::span<const Value> arguments) const;
    void Call(Object& target, std::span<const Value> arguments = {}) const;
};

struct FieldInfo {
    using Upcast = void* (*)(void*);

    Name name;
    const FieldCodec* codec = nullptr;
    ErasedMember member;
    void* (*locate)(const ErasedMember&, void* owner) = nullptr;
    std::vector<Upcast> upcasts;  ///< From a structure to the base that declares the field.
    MethodInfo onChanged;         ///< Without a thunk when the field has no hook.

    /// `instance` is an `Object*`, or the address of a structure.
    void* AddressIn(void* instance) const;
    /// Both throw for a field that no `Value` can hold. `Set` runs the field's hook.
    Value Get(const Object& object) const;
    void Set(Object& object, const Value& value) const;
};

/// The callbacks that the engine keeps a list of components for.
enum class Phase { PhysicsStep, Frame, AfterFrame };
inline constexpr std::size_t kPhaseCount = 3;

/// What a type declared about itself.
class TypeInfo {
public:
    enum class Family { Other, Component, Asset };

    const FieldInfo* FindField(Name fieldName) const;
    bool HasMethod(Name methodName) const;
    /// The overload that suits the arguments best, or null.
    const MethodInfo* FindMethod(Name methodName, std::span<const Value> arguments = {}) const;

    /// Sets the fields that `node` lists and leaves the rest.
    void ReadFields(const Node& node, Loader& loader, void* instance) const;
    void CopyFields(void* to, const void* from) const;
    void RemapFields(void* instance, const CloneMap& map) const;

    /// A later declaration replaces an earlier one of the same name (and parameters): that of a base.
    void Add(FieldInfo field);
    void Add(MethodInfo method);

    std::string name;  ///< Without namespaces, as content writes it.
    std::string qualifiedName;
    Family family = Family::Other;
    std::unique_ptr<Object> (*create)() = nullptr;  ///< Null unless registered.
    int scriptOrder = 0;
    std::array<bool, kPhaseCount> runsIn{};
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Which C++ types an object of this one is, as `Object::Is` has found. Main thread only.
    mutable std::vector<std::pair<const std::type_info*, bool>> knownKinds;
};

/// Every registered type, sorted by name.
std::vector<const TypeInfo*> RegisteredTypes();
/// Whether any type has a method of that name, and so could hear a message of that name.
bool AnyTypeHandles(Name message);
/// Names that code sends although no type hears them yet: moments announced for whatever a scene may hang on them.
/// Any other name that nothing hears is a misspelling. Given at start-up: `ENGINE_AT_START_UP(ExcuseUnheard({...}))`.
bool ExcuseUnheard(std::initializer_list<std::string_view> messages);
bool IsExcusedUnheard(Name message);
std::vector<std::string> ExcusedUnheard();
/// The other way round: methods that a type hears although nothing sends them yet, kept for a scene to wire. Any other
/// that nothing sends is a misspelling, or dead. Read by `quorvel-drive check-content` from the sources, which spell
/// both ends out. Given at start-up: `ENGINE_AT_START_UP(ExcuseUnsent({...}))`.
bool ExcuseUnsent(std::initializer_list<std::string_view> methods);
std::vector<std::string> ExcusedUnsent();
/// Null for an unknown name. Throws when several types share it; their qualified names tell them apart.
const TypeInfo* FindType(std::string_view name);
/// A type that was never registered has no fields, no methods and no `create`.
const TypeInfo& TypeOf(const std::type_info& type);

namespace detail {
TypeInfo& DeclareType(const std::type_info& type, std::string_view qualifiedName);
}

}  // namespace engine
