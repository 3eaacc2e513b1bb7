#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/shader_code.h"

namespace engine {

class Loader;
class Node;
class Texture;

/// A program with one or more passes: `$shaders/glow.glsl`. docs/rendering.md gives the format.
class Shader : public Asset {
public:
    /// From text: `Assets().Create<Shader>(name, source)`.
    Shader(std::string_view name, std::string_view source);
    /// The file of content/shaders that is named as the name's last word: "Effects/HeatHaze" is heat_haze.glsl. Empty
    /// when there is none.
    static Ref<Shader> Find(std::string_view name);

    int PassCount() const { return static_cast<int>(code.passes.size()); }
    const ShaderCode& Code() const { return code; }

private:
    ShaderCode code;
};

/// The name of a material's `texture` among its named properties.
inline constexpr Name kMainTexture = "_MainTex";
/// Added to the detail level that the main texture is read at: below 0 is sharper at a distance, above 0 softer.
inline constexpr Name kMipBias = "_MipBias";

/// A shader and the values for its uniforms.
class Material : public Asset {
public:
    using Property = std::variant<Vec4, Mat4, Ref<const Texture>>;
    /// Content writes a map from uniforms' names to numbers, lists, colours or textures.
    struct Properties {
        std::vector<std::pair<engine::Name, Property>> entries;
    };

    Material() = default;
    explicit Material(Ref<Shader> shader) : shader(shader) {}
    static void Describe(TypeBuilder<Material>& type);
    std::unique_ptr<Material> Duplicate() const;

    /// Each sets the uniform of that name, if the shader has one. "_Color" is `color`. What was never set reads as 0,
    /// and draws as 0 or as a white texture.
    void SetFloat(engine::Name name, float value) { SetVector(name, Vec4(value)); }
    void SetColor(engine::Name name, Color value) { SetVector(name, {value.r, value.g, value.b, value.a}); }
    void SetVector(engine::Name name, Vec4 value);
    void SetMatrix(engine::Name name, const Mat4& value);
    void SetTexture(engine::Name name, Ref<const Texture> value);
    float GetFloat(engine::Name name) const { return GetVector(name).x; }
    Color GetColor(engine::Name name) const;
    Vec4 GetVector(engine::Name name) const;
    Mat4 GetMatrix(engine::Name name) const;
    Ref<const Texture> GetTexture(engine::Name name) const;

    /// A shader reads a texture's scale and offset from the vec4 named as it is, with "Tiling" added.
    void SetTextureOffset(engine::Name name, Vec2 offset);
    Vec2 GetTextureOffset(engine::Name name) const;

    /// The shader's own state for a pass, with what this material changes.
    PassState StateOf(int pass) const;
    /// Whether it is drawn before everything that is sorted, and instanced.
    bool IsSolid() const;

    Ref<Shader> shader;  ///< With none: lit on a mesh, unlit on anything else.
    Color color;         ///< The paint. On a lit mesh it colours only what the model marks as paintable.
    Color tint;          ///< Multiplies all of a lit mesh.
    Ref<const Texture> texture;
    Vec2 textureScale{1};
    Vec2 textureOffset;
    float gloss = 0;             ///< Added to the mesh's own.
    float emission = 0;          ///< Added to the mesh's own. At 1 it shows its colour whatever the light.
    float fog = 1;               ///< How much of the fog it takes.
    std::optional<Blend> blend;  ///< In place of the shader's. Any but `Opaque` stops it writing depth.
    bool twoSided = false;
    bool alwaysOnTop = false;

private:
    const Property* Find(engine::Name name) const;
    void Store(engine::Name name, Property value);

    Properties properties;
};

void ReadContent(const Node& node, Loader& loader, Material::Properties& out);

/// What a mesh without a material is drawn with.
const Material& DefaultMaterial();

}  // namespace engine
