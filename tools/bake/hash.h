#pragma once

#include <cstdint>
#include <string_view>

namespace bake {

/// FNV-1a, which unlike std::hash is the same everywhere. Pass an earlier result as `hash` to go on from it.
constexpr std::uint64_t Hash(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325) {
    for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    return hash;
}

}  // namespace bake
