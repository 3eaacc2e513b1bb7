/*
 * Draws the scene for one camera at a time, and the overlay, out of a draw list that is filled
 * anew for each. Survey must come first, as it notes where the drawables are; DrawCamera and
 * DrawOverlay queue those that show, and Record sorts them and has them write to `list`. Solids
 * are grouped into instanced calls, and the rest follow in list order as batches. DrawMeshes,
 * DrawSky, DrawFlat and DrawQuad each go through Use, which picks the shader program and sets its
 * uniforms.
 */
#include "engine/render/pipeline.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace engine {
namespace {

/// The overlay shows what lies this many pixels before or behind it, so that a panel can be flipped over.
constexpr float kOverlayDepth = 10000;

const Weather& WeatherFor(const Camera& camera) {
    static constexpr Weather kClearMorning;
    if (camera.atmosphere) return *camera.atmosphere;
    const auto& all = Shared<Lighting>().atmospheres;
    // Searched from the end, so the last atmosphere on a layer that this camera shows wins.
    const auto seen = std::find_if(all.rbegin(), all.rend(), [&](const Ref<Atmosphere>& atmosphere) {
        return camera.cullingMask.Contains(atmosphere->Owner().Layer());
    });
    return seen == all.rend() ? kClearMorning : **seen;
}

void ApplyWeather(gl::FrameUniforms& frame, const Weather& weather) {
    frame.toSun = Vec4(FromEuler({-weather.sunElevation, weather.sunHeading, 0}) * kForward, 0);
    frame.sunColor = weather.sun;
    frame.skyAmbient = weather.skyAmbient;
    frame.groundAmbient = weather.groundAmbient;
    frame.skyColor = weather.sky;
    frame.horizonColor = weather.horizon;
    if (const float depth = weather.fogEnd - weather.fogStart; depth > 0) {
        // Distance times the first number plus the second runs from 0 to 1 across the fog: from 50
        // to 250 they are 0.005 and -0.25.
        frame.fogRamp = {1 / depth, -weather.fogStart / depth, 0, 0};
    }
}

/// Tells whether any lamp shines.
bool ApplyLights(gl::FrameUniforms& frame, const Camera& camera, const DrawView& view) {
    const Frustum frustum(view.viewProjection, view.origin);
    std::vector<std::pair<Vec3, const Light*>> lamps;
    for (const Ref<Light>& light : Shared<Lighting>().lights) {
        const SceneObject& object = light->Owner();
        if (!camera.cullingMask.Contains(object.Layer())) continue;
        if (light->kind == Light::Kind::Sun) {
            // Overwrites the sun that ApplyWeather set, so that must run first; of several suns
            // the last in the list stays.
            frame.toSun = Vec4(-object.Forward(), 0);
            frame.sunColor = light->color * light->intensity;
        } else if (light->range > 0 && frustum.Touches({object.Position(), Vec3(light->range)})) {
            // Subtracting the eye in doubles keeps precision far from the world's origin. The
            // range is above 0 here, which the division by its square below needs.
            lamps.emplace_back(Vec3(ExactPosition(object) - view.origin) + object.DrawOffset(), light.Get());
        }
    }
    // The nearest lamps get the limited places, and those at equal distance keep their order in
    // the list, so they don't swap at random.
    std::ranges::stable_sort(lamps, {}, [](const auto& lamp) { return glm::length(lamp.first); });
    for (int i = 0; i < std::min<int>(gl::kMostLamps, lamps.size()); ++i) {
        const auto& [place, lamp] = lamps[i];
        const Color color = lamp->color * lamp->intensity;
        frame.lampPlaces[i] = Vec4(place, 1 / (lamp->range * lamp->range));
        frame.lampColors[i] = {color.r, color.g, color.b, 0};
    }
    return !lamps.empty();
}

gl::Instance InstanceOf(const DrawList::MeshDraw& draw) {
    // The last row of an affine transform is 0, 0, 0, 1, so three rows are enough.
    const Mat4 rows = glm::transpose(draw.transform);
    return {{rows[0], rows[1], rows[2]}, draw.color};
}

/// Equal for the meshes that one call can draw.
auto CallKey(const DrawList::MeshDraw& draw) {
    // Colour and transform are left out because each instance carries its own.
    return std::tuple(draw.mesh, draw.part, draw.material, draw.lightmap, draw.mirrored);
}

unsigned FeaturesOf(Paint paint) {
    switch (paint) {
        case Paint::DistanceField: return gl::kDistanceField;
        case Paint::RoundedRect: return gl::kRoundedRect;
        case Paint::Disc: return gl::kDisc;
        default: return 0;
    }
}

unsigned FeaturesOf(Blend blend) {
    return blend == Blend::Additive ? gl::kAdditive : 0u;
}

}  // namespace

Pipeline::Pipeline(DrawStatistics& statistics)
    : statistics(statistics),
      lit(Assets().Load<Shader>("shaders/lit.glsl")),
      unlit(Assets().Load<Shader>("shaders/unlit.glsl")),
      sky(Assets().Load<Shader>("shaders/sky.glsl")) {}

// The result serves the cameras and overlays drawn until the next call. It holds plain pointers,
// so the drawables must live that long. One whose placement throws is reported and left out.
void Pipeline::Survey() {
    placed.clear();
    for (Drawable* drawable : Shared<DrawableSet>().All()) {
        try {
            placed.push_back({drawable, drawable->Placement()});
        } catch (const std::exception& error) {
            ReportError(dynamic_cast<const Object*>(drawable), error);
        }
    }
}

void Pipeline::Bind(const RenderTarget* target) {
    if (!target) return device.BindScreen();
    device.BindTarget(target->Pixels(), target->DepthTexture() ? &target->DepthTexture()->Pixels() : nullptr);
}

void Pipeline::Queue(const Placed& entry, float distance) {
    // Negated, so that in ascending order the far come first: 10 and 3 sort as -10 and -3. A NaN
    // would break the ordering that std::sort relies on, so it counts as 0.
    const DrawPlacement& placement = entry.placement;
    turns.push_back({placement.sortingLayer, placement.sortingOrder, std::isnan(distance) ? 0 : -distance,
                     DrawableSet::SerialOf(*entry.drawable), entry.drawable});
}

void Pipeline::Record(const DrawView& view) {
    std::sort(turns.begin(), turns.end());
    list.Begin(view);
    for (const Turn& turn : turns) {
        list.SetTransform(Mat4(1));
        list.ClearClip();
        try {
            turn.drawable->Draw(list);
        } catch (const std::exception& error) {
            ReportError(dynamic_cast<const Object*>(turn.drawable), error);
        }
    }
    list.MergeBatches();
    statistics.drawn += static_cast<int>(turns.size());
    turns.clear();
}

void Pipeline::DrawCamera(const Camera& camera, const Rect& viewport, const Shader* replacement) {
    const SceneObject& eye = camera.Owner();
    const Quat facing = eye.DrawTurn() * camera.ViewRotation();
    // The matrix turns and projects but doesn't move: places reach it relative to the eye, so
    // those nearby stay small numbers and floats stay precise.
    const DrawView view{ExactPosition(eye) + glm::dvec3(eye.DrawOffset()), facing,
                        camera.Projection() * glm::mat4_cast(glm::conjugate(facing)), viewport};
    const Vec3 origin = view.origin, forward = facing * kForward;
    const Frustum frustum(view.viewProjection, origin);
    for (const Placed& entry : placed) {
        const auto& [overlay, onlyCamera, layer, sortingLayer, sortingOrder, bounds] = entry.placement;
        // A drawable tied to one camera shows there whatever its layer; the culling mask counts
        // only for the others.
        if (overlay || !(onlyCamera ? onlyCamera == &camera : camera.cullingMask.Contains(layer))) continue;
        if (!bounds || frustum.Touches(*bounds)) {
            // Without bounds nothing can be culled, and minus infinity sorts it as the nearest in
            // its layer and order.
            Queue(entry, bounds ? glm::dot(bounds->center - origin, forward) : -kInfinity);
        } else {
            ++statistics.culled;
        }
    }
    Record(view);

    const Weather& weather = WeatherFor(camera);
    // Comes before the clear, because OpenGL bounds a clear by the scissor rectangle, which is set
    // there, and not by the viewport.
    SetUpFrame(camera, view, weather);
    const bool clearsColor = camera.clear == Camera::Clear::Color;
    device.Clear(clearsColor ? std::optional(camera.background) : std::nullopt, camera.clear != Camera::Clear::Nothing);
    DrawSolids(replacement);
    // The sky must be there before the batches, which may blend with what lies behind them.
    if (camera.clear == Camera::Clear::Sky) DrawSky(camera, weather);
    if (!replacement) DrawBatches();
}

void Pipeline::SetUpFrame(const Camera& camera, const DrawView& view, const Weather& weather) {
    // A whole new value, so no lamps or fog of the last camera stay behind.
    frame = {.viewProjection = view.viewProjection,
             .viewForward = Vec4(view.rotation * kForward, 0),
             .clipPlanes = {camera.nearClip, camera.farClip, 0, 0}};
    ApplyWeather(frame, weather);
    frameFeatures = ApplyLights(frame, camera, view) ? gl::kLamps : 0u;
    device.SetFrameUniforms(frame);
    device.SetViewport(view.viewport);
    device.SetScissor(view.viewport);
}

void Pipeline::DrawOverlay(const Rect& viewport) {
    for (const Placed& entry : placed) {
        if (entry.placement.overlay) Queue(entry, 0);
    }
    if (turns.empty()) return;
    // One unit is one pixel from the bottom left corner: in a viewport 1920 wide, x = 960 lands in
    // the middle.
    frame = {.viewProjection =
                 glm::orthoLH_NO(0.0f, viewport.width, 0.0f, viewport.height, -kOverlayDepth, kOverlayDepth)};
    Record({.viewProjection = frame.viewProjection, .viewport = viewport});
    device.SetFrameUniforms(frame);
    device.SetViewport(viewport);
    device.SetScissor({});
    // Clears depth and not colour, so the cameras' picture stays beneath while their depths can't
    // hide the overlay.
    device.Clear({}, true);
    DrawSolids(nullptr);
    DrawBatches();
}

/// The list runs from far to near, and solids are drawn the other way: a pixel that is hidden is then never shaded.
void Pipeline::DrawSolids(const Shader* replacement) {
    struct Call {
        const DrawList::MeshDraw* first;
        std::vector<gl::Instance> instances;
    };
    std::vector<Call> calls;
    // Finds a call by its key, while the vector keeps the order of each call's nearest instance,
    // which the map would lose. From near to far, A, B, A becomes one call with both A and then
    // one with B.
    std::map<decltype(CallKey({})), std::size_t> callByKey;
    const auto solids = list.Solids();
    for (auto draw = solids.rbegin(); draw != solids.rend(); ++draw) {
        const auto [found, isNew] = callByKey.try_emplace(CallKey(*draw), calls.size());
        if (isNew) calls.push_back({&*draw});
        calls[found->second].instances.push_back(InstanceOf(*draw));
    }
    for (const Call& call : calls) DrawMeshes(*call.first, call.instances, replacement);
}

void Pipeline::DrawMeshes(const DrawList::MeshDraw& draw, std::span<const gl::Instance> instances,
                          const Shader* replacement) {
    const Material& material = *draw.material;
    const Shader& shader = replacement ? *replacement : material.shader ? *material.shader : *lit;
    unsigned features = gl::kMesh | gl::kFog | frameFeatures;
    if (draw.mesh->IsGlossy() || material.gloss > 0) features |= gl::kGlossy;
    if (draw.lightmap) features |= gl::kLightmap;

    for (int pass = 0; pass < shader.PassCount(); ++pass) {
        const PassState state = replacement ? shader.Code().passes[pass] : material.StateOf(pass);
        // Blend belongs to the pass, so its feature is added here and not above. A pass with no
        // program is skipped, and the others still draw.
        if (!Use({shader, material, pass, features | FeaturesOf(state.blend), nullptr, draw.lightmap})) continue;
        device.SetState(state, draw.mirrored);
        device.DrawInstances(*draw.mesh, draw.part, instances);
        // 36 indices and 10 instances count as one call and 120 triangles.
        Count(draw.mesh->IndexCount(draw.part) * instances.size());
    }
}

void Pipeline::DrawSky(const Camera& camera, const Weather& weather) {
    Material settings;
    settings.SetColor("_SunGlow", weather.sunGlow);
    settings.SetFloat("_HorizonHeight", std::max(weather.horizonHeight, 0.01f));
    if (!Use({*sky, settings})) return;

    const float halfHeight = std::tan(camera.ShownFieldOfView() * kDegreesToRadians / 2);
    auto corners = RectCorners({-1, -1, 2, 2}, {}, kWhite);
    for (FlatVertex& corner : corners) {
        // A ray through this corner, at distance 1. With a field of view of 60 degrees and an
        // aspect of 2, the top right is (1.155, 0.577, 1). Such rays interpolate linearly, so four
        // corners are enough.
        const Vec3 ray(corner.position.x * halfHeight * camera.Aspect(), corner.position.y * halfHeight, 1);
        corner.shape = Vec4(list.View().rotation * ray, 0);
    }
    device.SetState(sky->Code().passes[0]);
    DrawCorners(corners);
}

void Pipeline::DrawBatches() {
    // DrawFlat's `firstIndex` counts into this upload, so no other triangles may be uploaded until
    // the loop ends. DrawSky, which uploads its own, has finished by now.
    device.UploadTriangles(list.Vertices(), list.Indices());
    const auto batches = list.Batches();
    std::vector<gl::Instance> instances;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const DrawList::Batch& batch = batches[i];
        device.SetScissor(batch.clip.value_or(list.View().viewport));
        if (!batch.mesh.mesh) {
            DrawFlat(batch);
            continue;
        }
        instances.push_back(InstanceOf(batch.mesh));
        // Only neighbours join, as pulling a later one forward would change what blends over what.
        // A, A, B make a call of 2 and one of 1; a flat batch has no mesh, so it ends a run too.
        const bool nextIsAlike = i + 1 < batches.size() && CallKey(batches[i + 1].mesh) == CallKey(batch.mesh) &&
                                 batches[i + 1].clip == batch.clip;
        if (nextIsAlike) continue;
        DrawMeshes(batch.mesh, instances, nullptr);
        instances.clear();
    }
}

void Pipeline::DrawFlat(const DrawList::Batch& batch) {
    const DrawStyle& style = batch.style;
    const Material& material = style.material ? *style.material : DefaultMaterial();
    PassState state = material.StateOf(0);
    // The style's blend counts only when the material leaves it open: its pass is opaque and its
    // own `blend` is unset.
    if (state.blend == Blend::Opaque && !material.blend) state.blend = style.blend;
    state.depthTest = state.depthTest && style.depthTest;
    // Flat pieces show from both sides and don't hide by depth what is drawn later.
    state.depthWrite = state.cullBack = false;

    const unsigned features = FeaturesOf(style.paint) | FeaturesOf(state.blend) | (style.fog ? gl::kFog : 0u);
    if (!Use({material.shader ? *material.shader : *unlit, material, 0, features, style.bitmap})) return;
    device.SetState(state);
    device.DrawTriangles(batch.firstIndex, batch.indexCount);
    Count(batch.indexCount);
}

void Pipeline::DrawQuad(std::span<const FlatVertex, 4> corners, const Rect& viewport, const Texture* texture,
                        const Material& material, int pass) {
    PassState state = material.StateOf(pass);
    state.depthTest = state.depthWrite = state.cullBack = false;
    if (!Use(
            {material.shader ? *material.shader : *unlit, material, pass, 0, texture ? &texture->Pixels() : nullptr})) {
        return;
    }
    // The last camera's other uniforms stay, for its effects.
    frame.viewProjection = Mat4(1);
    device.SetFrameUniforms(frame);
    device.SetViewport(viewport);
    device.SetScissor({});
    device.SetState(state);
    DrawCorners(corners);
}

void Pipeline::DrawCorners(std::span<const FlatVertex, 4> corners) {
    // Both triangles share the diagonal from 0 to 2, so the corners must go round the edge in
    // order.
    static constexpr std::uint32_t kIndices[] = {0, 1, 2, 0, 2, 3};
    device.UploadTriangles(corners, kIndices);
    device.DrawTriangles(0, std::size(kIndices));
    Count(std::size(kIndices));
}

bool Pipeline::Use(const Look& look) {
    const unsigned features = look.features | (BitmapFor(kMainTexture, look) ? gl::kTextured : 0u);
    const gl::Program* program = device.UseProgram(look.shader.Code(), look.pass, features);
    if (!program) return false;
    // OpenGL sets uniforms on the program in use, so this must follow UseProgram.
    for (const gl::Program::Uniform& uniform : program->Uniforms()) {
        if (uniform.textureUnit >= 0) {
            device.BindBitmap(uniform.textureUnit, BitmapFor(uniform.name, look));
        } else if (gl::Program::IsMatrix(uniform)) {
            gl::Program::Set(uniform, look.material.GetMatrix(uniform.name));
        } else {
            gl::Program::Set(uniform, look.material.GetVector(uniform.name));
        }
    }
    return true;
}

const Bitmap* Pipeline::BitmapFor(Name sampler, const Look& look) const {
    // A bitmap given with the draw comes before the material's own main texture; without one the
    // lookup goes on to the material.
    if (sampler == kMainTexture && look.bitmap) return look.bitmap;
    if (sampler == Name("_Lightmap")) return look.lightmap;
    const Ref<const Texture> texture =
        sampler == Name("_CameraDepthTexture") ? cameraDepth : look.material.GetTexture(sampler);
    return texture ? &texture->Pixels() : nullptr;
}

void Pipeline::Count(std::size_t indexCount) {
    ++statistics.drawCalls;
    statistics.triangles += static_cast<int>(indexCount / 3);
}

}  // namespace engine
