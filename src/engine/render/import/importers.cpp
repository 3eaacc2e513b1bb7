/*
 * Turns .png, .glsl and .glb files into assets, with one function for each pairing of extension
 * and asset type, registered at the end. A sprite or a mesh isn't decoded from its file directly:
 * its importer loads the texture or scene object at the same address through `Assets()`, and takes
 * the part that the request's fragment names. Textures and meshes carry a function that reads the
 * file again, so the file is still needed after the import.
 */
#include "engine/engine.h"
#include "engine/render/import/model_file.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// The optional x.yaml beside the source of x.png.
class ImageSettings {
public:
    explicit ImageSettings(const std::string& address) {
        const std::string file = std::filesystem::path(address).replace_extension(".yaml").generic_string();
        // With no such file `document` stays null, and each lookup gives its fallback.
        if (!Assets().FindFile(file)) return;
        document = &Assets().Document(file);
        // Holds each key that the importers below read, so a new setting has to be added here too.
        document->AllowOnly({"smooth", "repeat", "mipmaps", "pivot", "pixelsPerUnit", "border", "regions"});
    }

    bool Flag(std::string_view key, bool fallback) const {
        const Node* node = Find(key);
        return node ? node->AsBool() : fallback;
    }

    template <int N>
    glm::vec<N, float> Numbers(std::string_view key, glm::vec<N, float> fallback) const {
        const Node* node = Find(key);
        return node ? ReadNumbers<N>(*node) : fallback;
    }

    // Empty when the file, its `regions` or the name is missing; `ImportSprite` turns that into an
    // error.
    std::optional<Rect> Region(std::string_view name) const {
        const Node* regions = Find("regions");
        const Node* region = regions ? regions->Find(name) : nullptr;
        if (!region) return {};
        const Vec4 numbers = ReadNumbers<4>(*region);
        return Rect{numbers.x, numbers.y, numbers.z, numbers.w};
    }

private:
    const Node* Find(std::string_view key) const { return document ? document->Find(key) : nullptr; }

    /// One number stands for all.
    template <int N>
    static glm::vec<N, float> ReadNumbers(const Node& node) {
        // `border: 4` reads as (4, 4, 4, 4); a list needs exactly N numbers, so `border: [4, 8]`
        // fails.
        if (node.IsScalar()) return glm::vec<N, float>(node.AsFloat());
        if (node.Items().size() != N) node.Fail("expected a list of {}", N);
        glm::vec<N, float> numbers;
        for (int i = 0; i < N; ++i) numbers[i] = node.Items()[i].AsFloat();
        return numbers;
    }

    const Node* document = nullptr;
};

// The lambda copies the request, since it can run long after this call has returned.
Ref<Object> ImportTexture(const ImportRequest& request) {
    const ImageSettings settings(request.address);
    // The pixels are decoded when first drawn, and again whenever they are wanted after the device took its copy.
    Bitmap pixels = Bitmap::DecodeLater(ReadFile(request.file), request.address,
                                        [request] { return Bitmap::Decode(ReadFile(request.file), request.address); });
    pixels.SetSampling({.smooth = settings.Flag("smooth", true),
                        .repeat = settings.Flag("repeat", false),
                        .mipmaps = settings.Flag("mipmaps", true),
                        .bleed = true});
    return Assets().Create<Texture>(std::move(pixels));
}

Ref<Object> ImportSprite(const ImportRequest& request) {
    const ImageSettings settings(request.address);
    const Ref<Texture> texture = Assets().Load<Texture>(request.address);
    const std::optional<Rect> rect =
        request.fragment.empty() ? Rect{0, 0, texture->Size().x, texture->Size().y} : settings.Region(request.fragment);
    if (!rect) Fail("{} has no region '{}'", request.address, request.fragment);

    const Ref<Sprite> sprite = Assets().Create<Sprite>(texture, *rect);
    // Each fallback is the new sprite's own value, so a missing key keeps the class's default.
    sprite->pivot = settings.Numbers<2>("pivot", sprite->pivot);
    sprite->pixelsPerUnit = settings.Numbers<1>("pixelsPerUnit", glm::vec<1, float>(sprite->pixelsPerUnit)).x;
    sprite->border = settings.Numbers<4>("border", sprite->border);
    // The negation catches NaN as well as 0 and below, since NaN > 0 is false.
    if (!(sprite->pixelsPerUnit > 0)) Fail("{}: pixelsPerUnit must be above 0", request.address);
    return sprite;
}

Ref<Object> ImportShader(const ImportRequest& request) {
    return Assets().Create<Shader>(request.address, ReadFile(request.file));
}

/// Empty for a part that the default material suits.
Ref<Material> MaterialFor(const ModelFile::Look& look, std::span<const Ref<Texture>> textures) {
    if (look == ModelFile::Look{}) return nullptr;
    const Ref<Material> material = Assets().Create<Material>();
    if (look.image >= 0) material->texture = textures[look.image];
    if (look.seeThrough) material->blend = Blend::Alpha;
    material->twoSided = look.twoSided;
    return material;
}

struct ImportedShape {
    Ref<Mesh> mesh;
    std::vector<Ref<Material>> materials;  ///< Empty when all are the default, so that `material:` can override it.
};

ModelFile ReadModel(const ImportRequest& request) {
    return ModelFile::Decode(ReadFile(request.file), request.address);
}

/// One of the model's shapes or images, read again.
template <class T>
T ReadAgain(const ImportRequest& request, std::vector<T> ModelFile::*list, std::size_t index) {
    // Decodes the whole file for one item and drops the rest. `index` is the item's place in the
    // list at import, so a list that has since become too short must be caught before it's used.
    ModelFile model = ReadModel(request);
    if (index >= (model.*list).size()) Fail("{} has changed since it was read", request.address);
    return std::move((model.*list)[index]);
}

std::vector<ImportedShape> CreateShapes(ModelFile& model, const ImportRequest& request) {
    std::vector<Ref<Texture>> textures;
    for (Bitmap& image : model.images) {
        // The size is taken before this image's texture is added, so the third image gets index 2,
        // its place in `model.images`. Textures are made before shapes because the looks refer to
        // them by index.
        image.SetReread([request, index = textures.size()] { return ReadAgain(request, &ModelFile::images, index); },
                        request.address);
        image.SetSampling({.repeat = true, .mipmaps = true, .bleed = true});
        image.Shed();
        textures.push_back(Assets().Create<Texture>(std::move(image)));
    }
    std::vector<ImportedShape> shapes;
    for (ModelFile::Shape& shape : model.shapes) {
        // Must come before the `emplace_back` below, after which the index would be one too high.
        const auto reread = [request, index = shapes.size()] {
            return ReadAgain(request, &ModelFile::shapes, index).geometry;
        };
        // This reference holds only until the next `emplace_back`, which can move the vector's
        // elements.
        ImportedShape& imported = shapes.emplace_back();
        imported.mesh = Assets().Create<Mesh>(std::move(shape.geometry), reread);
        imported.mesh->SetName(request.address);
        for (const ModelFile::Look& look : shape.looks) imported.materials.push_back(MaterialFor(look, textures));
        // There is one entry for each look, so a null among others keeps its place: {null, glass}
        // stays as it is, while {null, null} is cleared.
        if (std::ranges::none_of(imported.materials, &Ref<Material>::Get)) imported.materials.clear();
    }
    return shapes;
}

Ref<Object> ImportModel(const ImportRequest& request) {
    ModelFile model = ReadModel(request);
    const std::vector<ImportedShape> shapes = CreateShapes(model, request);
    const Ref<SceneObject> root = Assets().CreateTemplate(request.file.stem().string());
    std::vector<Ref<SceneObject>> objects;
    for (const ModelFile::Node& node : model.nodes) {
        // A parent has to come before its children in `nodes`, as `objects` holds just the nodes
        // made so far. Parents of -1, 0, 0 put the first node under `root` and the other two under
        // the first.
        SceneObject& object =
            *objects.emplace_back(CreateObject(node.name, node.parent < 0 ? root : objects[node.parent]));
        object.SetLocalPosition(node.position);
        object.SetLocalRotation(node.rotation);
        object.SetLocalScale(node.scale);
        if (node.shape < 0) continue;
        const Ref<MeshRenderer> renderer = object.AddComponent<MeshRenderer>();
        renderer->mesh = shapes[node.shape].mesh;
        renderer->SetMaterials(shapes[node.shape].materials);
    }
    return root;
}

/// The mesh of the named node, or with no name the model's first.
Ref<Object> ImportMesh(const ImportRequest& request) {
    Ref<SceneObject> node = Assets().Load<SceneObject>(request.address);
    if (!request.fragment.empty()) {
        // Tries the fragment as a path first, then as the name of a node further down. Finding
        // neither leaves `node` null, which fails below.
        const Ref<SceneObject> byPath = node->FindChild(request.fragment);
        node = byPath ? byPath : node->FindDescendant(request.fragment);
    }
    // A named node with no mesh of its own can still give one from below it, inactive objects
    // included.
    const Ref<MeshRenderer> renderer = node ? node->GetComponentInChildren<MeshRenderer>(Inactive::Include) : nullptr;
    if (!renderer) Fail("{} has no mesh '{}'", request.address, request.fragment);
    return renderer->mesh;
}

}  // namespace

// The asset type asked for decides between two importers of one extension.
ENGINE_IMPORTER(".png", Texture, ImportTexture);
ENGINE_IMPORTER(".png", Sprite, ImportSprite);
ENGINE_IMPORTER(".glsl", Shader, ImportShader);
ENGINE_IMPORTER(".glb", SceneObject, ImportModel);
ENGINE_IMPORTER(".glb", Mesh, ImportMesh);

}  // namespace engine
