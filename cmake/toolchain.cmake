set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# No contraction into fused multiply-adds: a seed and a script must give the same game on every machine.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # g++ 12 raises these inside the standard library's own correct code once it optimises.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -fpch-preprocess)
endif()

# The debug and sanitized builds check what a release trusts: the main thread, and each message's listeners. They key
# on the build type, whatever flags a preset passes.
add_compile_definitions($<$<CONFIG:Debug>:QUORVEL_CHECKED>)

if(QUORVEL_SANITIZERS)
    add_compile_options(-fsanitize=${QUORVEL_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QUORVEL_SANITIZERS})
endif()

# Debug information names the build folder as this checkout's root sees it, never where it lies: so an object that the
# cache hands another checkout names that checkout's files in a trace, once read from its root as tools/fuzz/run reads
# them, and the cache leaves the folder out of its key.
file(RELATIVE_PATH build_folder ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-fdebug-prefix-map=${CMAKE_BINARY_DIR}=${build_folder}>)

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Only headers that never change, so that no edit of ours rebuilds it.
set(QUORVEL_PRECOMPILED
    <algorithm> <any> <array> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map> <memory>
    <mutex> <numeric> <optional> <set> <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <variant>
    <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>)

# Every .cpp under `folder`, looked for again at each build.
function(quorvel_glob result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()
