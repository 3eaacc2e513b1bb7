#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace engine {

/// In the order of the alternatives that a `Value` holds.
enum class ValueKind { None, Bool, Int, Long, Float, Double, Text, Vector2, Vector3, Colour, Reference, Other };

namespace detail {

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

/// The object type behind `Ref<T>`, `T*` or `T` itself.
template <class T>
struct Referent {
    using Type = std::remove_cv_t<std::remove_pointer_t<T>>;
};
template <class T>
struct Referent<Ref<T>> {
    using Type = T;
};

}  // namespace detail

template <class T>
consteval ValueKind KindOf() {
    using enum ValueKind;
    if constexpr (std::is_same_v<T, bool>)
        return Bool;
    else if constexpr (std::is_enum_v<T>)
        return Int;
    else if constexpr (std::is_integral_v<T>)
        return sizeof(T) > sizeof(int) ? Long : Int;
    else if constexpr (std::is_same_v<T, float>)
        return Float;
    else if constexpr (std::is_same_v<T, double>)
        return Double;
    else if constexpr (std::is_null_pointer_v<T>)
        return None;
    else if constexpr (std::is_same_v<T, Name> || std::is_convertible_v<const T&, std::string_view>)
        return Text;
    else if constexpr (std::is_same_v<T, Vec2>)
        return Vector2;
    else if constexpr (std::is_same_v<T, Vec3>)
        return Vector3;
    else if constexpr (std::is_same_v<T, Color>)
        return Colour;
    else if constexpr (detail::kIsRef<T>)
        return Reference;
    else
        return std::is_base_of_v<Object, typename detail::Referent<T>::Type> ? Reference : Other;
}

/// True when a value of one kind can be given where the other is wanted: a number for a number that is at least as
/// fine, and nothing for a reference.
bool Converts(ValueKind from, ValueKind to);

/// The argument of a message or a wired call: nothing, a number, a text, an object, or a copy of anything else.
/// Enumerations travel as ints.
class Value {
public:
    Value() = default;
    template <class T>
    requires(!std::is_same_v<T, Value>) Value(const T& value) {
        constexpr ValueKind kKind = KindOf<T>();
        if constexpr (kKind == ValueKind::None) {
        } else if constexpr (kKind == ValueKind::Reference) {
            if constexpr (detail::kIsRef<T>) {
                SetObject(value.GetObject());
            } else if constexpr (std::is_pointer_v<T>) {
                SetObject(value);
            } else {
                SetObject(&value);
            }
        } else if constexpr (std::is_same_v<T, Name>) {
            held = value.String();
        } else {
            constexpr auto kIndex = static_cast<std::size_t>(kKind);
            held.emplace<kIndex>(static_cast<std::variant_alternative_t<kIndex, Held>>(value));
        }
    }
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    ValueKind Kind() const { return static_cast<ValueKind>(held.index()); }
    /// For people: the log and play scripts.
    std::string ToString() const;

    template <class T>
    bool Is() const {
        constexpr ValueKind kKind = KindOf<T>();
        if (!Converts(Kind(), kKind)) return false;
        if constexpr (kKind == ValueKind::Reference) {
            return !HeldObject() || dynamic_cast<typename detail::Referent<T>::Type*>(HeldObject());
        } else if constexpr (kKind == ValueKind::Other) {
            return std::get<std::any>(held).type() == typeid(T);
        }
        return true;
    }

    /// Throws unless `Is<T>()`. An object type gives a C++ reference, and throws when the value is empty.
    template <class T>
    decltype(auto) As() const {
        constexpr ValueKind kKind = KindOf<T>();
        if (!Is<T>()) FailAs(typeid(T));
        if constexpr (kKind == ValueKind::Reference) {
            auto* target = dynamic_cast<typename detail::Referent<T>::Type*>(HeldObject());
            if constexpr (detail::kIsRef<T> || std::is_pointer_v<T>) {
                return T(target);
            } else {
                return *Ref<T>(target);
            }
        } else if constexpr (kKind == ValueKind::Int || kKind == ValueKind::Long) {
            return static_cast<T>(Integer());
        } else if constexpr (kKind == ValueKind::Float || kKind == ValueKind::Double) {
            return static_cast<T>(Real());
        } else if constexpr (kKind == ValueKind::Text) {
            return T(std::get<std::string>(held));
        } else if constexpr (kKind == ValueKind::Other) {
            return T(*std::any_cast<T>(&std::get<std::any>(held)));
        } else {
            return T(std::get<T>(held));
        }
    }

private:
    using Held = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string, Vec2, Vec3, Color,
                              Ref<Object>, std::any>;

    void SetObject(const Object* object);
    Object* HeldObject() const;
    std::int64_t Integer() const;
    double Real() const;
    [[noreturn]] void FailAs(const std::type_info& wanted) const;

    Held held;
};

}  // namespace engine
