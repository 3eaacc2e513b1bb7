/*
 * Stores one copy of run-time text per hash, under a lock.
 */
#include "engine/base/name.h"

#include <mutex>
#include <unordered_map>

namespace engine {

Name::Name(std::string_view source) : hash(HashOf(source)) {
    static std::mutex mutex;
    static std::unordered_map<std::uint64_t, std::string> interned;
    const std::lock_guard lock(mutex);
    // Map nodes never move, so the pointer outlives later insertions.
    text = interned.try_emplace(hash, source).first->second.c_str();
}

}  // namespace engine
