/*
 * Implements the parts of `Value` that look into the held variant: conversion rules, object
 * references, widening of numbers and text for messages. `Kind()` decides which alternative is
 * read, and a mismatched `std::get` throws.
 */
#include "engine/reflection/value.h"

#include <fmt/format.h>

namespace engine {

bool Converts(ValueKind from, ValueKind to) {
    using enum ValueKind;
    if (from == to) return true;
    if (from == None) return to == Reference;
    // The one narrowing allowed; the line below accepts just steps up the enumerators from `Int`
    // to `Double`, so their order matters.
    if (from == Double) return to == Float;
    return from >= Int && from < to && to <= Double;
}

Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

void Value::SetObject(const Object* object) {
    held = Ref<Object>(const_cast<Object*>(object));
}

Object* Value::HeldObject() const {
    const auto* reference = std::get_if<Ref<Object>>(&held);
    // Null can mean another kind of value or a reference that holds no object.
    return reference ? reference->Get() : nullptr;
}

std::int64_t Value::Integer() const {
    // Call it for an Int or a Long; any other kind throws.
    return Kind() == ValueKind::Int ? std::get<int>(held) : std::get<std::int64_t>(held);
}

double Value::Real() const {
    if (Kind() == ValueKind::Float) return std::get<float>(held);
    // A Long beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    return Kind() == ValueKind::Double ? std::get<double>(held) : static_cast<double>(Integer());
}

std::string Value::ToString() const {
    switch (Kind()) {
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return std::get<bool>(held) ? "true" : "false";
        case ValueKind::Int:
        case ValueKind::Long: return std::to_string(Integer());
        // Formatted as a float, since going through `Real()` would turn 0.1 into
        // 0.10000000149011612.
        case ValueKind::Float: return fmt::format("{}", std::get<float>(held));
        case ValueKind::Double: return fmt::format("{}", Real());
        case ValueKind::Text: return std::get<std::string>(held);
        case ValueKind::Vector2: return fmt::format("[{}, {}]", std::get<Vec2>(held).x, std::get<Vec2>(held).y);
        case ValueKind::Vector3: {
            const Vec3 vector = std::get<Vec3>(held);
            return fmt::format("[{}, {}, {}]", vector.x, vector.y, vector.z);
        }
        case ValueKind::Colour: {
            const Color color = std::get<Color>(held);
            return fmt::format("[{}, {}, {}, {}]", color.r, color.g, color.b, color.a);
        }
        case ValueKind::Reference: return HeldObject() ? HeldObject()->Path() : "null";
        case ValueKind::Other: break;
    }
    return "a " + ReadableName(std::get<std::any>(held).type());
}

void Value::FailAs(const std::type_info& wanted) const {
    Fail("{} is no {}", ToString(), ReadableName(wanted));
}

}  // namespace engine
