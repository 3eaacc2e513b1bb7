#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {

std::size_t NewSharedSlot();
void* FindShared(std::size_t slot);
void* StoreShared(std::size_t slot, std::shared_ptr<void> instance);
[[noreturn]] void FailNotProvided(const std::type_info& type);

template <class T>
std::size_t SharedSlot() {
    static const std::size_t kSlot = NewSharedSlot();
    return kSlot;
}

}  // namespace detail

/// The running application's `T` if it has one yet. Null when no application runs, so destructors may ask.
template <class T>
T* FindShared() {
    return static_cast<T*>(detail::FindShared(detail::SharedSlot<T>()));
}

/// Gives the running application its `T`, before the first use: how an interface gets its implementation.
template <class T>
T& Provide(std::shared_ptr<T> instance) {
    return *static_cast<T*>(detail::StoreShared(detail::SharedSlot<T>(), std::move(instance)));
}

/// The running application's one `T`, made at first use. What would be a static variable lives here, so that a second
/// application in the process starts clean. These are destroyed after all scenes and assets, the newest first.
template <class T>
T& Shared() {
    if (T* instance = FindShared<T>()) return *instance;
    if constexpr (std::is_default_constructible_v<T>) {
        return Provide(std::make_shared<T>());
    } else {
        detail::FailNotProvided(typeid(T));
    }
}

}  // namespace engine
