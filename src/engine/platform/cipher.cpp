/*
 * Wraps nettle's Blowfish in strings and draws random bytes from the system. The constructor
 * expands the key once into a schedule that both directions only read, and that copies of the
 * object share.
 */
#include "engine/platform/cipher.h"

#include <nettle/blowfish.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace engine {
namespace {

// Rounds the length up to whole blocks, then works in place on its own copy: 11 bytes become 16,
// 16 stay 16, and none stay none.
std::string Transform(decltype(blowfish_encrypt)* transform, const blowfish_ctx& schedule, std::string_view bytes) {
    std::string blocks(bytes);
    blocks.resize((bytes.size() + Blowfish::kBlockBytes - 1) / Blowfish::kBlockBytes * Blowfish::kBlockBytes);
    auto* data = reinterpret_cast<std::uint8_t*>(blocks.data());
    transform(&schedule, blocks.size(), data, data);
    return blocks;
}

}  // namespace

Blowfish::Blowfish(std::string_view key) {
    if (key.size() < BLOWFISH_MIN_KEY_SIZE || key.size() > BLOWFISH_MAX_KEY_SIZE) {
        Fail("A Blowfish key has {} to {} bytes, not {}", BLOWFISH_MIN_KEY_SIZE, BLOWFISH_MAX_KEY_SIZE, key.size());
    }
    // Filled through this pointer first, because the member points to const.
    const auto keyed = std::make_shared<blowfish_ctx>();
    // The result only flags a weak key. Such a key works, and a saved game may depend on it.
    blowfish_set_key(keyed.get(), key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    schedule = keyed;
}

std::string Blowfish::Encipher(std::string_view bytes) const {
    return Transform(blowfish_encrypt, *schedule, bytes);
}

std::string Blowfish::Decipher(std::string_view bytes) const {
    return Transform(blowfish_decrypt, *schedule, bytes);
}

std::string SecureRandomBytes(std::size_t count) {
    constexpr std::size_t kMostBytesAtOnce = 256;
    std::string bytes(count, '\0');
    // getentropy refuses more than 256 bytes a call, so 600 are drawn as 256, 256 and 88.
    for (std::size_t at = 0; at < count; at += kMostBytesAtOnce) {
        if (getentropy(bytes.data() + at, std::min(kMostBytesAtOnce, count - at)) != 0) {
            Fail("The system gives no random bytes");
        }
    }
    return bytes;
}

}  // namespace engine
