#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/asset.h"

namespace engine {
class Loader;
class Node;
class SceneObject;
}  // namespace engine

/// One value that all who refer to the asset share. It starts as content gives it, is never saved, and announces no
/// change: readers look when they need it.
template <class T>
class BaseGenericVariable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<BaseGenericVariable>& type);

    BaseGenericVariable() = default;
    explicit BaseGenericVariable(T value) : Value(std::move(value)) {}
    BaseGenericVariable(const BaseGenericVariable& other) : engine::Asset(), Value(other.Value) {}

    void Set(T value) { Value = std::move(value); }
    operator T() const { return Value; }

    /// Two variables that hold the same value are still two.
    bool Equals(const BaseGenericVariable& other) const { return this == &other; }
    bool operator==(const BaseGenericVariable& other) const { return Equals(other); }
    int GetHashCode() const;

    std::string DeveloperDescription;
    T Value{};
};

using BoolVariable = BaseGenericVariable<bool>;
using IntVariable = BaseGenericVariable<int>;
using LongVariable = BaseGenericVariable<std::int64_t>;
using FloatVariable = BaseGenericVariable<float>;
using DoubleVariable = BaseGenericVariable<double>;
using StringVariable = BaseGenericVariable<std::string>;
using GameObjectVariable = BaseGenericVariable<engine::Ref<engine::SceneObject>>;

/// Stands for a preferences key. Passed as a key it gives its name, while a reference to it reads its `Value`: keep
/// the two the same.
class PlayerPrefsKeyVariable : public StringVariable {
public:
    operator std::string() const { return Name(); }
};

/// A field that holds either a constant or a link to a variable. Content writes the constant (`5`), the variable
/// (`$run/distance`), or the three members in a map.
template <class T, class U = BaseGenericVariable<T>>
struct GenericReference {
    static void Describe(engine::TypeBuilder<GenericReference>& type);

    GenericReference() = default;
    explicit GenericReference(T value) : ConstantValue(std::move(value)) {}

    /// With neither a constant nor a variable, it logs an error and gives zero.
    T Value() const;
    /// Writes the variable, even while the reference itself reads its constant. Without one, it logs an error.
    void Set(T value) const;
    /// Copies that variable's value; the link stays as it is.
    void Set(const U& variable) const { Set(variable.Value); }

    bool Equals(const GenericReference& other) const { return *this == other; }
    bool operator==(const GenericReference&) const = default;
    int GetHashCode() const;

    bool UseConstant = true;
    T ConstantValue{};
    engine::Ref<U> Variable;
};

template <class T, class U>
void ReadContent(const engine::Node& node, engine::Loader& loader, GenericReference<T, U>& reference);

using BoolReference = GenericReference<bool>;
using IntReference = GenericReference<int>;
using LongReference = GenericReference<std::int64_t>;
using FloatReference = GenericReference<float>;
using DoubleReference = GenericReference<double>;
using StringReference = GenericReference<std::string>;
using GameObjectReference = GenericReference<engine::Ref<engine::SceneObject>>;
using PlayerPrefsKeyReference = GenericReference<std::string, PlayerPrefsKeyVariable>;
