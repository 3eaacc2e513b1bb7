#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct blowfish_ctx;

namespace engine {

/// The Blowfish block cipher, each block on its own (ECB). Bytes travel in strings.
class Blowfish {
public:
    static constexpr std::size_t kBlockBytes = 8;

    /// Throws `Error` unless the key has 8 to 56 bytes.
    explicit Blowfish(std::string_view key);

    /// Both fill a last short block with zero bytes, and neither strips any.
    std::string Encipher(std::string_view bytes) const;
    std::string Decipher(std::string_view bytes) const;

private:
    std::shared_ptr<const blowfish_ctx> schedule;
};

/// From the system's source for keys: not seeded, and not the game's random numbers.
std::string SecureRandomBytes(std::size_t count);

}  // namespace engine
