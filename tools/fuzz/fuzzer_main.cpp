// What libFuzzer calls. The target is named by the environment, as the command line is libFuzzer's own.

#include <cstdint>
#include <cstdlib>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t count) {
    const char* name = std::getenv("QUORVEL_FUZZ_TARGET");
    // Never destroyed: at exit, the statics that an application needs would be gone before it.
    static fuzz::Target* const target = fuzz::MakeTarget(name ? name : "").release();
    target->Feed({reinterpret_cast<const char*>(bytes), count});
    return 0;
}
