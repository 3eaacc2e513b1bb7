#pragma once

#include "engine/base/math.h"
#include "engine/base/name.h"

#include <span>
#include <vector>

namespace engine {
struct ShaderCode;
}

namespace engine::gl {

/// Each is a `#define` in the shader, so that no pixel pays for what its draw call doesn't use.
enum Feature : unsigned {
    kMesh = 1 << 0,
    kTextured = 1 << 1,
    kGlossy = 1 << 2,
    kFog = 1 << 3,
    kAdditive = 1 << 4,
    kLamps = 1 << 5,
    kDistanceField = 1 << 6,
    kRoundedRect = 1 << 7,
    kDisc = 1 << 8,
    kLightmap = 1 << 9,
};

enum Attribute : unsigned {
    kPosition,
    kUv,
    kColor,
    kNormal,
    kSurface,
    kEdgeColor,
    kShape,
    kSoftness,
    kModelRow0,
    kModelRow1,
    kModelRow2,
    kPaintColor,
};

inline constexpr int kMostLamps = 4;

/// The `Frame` block of every shader, member for member. Places are relative to the eye, on the world's axes.
struct FrameUniforms {
    Mat4 viewProjection;
    Vec4 viewForward{0, 0, 1, 0};
    Vec4 toSun{0, 1, 0, 0};
    Color sunColor;
    Color skyAmbient;
    Color groundAmbient;
    Color skyColor;
    Color horizonColor;
    Vec4 fogRamp;                 ///< Fog is depth * x + y.
    Vec4 clipPlanes;              ///< Near, far.
    Vec4 lampPlaces[kMostLamps];  ///< w is 1 / range squared.
    Vec4 lampColors[kMostLamps];
};

/// One pass of a shader, compiled for one set of features.
class Program {
public:
    struct Uniform {
        Name name;
        int location = -1;
        unsigned type = 0;
        int textureUnit = -1;  ///< For a sampler.
    };

    /// Logs the compiler's message on failure, and is then not `Valid`.
    Program(const ShaderCode& code, int pass, unsigned features);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Valid() const { return id != 0; }
    void Use() const;
    std::span<const Uniform> Uniforms() const { return uniforms; }

    /// These need the program in use. A vector sets a float, vec2, vec3 or vec4 from its first members.
    static void Set(const Uniform& uniform, Vec4 value);
    static void Set(const Uniform& uniform, const Mat4& value);
    static bool IsMatrix(const Uniform& uniform);

private:
    void ListUniforms();

    unsigned id = 0;
    std::vector<Uniform> uniforms;
};

}  // namespace engine::gl
