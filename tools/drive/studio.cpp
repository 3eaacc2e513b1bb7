/*
 * Photographs one asset at a time on a small set that is described in YAML. The constructor loads
 * the set and keeps hold of its camera, floor and caption. Show then swaps the subject and
 * measures its bounds, and Photograph aims the camera by those bounds before it takes the picture,
 * so Show has to come first. The caption has a layer and a camera of its own, which keeps its size
 * in pixels the same however far the studio camera steps back.
 */
#include "drive/studio.h"

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/lighting.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/text/text_mesh.h"

namespace drive {
namespace {

using namespace engine;

constexpr int kCaptionLayer = kLayerCount - 1;
constexpr float kCaptionPixels = 16;
// Leaves a border: the bounds reach at most 1 / 1.18, about 85 %, of the way from the middle of
// the picture to its edge.
constexpr float kMargin = 1.18f;

constexpr std::string_view kSet = R"(
- name: Studio Camera
  Camera: {fieldOfView: 28, clear: Color, background: "#7fa3c4"}
  Atmosphere: {fogEnd: 0}
- name: Studio Floor
  rotation: [90, 0, 0]
  MeshRenderer: {mesh: {Mesh: {primitive: Quad}}, color: "#4d6478"}
- name: Caption Camera
  Camera: {orthographic: true, clear: Depth, depth: 1}
  children:
    - name: Caption
      TextMesh: {font: $fonts/strong, anchor: LowerCenter}
)";

void KeepOnlyLooks(SceneObject& object) {
    for (const Ref<Component>& component : object.GetComponents<Component>()) {
        if (!component.As<Visual>() && !component.As<Light>()) DestroyNow(component);
    }
    for (const Ref<SceneObject>& child : object.Children()) KeepOnlyLooks(*child);
}

Ref<SceneObject> MakeSubject(const std::string& address) {
    if (address.ends_with(".png")) {
        const Ref<SceneObject> card = CreateObject(address);
        card->AddComponent<SpriteRenderer>()->sprite = Assets().Load<Sprite>(address);
        return card;
    }
    SceneObject& source = *Assets().Load<SceneObject>(address);
    // Stripped before it is cloned, so the copy never holds a script that could start. This
    // changes the loaded object itself, not just the copy.
    KeepOnlyLooks(source);
    const Ref<SceneObject> copy = Clone(source);
    // A template may be stored inactive, and its copy would then not show.
    copy->SetActive(true);
    return copy;
}

// Starts from the first enabled visual's box, since an empty box at the origin would pull the
// origin into the picture. If nothing is enabled, or all of it has no size, a box with extents of
// 1 around the object takes its place, so that Aim does not end up at distance 0.
Bounds BoundsOf(const SceneObject& subject) {
    std::optional<Bounds> all;
    for (const Ref<Visual>& visual : subject.GetComponentsInChildren<Visual>()) {
        if (!visual->IsEnabled()) continue;
        if (!all) all = visual->WorldBounds();
        all->Encapsulate(visual->WorldBounds());
    }
    return all && all->extents != Vec3(0) ? *all : Bounds{subject.Position(), Vec3(1)};
}

}  // namespace

Studio::Studio() {
    Scenes().LoadNow(Node::Parse(kSet, "studio"), "Studio");
    camera = FindObject("Studio Camera")->GetComponent<Camera>();
    floor = FindObject("Studio Floor");
    caption = FindObject("Caption")->GetComponent<TextMesh>();
    caption->Owner().SetLayer(kCaptionLayer);
    // The set places the caption beneath its camera, so the search through the parents finds the
    // Caption Camera and not the studio's.
    caption->Owner().GetComponentInParent<Camera>()->cullingMask = LayerMask::Of(kCaptionLayer);
    camera->cullingMask = ~LayerMask::Of(kCaptionLayer);
}

void Studio::Show(const std::string& address, float seconds) {
    DestroyNow(subject);
    subject = MakeSubject(address);
    for (const Ref<ParticleSystem>& particles : subject->GetComponentsInChildren<ParticleSystem>()) {
        // The loop reaches nested systems by itself, so each is played without its children;
        // otherwise they would be started more than once.
        particles->Play(Children::Skip);
        particles->Advance(seconds);
    }
    // Measured only after the particles have advanced, so that the framing fits the moment
    // photographed.
    bounds = BoundsOf(*subject);
    flat = bounds.extents.z == 0;

    const float radius = glm::length(bounds.extents);
    floor->SetActive(!flat);
    // A little below the lowest point, because a floor in the same plane as a flat underside would
    // flicker through it.
    floor->SetPosition({bounds.center.x, bounds.Min().y - radius / 200, bounds.center.z});
    floor->SetLocalScale(Vec3(radius * 40));
}

/// Steps back until every corner of the bounds is in view.
void Studio::Aim(Angle angle) {
    const Quat rotation = flat ? Quat() : FromEuler({angle.pitch, angle.yaw, 0});
    // How far the view opens to each side per unit of depth, less the margin. At 28 degrees the
    // vertical slope is tan(14°) / 1.18, about 0.21.
    const Vec2 slope = Vec2(camera->Aspect(), 1) * std::tan(camera->fieldOfView * kDegreesToRadians / 2) / kMargin;
    float distance = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vec3 seen = glm::conjugate(rotation) * (side * bounds.extents);
        // In the camera's axes a corner fits if |x| <= slope * (distance + z), here solved for
        // distance. At a slope of 0.21, a corner at y = 1 and z = -1 needs about 1 / 0.21 + 1 =
        // 5.8. The farthest demand of all corners and both axes wins.
        distance = std::max({distance, std::abs(seen.x) / slope.x - seen.z, std::abs(seen.y) / slope.y - seen.z});
    }
    camera->Owner().SetPose(bounds.center - rotation * kForward * distance, rotation);
    // The sun turns with the yaw, so the light falls from the same side of the picture at each
    // angle.
    camera->GetComponent<Atmosphere>()->sunHeading = angle.yaw + Weather().sunHeading;
    camera->nearClip = distance / 30;
    camera->farClip = distance * 30;
}

Bitmap Studio::Photograph(glm::ivec2 size, Angle angle, const std::string& captionText) {
    // The size has to be set before Aim, which works with the camera's aspect.
    Screen().width = size.x;
    Screen().height = size.y;
    Aim(angle);
    const float halfHeight = static_cast<float>(size.y) / 2;
    // Makes one unit one pixel for the caption. In a picture 512 high the view runs from -256 to
    // 256, and the caption stands at -253, 3 pixels above the lower edge.
    caption->Owner().GetComponentInParent<Camera>()->orthographicSize = halfHeight;
    caption->Owner().SetLocalPosition({0, 3 - halfHeight, 1});
    caption->characterSize = kCaptionPixels;
    caption->text = captionText;
    return Shared<Renderer>().Screenshot();
}

}  // namespace drive
