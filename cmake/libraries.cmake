find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_library(BOX2D box2d REQUIRED)
find_library(TINYGLTF tinygltf REQUIRED)
pkg_check_modules(WRAPPED REQUIRED IMPORTED_TARGET
    sdl2 egl glesv2 bullet-float64 openal freetype2 stb yaml-cpp libzip nettle)
# The web client loads libcurl when it is first used, and so takes only its headers.
pkg_check_modules(CURL REQUIRED libcurl)

# GLM and {fmt} may be used anywhere.
add_library(common_libraries INTERFACE)
target_compile_definitions(common_libraries INTERFACE GLM_FORCE_LEFT_HANDED GLM_FORCE_CTOR_INIT)
target_link_libraries(common_libraries INTERFACE fmt::fmt Threads::Threads)

# Each of these is included only by the folder that wraps it.
add_library(engine_libraries INTERFACE)
target_link_libraries(engine_libraries INTERFACE PkgConfig::WRAPPED ${BOX2D} ${TINYGLTF} ${CMAKE_DL_LIBS})
target_include_directories(engine_libraries INTERFACE ${CURL_INCLUDE_DIRS})
