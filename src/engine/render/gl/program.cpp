/*
 * Builds a GLSL program for one pass and one set of features, and sets its uniforms. Each stage's
 * source is stacked in a fixed order: version and defines, shared prelude, stage prelude, then the
 * shader's own text, as each layer uses the ones before it. The constructor compiles and links the
 * result, and on success lists the active uniforms, whose entries `Set` takes back.
 */
#include "engine/render/gl/program.h"

#include "engine/base/log.h"
#include "engine/render/shader_code.h"

#include <GLES3/gl3.h>

namespace engine::gl {
namespace {

// Indexed by bit number, so the order must match `Feature`: `kFog` is 1 << 3, and "FOG" stands at
// index 3.
constexpr const char* kFeatureNames[] = {"MESH",  "TEXTURED",       "GLOSSY",       "FOG",  "ADDITIVE",
                                         "LAMPS", "DISTANCE_FIELD", "ROUNDED_RECT", "DISC", "LIGHTMAP"};

// The std140 layout fixes each offset, so a change to the block's members needs the same change in
// `FrameUniforms`, in the same order.
constexpr std::string_view kSharedPrelude = R"(
precision highp float;
layout(std140) uniform Frame {
    mat4 uViewProjection;
    vec4 uViewForward, uToSun, uSunColor, uSkyAmbient, uGroundAmbient, uSkyColor, uHorizonColor, uFogRamp, uClipPlanes;
    vec4 uLampPlaces[MOST_LAMPS], uLampColors[MOST_LAMPS];
};
uniform vec4 _Color, _MainTexTiling;
uniform float _Fog;
)";

// The locations are the values of `Attribute`. `aModel` fills 8 to 10 with a matrix row in each
// column, which is why `Place` has the vector on the left. Normals go through the cofactor matrix
// to stay square to a stretched surface: under scale (2, 1, 1), (1, 1, 0) turns towards (1, 2, 0).
// The sign is the determinant's, and keeps a mirrored mesh's normals from turning inwards.
constexpr std::string_view kVertexPrelude = R"(
#define varying out
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
#ifdef MESH
layout(location = 3) in vec3 aNormal;
layout(location = 4) in vec3 aSurface;
layout(location = 8) in mat3x4 aModel;
layout(location = 11) in vec4 aPaintColor;
const vec4 aEdgeColor = vec4(0.0), aShape = vec4(0.0);
const float aSoftness = 0.0;
vec3 Place() { return vec4(aPosition, 1.0) * aModel; }
vec3 Normal() {
    mat3 m = transpose(mat3(aModel));
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return normalize(cofactors * aNormal * sign(dot(m[0], cofactors[0])) + vec3(0.0, 1e-20, 0.0));
}
#else
layout(location = 5) in vec4 aEdgeColor;
layout(location = 6) in vec4 aShape;
layout(location = 7) in float aSoftness;
const vec3 aSurface = vec3(0.0, 0.0, 1.0);
const vec4 aPaintColor = vec4(1.0);
vec3 Place() { return aPosition; }
vec3 Normal() { return vec3(0.0, 1.0, 0.0); }
#endif
vec2 TiledUv() { return aUv * _MainTexTiling.xy + _MainTexTiling.zw; }
float FogAt(vec3 place) { return dot(place, uViewForward.xyz) * uFogRamp.x + uFogRamp.y; }
)";

constexpr std::string_view kFragmentPrelude = R"(
#define varying in
uniform sampler2D _MainTex;
out vec4 oColor;
vec4 Fogged(vec4 color, float fog) {
#ifdef FOG
    fog = clamp(fog, 0.0, 1.0) * _Fog;
#ifdef ADDITIVE
    color.a *= 1.0 - fog;
#else
    color.rgb = mix(color.rgb, uHorizonColor.rgb, fog);
#endif
#endif
    return color;
}
float EyeDepth(float stored) {
    return uClipPlanes.x * uClipPlanes.y / (uClipPlanes.y - stored * (uClipPlanes.y - uClipPlanes.x));
}
// The texel that holds `uv`, unfiltered: where a picture matches its target pixel for pixel, the same as texture()
// at a fraction of its cost to a software renderer.
vec4 Texel(sampler2D picture, vec2 uv) {
    ivec2 size = textureSize(picture, 0);
    return texelFetch(picture, clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1), 0);
}
)";

// Goes into both stages: the preludes define `varying` as `out` and `in`, so the two declarations
// can't drift apart.
constexpr std::string_view kStandardVaryings = R"(
varying vec2 vUv;
varying vec4 vColor, vEdgeColor, vShape;
varying float vSoftness, vFog;
)";

constexpr std::string_view kStandardVertex = R"(
void main() {
    vec3 place = Place();
    gl_Position = uViewProjection * vec4(place, 1.0);
    vUv = TiledUv();
    vColor = aColor * aPaintColor * _Color;
    vEdgeColor = aEdgeColor;
    vShape = aShape;
    vSoftness = aSoftness;
    vFog = FogAt(place);
}
)";

std::string Defines(int pass, unsigned features) {
    // `#version` has to come first in the source. Features of 9, bits 0 and 3, define MESH and
    // FOG.
    std::string text = fmt::format("#version 300 es\n#define PASS {}\n#define MOST_LAMPS {}\n", pass, kMostLamps);
    for (std::size_t bit = 0; bit < std::size(kFeatureNames); ++bit) {
        if (features >> bit & 1) text += fmt::format("#define {}\n", kFeatureNames[bit]);
    }
    return text;
}

/// Compiles one stage into `program`. Gives the compiler's complaint, or nothing.
std::string AttachStage(GLuint program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    char complaint[1024] = "";
    if (!compiled) glGetShaderInfoLog(shader, sizeof complaint, nullptr, complaint);
    // Only marks the shader for deletion: it lives while attached, and goes with the program.
    glDeleteShader(shader);
    return complaint;
}

}  // namespace

Program::Program(const ShaderCode& code, int pass, unsigned features) : id(glCreateProgram()) {
    const bool standard = code.vertex.empty();
    const auto assemble = [&](std::string_view prelude, std::string_view body) {
        return fmt::format("{}{}{}{}#line 1\n{}{}", Defines(pass, features), kSharedPrelude, prelude,
                           standard ? kStandardVaryings : "", code.shared, body);
    };
    std::string complaint =
        AttachStage(id, GL_VERTEX_SHADER, assemble(kVertexPrelude, standard ? kStandardVertex : code.vertex));
    complaint += AttachStage(id, GL_FRAGMENT_SHADER, assemble(kFragmentPrelude, code.fragment));
    glLinkProgram(id);

    GLint linked = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked) {
        ListUniforms();
        return;
    }
    char linkComplaint[1024] = "";
    glGetProgramInfoLog(id, sizeof linkComplaint, nullptr, linkComplaint);
    // A stage that fails to compile also fails the link, so its own complaint is the more useful
    // one.
    LogError("Shader {}, pass {}: {}", code.name, pass, complaint.empty() ? linkComplaint : complaint);
    // A zero id makes `Valid` false, and the destructor's delete of 0 does nothing.
    glDeleteProgram(std::exchange(id, 0));
}

Program::~Program() {
    glDeleteProgram(id);
}

void Program::Use() const {
    glUseProgram(id);
}

void Program::ListUniforms() {
    Use();
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = "";
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, i, sizeof name, nullptr, &size, &type, name);
        Uniform uniform{Name(std::string_view(name)), glGetUniformLocation(id, name), type};
        if (uniform.location < 0) continue;  // A member of the Frame block.
        if (type == GL_SAMPLER_2D) {
            // Samplers get units in the order they're listed, 0 and then 1. The program keeps the
            // setting, so it's made just once, while `Use` above has the program current.
            uniform.textureUnit = nextUnit++;
            glUniform1i(uniform.location, uniform.textureUnit);
        }
        uniforms.push_back(uniform);
    }
}

void Program::Set(const Uniform& uniform, Vec4 value) {
    // Other types, such as matrices and samplers, match no case and are left as they are.
    switch (uniform.type) {
        case GL_FLOAT: return glUniform1f(uniform.location, value.x);
        case GL_FLOAT_VEC2: return glUniform2f(uniform.location, value.x, value.y);
        case GL_FLOAT_VEC3: return glUniform3f(uniform.location, value.x, value.y, value.z);
        case GL_FLOAT_VEC4: return glUniform4f(uniform.location, value.x, value.y, value.z, value.w);
    }
}

void Program::Set(const Uniform& uniform, const Mat4& value) {
    glUniformMatrix4fv(uniform.location, 1, GL_FALSE, &value[0][0]);
}

bool Program::IsMatrix(const Uniform& uniform) {
    return uniform.type == GL_FLOAT_MAT4;
}

}  // namespace engine::gl
