/*
 * Holds a shader and the values for its uniforms, and works out the state each pass is drawn with.
 * Built-in names such as "_Color" lead to plain fields, while other names go to a list that `Find`
 * and `Store` search in order. Floats, colours and tilings all pass through `SetVector` and
 * `GetVector`, whose switches must therefore know the same names. `StateOf` lays the material's
 * overrides on the shader's own state, and `IsSolid` judges the result.
 */
#include "engine/render/material.h"

#include <cctype>

#include "engine/engine.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr Name kColor = "_Color";
constexpr Name kTint = "_Tint";
constexpr Name kGloss = "_Gloss";
constexpr Name kEmission = "_Emission";
constexpr Name kFog = "_Fog";
constexpr Name kMainTiling = "_MainTexTiling";

Vec4 AsVector(Color color) {
    return {color.r, color.g, color.b, color.a};
}

Name TilingOf(Name texture) {
    // "_BumpMap" gives "_BumpMapTiling". The main texture's name is ready made, which saves
    // building a string.
    return texture == kMainTexture ? kMainTiling : Name(texture.String() + "Tiling");
}

std::string SnakeCase(std::string_view text) {
    std::string result;
    // Unsigned, because `isupper` and `tolower` are undefined for negative values.
    for (const unsigned char c : text) {
        // No underscore goes at the start or after another. Each capital counts as a word:
        // "HeatHaze" gives "heat_haze", but "HDRGlow" gives "h_d_r_glow".
        if (std::isupper(c) && !result.empty() && result.back() != '_') result += '_';
        result += static_cast<char>(std::tolower(c));
    }
    return result;
}

// The way a value is written decides its type: a list is a vector, `$` starts a texture, `#` a
// colour, and anything else must be a number.
Material::Property ReadProperty(const Node& node, Loader& loader) {
    if (node.IsList()) {
        // Keeps the loop below from writing past the vector's fourth member.
        if (node.Items().size() > 4) node.Fail("expected at most four numbers");
        Vec4 vector;
        for (int i = 0; const Node& item : node.Items()) vector[i++] = item.AsFloat();
        return vector;
    }
    if (node.Text().starts_with('$')) {
        Ref<const Texture> texture;
        Read(node, loader, texture);
        return texture;
    }
    if (node.Text().starts_with('#')) {
        Color color;
        Read(node, loader, color);
        return AsVector(color);
    }
    // A single number fills all four members, as `SetFloat` does.
    return Vec4(node.AsFloat());
}

struct DefaultLook {
    Material material;
};

}  // namespace

Shader::Shader(std::string_view name, std::string_view source) : code(ShaderCode::Parse(name, source)) {
    SetName(std::string(name));
}

Ref<Shader> Shader::Find(std::string_view name) {
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, which keeps the whole name.
    const std::string address = fmt::format("shaders/{}.glsl", SnakeCase(name.substr(name.rfind('/') + 1)));
    return Assets().FindFile(address) ? Assets().Load<Shader>(address) : nullptr;
}

ENGINE_TYPE(Material);
ENGINE_ENUM(Blend, Opaque, Alpha, Additive, Multiply, Sum);

void Material::Describe(TypeBuilder<Material>& type) {
    type.Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("tint", &Material::tint)
        .Field("texture", &Material::texture)
        .Field("textureScale", &Material::textureScale)
        .Field("textureOffset", &Material::textureOffset)
        .Field("gloss", &Material::gloss)
        .Field("emission", &Material::emission)
        .Field("fog", &Material::fog)
        .Field("blend", &Material::blend)
        .Field("twoSided", &Material::twoSided)
        .Field("alwaysOnTop", &Material::alwaysOnTop)
        .Field("properties", &Material::properties);
}

void ReadContent(const Node& node, Loader& loader, Material::Properties& out) {
    // Reading again replaces the old entries instead of adding to them.
    out.entries.clear();
    for (const Node& entry : node.Entries()) out.entries.emplace_back(entry.Key(), ReadProperty(entry, loader));
}

std::unique_ptr<Material> Material::Duplicate() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(Name());
    Type().CopyFields(static_cast<Object*>(copy.get()), static_cast<const Object*>(this));
    return copy;
}

const Material::Property* Material::Find(engine::Name name) const {
    for (const auto& [key, value] : properties.entries) {
        if (key == name) return &value;
    }
    return nullptr;
}

void Material::Store(engine::Name name, Property value) {
    for (auto& [key, stored] : properties.entries) {
        if (key != name) continue;
        stored = std::move(value);
        return;
    }
    properties.entries.emplace_back(name, std::move(value));
}

void Material::SetVector(engine::Name name, Vec4 value) {
    // The hashes are known at compile time, so they can serve as case labels.
    switch (name.Hash()) {
        case kColor.Hash(): color = {value.x, value.y, value.z, value.w}; break;
        case kTint.Hash(): tint = {value.x, value.y, value.z, value.w}; break;
        case kGloss.Hash(): gloss = value.x; break;
        case kEmission.Hash(): emission = value.x; break;
        case kFog.Hash(): fog = value.x; break;
        case kMainTiling.Hash():
            // Scale in x and y, offset in z and w: `GetVector` packs them in the same order.
            textureScale = {value.x, value.y};
            textureOffset = {value.z, value.w};
            break;
        default: Store(name, value);
    }
}

Vec4 Material::GetVector(engine::Name name) const {
    switch (name.Hash()) {
        case kColor.Hash(): return AsVector(color);
        case kTint.Hash(): return AsVector(tint);
        case kGloss.Hash(): return Vec4(gloss);
        case kEmission.Hash(): return Vec4(emission);
        case kFog.Hash(): return Vec4(fog);
        case kMainTiling.Hash(): return {textureScale, textureOffset};
    }
    // `get_if` gives null for a null pointer too, so a name never set and one holding a matrix or
    // texture both fall through to the defaults.
    if (const auto* value = std::get_if<Vec4>(Find(name))) return *value;
    // An unset tiling has to read as scale 1 and offset 0; a scale of 0 would shrink the texture's
    // coordinates to a point.
    return name.Text().ends_with("Tiling") ? Vec4(1, 1, 0, 0) : Vec4(0);
}

Color Material::GetColor(engine::Name name) const {
    const Vec4 value = GetVector(name);
    return {value.x, value.y, value.z, value.w};
}

void Material::SetMatrix(engine::Name name, const Mat4& value) {
    Store(name, value);
}

Mat4 Material::GetMatrix(engine::Name name) const {
    const auto* value = std::get_if<Mat4>(Find(name));
    // A matrix that was never set reads as the identity.
    return value ? *value : Mat4(1);
}

void Material::SetTexture(engine::Name name, Ref<const Texture> value) {
    // The main texture lives in its field, and `GetTexture` looks for it there.
    if (name == kMainTexture) {
        texture = value;
    } else {
        Store(name, value);
    }
}

Ref<const Texture> Material::GetTexture(engine::Name name) const {
    if (name == kMainTexture) return texture;
    const auto* value = std::get_if<Ref<const Texture>>(Find(name));
    return value ? *value : nullptr;
}

void Material::SetTextureOffset(engine::Name name, Vec2 offset) {
    const engine::Name tiling = TilingOf(name);
    // The old value is read first to keep the scale. For a tiling never set, an offset of (0.5, 0)
    // stores (1, 1, 0.5, 0).
    SetVector(tiling, {Vec2(GetVector(tiling)), offset});
}

Vec2 Material::GetTextureOffset(engine::Name name) const {
    const Vec4 tiling = GetVector(TilingOf(name));
    return {tiling.z, tiling.w};
}

PassState Material::StateOf(int pass) const {
    PassState state;
    // A material without a shader counts as having one pass, which starts from the default state.
    if (pass < 0 || pass >= (shader ? shader->PassCount() : 1)) Fail("{}: its shader has no pass {}", Path(), pass);
    if (shader) state = shader->Code().passes[pass];
    if (blend) {
        state.blend = *blend;
        // Overrides depth writing in both directions: `Opaque` turns it on even where the shader's
        // pass has it off.
        state.depthWrite = *blend == Blend::Opaque;
    }
    // Only ever switches culling off; when false, the shader's choice stands.
    if (twoSided) state.cullBack = false;
    if (alwaysOnTop) state.depthTest = false;
    return state;
}

bool Material::IsSolid() const {
    // The first pass alone decides, whatever later passes do.
    const PassState state = StateOf(0);
    return state.blend == Blend::Opaque && state.depthTest && state.depthWrite;
}

const Material& DefaultMaterial() {
    return Shared<DefaultLook>().material;
}

}  // namespace engine
