#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/name.h"

namespace engine {

class Object;
class TypeInfo;
template <class T>
class TypeBuilder;

namespace detail {

struct Handle {
    std::uint32_t slot = 0, generation = 0;
};

struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

/// Shared by every application of the process, so that a reference which outlives one reads as empty in the next.
/// Unlocked: objects are made and destroyed on the main thread only, which the debug builds check.
extern std::vector<HandleSlot> handleSlots;

[[noreturn]] void FailEmptyRef(const std::type_info& pointerType);

}  // namespace detail

/// What a `Ref` can point at: scenes, their objects, components and assets. Main thread only: the slots that references
/// read are a process-wide table without a lock, so an object is made, destroyed and referred to on the thread that
/// made the first one. The debug and sanitized builds stop at once on any other.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A type hides this with its own list of fields and methods: see reflection/describe.h.
    static void Describe(TypeBuilder<Object>&) {}

    const TypeInfo& Type() const;
    /// Says which object this is, for the log: "Game/Track/Block 3:Spinner", "$wallets/run_coins".
    virtual std::string Path() const = 0;
    /// Never given to another object: a key for maps.
    std::uint64_t InstanceId() const { return std::uint64_t{handle.generation} << 32 | handle.slot; }
    /// A destroyed object's memory lasts to the end of the frame, so code that destroyed its own object can ask.
    bool IsDestroyed() const { return detail::handleSlots[handle.slot].generation != handle.generation; }

protected:
    /// Empties every reference to this object.
    void Retire();

private:
    template <class T>
    friend class Ref;

    detail::Handle handle;
    mutable const TypeInfo* cachedType = nullptr;
};

/// Points at an object without owning it, and reads as empty once that is destroyed. Using an empty one throws an
/// `Error`. `T` may be only declared where the reference is stored, and may be an interface that an object implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : Ref(&target) {}
    Ref(T* target) {
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (!object) return;
        pointer = target;
        handle = object->handle;
    }
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
        : pointer(other.Get()), handle(other.handle) {}

    /// Null when empty.
    T* Get() const {
        return pointer && detail::handleSlots[handle.slot].generation == handle.generation ? pointer : nullptr;
    }
    Object* GetObject() const { return Get() ? detail::handleSlots[handle.slot].object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const {
        T* target = Get();
        if (!target) detail::FailEmptyRef(typeid(T*));
        return *target;
    }
    T* operator->() const { return &**this; }

    /// Empty unless the target is a `U`.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(GetObject());
    }

    /// All empty references are equal, however they came to be empty.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return GetObject() == other.GetObject();
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    T* pointer = nullptr;
    detail::Handle handle;
};

/// A C++ type as a value, for the look-ups whose bodies are not templates.
struct TypeQuery {
    const std::type_info* type = nullptr;
    bool (*matches)(const Object&) = nullptr;

    template <class T>
    static TypeQuery Of() {
        return {&typeid(T), [](const Object& object) {
                    if constexpr (std::is_same_v<T, Object>) {
                        return true;
                    } else {
                        return dynamic_cast<const T*>(&object) != nullptr;
                    }
                }};
    }
};

/// Whether `object` is a `query.type`. Remembered for each type, since a failed dynamic_cast compares type names all
/// the way up, and component look-ups ask the same questions every frame.
bool IsA(const Object& object, const TypeQuery& query);

/// The name of a C++ type as it is written in code.
std::string ReadableName(const std::type_info& type);

/// Logs an error that escaped from code running on behalf of `context`, which may be null.
void ReportError(const Object* context, const std::exception& error);

/// Runs `action`; an error that escapes it is logged with the path of `context` and goes no further.
template <class Action>
void Guard(const Object* context, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ReportError(context, error);
    }
}

}  // namespace engine
